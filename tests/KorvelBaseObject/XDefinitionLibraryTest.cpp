/*
 * Feeds small XML tables to the definition libraries and checks what can be looked up afterwards,
 * what is logged and which objects stay alive. A test registers tables as named resources or
 * writes them into a data folder, loads them through a library, and then compares look-ups by ID,
 * name, boot ID or signature with the values in the rows. The scope objects for resources, folder
 * and log have to exist before the load they are meant to affect. Definitions are reference
 * counted, so a raw pointer taken from a library lasts just as long as the library or a Ptr holds
 * the object. The count of live instances and the highest custom IDs belong to classes, not to a
 * test, and carry over from one test to the next.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XUtility.h"

using namespace XDefinitionTest;

namespace
{
    // A definition that counts the live instances of its class, so that a test sees which
    // definitions a library keeps alive and which it deletes.
    class XCountedDefinition : public XObjectDefinition
    {
    public:
        XCountedDefinition()             { ++live; }
        ~XCountedDefinition() override   { --live; }
        // One counter for the whole process, with no reset between tests. The tests compare it
        // with absolute numbers, so an instance that one test leaked would make the next one fail.
        static inline int live = 0;
    };

    // The smallest library that can be loaded: the shared template with the counted definition as
    // its element type. The using-declaration makes xaddDefinition public here, so a test can file
    // an object directly, without going through XML.
    class XCountedLibrary : public XKindDefinitionLibrary<XCountedDefinition>
    {
    public:
        // The name given to the base turns up as the prefix of the library's log lines;
        // C_invalidRow has to begin with the same text.
        XCountedLibrary() : XKindDefinitionLibrary<XCountedDefinition> ("XCountedLibrary") {}
        using XObjectDefinitionLibrary::xaddDefinition;
    };

    // Builds one table row whose description is derived from the name, so xrow (8, "EIGHT")
    // carries DESC="EIGHT description". The texts go in unescaped: a name holding a quote, an
    // ampersand or "<" would make the whole table malformed.
    String xrow (int id, const String& name, const String& more = {})
    {
        return "<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + " description\" " + more + "/>";
    }

    // Takes the list by value, so the caller's list keeps its order. Sorting, with case respected,
    // frees the comparison from the order in which the library happens to list its names.
    StringArray xsorted (StringArray texts)
    {
        texts.sort (false);
        return texts;
    }

    // The line a counted library logs for a row it cannot load. It is compared as text, so a
    // change of wording in the loader has to be made here too.
    const String C_invalidRow ("XCountedLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
}

//==============================================================================
TEST (XDefinitionLibrary, AMissingIDEndsTheTableAndKeepsWhatCameBefore)
{
    XResourceScope resources;
    // The row text closes its LIBRARY and opens another, which puts row 5 into a second section.
    // That shows the stop at the row without an ID ends the whole table and not just the current
    // section.
    resources.Xadd ("table", xtable (xrow (1, "ONE") + xrow (2, "TWO") + "<DEFINITION NAME=\"THREE\"/>" + xrow (4, "FOUR")
                                     + "</LIBRARY><LIBRARY>" + xrow (5, "FIVE")));
    {
        // Lives in a block of its own so that its destructor runs before the last check of the
        // counter.
        XCountedLibrary library;
        XLogCapture log;
        // The result is false although rows 1 and 2 stay filed: a failed load is not rolled back,
        // and a caller cannot take false to mean an empty library.
        EXPECT_FALSE (library.XloadLibraryXML ("table"));
        EXPECT_EQ (log.XcountErrorLines ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"), 1);
        EXPECT_EQ (log.XcountErrorLines (C_invalidRow), 1);
        EXPECT_NE (library.XgetDefinition (2u), nullptr);
        EXPECT_EQ (library.XgetDefinition (4u), nullptr);
        EXPECT_EQ (library.XgetDefinition (5u), nullptr);
        EXPECT_EQ (library.XgetNumberOfDefinition(), 2);
        EXPECT_EQ (XCountedDefinition::live, 2);     // the refused row is gone
    }
    // XcleanupLibraries was not called, so this shows that destroying the library is enough to
    // release its definitions.
    EXPECT_EQ (XCountedDefinition::live, 0);
}

// Loads two overlapping tables. The second repeats ID 5 under a new name, repeats the name SIX
// under the new ID 7, and brings one row, 8, that clashes with nothing.
TEST (XDefinitionLibrary, DuplicateIDsAreRefusedAndDeletedDuplicateNamesAreFiledByIDOnly)
{
    XResourceScope resources;
    resources.Xadd ("first", xtable (xrow (5, "FIVE") + xrow (6, "SIX")));
    resources.Xadd ("second", xtable (xrow (5, "OTHER_FIVE") + xrow (7, "SIX") + xrow (8, "EIGHT")));

    XCountedLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("first"));

    // Starts after the first load, so the counts below belong to the second table alone.
    XLogCapture log;
    // Duplicates are logged but do not fail the load, unlike a row without an ID.
    EXPECT_TRUE (library.XloadLibraryXML ("second"));
    EXPECT_EQ (log.XcountErrorLines ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=5"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=SIX"), 1);

    // The definition filed first wins; the later row neither replaces it nor leaves its own name
    // behind in the name look-up.
    EXPECT_EQ (library.XgetDefinition (5u)->XgetDefinitionName(), String ("FIVE"));
    EXPECT_EQ (library.XgetDefinition (String ("OTHER_FIVE")), nullptr);
    EXPECT_EQ (XCountedDefinition::live, 4);       // 5, 6, 7 and 8: the refused second 5 was deleted

    EXPECT_NE (library.XgetDefinition (7u), nullptr);
    EXPECT_EQ (library.XgetDefinition (String ("SIX"))->XgetDefinitionID(), 6u);
    // The number follows the name index, which holds FIVE, SIX and EIGHT, while the ID list below
    // has four entries: 5, 6, 7 and 8. Code that walks the definitions should not take this number
    // for the count of IDs.
    EXPECT_EQ (library.XgetNumberOfDefinition(), 3);   // 7 is filed by ID only
    EXPECT_EQ (library.XgetDefinitionIDList().size(), 4);
    // The name list covers every filed ID, so SIX appears twice, once for 6 and once for 7.
    EXPECT_EQ (xsorted (library.XgetDefinitionNameList()), StringArray ({ "EIGHT", "FIVE", "SIX", "SIX" }));
    EXPECT_TRUE (library.XgetDefinitionDescriptionList().contains ("EIGHT description"));
    EXPECT_EQ (library.XgetDefinitionID (String ("EIGHT")), 8u);
    // Names are matched with case respected, and 0 is the answer for a name that is not filed.
    EXPECT_EQ (library.XgetDefinitionID (String ("eight")), 0u);
    EXPECT_EQ (library.XgetDefinitionDescription (8), String ("EIGHT description"));
    EXPECT_EQ (library.XgetDefinitionDescription (9), String());
    EXPECT_TRUE (library.XcheckDuplicateDefinitionName ("FIVE"));
    EXPECT_FALSE (library.XcheckDuplicateDefinitionName ("OTHER_FIVE"));

    // Adding the object that is already filed keeps it.
    EXPECT_TRUE (library.xaddDefinition (library.XgetDefinition (8u).get()));
    // Null is refused with a plain false.
    EXPECT_FALSE (library.xaddDefinition (nullptr));
}

// Follows one library through replace, remove and clean-up. A definition taken out of the look-ups
// is kept alive by the library until XcleanupLibraries, so raw pointers handed out earlier can
// still be read up to that call.
TEST (XDefinitionLibrary, ReplaceAndRemoveRetireDefinitionsUntilCleanUp)
{
    XResourceScope resources;
    resources.Xadd ("table", xtable (xrow (1, "ONE") + xrow (2, "TWO")));

    XCountedLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("table"));
    // Held as a raw pointer on purpose: with a Ptr here the object would survive by the test's own
    // reference, and the checks after the replacement would prove nothing about the library.
    const auto* one = library.XgetDefinition (1u).get();    // the library's reference only

    // The name belongs to another ID: nothing changes.
    XObjectDefinition::Ptr clash (new XCountedDefinition());
    // The ID fits the one to be replaced, but TWO is the name of definition 2, so filing it would
    // leave one name pointing at two IDs.
    clash->XloadXML (xparse (xrow (1, "TWO")).get());
    EXPECT_FALSE (library.XreplaceDefinition (1, clash));
    EXPECT_EQ (library.XgetDefinition (1u).get(), one);
    // Drops the refused object at once, since it would otherwise be included in the live count
    // below.
    clash = nullptr;

    XObjectDefinition::Ptr fresh (new XCountedDefinition());
    fresh->XloadXML (xparse (xrow (1, "ONE_NEW")).get());
    EXPECT_TRUE (library.XreplaceDefinition (1, fresh));
    EXPECT_EQ (library.XgetDefinition (1u), fresh);
    // The replacement also takes the old name out of the name index; just ONE_NEW leads to ID 1
    // now.
    EXPECT_EQ (library.XgetDefinition (String ("ONE")), nullptr);
    EXPECT_EQ (one->XgetDefinitionName(), String ("ONE"));    // retired, still alive
    // The three are the retired ONE, the untouched TWO and ONE_NEW.
    EXPECT_EQ (XCountedDefinition::live, 3);

    // A definition whose own ID is filed for another definition is not taken.
    XObjectDefinition::Ptr stray (new XCountedDefinition());
    // Its own ID is 2, which TWO occupies, while the call below asks for it to be filed in place
    // of 9.
    stray->XloadXML (xparse (xrow (2, "STRAY")).get());
    {
        XLogCapture log;
        EXPECT_FALSE (library.XreplaceDefinition (9, stray));
    }
    EXPECT_EQ (library.XgetDefinition (String ("STRAY")), nullptr);
    // The one reference is the test's own, so the refused call has kept none.
    EXPECT_EQ (stray->getReferenceCount(), 1);
    stray = nullptr;

    // Again a raw pointer, read after the removal below; that is valid because removing retires
    // the object and does not delete it.
    const auto* two = library.XgetDefinition (2u).get();
    EXPECT_TRUE (library.XremoveDefinition (2));
    // The ID is no longer filed after the first removal, so a second one reports false and changes
    // nothing.
    EXPECT_FALSE (library.XremoveDefinition (2));
    EXPECT_EQ (library.XgetDefinition (2u), nullptr);
    EXPECT_EQ (library.XgetDefinition (String ("TWO")), nullptr);
    EXPECT_EQ (two->XgetDefinitionID(), 2u);
    // The same number as before the removal: ONE and TWO are both retired, and ONE_NEW is filed.
    EXPECT_EQ (XCountedDefinition::live, 3);

    // Clean-up drops the library's references: what a caller still holds lives on, the rest goes.
    library.XcleanupLibraries();
    // Just the object behind fresh is left. From here on one and two point at deleted objects and
    // must not be read.
    EXPECT_EQ (XCountedDefinition::live, 1);
    EXPECT_EQ (fresh->XgetDefinitionName(), String ("ONE_NEW"));
    fresh = nullptr;
    EXPECT_EQ (XCountedDefinition::live, 0);
    EXPECT_EQ (library.XgetNumberOfDefinition(), 0);
    EXPECT_TRUE (library.XloadLibraryXML ("table"));      // usable again
    EXPECT_EQ (XCountedDefinition::live, 2);
}

// Uses two different texts with equal 64-bit hashes to show that the look-ups compare the texts
// themselves. Three indexes are tried: definition names, driver signatures and parameter handles.
TEST (XDefinitionNameMaps, TextsWhoseHashesCollideStayDistinct)
{
    const auto [first, second] = xcollidingNames();
    ASSERT_NE (first, second);
    // Guards the premise: if the hash function changed and the pair no longer collided, the checks
    // below would pass without testing anything.
    ASSERT_EQ (first.hashCode64(), second.hashCode64());

    // Definition names.
    XResourceScope resources;
    resources.Xadd ("table", xtable (xrow (1, first) + xrow (2, second)));
    XCountedLibrary library;
    {
        XLogCapture log;
        ASSERT_TRUE (library.XloadLibraryXML ("table"));
        // An index that went by the hash alone would take the second name for a repeat of the
        // first and log this line.
        EXPECT_EQ (log.XcountErrorLines ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=" + second), 0);
    }
    EXPECT_EQ (library.XgetNumberOfDefinition(), 2);
    EXPECT_EQ (library.XgetDefinitionID (first), 1u);
    EXPECT_EQ (library.XgetDefinitionID (second), 2u);
    // Removing one of the pair must erase that entry alone. If removal went by hash, the second
    // name would be lost along with the first.
    EXPECT_TRUE (library.XremoveDefinition (1));
    EXPECT_FALSE (library.XcheckDuplicateDefinitionName (first));
    EXPECT_EQ (library.XgetDefinitionID (second), 2u);

    // Custom Lua driver signatures.
    XDataFolderScope folder;
    XLuaDeviceDriverDefinitionLibrary drivers;
    // Both IDs lie in the custom range, which starts at 4500000, because signatures of official
    // IDs are not indexed and the look-ups below would then find nothing.
    for (const auto& [id, signature] : { std::pair<int, String> (4500001, first), std::pair<int, String> (4500002, second) })
        ASSERT_TRUE (drivers.XreloadComponentDefinition (xparse ("<DEFINITION ID=\"" + String (id) + "\" NAME=\"D" + String (id)
                                                                  + "\" SIGN=\"" + signature + "\" CUSTOM=\"TRUE\"/>").get()));
    EXPECT_EQ (drivers.XsearchDefinitionIDWithSignature (first), 4500001);
    EXPECT_EQ (drivers.XsearchDefinitionIDWithSignature (second), 4500002);
    drivers.XcleanupLibraries();

    // AW parameter handles.
    XAWDSPModuleDefinition module;
    module.XloadXML (xparse ("<DEFINITION ID=\"900\"><AW_DSP_PARAMETER ID=\"1\" NAME=\"ONE\" HANDLE=\"" + first + "\"/>"
                             "<AW_DSP_PARAMETER ID=\"2\" NAME=\"TWO\" HANDLE=\"" + second + "\"/></DEFINITION>").get());
    // Asserted first because the lines below dereference the results; a handle lost in the
    // collision ends the test here.
    ASSERT_NE (module.XgetParameterDefinition (second), nullptr);
    EXPECT_EQ (module.XgetParameterDefinition (first)->XgetDefinitionName(), String ("ONE"));
    EXPECT_EQ (module.XgetParameterDefinition (second)->XgetDefinitionName(), String ("TWO"));
}

// Separates a table that cannot be parsed, which fails the load, from one that parses but has
// nothing to offer, which does not. Both leave the library empty and usable for the next load.
TEST (XDefinitionLibrary, TablesThatDoNotParseOrHaveAnotherRoot)
{
    XResourceScope resources;
    resources.Xadd ("broken", "<KORVEL><LIBRARY>");
    resources.Xadd ("empty", "");
    resources.Xadd ("other", "<?xml version=\"1.0\"?><OTHER><LIBRARY>" + xrow (1, "ONE") + "</LIBRARY></OTHER>");
    // Text resources end at their first zero byte.
    resources.XaddBytes ("zero", xtable (xrow (1, "ONE")).toStdString() + std::string (1, '\0') + "garbage");

    XCountedLibrary library;
    // Set before the loads so that lines logged as warnings can reach the captured text as well as
    // errors.
    XLogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;

    EXPECT_FALSE (library.XloadLibraryXML ("broken"));
    EXPECT_FALSE (library.XloadLibraryXML ("empty"));
    // A name that is not registered and a null name both end in false, just like a table that does
    // not parse.
    EXPECT_FALSE (library.XloadLibraryXML ("missing"));
    EXPECT_FALSE (library.XloadLibraryXML (nullptr));
    // The text is well-formed, so the load succeeds; its row is passed over because the root is
    // not KORVEL, and the log notes an empty library.
    EXPECT_TRUE (library.XloadLibraryXML ("other"));
    EXPECT_EQ (library.XgetNumberOfDefinition(), 0);
    EXPECT_TRUE (library.XloadLibraryXML ("zero"));
    EXPECT_EQ (library.XgetNumberOfDefinition(), 1);

    const String text = log.XgetText();
    EXPECT_TRUE (text.contains ("*ERROR  * XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:broken *** Error : "));
    EXPECT_TRUE (text.contains ("Cannot Parse XML from resource:missing *** Error : "));
    // The resource name follows the message without a blank, so "found" and "other" run together
    // in the expected text.
    EXPECT_EQ (xcountLines (text, "XObjectDeifnitionLibrary->XloadLibraryXML: Empty library, no definition foundother"), 1);
}

TEST (XDefinitionLibrary, TheTableFormatAsTheXmlReaderTakesIt)
{
    XResourceScope resources;
    // Each row tests one rule: 99 stands outside any LIBRARY, 3 has an explicit end tag and bare
    // ">" signs in its value, 4 is an element of another name, and 5 sits in a second LIBRARY.
    resources.Xadd ("quirks", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<!-- a comment -->\n<KORVEL>\n"
                              "<KORVEL_HEADER XML_TYPE=\"3\"/>\n"
                              "<DEFINITION ID=\"99\" NAME=\"OUTSIDE\"/>\n"
                              "<LIBRARY>\n"
                              "<DEFINITION ID=\"1\" NAME=\"PACKED\" DESC=\"no blank before me\"/>\n"
                              "<DEFINITION ID=\"2\" NAME=\"FIRST\"/>\n"
                              "<DEFINITION ID=\"3\" NAME=\"LT\" DESC=\"0x0a (&lt;LF>) &lt;x>\"></DEFINITION>\n"
                              "<NOTE ID=\"4\" NAME=\"NOTE\"/>\n"
                              "</LIBRARY>\n"
                              "<LIBRARY>" + xrow (5, "SECOND_LIBRARY") + "</LIBRARY>\n"
                              "</KORVEL>\n");

    XCountedLibrary library;
    ASSERT_TRUE (library.XloadLibraryXML ("quirks"));   // the embedded loader does not read the header

    EXPECT_EQ (library.XgetDefinitionDescription (1), String ("no blank before me"));
    EXPECT_EQ (library.XgetDefinition (2u)->XgetDefinitionName(), String ("FIRST"));
    // Only "<" has to be written as an entity inside a value; the bare ">" comes through as it is.
    EXPECT_EQ (library.XgetDefinitionDescription (3), String ("0x0a (<LF>) <x>"));
    EXPECT_EQ (library.XgetDefinition (4u), nullptr);
    EXPECT_EQ (library.XgetDefinition (99u), nullptr);
    EXPECT_NE (library.XgetDefinition (5u), nullptr);
    // Rows 1, 2, 3 and 5 count. Elements that are not DEFINITION, or that stand outside a LIBRARY,
    // are passed over without failing the load.
    EXPECT_EQ (library.XgetNumberOfDefinition(), 4);

    // What is not well-formed XML refuses the whole table: attributes without a blank between
    // them, a repeated attribute, "<" in a value, a wrong end tag.
    for (const char* row : { "<DEFINITION ID=\"6\" NAME=\"A\"DESC=\"B\"/>", "<DEFINITION ID=\"6\" NAME=\"A\" NAME=\"B\"/>",
                             "<DEFINITION ID=\"6\" DESC=\"<x>\"/>", "<DEFINITION ID=\"6\"></DEFINTION>" })
    {
        resources.Xadd ("refused", xtable (row));
        // A new capture for each row, so the message found below comes from this row and not from
        // an earlier one.
        XLogCapture refusal;
        EXPECT_FALSE (library.XloadLibraryXML ("refused")) << row;
        EXPECT_EQ (library.XgetDefinition (6u), nullptr) << row;
        // The message goes on with the line at which the reader gave up, which is what someone
        // editing a table needs to find the place.
        EXPECT_TRUE (refusal.XgetText().contains ("Cannot Parse XML from resource:refused *** Error : line ")) << row;
    }
}

// Loads tables from disk: a relative name is looked up in ConfigXML, an absolute path is taken as
// it stands. Unlike the embedded loader, this one checks the XML_TYPE in the header before it
// files anything.
TEST (XDefinitionLibrary, ConfigFilesComeFromTheConfigFolderAndMustBeDefinitionTables)
{
    XDataFolderScope folder;
    folder.XwriteFile ("ConfigXML/Table.xml", xtable (xrow (1, "ONE")));
    // The second argument sets XML_TYPE, so this is a well-formed table that differs from
    // Table.xml in the type that matters here.
    folder.XwriteFile ("ConfigXML/Type3.xml", xtable (xrow (2, "TWO"), "3"));
    const File absolute = folder.XwriteFile ("elsewhere/Abs.xml", xtable (xrow (3, "THREE")));
    folder.XwriteFile ("ConfigXML/Broken.xml", "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><LIBRARY>");

    XCountedLibrary library;
    XLogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;

    EXPECT_TRUE (library.XloadLibraryConfigFile ("Table.xml"));
    EXPECT_NE (library.XgetDefinition (1u), nullptr);
    EXPECT_FALSE (library.XloadLibraryConfigFile ("Type3.xml"));
    EXPECT_EQ (library.XgetDefinition (2u), nullptr);
    EXPECT_TRUE (library.XloadLibraryConfigFile (absolute.getFullPathName().toRawUTF8()));
    EXPECT_NE (library.XgetDefinition (3u), nullptr);
    // A config file is optional, so a missing one is skipped with a log line and counts as
    // success. A file that exists but does not parse is a failure.
    EXPECT_TRUE (library.XloadLibraryConfigFile ("Missing.xml"));
    EXPECT_FALSE (library.XloadLibraryConfigFile ("Broken.xml"));

    const String text = log.XgetText();
    EXPECT_EQ (xcountLines (text, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : Missing.xml"), 1);
    // The refusal by type is silent at this log level; the caller learns of it from the false
    // result alone.
    EXPECT_FALSE (text.contains ("Type3"));

    // The same type-3 table loads when it is embedded.
    XResourceScope resources;
    resources.Xadd ("type3", xtable (xrow (2, "TWO"), "3"));
    EXPECT_TRUE (library.XloadLibraryXML ("type3"));
    EXPECT_NE (library.XgetDefinition (2u), nullptr);
}

//==============================================================================
TEST (XDefinitionDeviceModelLibrary, DuplicateBootIDsAndRefusedRows)
{
    XResourceScope resources;
    // Row 2 repeats the boot ID of row 1 under a new ID; the third row repeats ID 1 but brings a
    // boot ID of its own. The two kinds of clash are handled differently below.
    resources.Xadd ("models", xtable ("<DEFINITION ID=\"1\" NAME=\"A\" BOOT_ID=\"0x3021\"/>"
                                      "<DEFINITION ID=\"2\" NAME=\"B\" BOOT_ID=\"0x3021\"/>"
                                      "<DEFINITION ID=\"1\" NAME=\"C\" BOOT_ID=\"0x3022\"/>"));

    XDeviceModelDefinitionLibrary library;
    XLogCapture log;
    EXPECT_TRUE (library.XloadLibraryXML ("models"));
    // The log gives the boot ID in decimal: 0x3021 is 3 * 4096 + 2 * 16 + 1 = 12321.
    EXPECT_EQ (log.XcountErrorLines ("XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID=12321"), 1);
    EXPECT_EQ (library.XgetDeviceModelDefinition (0x3021)->XgetDefinitionName(), String ("A"));
    // A repeated boot ID costs the row its place in the boot ID index but not in the ID index.
    EXPECT_NE (library.XgetDefinition (2u), nullptr);
    EXPECT_EQ (library.XgetDeviceModelDefinition (0x3022), nullptr);   // the refused duplicate ID is not filed by boot ID

    library.XcleanupLibraries();
    // The boot ID index is separate from the ID index, so clean-up has to empty it as well; an
    // entry left behind would lead to a definition the library no longer holds.
    EXPECT_EQ (library.XgetDeviceModelDefinition (0x3021), nullptr);
}

// Installs device definitions from a driver file on disk, installs them again over the filed ones,
// and then reloads single elements. In each case the library files a new object and leaves the old
// one as it was for whoever holds it.
TEST (XDefinitionTaldorLibrary, ReinstallsTheDeviceDefinitionsOfALuaDriverFile)
{
    XDataFolderScope folder;
    const String driverFile = "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"15\"/><LIBRARY><DRIVER_DEF>"
                              "<DEFINITION ID=\"4500001\" NAME=\"DRV_ONE\" CTL_MAP=\"TRUE\"/>"
                              "<DEFINITION ID=\"4500002\" NAME=\"DRV_TWO\"/>"
                              "</DRIVER_DEF><LUA_INTERFACE_DEF><DEFINITION ID=\"4500003\"/></LUA_INTERFACE_DEF></LIBRARY></KORVEL>";
    const File good = folder.XwriteFile ("LuaDriverCache/Lua_4500001.xml", driverFile);
    // The same text with one attribute changed, so the file type is the sole reason for the
    // refusal.
    const File wrongType = folder.XwriteFile ("LuaDriverCache/Lua_9.xml", driverFile.replace ("XML_TYPE=\"15\"", "XML_TYPE=\"4\""));
    // Renaming the attribute takes the ID away from the second definition and keeps the XML
    // well-formed, so the failure comes from the definition and not from the parser.
    const File noID = folder.XwriteFile ("LuaDriverCache/Lua_8.xml", driverFile.replace ("ID=\"4500002\"", "NAME2=\"x\""));

    XTaldorDeviceDefinitionLibrary library;
    XLogCapture log;

    EXPECT_FALSE (library.XreInstallLuaDriverDeviceXML (wrongType.getFullPathName()));
    // The type is checked before any definition is filed, so the refused file leaves nothing
    // behind.
    EXPECT_EQ (library.XgetNumberOfDefinition(), 0);
    EXPECT_FALSE (library.XreInstallLuaDriverDeviceXML (folder.XgetFile ("LuaDriverCache/Lua_7.xml").getFullPathName()));
    // The installer wants a full path; a relative one is refused.
    EXPECT_FALSE (library.XreInstallLuaDriverDeviceXML ("relative.xml"));

    EXPECT_TRUE (library.XreInstallLuaDriverDeviceXML (good.getFullPathName()));
    // A Ptr, not a raw pointer, because this object is compared with its successors after the
    // library has replaced it.
    const XTaldorDeviceDefinition::Ptr one (dynamic_cast<XTaldorDeviceDefinition*> (library.XgetDefinition (4500001u).get()));
    ASSERT_NE (one, nullptr);
    EXPECT_TRUE (one->XisSupportControlMapping());
    EXPECT_NE (library.XgetDefinition (4500002u), nullptr);
    // Definitions under LUA_INTERFACE_DEF are not device definitions and are passed over.
    EXPECT_EQ (library.XgetDefinition (4500003u), nullptr);

    // Installing again reads a new definition in place of the filed one, which a holder keeps.
    one->XsetMarkedDeleted (true);
    EXPECT_TRUE (library.XreInstallLuaDriverDeviceXML (good.getFullPathName()));
    const auto again = library.XgetDefinition (4500001u);
    EXPECT_NE (again, nullptr);
    EXPECT_NE (again.get(), one.get());
    EXPECT_TRUE (again->XisMarkedDeleted());      // the mark carries over
    EXPECT_EQ (library.XgetDefinition (String ("DRV_ONE")), again);
    EXPECT_FALSE (library.XreInstallLuaDriverDeviceXML (noID.getFullPathName()));

    // Read once after the failing calls above, so each count covers all of them; one line per file
    // shows that no call logged its reason twice. The lines give the file name without its folder.
    const String text = log.XgetText();
    EXPECT_EQ (xcountLines (text, "XTaldorDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: invalid XML Type detected in file:Lua_9.xml"), 1);
    EXPECT_EQ (xcountLines (text, "XTaldorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : Lua_7.xml"), 1);
    EXPECT_EQ (xcountLines (text, "XTaldorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot obtain proper protocol ID for file : Lua_8.xml"), 1);

    // Reloading one element: the look-ups find the new reading, the held one is unchanged.
    EXPECT_FALSE (library.XreloadComponentDefinition (xparse ("<DEFINITION NAME=\"NO_ID\"/>").get()));
    EXPECT_TRUE (library.XreloadComponentDefinition (xparse ("<DEFINITION ID=\"4500001\" NAME=\"DRV_ONE\"/>").get()));
    const auto* reloaded = dynamic_cast<XTaldorDeviceDefinition*> (library.XgetDefinition (4500001u).get());
    ASSERT_NE (reloaded, nullptr);
    // The reloaded element has no CTL_MAP, and the new object starts from defaults without
    // inheriting the earlier setting. The held object still has its own.
    EXPECT_FALSE (reloaded->XisSupportControlMapping());
    EXPECT_TRUE (one->XisSupportControlMapping());
    // An ID that is not filed yet is simply added, so a reload also serves for a new element.
    EXPECT_TRUE (library.XreloadComponentDefinition (xparse ("<DEFINITION ID=\"4500009\" NAME=\"DRV_NINE\"/>").get()));
    EXPECT_NE (library.XgetDefinition (String ("DRV_NINE")), nullptr);
    library.XcleanupLibraries();
}

//==============================================================================
TEST (XDefinitionGenericProtocolLibrary, TheCustomFileKeepsTheCustomProtocolsWholeAcrossAWriteAndARead)
{
    XDataFolderScope folder;
    // The first definition has something at every level that must survive the trip: escaped
    // characters, hex bytes, a message with a field and a value table. The second is there to be
    // left out of the written file.
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", xtable (
        "<DEFINITION ID=\"2500017\" NAME=\"PJLink\" DESC=\"PJ &amp; Link\" MANUFACTURER=\"Any\" CUSTOM=\"TRUE\" TRANSPORT=\"0\""
        " REMOTE_PORT=\"4352\" FRAME_TYPE=\"1\" START_BYTES=\"0d 0a\"><MSG ID=\"1\" DESC=\"Power &lt;on&gt;\"><FIELD ID=\"0\"/></MSG>"
        "<VALUE_TABLE TABLE_ID=\"0\"/></DEFINITION>"
        "<DEFINITION ID=\"2000001\" NAME=\"BuiltIn\" CUSTOM=\"true\"/>"));

    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    // At least, not equal: the highest ID is kept for the class as a whole, and protocols loaded
    // by other tests may have raised it further.
    EXPECT_GE (XGenericProtocolDefinition::XgetMaxCustomProtocolID(), 2500017u);
    // The check for a used name ignores case, unlike the name look-up of the definitions.
    EXPECT_TRUE (library.XisGenericProtocolNameUsed ("pjlink"));
    EXPECT_EQ (library.XgenerateGenericProtocolName ("Fresh"), String ("Fresh"));
    // This definition does not count as custom in spite of its CUSTOM attribute, and that decides
    // whether the write below includes it.
    EXPECT_FALSE (dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (2000001u).get())->XisCustomProtocol());

    ASSERT_TRUE (library.XupdateCustomGenericProtocolXML());
    const File written = folder.XgetFile ("ConfigXML/CustomGenericProtocolConf.xml");
    // No temporary file stays beside the finished one after a successful write.
    EXPECT_FALSE (folder.XgetFile ("ConfigXML/temp_CustomGenericProtocolConf.xml").exists());
    EXPECT_FALSE (written.loadFileAsString().contains ("BuiltIn"));   // only custom protocols go back

    // A second library, so that what is checked below can only have come from the written file.
    XGenericProtocolDefinitionLibrary reread;
    ASSERT_TRUE (reread.XloadLibraryConfigFile (written.getFullPathName().toRawUTF8()));
    EXPECT_EQ (reread.XgetNumberOfDefinition(), 1);
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (reread.XgetDefinition (2500017u).get());
    ASSERT_NE (protocol, nullptr);
    EXPECT_TRUE (protocol->XisCustomProtocol());
    EXPECT_EQ (protocol->XgetDefinitionDescription(), String ("PJ & Link"));
    EXPECT_EQ (protocol->XgetManufacturer(), String ("Any"));
    const auto* description = protocol->XgetProtocolDescription();
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->XgetRemotePort(), 4352);
    // The bytes are compared in their printed form: 0x0d and 0x0a give "0d 0a", the notation the
    // attribute uses.
    EXPECT_EQ (XUtility::XformatHexStringData (description->XgetStartBytes(), (unsigned int) description->XgetNumStartBytes()),
               String ("0d 0a"));
    ASSERT_NE (description->XgetMessageDefinition (1u), nullptr);
    // The angle brackets come back as characters, so the writer must have escaped them again
    // inside the message; otherwise the file would not have parsed.
    EXPECT_EQ (description->XgetMessageDefinition (1u)->XgetMessageDescription(), String ("Power <on>"));
    EXPECT_EQ (description->XgetMessageDefinition (1u)->XgetNumOfFields(), 1u);
    EXPECT_NE (protocol->XgetLookupTable (0u), nullptr);

    library.XcleanupLibraries();
    EXPECT_FALSE (library.XisGenericProtocolNameUsed ("PJLink"));
}

// Covers the two ways out of the library: the custom file, written even when there is nothing to
// put in it, and the export, where header, single protocols and footer are written to one stream
// by separate calls in that order.
TEST (XDefinitionGenericProtocolLibrary, AnEmptyLibraryWritesAnEmptyTableAndExportsOnlyKnownIDs)
{
    XDataFolderScope folder;
    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XupdateCustomGenericProtocolXML());     // the folder is made
    const String text = folder.XgetFile ("ConfigXML/CustomGenericProtocolConf.xml").loadFileAsString();
    EXPECT_TRUE (text.contains ("<KORVEL_HEADER"));
    // With no protocol to write, the LIBRARY element is still opened and closed, so the file stays
    // a table that can be loaded.
    EXPECT_TRUE (text.contains ("\n<LIBRARY>\n\n</LIBRARY>\n</KORVEL>"));

    XResourceScope resources;
    // A protocol that is not custom: the custom file would leave it out, but the export goes by ID
    // and takes it.
    resources.Xadd ("protocols", xtable ("<DEFINITION ID=\"2000005\" NAME=\"Builtin\" TRANSPORT=\"1\"/>"));
    ASSERT_TRUE (library.XloadLibraryXML ("protocols"));

    const File exportFile = folder.XgetFile ("export.xml");
    {
        // The stream is closed at the end of this block, which flushes it; the import below would
        // otherwise read an incomplete file.
        FileOutputStream stream (exportFile);
        EXPECT_TRUE (library.XexportGenericProtocolXMLHeader (&stream));
        // Asked for between header and footer, so the import below also shows that an unknown ID
        // leaves no fragment in the stream.
        EXPECT_FALSE (library.XexportGenericProtocolXML (&stream, 2000099));
        EXPECT_TRUE (library.XexportGenericProtocolXML (&stream, 2000005));
        EXPECT_TRUE (library.XexportGenericProtocolXMLFooter (&stream));
    }
    EXPECT_FALSE (library.XexportGenericProtocolXMLHeader (nullptr));
    EXPECT_FALSE (library.XexportGenericProtocolXML (nullptr, 2000005));
    EXPECT_FALSE (library.XexportGenericProtocolXMLFooter (nullptr));

    XGenericProtocolDefinitionLibrary imported;
    ASSERT_TRUE (imported.XloadLibraryConfigFile (exportFile.getFullPathName().toRawUTF8()));
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (imported.XgetDefinition (2000005u).get());
    ASSERT_NE (protocol, nullptr);
    EXPECT_FALSE (protocol->XisCustomProtocol());
    EXPECT_EQ (protocol->XgetProtocolDescription()->XgetTransport(), 1);
}

// A protocol file serves many devices: a refused definition is logged and skipped, the others
// load, and the load reports that one was refused.
TEST (XDefinitionGenericProtocolLibrary, AnInvalidDefinitionBetweenTwoValidOnesLeavesBothLoaded)
{
    XDataFolderScope folder;
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", xtable (
        "<DEFINITION ID=\"2500001\" NAME=\"First\" CUSTOM=\"TRUE\"/>"
        "<DEFINITION NAME=\"NoID\" CUSTOM=\"TRUE\"/>"
        "<DEFINITION ID=\"2500003\" NAME=\"Third\" CUSTOM=\"TRUE\"/>"));

    XLogCapture log;
    XGenericProtocolDefinitionLibrary library;
    // False reports the refused row, yet the third definition is still read. XCountedLibrary, by
    // contrast, stops its table at a row without an ID.
    EXPECT_FALSE (library.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    EXPECT_NE (library.XgetDefinition (2500001u), nullptr);
    EXPECT_NE (library.XgetDefinition (2500003u), nullptr);
    EXPECT_EQ (library.XgetNumberOfDefinition(), 2);
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"), 1);
    library.XcleanupLibraries();
}

// The custom file as the writer makes it reads back to the same file, word for word. The tables
// are written in the order of their maps, where entries of one slot come last-filed first, so
// a file reads back word for word when no two entries of a table share a slot (101 entries at
// most, with values 7 and 13 apart) and when a table holds at most 151 (the maps grow past that).
TEST (XDefinitionGenericProtocolLibrary, TheCustomFileReadsBackToTheSameText)
{
    String entries, strings;
    // The maps start with 101 slots, and 101 is prime, so the multiples of 7 and of 13 for i from
    // 0 to 100 fall into 101 different slots. For example, i = 15 gives 105 and slot 4 in the
    // first table, and i = 8 gives 104 and slot 3 in the second.
    for (int i = 0; i < 101; ++i)
    {
        entries << "<ENTRY DSP=\"" << (i * 7) << "\" UI=\"" << i << "\" DS=\"" << i << ".5 dB\"/>";
        strings << "<ENTRY DSP_STR=\"s" << i << "\" DSP_INT=\"" << (i * 13) << "\"/>";
    }

    XDataFolderScope folder;
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", xtable (
        "<DEFINITION ID=\"2500021\" NAME=\"Proj &amp; Co\" DESC=\"d\" CAT1=\"c1\" CAT2=\"c2\" MANUFACTURER=\"m\" OEM=\"o\""
        " REGION=\"r\" CUSTOM=\"TRUE\" TRANSPORT=\"0\" REMOTE_PORT=\"4001\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d 0a\">"
        "<MSG ID=\"2\" NAME=\"Reply\" IN_OUT=\"1\" LOOKUP_TABLE=\"4\"><FIELD ID=\"0\" FIELD_D_TYPE=\"10\"/></MSG>"
        "<MSG ID=\"1\" NAME=\"Set\"/>"
        "<VALUE_TABLE TABLE_ID=\"4\" NUM_DECIMAL=\"1\">" + entries + "</VALUE_TABLE>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"0\">" + strings + "</STRING_TO_INT_TABLE>"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"ch\" DEFAULT=\"1\"/>"
        "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"1000\"/></TCP_PERIODIC_MESSAGE>"
        "</DEFINITION>"
        "<DEFINITION ID=\"2500022\" NAME=\"Udp\" CUSTOM=\"TRUE\" TRANSPORT=\"1\" FRAME_TYPE=\"3\" FIXED_LENGTH=\"12\"/>"));

    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    ASSERT_TRUE (library.XupdateCustomGenericProtocolXML());
    const File file = folder.XgetFile ("ConfigXML/CustomGenericProtocolConf.xml");
    // The comparison starts from the writer's own text, not from the table above, because the
    // writer puts attributes into its own order and adds some.
    const String first = file.loadFileAsString();
    EXPECT_TRUE (first.contains ("\n<DEFINITION ID=\"2500021\" NAME=\"Proj &amp; Co\""));
    // REMOTE_PORT now comes before TRANSPORT, the reverse of the table above, and the writer has
    // added PROCESS_MESSAGE_ID_LIST.
    EXPECT_TRUE (first.contains (" CUSTOM=\"TRUE\" REMOTE_PORT=\"4001\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\""
                                 " STOP_BYTES=\"0d 0a\" PROCESS_MESSAGE_ID_LIST=\"2\">"));

    XGenericProtocolDefinitionLibrary reread;
    ASSERT_TRUE (reread.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    // Writes over the same file; the first text was already read into memory above.
    ASSERT_TRUE (reread.XupdateCustomGenericProtocolXML());
    const String second = file.loadFileAsString();
    // The headers carry the time of writing; everything from the library on is the same.
    EXPECT_EQ (second.fromFirstOccurrenceOf ("<LIBRARY>", true, false), first.fromFirstOccurrenceOf ("<LIBRARY>", true, false));

    const auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (reread.XgetDefinition (2500021u).get());
    ASSERT_NE (protocol, nullptr);
    // Message 2 names table 4 in LOOKUP_TABLE, so the look-up arrives at the same object as the
    // direct one when a 2 stands in the second or the third place. With 1, 0, 0, 0 it ends at
    // null, since message 1 names no table.
    EXPECT_EQ (protocol->XgetLookupTable (1u, 0u, 2u, 0u), protocol->XgetLookupTable (4u));
    EXPECT_EQ (protocol->XgetLookupTable (1u, 0u, 0u, 0u), nullptr);
    EXPECT_EQ (protocol->XgetLookupTable (0u, 2u, 0u, 0u), protocol->XgetLookupTable (4u));
    reread.XcleanupLibraries();
    library.XcleanupLibraries();
}

// A re-read files new definitions; whoever holds one keeps it whole, description included.
TEST (XDefinitionGenericProtocolLibrary, AReReadLeavesTheHeldDefinitionWhole)
{
    XDataFolderScope folder;
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", xtable (
        "<DEFINITION ID=\"2500031\" NAME=\"Held\" CUSTOM=\"TRUE\" REMOTE_PORT=\"10\"><MSG ID=\"1\" NAME=\"old\"/></DEFINITION>"));

    XGenericProtocolDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    // This Ptr is what keeps the definition alive through the clean-up below; the raw pointers to
    // its description and message depend on it.
    const XObjectDefinition::Ptr held = library.XgetDefinition (2500031u);
    ASSERT_NE (held, nullptr);
    const auto* description = dynamic_cast<XGenericProtocolDefinition*> (held.get())->XgetProtocolDescription();
    const auto* message = description->XgetMessageDefinition (1u);

    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", xtable (
        "<DEFINITION ID=\"2500031\" NAME=\"Held\" CUSTOM=\"TRUE\" REMOTE_PORT=\"20\"><MSG ID=\"1\" NAME=\"new\"/></DEFINITION>"));
    // Takes away the library's own reference, so from here on the old definition lives by held
    // alone.
    library.XcleanupLibraries();
    ASSERT_TRUE (library.XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));

    const auto* fresh = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (2500031u).get());
    ASSERT_NE (fresh, nullptr);
    // The old object is still alive, so different addresses prove that a new one was made and the
    // old one was not filled again.
    EXPECT_NE (fresh, held.get());
    EXPECT_EQ (fresh->XgetProtocolDescription()->XgetRemotePort(), 20);
    // Comparing pointers as well as values shows that the held definition kept its own description
    // and message, and was not switched to new ones with the same contents.
    EXPECT_EQ (dynamic_cast<XGenericProtocolDefinition*> (held.get())->XgetProtocolDescription(), description);
    EXPECT_EQ (description->XgetRemotePort(), 10);
    EXPECT_EQ (description->XgetMessageDefinition (1u), message);
    EXPECT_EQ (message->XgetMessageName(), String ("old"));
    library.XcleanupLibraries();
}

//==============================================================================
TEST (XDefinitionLuaLibrary, SignaturesNamesAndCacheFiles)
{
    XDataFolderScope folder;
    // The header gives version 1.0.0 for the file, while the two drivers carry 1.0.0 and 2.0. That
    // makes the first up to date and the second outdated.
    const String cacheFile = "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"15\" XML_LUA_VERSION=\"1.0.0\"/><LIBRARY><DRIVER_DEF>"
                             "<DEFINITION ID=\"4500001\" NAME=\"Driver\" DESC=\"My Driver\" SIGN=\"abc\" VERSION=\"1.0.0\" CUSTOM=\"TRUE\""
                             " LUA_SCRIPT=\"line1&#10;line2\" NUM_NET_IN=\"2\"/>"
                             "<DEFINITION ID=\"4500002\" NAME=\"Driver2\" DESC=\"Second\" SIGN=\"def\" VERSION=\"2.0\"/>"
                             "</DRIVER_DEF></LIBRARY></KORVEL>";
    const File file = folder.XwriteFile ("LuaDriverCache/Lua_4500001.xml", cacheFile);
    // The same text under the cache name of the second driver, so that 4500002 has a file of its
    // own to be compared with.
    folder.XwriteFile ("LuaDriverCache/Lua_4500002.xml", cacheFile);

    XLuaDeviceDriverDefinitionLibrary library;
    ASSERT_TRUE (library.XreInstallLuaDriverXML (file.getFullPathName()));

    auto* first = dynamic_cast<XLuaDeviceDriverDefinition*> (library.XgetDefinition (4500001u).get());
    ASSERT_NE (first, nullptr);
    // The line break is written as a character reference because an XML reader turns a literal one
    // inside an attribute into a blank, which would join the lines of a script.
    EXPECT_EQ (first->XgetLuaScript(), String ("line1\nline2"));
    EXPECT_EQ (first->XgetNumNetworkIn(), 2);
    EXPECT_TRUE (first->XisCustomDriver());
    EXPECT_TRUE (first->XisDriverCached());
    EXPECT_FALSE (first->XisDriverOutdated());
    auto* second = dynamic_cast<XLuaDeviceDriverDefinition*> (library.XgetDefinition (4500002u).get());
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (second->XisDriverOutdated());      // the file names version 1.0.0

    EXPECT_EQ (library.XsearchDefinitionIDWithSignature ("abc"), 4500001);
    EXPECT_EQ (library.XsearchDefinitionIDWithSignature ("zzz"), 0);
    // Driver names are compared without regard to case, so DRIVER counts as taken by Driver.
    EXPECT_TRUE (library.XisLuaDriverNameUsed ("DRIVER"));
    EXPECT_TRUE (library.XisLuaDriverDescriptionUsed ("My Driver"));
    EXPECT_EQ (library.XgenerateLuaDriverName ("NewDriver"), String ("NewDriver"));
    // The form of the new name is left open; what matters is that it differs from the taken one
    // and, as the next line checks, is itself free.
    EXPECT_NE (library.XgenerateLuaDriverName ("Driver"), String ("Driver"));
    EXPECT_FALSE (library.XisLuaDriverNameUsed (library.XgenerateLuaDriverName ("Driver")));

    // A new signature drops the old one; official IDs are never indexed.
    EXPECT_TRUE (library.XupdateDefinitionSignature (4500001, "newsig"));
    EXPECT_EQ (library.XsearchDefinitionIDWithSignature ("abc"), 0);
    EXPECT_EQ (library.XsearchDefinitionIDWithSignature ("newsig"), 4500001);
    EXPECT_FALSE (library.XupdateDefinitionSignature (4499999, "official"));
    EXPECT_EQ (library.XsearchDefinitionIDWithSignature ("official"), 0);

    first->XsetMarkedDeleted (true);
    // A driver marked as deleted is hidden from the signature search but stays filed by ID, so
    // code that finds it by ID has to look at the mark itself.
    EXPECT_EQ (library.XsearchDefinitionIDWithSignature ("newsig"), 0);
    EXPECT_NE (library.XgetDefinition (4500001u), nullptr);

    // A wrong file type installs nothing; a root other than KORVEL is no file of ours.
    const File wrong = folder.XwriteFile ("LuaDriverCache/Lua_5.xml", cacheFile.replace ("XML_TYPE=\"15\"", "XML_TYPE=\"4\""));
    XLogCapture log;
    EXPECT_FALSE (library.XreInstallLuaDriverXML (wrong.getFullPathName()));
    EXPECT_EQ (log.XcountErrorLines ("XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:Lua_5.xml"), 1);

    // Reloading an element files a new definition; the one a caller holds keeps its fields.
    const XLuaDeviceDriverDefinition::Ptr held (second);
    EXPECT_TRUE (library.XreloadComponentDefinition (xparse ("<DEFINITION ID=\"4500002\" NAME=\"Driver2\" DESC=\"Second\" VERSION=\"1.0.0\"/>").get()));
    const auto* reloaded = dynamic_cast<XLuaDeviceDriverDefinition*> (library.XgetDefinition (4500002u).get());
    ASSERT_NE (reloaded, nullptr);
    // Reading second here relies on held, which took its reference before the reload replaced the
    // object in the library.
    EXPECT_NE (reloaded, second);
    // The new element says version 1.0.0, the same as the cache file, so it is up to date; the
    // held one still says 2.0.
    EXPECT_FALSE (reloaded->XisDriverOutdated());
    EXPECT_TRUE (held->XisDriverOutdated());
    EXPECT_TRUE (library.XisLuaDriverNameUsed ("Driver2"));
    EXPECT_FALSE (library.XreloadComponentDefinition (xparse ("<DEFINITION NAME=\"x\"/>").get()));

    library.XcleanupLibraries();
    // The library keeps names, descriptions and signatures in look-ups of their own, and clean-up
    // has to empty them too, or a removed driver would go on blocking its name.
    EXPECT_FALSE (library.XisLuaDriverNameUsed ("Driver"));
    EXPECT_FALSE (library.XisLuaDriverDescriptionUsed ("My Driver"));
    EXPECT_EQ (library.XsearchDefinitionIDWithSignature ("newsig"), 0);
}

// Pins the naming of cache files, the border between official and custom IDs, and the class-wide
// counter from which new custom IDs are taken.
TEST (XDefinitionLuaLibrary, CacheFileNamesAndCustomIDs)
{
    XDataFolderScope folder;
    EXPECT_EQ (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500007),
               folder.folder.getFullPathName() + "/LuaDriverCache/Lua_4500007.xml");
    // The border is inclusive: 4499999 is the last official ID and 4500000 the first custom one.
    EXPECT_FALSE (XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (4499999));
    EXPECT_TRUE (XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (4500000));

    // Taken as a starting value because earlier tests may have raised the counter. Asking for the
    // next ID does not use it up, as the unchanged answer below shows.
    const unsigned int before = XLuaDeviceDriverDefinition::XgetNextCustomDriverID();
    EXPECT_GE (before, 4500001u);
    // The highest ID can only go up: a value below it is ignored, so loading an old driver cannot
    // lead to an ID being given out again.
    XLuaDeviceDriverDefinition::XupdateMaxCustomDriverID (100);
    EXPECT_EQ (XLuaDeviceDriverDefinition::XgetNextCustomDriverID(), before);
    XLuaDeviceDriverDefinition::XupdateMaxCustomDriverID (before + 10);
    // The next ID is the highest known plus one: if before is 4500001, the highest becomes 4500011
    // and the next is 4500012. The counter stays raised for the tests that follow.
    EXPECT_EQ (XLuaDeviceDriverDefinition::XgetNextCustomDriverID(), before + 11);
}
