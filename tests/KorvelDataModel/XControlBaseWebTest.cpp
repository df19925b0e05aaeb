/*
 * Checks the script entry and the configuration lines that a control writes for web pages.
 * XgenerateWebFiles appends the control's block to the page's script and records its parameters
 * with the page index in a shared map. XgenerateWebConfigFiles then turns the map's entries for
 * the control's parameters into DSP elements and takes them out. The pages therefore have to be
 * generated before the configuration, so that one line can name each page a parameter is on. The
 * tests cover exact text, escaping, refused writes and a three-page export read back from disk.
 */
#include "KorvelJuceHeader.h"
#include "XControlBaseTestKind.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XControlBaseTest;

namespace
{
    using XWebPages = XSizableComponent::XWebControlMap;

    constexpr KorvelObjectID C_webModuleID = 6100903;

    // 1 a plain dB range; 2 a mapped range 0 to 10 whose texts a device may name.
    const char* const C_webModuleDefinition =
        "<DEFINITION ID=\"6100903\" NAME=\"WEBMOD\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\" UNIT=\"dB\" DEFAULT=\"10\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"MODE\" D_MIN=\"0\" D_MAX=\"10\" D_STEP=\"1\" MAP_STR=\"TRUE\"/>"
        "</DEFINITION>";

    // What the sizable component writes for a control at its defaults.
    const String C_webGeometryLines ("x:0, y:30, width:60, height:40,\n"
                                  "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n");

    // Tests fill this by position, so the field order matters: the module ID comes before the
    // type, whereas the script lists modType before modNum.
    struct XWebAddressFields
    {
        unsigned long long device;
        String module;
        unsigned short moduleID;
        unsigned char type, channel, aux, parameter;
    };

    XDSPKorvelParameterID* xwebAddress (const XWebAddressFields& fields)
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
        address->XsetModuleDefinitionName (fields.module);
        address->XsetModulePermID (fields.moduleID);
        address->XsetDSPModType (fields.type);
        address->XsetDSPChannelID (fields.channel);
        address->XsetDSPAuxID (fields.aux);
        address->XsetDSPParamID (fields.parameter);
        address->XsetDevicePhysicalID (fields.device);
        // Called after the last setter, so that the key is built from the finished address.
        address->XregenerateProxyKey();
        return address;
    }

    // A control kind as the panel kinds write themselves: an object entry around the base's block.
    class XWebTestKind : public XTestControlKind
    {
    public:
        // Writes the head with the current object index, then the base's block, then the tail. The
        // base's block ends without a comma or line break, so the tail supplies both before it
        // closes the object.
        bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script, XWebPages& map,
                                int& pageIndex, int& objectCounter) override
        {
            const String head = "G_objectList[" + String (objectCounter) + "] =\n{\nobjType:\"XTestControl\", objName:\"X_"
                                + String (XgetComponentID()) + "\",\n";
            if (! XXMLUtility::XappendText (script, head)
                || ! XControlBaseComponent::XgenerateWebFiles (html, script, map, pageIndex, objectCounter))
                return false;
            ++objectCounter;
            return XXMLUtility::XappendText (script, ",\n};\n");
        }
    };

    class XControlBaseWebTest : public XDefinitionFixture
    {
    protected:
        XControlBaseWebTest() : XDefinitionFixture (C_webModuleDefinition, C_webModuleID) {}

        void SetUp() override
        {
            XDefinitionFixture::SetUp();

            // The control's own definition, which the sizable part of the entry needs.
            String error;
            auto element = XXMLReader::XparseText ("<DEFINITION ID=\"" + String (C_testKindID) + "\" NAME=\"TESTCTL\" DESC=\"Test\"/>", error);
            ASSERT_NE (element, nullptr) << error;
            XObjectDefinition::Ptr definition (new XObjectDefinition());
            definition->XloadXML (element.get());
            XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryControl, (unsigned int) C_testKindID, definition);
        }

        void TearDown() override
        {
            // The map holds plain pointers, so clear alone would leak the entries that a test has
            // not turned into configuration lines.
            for (XWebPages::Iterator entry (map); entry.next();)
                delete entry.getValue();
            map.clear();
            XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryControl, (unsigned int) C_testKindID);
            XDefinitionFixture::TearDown();
        }

        // Adds the addresses in the order given, which is also the order of the script's lists.
        // The kind can be exchanged because the export test needs XWebTestKind's object entry
        // around the block.
        template <typename Kind = XTestControlKind>
        static std::unique_ptr<Kind> xcontrol (std::initializer_list<XWebAddressFields> addresses)
        {
            auto control = std::make_unique<Kind>();
            for (const auto& fields : addresses)
                EXPECT_TRUE (control->XaddDSPParameter (xwebAddress (fields)));
            return control;
        }

        // The control's script piece on a page; `allowedWrites` cuts the script stream short.
        String xwebPiece (XControlBaseComponent& control, int page = 0, bool expected = true, int allowedWrites = 1000)
        {
            const File htmlFile = File::createTempFile ("html"), scriptFile = File::createTempFile ("script");
            {
                // The inner scope destroys both streams before the script file is read, so
                // buffered text has reached the file by then.
                FileOutputStream html (htmlFile);
                XModelTest::XFailingStream script (scriptFile, allowedWrites);
                int pageIndex = page, objectCounter = 0;
                EXPECT_EQ (control.XgenerateWebFiles (&html, &script, map, pageIndex, objectCounter), expected);
                // The page index belongs to the caller: a control records it in the map but must
                // hand it back unchanged.
                EXPECT_EQ (pageIndex, page);
            }
            const String text = scriptFile.loadFileAsString();
            EXPECT_EQ (htmlFile.getSize(), 0);
            htmlFile.deleteFile();
            scriptFile.deleteFile();
            return text;
        }

        // The configuration lines of the controls, in order, into one text.
        String xconfigLines (std::initializer_list<XControlBaseComponent*> controls)
        {
            const File file = File::createTempFile ("config");
            {
                FileOutputStream stream (file);
                // The controls share the map, so a parameter already written for an earlier
                // control yields no second line.
                for (auto* control : controls)
                    EXPECT_TRUE (control->XgenerateWebConfigFiles (&stream, map));
            }
            const String text = file.loadFileAsString();
            file.deleteFile();
            return text;
        }

        XWebPages map;
    };

    const XWebAddressFields C_webGain { 1, "WEBMOD", 3, 12, 2, 1, 1 };
    // Large values expose a signed or narrowed conversion: 40000 would print as -25536 in 16
    // signed bits, 255 as -1 in 8, and the device ID needs 48 bits.
    const XWebAddressFields C_webMode { 0xABCDEF123456ull, "WEBMOD", 40000, 255, 0, 255, 2 };
}

//==============================================================================
// The script piece.

TEST_F (XControlBaseWebTest, ControlWithoutParametersWritesOnlyItsRange)
{
    XTestControlKind control;
    // With no address, the address lists and the line with max, min and step are left out. No map
    // entry arises either, so the configuration stays empty.
    EXPECT_EQ (xwebPiece (control), C_webGeometryLines + "numParam:0,\n" + "nonControl:false,\n"
                                        + "uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:\"\", showunit:true, precision:0");
    EXPECT_EQ (map.size(), 0);
    EXPECT_EQ (xconfigLines ({ &control }), "");
}

TEST_F (XControlBaseWebTest, EveryAddressIsListedInOrder)
{
    auto control = xcontrol ({ C_webGain, C_webMode });
    var nonControllable (true);
    control->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (161), nonControllable);

    // The single range and unit come from the first address: GAIN gives 0 to 100 and dB, although
    // MODE's range is 0 to 10. Device IDs are padded to 12 hex digits.
    EXPECT_EQ (xwebPiece (*control),
               C_webGeometryLines
               + "numParam:2,\n"
                 "device:[0x000000000001, 0xABCDEF123456],\n"
                 "modName:[\"WEBMOD\", \"WEBMOD\"],\n"
                 "modType:[12, 255],\n"
                 "modNum:[3, 40000],\n"
                 "channel:[2, 0],\n"
                 "aux:[1, 255],\n"
                 "param:[1, 2],\n"
                 "max:100, min:0, step:1,\n"
                 "nonControl:true,\n"
                 "uimax:100, uimin:0, uistep:1, unit:\"dB\", showunit:true, precision:0");
}

TEST_F (XControlBaseWebTest, MappedTextsAreTheDevicesNamesAsFarAsTheRangeGoes)
{
    auto control = xcontrol ({ C_webMode });
    control->XsetUIRawMinValue (0);
    control->XsetUIRawMaxValue (3);
    // Five names are given, but the UI range 0 to 3 takes the four at raw values 0, 1, 2 and 3, so
    // Max is left out. The max:10 in the text still comes from the definition.
    control->XsetDynamicDisplayNames (StringArray { "Off", "Low", "Mid", "High", "Max" });

    const String piece = xwebPiece (*control);
    EXPECT_TRUE (piece.contains ("max:10, min:0, step:1,\nmapStr:true, str:[\"Off\", \"Low\", \"Mid\", \"High\"],\nnonControl:false,\n"))
        << piece;
}

TEST_F (XControlBaseWebTest, ModuleNameIsAScriptStringAndAnAttributeValue)
{
    // The name holds characters that could end a script string, a script element or an XML
    // attribute. In the script the less-than sign becomes a hex escape, since a literal closing
    // tag would end an inline script; in the attribute the backslash needs no escape.
    const String hostile ("Mix\"er</script>&'\\");
    auto control = xcontrol ({ { 1, hostile, 3, 12, 2, 1, 1 } });

    EXPECT_TRUE (xwebPiece (*control).contains ("modName:[\"Mix\\\"er\\x3C/script>&\\'\\\\\"],\n"));

    const String line = xconfigLines ({ control.get() });
    EXPECT_TRUE (line.contains (" NAME=\"Mix&quot;er&lt;/script&gt;&amp;&apos;\\\" ")) << line;
    String error;
    auto element = XXMLReader::XparseText (line, error);
    ASSERT_NE (element, nullptr) << error;
    EXPECT_EQ (element->getStringAttribute ("NAME"), hostile);
}

TEST_F (XControlBaseWebTest, ControlWithoutDefinitionWritesNothing)
{
    // The sizable part comes first and needs this definition. When it fails, the base's own block
    // is not started and no parameter is recorded.
    XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryControl, (unsigned int) C_testKindID);
    auto control = xcontrol ({ C_webGain });

    XLogCapture log;
    EXPECT_EQ (xwebPiece (*control, 0, false), "");
    EXPECT_EQ (log.XcountErrorLines ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!"), 1);
    EXPECT_EQ (map.size(), 0);
}

// Every piece that does not reach the stream fails the entry; nothing is recorded for the page.
TEST_F (XControlBaseWebTest, RefusedWritesFailTheEntry)
{
    auto control = xcontrol ({ C_webGain, C_webMode });
    // The limits count writes to the script stream. Twelve let the whole entry through, and each
    // count from 2 to 11 stops it in the control base's own part, as the one logged error shows. A
    // write added to the entry or taken from it moves these numbers.
    for (int allowed = 2; allowed <= 11; ++allowed)
    {
        XLogCapture log;
        xwebPiece (*control, 0, false, allowed);
        EXPECT_EQ (log.XcountLinesContaining ("XControlBaseComponent::XgenerateWebFiles: Error writing"), 1) << allowed;
        EXPECT_EQ (map.size(), 0) << allowed;
    }
    xwebPiece (*control, 0, true, 12);
    EXPECT_EQ (map.size(), 2);
}

//==============================================================================
// The parameter pages and the configuration lines.

TEST_F (XControlBaseWebTest, OneLinePerParameterWithEveryPage)
{
    auto first = xcontrol ({ C_webGain });
    auto second = xcontrol ({ C_webMode, C_webGain });
    auto third = xcontrol ({ C_webGain, C_webGain });   // the same parameter twice: its page once

    xwebPiece (*first, 0);
    xwebPiece (*second, 2);
    xwebPiece (*third, 2);
    ASSERT_EQ (map.size(), 2);

    // GAIN is on page 0 through the first control and on page 2 through the other two. The first
    // control writes its line with both pages and removes the entry, the second adds the line for
    // MODE, and the third finds nothing left to write.
    EXPECT_EQ (xconfigLines ({ first.get(), second.get(), third.get() }),
               "<DSP DEV=\"0x000000000001\" NAME=\"WEBMOD\" MT=\"12\" MOD=\"3\" CH=\"2\" AUX=\"1\" PARAM=\"1\" PAGE=\"0, 2\" ></DSP>\n"
               "<DSP DEV=\"0xABCDEF123456\" NAME=\"WEBMOD\" MT=\"255\" MOD=\"40000\" CH=\"0\" AUX=\"255\" PARAM=\"2\" PAGE=\"2\" ></DSP>\n");
    EXPECT_EQ (map.size(), 0);
}

// Two devices whose key texts have one 32-bit hash are still two parameters.
TEST_F (XControlBaseWebTest, ParametersWithOneKeyHashStayApart)
{
    const unsigned long long deviceA = 8264709004681ull, deviceB = 5970716543668ull;
    // Checks the premise: with different hashes the test would pass without meeting a collision.
    ASSERT_EQ (String (deviceA).hashCode(), String (deviceB).hashCode());

    auto onA = xcontrol ({ { deviceA, "WEBMOD", 3, 12, 2, 1, 1 } });
    auto onB = xcontrol ({ { deviceB, "WEBMOD", 3, 12, 2, 1, 1 } });
    xwebPiece (*onA, 0);
    xwebPiece (*onB, 1);
    // Two entries show that the map compares the full keys and does not take equal hashes for
    // equal parameters.
    EXPECT_EQ (map.size(), 2);

    EXPECT_EQ (xconfigLines ({ onA.get(), onB.get() }),
               "<DSP DEV=\"0x0784470B5D89\" NAME=\"WEBMOD\" MT=\"12\" MOD=\"3\" CH=\"2\" AUX=\"1\" PARAM=\"1\" PAGE=\"0\" ></DSP>\n"
               "<DSP DEV=\"0x056E2A704AB4\" NAME=\"WEBMOD\" MT=\"12\" MOD=\"3\" CH=\"2\" AUX=\"1\" PARAM=\"1\" PAGE=\"1\" ></DSP>\n");
}

// The pages come in the set's own order: bucket by bucket (index modulo 101), the index added
// last first within a bucket.
TEST_F (XControlBaseWebTest, PagesKeepTheSetsOrder)
{
    auto control = xcontrol ({ C_webGain });
    // 0 and 101 share bucket 0, as 101 modulo 101 is 0, and 101 is added later, so it comes first;
    // 2 sits in bucket 2. The result is 101, 0, 2, neither sorted nor in order of adding.
    for (int page : { 2, 0, 101 })
        xwebPiece (*control, page);

    EXPECT_TRUE (xconfigLines ({ control.get() }).contains (" PAGE=\"101, 0, 2\" "));
}

TEST_F (XControlBaseWebTest, RefusedLineIsReportedAndKeepsItsEntry)
{
    auto control = xcontrol ({ C_webGain });
    xwebPiece (*control);

    XLogCapture log;
    const File file = File::createTempFile ("config");
    {
        XModelTest::XFailingStream refusing (file, 0);
        // An entry leaves the map once its line is written. As no write is allowed here, it stays,
        // and the second attempt below can still write the line with its page.
        EXPECT_FALSE (control->XgenerateWebConfigFiles (&refusing, map));
    }
    file.deleteFile();
    EXPECT_EQ (log.XcountLinesContaining ("XControlBaseComponent::XgenerateWebConfigFiles: Error writing"), 1);
    EXPECT_EQ (map.size(), 1);

    EXPECT_TRUE (xconfigLines ({ control.get() }).contains (" PAGE=\"0\" "));
    EXPECT_EQ (map.size(), 0);
}

//==============================================================================
// A whole export of three web pages, read back from the files.

TEST_F (XControlBaseWebTest, ExportedPagesReadBack)
{
    TemporaryFile dataFolder;
    ASSERT_TRUE (dataFolder.getFile().createDirectory().wasOk());
    // Points the data folder at the temporary one and puts the old path back when the test ends,
    // also when a failed ASSERT returns early. The saved member is initialised before the
    // constructor body runs, so it holds the old path.
    struct XDataFolderScope
    {
        explicit XDataFolderScope (const File& folder)    { XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName(); }
        ~XDataFolderScope()                                { XSystemSetting::XgetInstance()->systemDataFolder = saved; }
        String saved = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    } folderScope (dataFolder.getFile());

    std::vector<std::unique_ptr<XControlPanelWebContainer>> pages;
    for (const char* name : { "Zone 1", "Zone 2", "Zone 3" })
    {
        pages.emplace_back (dynamic_cast<XControlPanelWebContainer*> (XBaseObject::XcreateObject (130015, nullptr, nullptr)));
        ASSERT_NE (pages.back(), nullptr);
        pages.back()->XsetName (name);
    }
    pages[0]->XaddChild (xcontrol<XWebTestKind> ({ C_webGain }).release());
    pages[1]->XaddChild (xcontrol<XWebTestKind> ({ C_webMode }).release());
    // The plain pointer is kept to read the component ID for the expected script after the page
    // has taken the control.
    auto* onThirdPage = xcontrol<XWebTestKind> ({ C_webGain }).release();
    pages[2]->XaddChild (onThirdPage);

    // One counter runs through the three exports, which number the pages 0, 1 and 2.
    int pageIndex = 0;
    StringArray exported;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    for (auto& page : pages)
        ASSERT_TRUE (page->XgenerateContainerWebFiles (map, pageIndex, exported, status, message));

    // The configuration file as the site master writes it.
    const File config = dataFolder.getFile().getChildFile ("webserver.conf");
    {
        FileOutputStream stream (config);
        ASSERT_TRUE (XXMLUtility::XappendText (&stream, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<DSP_DATA>\n"));
        // The exports have to be finished before this loop: the first page's control writes GAIN's
        // line and removes the entry, so page 2 must be in the map by then.
        for (auto& page : pages)
            ASSERT_TRUE (page->XgenerateContainerWebConfigFiles (&stream, map));
        ASSERT_TRUE (XXMLUtility::XappendText (&stream, "</DSP_DATA>\n</KORVEL>"));
    }
    EXPECT_EQ (map.size(), 0);

    String error;
    auto root = XXMLReader::XparseFile (config, error);
    ASSERT_NE (root, nullptr) << error;
    auto* data = root->getChildByName ("DSP_DATA");
    ASSERT_NE (data, nullptr);
    // Three controls give two elements, as pages 0 and 2 share GAIN.
    ASSERT_EQ (data->getNumChildElements(), 2);
    EXPECT_EQ (data->getChildElement (0)->getStringAttribute ("DEV"), "0x000000000001");
    EXPECT_EQ (data->getChildElement (0)->getStringAttribute ("PAGE"), "0, 2");
    EXPECT_EQ (data->getChildElement (1)->getStringAttribute ("DEV"), "0xABCDEF123456");
    EXPECT_EQ (data->getChildElement (1)->getStringAttribute ("PAGE"), "1");

    // The number in the file name is the page index, so this is the script of Zone 3.
    const String script = dataFolder.getFile().getChildFile ("web/javascript/XObjectList_2.js").loadFileAsString();
    EXPECT_TRUE (script.contains ("objType:\"XTestControl\", objName:\"X_" + String (onThirdPage->XgetComponentID()) + "\",\n" + C_webGeometryLines
                                  + "numParam:1,\ndevice:[0x000000000001],\nmodName:[\"WEBMOD\"],\n")) << script;
    EXPECT_TRUE (script.contains ("showunit:true, precision:0,\n};\n")) << script;
    // The temporary path is a folder with files in it, which a plain delete would not remove.
    dataFolder.getFile().deleteRecursively();
}
