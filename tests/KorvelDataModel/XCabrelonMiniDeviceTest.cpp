#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/XDeviceCompileTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XFakePanelControls.h"
#include "support/RecordingDanteEntry.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonMiniDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include "support/FileWriting.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

// The Cabrelon mini panel device: its file, its default page from the model's template, the
// compile of its page into the panel's control table, and the push of both images to a mini
// panel unit whose proxy records the load instead of sending it.
namespace XCabrelonMiniDeviceTest
{
    using namespace korveltest;
    using XModelTest::XScriptedResponder;

    constexpr KorvelObjectID C_modelID = 700110;
    constexpr KorvelObjectID C_modelWithoutTemplateID = 700111;
    constexpr KorvelObjectID C_miniButtonID = 113000;
    constexpr int64 C_unitID = 512;

    String xline (int row, const String& name)   { return XLiteral::XgetString (row) + name + "\n"; }
    String xnotMappedLine (const String& name)   { return XLiteral::XgetString (12) + name + XLiteral::XgetString (15) + "\n"; }

    String xbufferText (XDSPKorvelSchematic& image)
    {
        unsigned int size = 0;
        auto* bytes = image.XgetSchematicBuffer (size);
        return bytes != nullptr ? String::fromUTF8 ((const char*) bytes, (int) size) : String();
    }

    // Two mini panel models in the Taldor device table, one naming the W4 panel's template.
    struct Models
    {
        Models()
        {
            file (C_modelID, "CHILD=\"MiniPanel_CAB_W4_xml\"");
            file (C_modelWithoutTemplateID, "");
        }

        ~Models()   { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

        static void file (KorvelObjectID id, const String& attributes)
        {
            XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
            const auto element = XDefinitionTest::xparse ("<DEFINITION ID=\"" + String (id) + "\" NAME=\"MINI-" + String (id) + "\" "
                                                          + attributes + "/>");
            ASSERT_TRUE (definition->XloadXML (element.get()));
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, (unsigned int) id,
                                                                                        definition.get()));
        }
    };

    // A unit of the registry whose proxy (of the given class) records what it is asked to load.
    struct UnitRecord
    {
        UnitRecord()
        {
            record.XsetDeviceID (C_unitID);
            record.XsetDeviceName ("Lobby Mini");
        }

        XCabrelonDeviceID record;
    };

    // The proxy takes its own copy of the record when it is made: the record is set up first.
    template <typename Proxy, typename Entry>
    struct Unit : UnitRecord
    {
        Recording<Proxy> proxy { &record };
        Entry entry { &proxy };
    };

    using MiniUnit = Unit<XCabrelonMiniDeviceProxy, XCabrelonMiniPhysicalDevice>;

    // A mini device that notes, while it writes itself, how the push file stands.
    class WatchedMini : public XCabrelonMiniDevice
    {
    public:
        explicit WatchedMini (XPhysicalDevice* unit) : XCabrelonMiniDevice (unit)
        {
            XreMapObjectID (C_modelID);
            XobjectInitialize();
            XsetName ("Lobby");
        }

        bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override
        {
            // The file the push's bytes go into while they are written (its temporary file).
            const File pushFile = stream->getFile();
            pushFileSeen = pushFile.existsAsFile();
            struct stat info {};
            pushFileMode = ::stat (pushFile.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
            ++writes;
            return XCabrelonMiniDevice::XupdateXML (stream, first, second, third);
        }

        bool pushFileSeen = false;
        int pushFileMode = -1;
        int writes = 0;
    };

    using Outcome = XDeviceCompileTest::XCompileOutcome;

    class XCabrelonMiniDeviceFixture : public ::testing::Test
    {
    protected:
        void TearDown() override    { drainMessages(); }

        static Outcome compile (XCabrelonMiniDevice& device)
        {
            return XDeviceCompileTest::xcompileDevice (device, KorvelDSPNetlistModified);
        }

        // The device's page with `count` more blank mini buttons.
        static XControlPanelMiniContainer& addButtons (XCabrelonMiniDevice& device, int count)
        {
            auto* page = dynamic_cast<XControlPanelMiniContainer*> (device.XgetAllChildrenArray().getFirst());
            EXPECT_NE (page, nullptr);
            for (int index = 0; index < count; ++index)
                page->XaddChild (XBaseObject::XcreateObject (C_miniButtonID, page, nullptr));
            return *page;
        }

        StringArray leftovers() const
        {
            StringArray names;
            for (const auto& entry : RangedDirectoryIterator (data.folder, false, "*", File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());
            return names;
        }

        XDefinitionTest::XDataFolderScope data;
        Models models;
    };

    //==============================================================================
    TEST_F (XCabrelonMiniDeviceFixture, EveryMiniModelMakesAMiniDeviceMappedToTheGivenUnit)
    {
        MiniUnit unit;
        for (KorvelObjectID id : { 700110, 700114, 700173, 700177, 700210, 700362, 700366, 700408, 700480, 700640, 700641 })
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, static_cast<XPhysicalDevice*> (&unit.entry)));
            auto* device = dynamic_cast<XCabrelonMiniDevice*> (made.get());
            ASSERT_NE (device, nullptr) << id;
            EXPECT_EQ ((int64) device->XgetMappedDeviceID(), C_unitID) << id;
        }
    }

    TEST_F (XCabrelonMiniDeviceFixture, TheDefaultPageComesFromTheModelsTemplateAndKeepsItsName)
    {
        WatchedMini device (nullptr);
        auto* page = dynamic_cast<XControlPanelMiniContainer*> (device.XcreateDefaultChild());
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (device.XgetAllChildrenArray(), Array<XBaseObject*> ({ static_cast<XBaseObject*> (page) }));
        EXPECT_EQ (page->XgetComponentName(), String ("Cabrelon W4 Panel"));
        EXPECT_EQ (page->XgetNumberOfChild(), 5);

        // A model that names no template gives no page and one log line.
        XCabrelonMiniDevice bare;
        bare.XreMapObjectID (C_modelWithoutTemplateID);
        bare.XobjectInitialize();
        XLogCapture log;
        EXPECT_EQ (bare.XcreateDefaultChild(), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonMiniDevice::XcreateDefaultChild: Error creating child mini panel"), 1);
        EXPECT_EQ (bare.XgetNumberOfChild(), 0);
    }

    TEST_F (XCabrelonMiniDeviceFixture, TheFileHoldsTheDeviceElementWithItsOnePageAndReadsBack)
    {
        WatchedMini device (nullptr);
        ASSERT_NE (device.XcreateDefaultChild(), nullptr);
        addButtons (device, 2);
        const File file = data.XgetFile ("lobby.xml");
        ASSERT_TRUE (device.XsaveMiniPanelDeviceXML (file));

        const String text = file.loadFileAsString();
        EXPECT_TRUE (text.contains ("XML_TYPE=\"6\"")) << text;
        EXPECT_TRUE (text.contains ("\n<OZKPANEL_MINI_DEVICE ")) << text;
        EXPECT_TRUE (text.contains ("\n</OZKPANEL_MINI_DEVICE>")) << text;
        EXPECT_EQ (text.indexOf ("<MINI_PANEL "), text.lastIndexOf ("<MINI_PANEL "));
        EXPECT_EQ (korveltest::tempsBeside (data.XgetFile ("lobby.xml")), StringArray());
        // Neither presets, raw ranges nor panel attributes: the model writer's flags are all off.
        EXPECT_FALSE (text.contains ("D_MAX=")) << text;

        WatchedMini copy (nullptr);
        ASSERT_TRUE (copy.XloadMiniPanelDeviceXML (file));
        ASSERT_EQ (copy.XgetNumberOfChild(), 1);
        auto* page = dynamic_cast<XControlPanelMiniContainer*> (copy.XgetAllChildrenArray().getFirst());
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page->XgetNumberOfChild(), 7);

        // Written again, the copy gives the same page.
        const File again = data.XgetFile ("again.xml");
        ASSERT_TRUE (copy.XsaveMiniPanelDeviceXML (again));
        EXPECT_EQ (again.loadFileAsString().fromFirstOccurrenceOf ("<MINI_PANEL ", true, false),
                   text.fromFirstOccurrenceOf ("<MINI_PANEL ", true, false));
    }

    TEST_F (XCabrelonMiniDeviceFixture, OnlyMiniPanelPagesAreReadAsChildren)
    {
        // A touch panel element, and a mini panel element whose object is no mini page: neither
        // becomes a child; a file of another kind by path gives the warning box and no log line.
        const String body = "<KORVEL><OZKPANEL_MINI_DEVICE MAPPED_DEVICE_ID=\"0\">"
                            "<TOUCH_PANEL DEF_ID=\"130013\" NAME=\"T\"/>"
                            "<MINI_PANEL DEF_ID=\"700000\" NAME=\"D\"/>"
                            "<MINI_PANEL DEF_ID=\"210000\" NAME=\"M\"/>"
                            "</OZKPANEL_MINI_DEVICE></KORVEL>";
        const File file = data.XwriteFile ("mixed.xml", body);

        WatchedMini device (nullptr);
        {
            XLogCapture log;
            device.XloadMiniPanelDeviceXML (file);
        }
        for (auto* child : device.XgetAllChildrenArray())
            EXPECT_NE (dynamic_cast<XControlPanelMiniContainer*> (child), nullptr);

        XScriptedResponder boxes;
        const File touchFile = data.XwriteFile ("touch.xml", "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"3\"/>"
                                                             "<OZKPANEL_MINI_DEVICE/></KORVEL>");
        XLogCapture quiet;
        EXPECT_FALSE (device.XloadMiniPanelDeviceXML (touchFile.getFullPathName()));
        EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (2)));
        EXPECT_EQ (quiet.XcountAllLines (XLogLevelError), 0);
    }

    //==============================================================================
    TEST_F (XCabrelonMiniDeviceFixture, AnUnmappedDeviceIsPassedOverAndItsPushSaysSo)
    {
        for (bool otherKind : { false, true })
        {
            SCOPED_TRACE (otherKind ? "mapped to a touch panel" : "not mapped");
            Unit<XCabrelonTouchDeviceProxy, XCabrelonTouchPhysicalDevice> touch;
            WatchedMini device (otherKind ? &touch.entry : nullptr);
            ASSERT_NE (device.XcreateDefaultChild(), nullptr);

            const auto outcome = compile (device);
            EXPECT_TRUE (outcome.result);
            EXPECT_FALSE (outcome.mapped);
            EXPECT_EQ (outcome.status, KorvelResultStatusWarning);
            EXPECT_EQ (outcome.message, String());
            EXPECT_EQ (device.XgetMiniPanelConfig(), nullptr);

            Array<XPhysicalDevice*> pushed;
            String message;
            EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, true, true, message));
            EXPECT_EQ (message, otherKind ? xline (68, "Lobby") : xnotMappedLine ("Lobby"));
            EXPECT_TRUE (pushed.isEmpty());
            EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
        }
    }

    TEST_F (XCabrelonMiniDeviceFixture, APageOfMoreControlsThanRecordsCompilesWithTheLeftOutWarning)
    {
        MiniUnit unit;
        WatchedMini device (&unit.entry);
        ASSERT_NE (device.XcreateDefaultChild(), nullptr);
        addButtons (device, 237);   // 4 of the template and 237: 241 controls of one record each

        const auto outcome = compile (device);
        EXPECT_TRUE (outcome.result);
        EXPECT_TRUE (outcome.mapped);
        EXPECT_EQ (outcome.name, String ("Lobby Mini"));
        EXPECT_EQ (outcome.modified, KorvelDSPNetlistNotChecked);
        EXPECT_FALSE (outcome.online);
        EXPECT_EQ (outcome.status, KorvelResultStatusWarning);
        EXPECT_EQ (outcome.message, XLiteral::XgetString (76) + " : 1\n");

        auto* table = device.XgetMiniPanelConfig();
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->XgetDeviceID(), (uint64) C_unitID);
        EXPECT_EQ (table->XgetMiniPanelConfigSize(), 240 * XCabrelonMiniPanelConfig::C_recordSize);
        EXPECT_TRUE (table->XcheckMiniPanelBufferFull());
        ASSERT_NE (device.XgetSchematic(), nullptr);
        EXPECT_EQ (device.XgetSchematic()->XgetDeviceID(), (uint64) C_unitID);
        EXPECT_EQ (device.XgetSchematic()->XgetProjectPowerOnPreset(), 1000);
        EXPECT_EQ (device.XgetSchematic()->XgetSchematicSize(), 0u);
    }

    TEST_F (XCabrelonMiniDeviceFixture, AFalseCompileIsAnErrorWithItsLineAndHoldsNoImages)
    {
        // The generic compile on a unit of another kind: its line and status 2, never a quiet false.
        Unit<XCabrelonTouchDeviceProxy, XCabrelonTouchPhysicalDevice> touch;
        XDeviceIDMap all, dsp;
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
        XCabrelonMiniPanelConfig::Ptr table (new XCabrelonMiniPanelConfig());
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        EXPECT_FALSE (XCabrelonMiniDevice::XgenericCompileMiniDevice (all, dsp, generic, types, {}, "Lobby", &touch.entry, table.get(),
                                                                      status, message));
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_EQ (message, xnotMappedLine ("Lobby"));

        // A page that fails: status 2, the page's line, and both images dropped.
        MiniUnit unit;
        WatchedMini device (&unit.entry);
        ASSERT_NE (device.XcreateDefaultChild(), nullptr);
        auto& page = addButtons (device, 0);
        page.XaddChild (new XFakePanel::XFakeMiniControl());
        dynamic_cast<XFakePanel::XFakeMiniControl*> (page.XgetAllChildrenArray().getLast())->failWriting = true;

        const auto outcome = compile (device);
        EXPECT_FALSE (outcome.result);
        EXPECT_EQ (outcome.status, KorvelResultStatusError);
        EXPECT_EQ (outcome.message, XLiteral::XgetString (76) + "\n");
        EXPECT_EQ (device.XgetMiniPanelConfig(), nullptr);
        EXPECT_EQ (device.XgetSchematic(), nullptr);
    }

    TEST_F (XCabrelonMiniDeviceFixture, ValidationNeverWritesSuccessOverTheCallersStatus)
    {
        WatchedMini device (nullptr);
        for (auto before : { KorvelResultStatusOK, KorvelResultStatusWarning, KorvelResultStatusError })
        {
            auto status = before;
            String message ("earlier\n");
            EXPECT_TRUE (device.XvalidateDeviceForSave (status, message));
            EXPECT_EQ (status, before);
            EXPECT_EQ (message, String ("earlier\n"));
        }
    }

    //==============================================================================
    TEST_F (XCabrelonMiniDeviceFixture, ThePushFileExistsOnlyInsideThePushAndTravelsWholeInTheSchematicImage)
    {
        MiniUnit unit;
        WatchedMini device (&unit.entry);
        ASSERT_NE (device.XcreateDefaultChild(), nullptr);
        addButtons (device, 3);
        ASSERT_TRUE (compile (device).result);
        XCabrelonMiniPanelConfig::Ptr table (device.XgetMiniPanelConfig());
        XDSPKorvelSchematic::Ptr image (device.XgetSchematic());
        EXPECT_FALSE (data.XgetFile ("512temp_PanelSchematic.xml").exists());

        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_TRUE (device.XpushProjectToPhysicalDevice (pushed, true, true, message)) << message;
        EXPECT_EQ (message, String());
        EXPECT_EQ (pushed, Array<XPhysicalDevice*> ({ static_cast<XPhysicalDevice*> (&unit.entry) }));

        // The push file was there, its owner's alone, while the device wrote itself into it; it is
        // gone now, and so are the images the device held.
        EXPECT_TRUE (device.pushFileSeen);
        EXPECT_EQ (device.pushFileMode, 0600);
        EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
        EXPECT_EQ (device.XgetMiniPanelConfig(), nullptr);
        EXPECT_EQ (device.XgetSchematic(), nullptr);

        // The schematic image holds the whole mini panel file, hashed; the table its hash.
        const File saved = data.XgetFile ("saved.xml");
        ASSERT_TRUE (device.XsaveMiniPanelDeviceXML (saved));
        EXPECT_EQ (xbufferText (*image), saved.loadFileAsString());
        EXPECT_EQ (image->XgetHash(), XUtility::XgenerateArrayHashCode (saved.loadFileAsString().toRawUTF8(), (int) saved.getSize()));
        EXPECT_EQ (table->XgetHash().length(), 32);

        // Command 18 with the table, the schematic, the name and the force flag.
        EXPECT_EQ (unit.proxy.take (1), StringArray (describe (18, { var (table.get()), var (image.get()), var ("Lobby"), var (true) })));
        EXPECT_EQ (unit.entry.XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);

        // Every push needs a compile before it.
        message.clear();
        pushed.clear();
        EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, true, true, message));
        EXPECT_EQ (message, xline (68, "Lobby"));
        EXPECT_TRUE (pushed.isEmpty());
        EXPECT_EQ (device.writes, 2);   // the push file and saved.xml: no file was written
    }

    TEST_F (XCabrelonMiniDeviceFixture, APushFileThatCannotBeReadBackWholeStopsThePush)
    {
        MiniUnit unit;
        WatchedMini device (&unit.entry);
        ASSERT_NE (device.XcreateDefaultChild(), nullptr);
        ASSERT_TRUE (compile (device).result);

        const auto saved = XCabrelonMiniDevice::C_settings;
        XCabrelonMiniDevice::C_settings.maxPushFileBytes = 100;
        Array<XPhysicalDevice*> pushed;
        String message;
        const bool result = device.XpushProjectToPhysicalDevice (pushed, true, true, message);
        XCabrelonMiniDevice::C_settings = saved;

        EXPECT_FALSE (result);
        EXPECT_EQ (message, xline (68, "Lobby"));
        EXPECT_TRUE (pushed.isEmpty());
        EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
        EXPECT_EQ (device.XgetMiniPanelConfig(), nullptr);
        EXPECT_EQ (device.XgetSchematic(), nullptr);
    }

    TEST_F (XCabrelonMiniDeviceFixture, AFileIsReadIntoTheSchematicImageOnlyWhole)
    {
        struct Row { const char* name; String text; unsigned int bound; bool read; };
        const Row rows[] = {
            { "whole", "<KORVEL/>", 100, true },
            { "empty", "", 100, false },
            { "past the bound", String::repeatedString ("x", 101), 100, false },
            { "missing", {}, 100, false },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            const File file = data.XgetFile ("panel.xml");
            file.deleteFile();
            if (row.text.isNotEmpty() || String (row.name) == "empty")
                ASSERT_TRUE (file.replaceWithText (row.text));

            const auto saved = XCabrelonMiniDevice::C_settings;
            XCabrelonMiniDevice::C_settings.maxPushFileBytes = row.bound;
            XDSPKorvelSchematic image;
            const bool read = XCabrelonMiniDevice::XloadSchematicBuffer (image, file);
            XCabrelonMiniDevice::C_settings = saved;

            EXPECT_EQ (read, row.read);
            EXPECT_EQ (xbufferText (image), row.read ? row.text : String());
            EXPECT_EQ (image.XgetHash().isNotEmpty(), row.read);
        }
    }

    TEST_F (XCabrelonMiniDeviceFixture, ARefusedLoadListsTheUnitAndSkipsTheDanteStep)
    {
        // A mini panel entry whose proxy is of another kind cannot queue the load.
        const UnitRecord unitRecord;
        Recording<XCabrelonTouchDeviceProxy> touchProxy (&unitRecord.record);
        RecordingEntry<XCabrelonMiniPhysicalDevice> entry (&touchProxy);
        WatchedMini device (&entry);
        ASSERT_NE (device.XcreateDefaultChild(), nullptr);
        ASSERT_TRUE (compile (device).result);

        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, true, false, message));
        EXPECT_EQ (message, xline (67, "Lobby"));
        EXPECT_EQ (pushed, Array<XPhysicalDevice*> ({ static_cast<XPhysicalDevice*> (&entry) }));
        EXPECT_TRUE (entry.calls.empty());   // no Dante step
        EXPECT_EQ (device.XgetMiniPanelConfig(), nullptr);
        EXPECT_EQ (device.XgetSchematic(), nullptr);
        EXPECT_TRUE (leftovers().isEmpty()) << leftovers().joinIntoString (", ");
    }

    //==============================================================================
    TEST_F (XCabrelonMiniDeviceFixture, TheEditorIsAskedForTheFirstChildWhenItIsAMiniPage)
    {
        WatchedMini device (nullptr);
        auto panelType = KorvelEditingPanelMultiPage;
        Array<XBaseObject*> editors;
        {
            XLogCapture log;
            EXPECT_FALSE (device.XcreateObjectEditor (nullptr, panelType, editors));
            EXPECT_EQ (log.XcountErrorLines ("XCabrelonMiniDevice::XcreateObjectEditor: Not able to obtain mini panel for device"), 1);
        }
        EXPECT_EQ (panelType, KorvelEditingPanelSingle);
        EXPECT_TRUE (editors.isEmpty());

        XControlPanelMiniContainer stranger;
        XLogCapture second;
        EXPECT_EQ (device.XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
        EXPECT_EQ (second.XcountErrorLines ("XCabrelonMiniDevice->XcreateObjectEditorForChild: Child not found!"), 1);
    }
}
