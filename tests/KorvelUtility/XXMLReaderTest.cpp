/*
 * Checks that XXMLReader turns XML text, bytes and files into the XmlElement tree that the
 * framework's own XmlDocument gives, and that it refuses malformed or excessive input with a null
 * root and an error naming line and column. Where the two parsers are meant to agree, the
 * XmlDocument tree serves as the reference. The file tests write into a temporary folder that
 * their fixture creates and removes. A second fixture builds on it and points the settings
 * singleton at that folder, so saving, loading and backing up run through real files. It has to
 * restore the singleton afterwards, as other tests in the process share it.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelUtility/XOem.h"
#include "BinaryData.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
    // Input given as hex can hold zero bytes and broken sequences that a C string literal would
    // cut short or hide.
    MemoryBlock xbytes (const char* hex)
    {
        MemoryBlock block;
        block.loadFromHexString (hex);
        return block;
    }

    // The size is passed on with the pointer, so a zero byte in the block reaches the parser as
    // content and does not end the text. The caller's error string receives the reason when the
    // result is null.
    std::unique_ptr<XmlElement> xread (const MemoryBlock& block, String& error)
    {
        return XXMLReader::XparseText (block.getData(), block.getSize(), error);
    }

    // Every XML file the tests write goes into a folder of its own.
    class XXMLReaderFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The name is chosen so that it does not exist yet, which keeps parallel or aborted
            // runs from sharing a folder. If creating it fails, the fatal assertion keeps the test
            // body from running.
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-xml-reader", "");
            ASSERT_TRUE (folder.createDirectory().wasOk());
        }

        // This also runs after a failed test, so files do not pile up in the temporary directory.
        void TearDown() override { folder.deleteRecursively(); }

        File folder;
    };
}

//==============================================================================
TEST (XXMLReader, MalformedInputsAreRefusedWithLineAndMessage)
{
    // Hex, so that cut sequences and stray bytes stay exactly as found.
    const struct { const char* name; const char* hex; const char* line; } cases[] = {
        { "cut UTF-8 sequence at the end", "3c613ee2", "line 1," },
        { "bare ampersands and an empty reference", "3c4c3e263c4c3e2623783b", "line 1," },
        { "reference to no character", "3c6120623d22262378333030303030613b222f3e", "line 1," },  // <a b="&#x300000a;"/>
        { "reference to no character in text", "3c613e0a262378333030303030613b3c2f613e", "line 2," }, // <a>\n&#x300000a;</a>
        { "unclosed element", "3c613e3c623e3c2f613e", "line 1," },
        { "nothing", "", "line 1," },
        { "blank only", "200a20", "line 2," },
        { "junk after the root", "3c612f3e3c622f3e", "line 1," },
        { "NUL byte in text", "3c613e00", "line 1," },
    };

    for (const auto& c : cases)
    {
        // The string starts with old content. If the reader returned null without setting the
        // error, the check for the line prefix would fail.
        String error ("left over");
        const auto root = xread (xbytes (c.hex), error);
        EXPECT_EQ (root, nullptr) << c.name;
        EXPECT_TRUE (error.startsWith (c.line)) << c.name << ": " << error;
        EXPECT_TRUE (error.contains (", column ")) << c.name << ": " << error;
        // Some message has to follow the position. The text after the first colon and blank must
        // be longer than three characters.
        EXPECT_GT (error.fromFirstOccurrenceOf (": ", false, false).length(), 3) << c.name << ": " << error;
    }
}

TEST (XXMLReader, ExpatsLimitsHoldAgainstEntityExpansionAndDeepNesting)
{
    // A billion laughs: expat's amplification limit refuses it instead of filling memory.
    String laughs = "<!DOCTYPE a [<!ENTITY l0 \"lollollollollollollollollollol\">";
    // Each level refers ten times to the one below, so l9 would expand to ten to the ninth copies
    // of l0 from a document of a few hundred bytes.
    for (int level = 1; level <= 9; ++level)
        laughs << "<!ENTITY l" << level << " \"" << String::repeatedString ("&l" + String (level - 1) + ";", 10) << "\">";
    laughs << "]><a>&l9;</a>";

    String error;
    EXPECT_EQ (XXMLReader::XparseText (laughs, error), nullptr);
    // Checking the message makes sure that the expansion limit refused the document, and not a
    // slip in the syntax of the generated text.
    EXPECT_TRUE (error.containsIgnoreCase ("amplification")) << error;

    // Nesting is bounded, so that no tree is too deep to free.
    const int deep = XXMLReader::C_maximumDepth;
    // The limit itself is still allowed: a tree of exactly C_maximumDepth elements is read, and
    // one more level is refused.
    EXPECT_NE (XXMLReader::XparseText (String::repeatedString ("<a>", deep) + String::repeatedString ("</a>", deep), error), nullptr) << error;
    EXPECT_EQ (XXMLReader::XparseText (String::repeatedString ("<a>", deep + 1) + String::repeatedString ("</a>", deep + 1), error), nullptr);
    EXPECT_TRUE (error.contains ("nested deeper than")) << error;
    // Here the elements are not even closed. The parse has to end with a null result at a depth
    // far beyond the limit.
    EXPECT_EQ (XXMLReader::XparseText (String::repeatedString ("<a>", 100000), error), nullptr);
}

TEST (XXMLReader, TextElementsFollowTheFrameworksRules)
{
    // Expected: the root's children, each "<tag>" or the text of a text element in brackets.
    const struct { const char* text; const char* children; } cases[] = {
        { "<a><?x?>b</a>", "[b]" },                                             // never returned before
        { "<a>  <b/>\n\t<c/>  </a>", "<b> <c>" },                               // blank runs are dropped
        { "<a> x <b/></a>", "[ x ] <b>" },                                      // kept whole, blanks included
        { "<a>x<!-- note -->y</a>", "[xy]" },                                   // a comment does not split text
        { "<a>x\r\ny\rz</a>", "[x\ny\nz]" },
        { "<a>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</a>", "[<&>\"'AB]" },
        { "<a>x<![CDATA[ <y> ]]>z<![CDATA[]]></a>", "[x] [ <y> ] [z] []" },   // CDATA is a text element of its own
        { "<a><![CDATA[  ]]></a>", "[  ]" },
        { "<!DOCTYPE a [<!ENTITY e \"ee\">]><a>&e;</a>", "[ee]" },
        { "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;<b/></a>", "<b>" },   // never loaded
    };

    for (const auto& c : cases)
    {
        String error;
        const auto root = XXMLReader::XparseText (String (c.text), error);
        // The root is dereferenced below, so a refused document has to end the test at this point.
        ASSERT_NE (root, nullptr) << c.text << ": " << error;

        // Collects the direct children in document order. The brackets keep an empty text element
        // visible: the row with two CDATA sections gives four children, the last of them an empty
        // pair of brackets.
        StringArray children;
        for (auto* child : root->getChildIterator())
            children.add (child->isTextElement() ? "[" + child->getText() + "]" : "<" + child->getTagName() + ">");
        EXPECT_EQ (children.joinIntoString (" "), String (c.children)) << c.text;
    }
}

TEST (XXMLReader, AttributesKeepTheirOrderAndValues)
{
    String error;
    // The names are not in alphabetical order, so sorted attributes would be noticed. Tab, line
    // feed and carriage return are written as references here, because XML turns the literal
    // characters inside an attribute value into blanks.
    const auto root = XXMLReader::XparseText (String::fromUTF8 ("<a Z=\"1\" A=\"&lt;x&gt;\" M=\"t&#9;l&#10;c&#13;\" U=\"\xc3\xa9\xe4\xb8\xad\"/>"), error);
    ASSERT_NE (root, nullptr) << error;
    // The lines below read attributes by index, so the count has to be right first.
    ASSERT_EQ (root->getNumAttributes(), 4);
    EXPECT_EQ (root->getAttributeName (0), "Z");
    EXPECT_EQ (root->getAttributeName (1), "A");
    EXPECT_EQ (root->getAttributeValue (1), "<x>");
    EXPECT_EQ (root->getAttributeValue (2), "t\tl\nc\r");
    EXPECT_EQ (root->getAttributeValue (3), String::fromUTF8 ("\xc3\xa9\xe4\xb8\xad"));
}

TEST (XXMLReader, ADriverScriptKeepsItsLiteralLineBreaksAndTabs)
{
    // Two attributes of one element are compared: LUA_SCRIPT keeps its literal line breaks and
    // tabs, while OTHER gets the normalisation of XML, where a literal line feed becomes a blank.
    struct Case
    {
        const char* name;
        const char* text;
        const char* script;     // the value read
        const char* other;      // OTHER's value: normalised as XML says
    };
    // Line ends are still unified inside the script: a CR LF pair and a lone CR both become LF,
    // and only a CR written as a reference survives. In the last row the document defines an
    // entity of its own. The script then has the normalised value, so the line break after v
    // arrives as a blank.
    const Case cases[] = {
        { "literal line breaks and tabs", "<D OTHER=\"a\nb\" LUA_SCRIPT=\"-- set up\n\tx = 1\ny = 2\"/>", "-- set up\n\tx = 1\ny = 2", "a b" },
        { "written with references", "<D LUA_SCRIPT=\"-- set up&#10;&#9;x = 1&#xA;s = &quot;&lt;&amp;&gt;&apos;\" OTHER=\"a&#10;b\"/>",
          "-- set up\n\tx = 1\ns = \"<&>'", "a\nb" },
        { "CR LF read as LF, a CR reference kept", "<D LUA_SCRIPT=\"a\r\nb\rc&#13;\" OTHER=\"x\"/>", "a\nb\nc\r", "x" },
        { "single quotes and blanks around =", "<D OTHER = 'x>y' LUA_SCRIPT = 'say \"hi\"\n\tend'/>", "say \"hi\"\n\tend", "x>y" },
        { "text beyond ASCII", "<D LUA_SCRIPT=\"\xc3\xa9\n&#x4e2d;&#20013;\" OTHER=\"\"/>", "\xc3\xa9\n\xe4\xb8\xad\xe4\xb8\xad", "" },
        { "an entity of the document's own: the parser's value",
          "<!DOCTYPE D [<!ENTITY e \"v\">]><D LUA_SCRIPT=\"x&e;\ny\" OTHER=\"z\"/>", "xv y", "z" },
    };

    for (const auto& c : cases)
    {
        // Names the row in the message of any failure in this pass, including a failed assertion.
        SCOPED_TRACE (c.name);
        String error;
        const auto root = XXMLReader::XparseText (String::fromUTF8 (c.text), error);
        ASSERT_NE (root, nullptr) << error;
        EXPECT_EQ (root->getStringAttribute ("LUA_SCRIPT"), String::fromUTF8 (c.script));
        EXPECT_EQ (root->getStringAttribute ("OTHER"), String::fromUTF8 (c.other));
    }

    // A nested element, a UTF-16 file and a script longer than one read of the parser.
    String longScript;
    // Each pass adds literal line feeds and a tab, so a break lost anywhere in the long value,
    // also where two reads meet, makes the comparison fail.
    for (int line = 0; line < 5000; ++line)
        longScript << "-- line " << line << "\n\tx = " << line << "\n";
    const String text = "<KORVEL><LIBRARY><DRIVER_DEF><DEFINITION ID=\"1\" LUA_SCRIPT=\"" + longScript + "\"/></DRIVER_DEF></LIBRARY></KORVEL>";

    MemoryOutputStream utf16;
    // The byte order mark goes first. writeShort stores the low byte first, so the stream begins
    // with FF FE, which announces little-endian UTF-16.
    utf16.writeShort ((short) 0xfeff);
    // One 16-bit unit per character is enough because the text is plain ASCII. A character above
    // U+FFFF would need two units and would be cut by the cast.
    for (auto c : text)
        utf16.writeShort ((short) c);

    // The same document goes in once as UTF-8 and once as UTF-16, and both must give the identical
    // script.
    for (const auto& bytes : { MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), utf16.getMemoryBlock() })
    {
        String error;
        const auto root = xread (bytes, error);
        ASSERT_NE (root, nullptr) << error;
        const auto* definition = root->getChildByName ("LIBRARY")->getChildByName ("DRIVER_DEF")->getChildByName ("DEFINITION");
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (definition->getStringAttribute ("LUA_SCRIPT"), longScript);
    }
}

TEST (XXMLReader, ByteOrderMarksAreHonoured)
{
    // All rows spell the same small element, with attribute b set to c, so a single check covers
    // them. The marks are EF BB BF, FF FE and FE FF; the last row has no mark and names its
    // encoding in the XML declaration.
    const struct { const char* name; const char* hex; } cases[] = {
        { "UTF-8 mark", "efbbbf3c6120623d2263222f3e" },
        { "UTF-16 little-endian", "fffe3c006100200062003d002200630022002f003e00" },
        { "UTF-16 big-endian", "feff003c006100200062003d002200630022002f003e" },
        { "declared UTF-8, no mark", "3c3f786d6c2076657273696f6e3d22312e302220656e636f64696e673d227574662d38223f3e3c6120623d2263222f3e" },
    };

    for (const auto& c : cases)
    {
        String error;
        const auto root = xread (xbytes (c.hex), error);
        ASSERT_NE (root, nullptr) << c.name << ": " << error;
        EXPECT_EQ (root->getStringAttribute ("b"), "c") << c.name;
    }
}

TEST (XXMLReader, TheEmbeddedTablesGiveTheSameTreeAsBefore)
{
    const char* const tables[] = {
        "KorvelDeviceModelComponentConf_xml", "KorvelControlComponentConf_xml", "KorvelContainerConf_xml",
        "KorvelDSPComponentConf_xml", "KorvelCTLComponentConf_xml", "KorvelSystemComponentConf_xml",
        "KorvelTaldorDeviceComponentConf_xml", "Korvel3rdPartyDeviceConf_xml", "Korvel3rdPartyControlComponentConf_xml",
        "KorvelGenericControlComponentConf_xml", "SystemDevice_xml"
    };

    for (const char* name : tables)
    {
        int size = 0;
        // The size comes back through the second argument, and an unknown name gives null, which
        // the next line catches.
        const char* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        // The length ends at the first zero byte or at the size of the resource, whichever comes
        // first, so trailing zeros do not become part of the XML.
        const String text = String::fromUTF8 (data, (int) ::strnlen (data, (size_t) size));

        String error;
        const auto read = XXMLReader::XparseText (text, error);
        // XmlDocument is the framework's parser, and its tree is the reference for both reads
        // below.
        const auto before = XmlDocument::parse (text);
        ASSERT_NE (read, nullptr) << name << ": " << error;
        ASSERT_NE (before, nullptr) << name;
        // Two trees without children could be equal and prove little, so the table must really
        // have content.
        EXPECT_GT (read->getNumChildElements(), 0) << name;
        // With false as the second argument the order of the attributes counts as well, so a
        // reader that sorted them would fail.
        EXPECT_TRUE (read->isEquivalentTo (before.get(), false)) << name;

        // The same table goes through the overload for raw bytes, where the parser decodes the
        // text itself.
        const auto fromBytes = XXMLReader::XparseText (data, ::strnlen (data, (size_t) size), error);
        ASSERT_NE (fromBytes, nullptr) << name << ": " << error;
        EXPECT_TRUE (fromBytes->isEquivalentTo (before.get(), false)) << name;
    }
}

TEST (XXMLReader, DocumentsOfTheSystemsShapesGiveTheSameTreeAsBefore)
{
    // The samples mix the features that the two parsers might treat differently: blanks and line
    // feeds between elements, CR LF line ends, elements holding only a line break, a comment,
    // predefined entities, CDATA and a missing XML declaration.
    const char* const documents[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
        "  <KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\"></KORVEL_HEADER>\n"
        "<SYSTEM_SETTINGS LANGUAGE=\"0\" REGION=\"1\" LAST_USED_IP=\"10.77.0.1\" DSP_TREE=\"a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;\">\n"
        "</SYSTEM_SETTINGS>\n</KORVEL>",
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<KORVEL>\r\n<DOCUMENT DEF_ID=\"6100020\" NAME=\"Plan\">\r\n"
        "<PAGE DEF_ID=\"6100010\" COMP_ID=\"2\"><COMPONENT DEF_ID=\"6100001\" NAME=\"Dial\">\n</COMPONENT>"
        "<EDIT_ATTR DEF_ID=\"231001\" X=\"40\" SCALE=\"0.75\"/></PAGE>\n<!-- a comment -->\n</DOCUMENT></KORVEL>",
        "<KORVEL><LIBRARY NAME=\"x\"><DRIVER_DEF><DEFINITION ID=\"1\" NAME=\"n\"><SCRIPT>local a = 1 &lt; 2</SCRIPT>"
        "<NOTE><![CDATA[if a < b then]]></NOTE></DEFINITION></DRIVER_DEF></LIBRARY></KORVEL>",
    };

    for (const char* text : documents)
    {
        String error;
        const auto read = XXMLReader::XparseText (String (text), error);
        const auto before = XmlDocument::parse (String (text));
        ASSERT_NE (read, nullptr) << text << ": " << error;
        ASSERT_NE (before, nullptr) << text;
        // Attribute order is part of the comparison here too.
        EXPECT_TRUE (read->isEquivalentTo (before.get(), false)) << text;
    }
}

//==============================================================================
TEST_F (XXMLReaderFileTest, FilesAreReadAndAMissingOneIsAnError)
{
    const File file = folder.getChildFile ("a.xml");
    ASSERT_TRUE (file.replaceWithText ("<a b=\"c\"/>"));

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    ASSERT_NE (root, nullptr) << error;
    EXPECT_EQ (root->getStringAttribute ("b"), "c");

    // The error must name the file, so that a caller who only logs the text still tells which one
    // failed.
    EXPECT_EQ (XXMLReader::XparseFile (folder.getChildFile ("none.xml"), error), nullptr);
    EXPECT_TRUE (error.contains ("none.xml")) << error;
    // A folder exists but cannot be read as a file, so it has to give null as well.
    EXPECT_EQ (XXMLReader::XparseFile (folder, error), nullptr);
}

TEST_F (XXMLReaderFileTest, EveryCharacterWrittenThroughTheEscaperReadsBack)
{
    // Characters XML 1.0 cannot hold are dropped; tab, line feed and carriage return survive the
    // attribute-value normalisation of the reader as references.
    String value;
    // The characters are added by their code because some of them, such as 01 and FFFF, may not
    // appear in XML at all. U+1F600 covers a character beyond 16 bits.
    value << "tab\tLF\nCR\rNUL-free controls" << String::charToString (1) << String::charToString (0x1f)
          << String::charToString (0x7f) << "ok" << String::charToString (0xfffe) << String::charToString (0xffff)
          << String::charToString (0x1f600) << "&<>\"'";
    // Compared with the value above, 01, 1F, FFFE and FFFF are gone. 7F is allowed in XML 1.0 and
    // stays.
    String kept;
    kept << "tab\tLF\nCR\rNUL-free controls" << String::charToString (0x7f) << "ok" << String::charToString (0x1f600) << "&<>\"'";

    const File file = folder.getChildFile ("escaped.xml");
    // The callback adds only the V element. The code around it has to provide the root, as the
    // test later finds V as a child of the root element. Its bool result tells the writer whether
    // the text was written.
    ASSERT_TRUE (XXMLUtility::XwriteXMLFile (file, KorvelXMLTypeGeneral, [&value] (FileOutputStream& stream)
    {
        // The same escaped text is used as an attribute value and as element text, so one escaper
        // must satisfy both. Quotes matter in the attribute, and a carriage return needs its
        // reference in both places, since a literal one is read as a line feed.
        return XXMLUtility::XappendText (&stream, "\n<V A=\"" + XXMLUtility::XconvertTextForXML (value) + "\">"
                                                      + XXMLUtility::XconvertTextForXML (value) + "</V>\n");
    }));

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    ASSERT_NE (root, nullptr) << error;
    const auto* element = root->getChildByName ("V");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("A"), kept);
    // The text may be spread over several text elements, so all of them are joined before the
    // comparison.
    EXPECT_EQ (element->getAllSubText(), kept);
}

TEST_F (XXMLReaderFileTest, TheHeaderProbeLogsAFileItCannotParse)
{
    const File file = folder.getChildFile ("broken.xml");
    // The header element is complete, but the file breaks off after E2, the first byte of a
    // three-byte character, and the root is never closed.
    const char cut[] = "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/>\xe2";
    // One byte less than the array, since the terminating zero of the literal must not get into
    // the file.
    ASSERT_TRUE (file.replaceWithData (cut, sizeof (cut) - 1));

    String consoleApp, appVersion;
    KorvelOemID oem = KorvelOemNone;
    ::testing::internal::CaptureStderr();
    // The readable header does not count: if the file does not parse as a whole, the type is none.
    EXPECT_EQ (XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem), KorvelXMLTypeNone);
    // Capturing has to begin before the call and end after it, or the logged line would be lost.
    // The check then covers the class and method name, the full path and the position in the file.
    const String output = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE (output.contains ("*ERROR  * XXMLUtility::XretrieverKorvelXMLType: Cannot parse " + file.getFullPathName()
                                  + " *** Error : line 1, column ")) << output;
}

//==============================================================================
namespace
{
    // The settings singleton pointed at the test's folder; the values the tests change are put back.
    class XSettingsFileTest : public XXMLReaderFileTest
    {
    protected:
        // The base class has to run first because it creates the folder that the settings are
        // pointed at. The old values are saved before any of them is overwritten.
        void SetUp() override
        {
            XXMLReaderFileTest::SetUp();
            settings = XSystemSetting::XgetInstance();
            savedFolder = settings->systemDataFolder;
            savedLogToFile = settings->LOG_TO_FILE;
            savedTree = settings->DSP_TREE;
            savedIP = settings->LAST_USED_IP;
            settings->systemDataFolder = folder.getFullPathName();
            settings->LOG_TO_FILE = false;
        }

        // The singleton gets its old folder back before the base class deletes the temporary one,
        // so it is not left pointing at a folder that is gone. A test that changes a further
        // setting must add it to both methods.
        void TearDown() override
        {
            settings->systemDataFolder = savedFolder;
            settings->LOG_TO_FILE = savedLogToFile;
            settings->DSP_TREE = savedTree;
            settings->LAST_USED_IP = savedIP;
            XXMLReaderFileTest::TearDown();
        }

        // The name must match the file that XsaveSystemXML and XloadSystemXML use inside
        // systemDataFolder.
        File settingsFile() const { return folder.getChildFile ("Settings.xml"); }

        // The object belongs to the singleton, so the fixture only borrows the pointer and does
        // not delete it.
        XSystemSetting* settings = nullptr;
        String savedFolder, savedTree, savedIP;
        bool savedLogToFile = false;
    };
}

TEST_F (XSettingsFileTest, ASettingWithControlCharactersSurvivesTheNextStart)
{
    // Before, such a value was saved as it was and the next start refused the whole file.
    settings->DSP_TREE = "group\t1\nline 2\r" + String::charToString (0x1b) + "[0m" + String::charToString (0xffff) + "end";
    settings->LAST_USED_IP = "10.77.0.1";
    ASSERT_TRUE (settings->XsaveSystemXML());

    // Both values are changed in memory after saving. Only a load that really reads the file can
    // bring the saved ones back.
    settings->DSP_TREE = "changed";
    settings->LAST_USED_IP = "changed";
    ASSERT_TRUE (settings->XloadSystemXML());
    // The escape character 1B and U+FFFF cannot be held in XML and are dropped, which leaves the
    // plain letters [0m behind. Tab, line feed and carriage return come back unchanged.
    EXPECT_EQ (settings->DSP_TREE, "group\t1\nline 2\r[0mend");
    EXPECT_EQ (settings->LAST_USED_IP, "10.77.0.1");
}

TEST_F (XSettingsFileTest, AnUnreadableSettingsFileIsRefusedAndKeptBeforeTheNextSave)
{
    // The reference names a number far beyond U+10FFFF, the last character there is, so the
    // document is not well formed. It stands in the third line, after the declaration and the root
    // element, which is the line the log must report.
    const String old = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<SYSTEM_SETTINGS LANGUAGE=\"3\" DSP_TREE=\"&#x300000a;\">\n"
                       "</SYSTEM_SETTINGS>\n</KORVEL>";
    // The line ending is given explicitly so that the file holds the same text as the string on
    // each platform. The comparison with the backup at the end depends on it.
    ASSERT_TRUE (settingsFile().replaceWithText (old, false, false, "\n"));
    settings->DSP_TREE = "as it was";

    ::testing::internal::CaptureStderr();
    // A refused file has to give false, log its path with the position, and leave the settings in
    // memory alone.
    EXPECT_FALSE (settings->XloadSystemXML());
    const String output = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE (output.contains ("*ERROR  * XSystemSetting::XloadSystemXML: " + settingsFile().getFullPathName())) << output;
    EXPECT_TRUE (output.contains ("line 3, column ")) << output;
    // Nothing from the refused file may reach the settings, so the value set before the load is
    // still there.
    EXPECT_EQ (settings->DSP_TREE, "as it was");

    // Saving replaces the unreadable file, so its content has to be put aside first. The backup
    // must equal the old text exactly, which leaves the user a copy to repair by hand.
    ASSERT_TRUE (settings->XsaveSystemXML());
    EXPECT_EQ (folder.getChildFile ("Settings.xml_Backup_1").loadFileAsString(), old);
}
