#include "KorvelDataModel/XTaldorControlDeviceTestSupport.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "support/FileWriting.h"

// The controller's road to its unit: the compile binds the pages and reports the mapping, the
// push compiles the panel image and hands it to a recording unit.
namespace XTaldorControlDevicePushTest
{
    using namespace XTaldorControlTest;
    using korveltest::Recording;

    constexpr int64 C_unitID = 0x00125A0000C1;

    template <typename RecordClass>
    std::unique_ptr<RecordClass> xrecord (const String& name)
    {
        auto record = std::make_unique<RecordClass>();
        record->XsetDeviceID (C_unitID);
        record->XsetDeviceName (name);
        return record;
    }

    // A recording proxy that also keeps every panel image it was handed, so that the test can
    // read what the unit would have loaded.
    template <typename ProxyClass>
    class XKeepingProxy : public Recording<ProxyClass>
    {
    public:
        using Recording<ProxyClass>::Recording;

        bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override
        {
            {
                const ScopedLock guard (imageLock);
                if (arguments.XgetCount() > 0)
                    if (auto* image = dynamic_cast<XCabrelonPanelConfig*> (arguments[0].getObject()))
                        images.add (image);
            }
            return Recording<ProxyClass>::XperformRemoteCommand (command, arguments);
        }

        XCabrelonPanelConfig::Ptr ximage (int index)
        {
            const ScopedLock guard (imageLock);
            return images[index];
        }

    private:
        CriticalSection imageLock;
        ReferenceCountedArray<XCabrelonPanelConfig> images;
    };

    String xbufferText (XCabrelonPanelConfig& image, bool protocols = false)
    {
        unsigned int size = 0;
        auto* bytes = protocols ? image.XgetPanelGenericProtocolBuffer (size) : image.XgetPanelConfigBuffer (size);
        return bytes != nullptr ? String::fromUTF8 ((const char*) bytes, (int) size) : String();
    }

    String xnotMappedLine (const String& name)
    {
        return XLiteral::XgetString (12) + name + XLiteral::XgetString (15) + "\n";
    }

    class XControlPushFixture : public XControlDeviceFixture
    {
    protected:
        void TearDown() override    { korveltest::drainMessages(); }

        // The working files a push leaves in the data folder (none, when all is well).
        StringArray xleftovers()
        {
            StringArray names;
            for (const auto& entry : RangedDirectoryIterator (data.folder, false, "*", File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());
            names.sort (false);
            return names;
        }

        const std::unique_ptr<XTaldorDeviceID> palvetRecord = xrecord<XTaldorDeviceID> ("Foyer Panel");
        XKeepingProxy<XPalvetDeviceProxy> palvetProxy { palvetRecord.get() };
        XPalvetPhysicalDevice palvet { &palvetProxy };
    };

    //==============================================================================
    TEST_F (XControlPushFixture, TheCompileBindsThePagesAndReportsWhetherAControllerUnitIsMapped)
    {
        const auto dspRecord = xrecord<XTaldorDeviceID> ("Rack");
        Recording<XTaldorDSPDeviceProxy> dspProxy (dspRecord.get());
        XTaldorDSPPhysicalDevice processor (&dspProxy);

        struct Row { const char* name; XPhysicalDevice* unit; bool mapped; String target; KorvelResultStatus status; };
        const Row rows[] = {
            { "a unit running this application", &palvet, true, "Foyer Panel", KorvelResultStatusOK },
            { "a processor's unit", &processor, false, "before", KorvelResultStatusWarning },
            { "no unit", nullptr, false, "before", KorvelResultStatusWarning },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            auto device = xmakeController (row.unit);
            ASSERT_NE (device, nullptr);
            auto* page = xaddPage (*device, "A");
            auto* control = xaddControl (*page);
            control->protocolID = 4000003;

            XDeviceIDMap ids, dspIDs;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            bool mapped = ! row.mapped, online = true;
            String target ("before"), message;
            auto modified = KorvelDSPNetlistModified;
            auto status = KorvelResultStatusOK;
            EXPECT_TRUE (device->XcompileDevice (ids, dspIDs, generic, types, mapped, target, online, modified, message, status));

            EXPECT_EQ (mapped, row.mapped);
            EXPECT_EQ (target, row.target);
            EXPECT_EQ (status, row.status);
            EXPECT_EQ (modified, KorvelDSPNetlistNotChecked);
            EXPECT_FALSE (online);      // the recording unit is offline
            EXPECT_EQ (message, String());
            Array<unsigned int> drivers;
            EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (drivers), 1);     // compiled also while unmapped
            EXPECT_EQ (drivers, Array<unsigned int> (4000003u));

            // Validation never touches the message.
            status = KorvelResultStatusError;
            EXPECT_TRUE (device->XvalidateDeviceForSave (status, message));
            EXPECT_EQ (status, KorvelResultStatusOK);
            EXPECT_EQ (message, String());
        }
    }

    TEST_F (XControlPushFixture, APushHandsTheSavedPanelWithTheLuaDriversToTheUnitAndLeavesNoWorkingFile)
    {
        auto device = xmakeController (&palvet);
        ASSERT_NE (device, nullptr);
        device->XsetName ("Foyer");
        xaddPage (*device, "Main");
        device->XaddLocallyInstalledLuaDriverID (12);
        device->XaddLocallyInstalledLuaDriverID (34);

        Array<XPhysicalDevice*> pushed;
        String message;
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
        EXPECT_EQ (message, String());
        ASSERT_EQ (pushed.size(), 1);
        EXPECT_EQ (pushed[0], &palvet);
        EXPECT_EQ (palvet.XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);

        const auto commands = palvetProxy.take (1);
        auto image = palvetProxy.ximage (0);
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (commands, StringArray (korveltest::describe (19, { image.get(), "12 34", "Foyer" })));

        // The image holds the controller saved as a panel file, and its hash is of that file.
        const File saved = data.XgetFile ("saved.xml");
        ASSERT_TRUE (device->XsaveTaldorControlDeviceXML (saved));
        EXPECT_EQ (xbufferText (*image), saved.loadFileAsString());
        EXPECT_EQ (image->XgetDeviceID(), (uint64) C_unitID);
        EXPECT_EQ (image->XgetPanelGenericProtocolSize(), 0u);
        saved.deleteFile();
        EXPECT_EQ (xleftovers(), StringArray());

        // An unchanged controller pushed again gives the same hash.
        pushed.clear();
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
        palvetProxy.take (1);
        auto second = palvetProxy.ximage (1);
        ASSERT_NE (second, nullptr);
        EXPECT_NE (second.get(), image.get());
        EXPECT_EQ (second->XgetHash(), image->XgetHash());
        EXPECT_EQ (second->XgetHash().length(), 32);
    }

    TEST_F (XControlPushFixture, ATaldorControlPanelTakesThePanelWithoutTheDriverList)
    {
        const auto record = xrecord<XCabrelonDeviceID> ("Wall Panel");
        XKeepingProxy<XTaldorControlDeviceProxy> proxy (record.get());
        XTaldorControlPhysicalDevice unit (&proxy);

        auto device = xmakeController (&unit);
        device->XsetName ("Hall");
        device->XaddLocallyInstalledLuaDriverID (12);

        Array<XPhysicalDevice*> pushed;
        String message;
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
        const auto commands = proxy.take (1);
        auto image = proxy.ximage (0);
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (commands, StringArray (korveltest::describe (19, { image.get(), "Hall" })));
    }

    TEST_F (XControlPushFixture, TheGenericProtocolsOfThePagesTravelInTheImage)
    {
        auto device = xmakeController (&palvet);
        auto* control = xaddControl (*xaddPage (*device, "Main"));
        control->generic = true;
        control->protocolID = C_protocolID;

        Array<XPhysicalDevice*> pushed;
        String message;
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
        palvetProxy.take (1);
        auto image = palvetProxy.ximage (0);
        ASSERT_NE (image, nullptr);

        const String protocols = xbufferText (*image, true);
        EXPECT_TRUE (protocols.contains ("ID=\"2000005\"")) << protocols;
        EXPECT_TRUE (protocols.contains ("TestProjector"));
        EXPECT_EQ (xleftovers(), StringArray());
    }

    // Without the generic-protocol buffer the unit deletes its generic protocols: a working file
    // that cannot be written or read must stop the push before anything is sent.
    TEST_F (XControlPushFixture, AGenericProtocolFileThatCannotBeWrittenFailsThePushAndSendsNothing)
    {
        struct Row { const char* name; unsigned int protocol; bool blockFile; };
        for (const Row row : { Row { "a folder where the file goes", C_protocolID, true },
                               Row { "a protocol the library does not know", 2000099, false } })
        {
            SCOPED_TRACE (row.name);
            auto device = xmakeController (&palvet);
            device->XsetName ("Foyer");
            auto* control = xaddControl (*xaddPage (*device, "Main"));
            control->generic = true;
            control->protocolID = row.protocol;

            const File blocked = XTaldorControlDevice::XgetWorkingFile (C_unitID, "ControlGenericProtocol.xml");
            if (row.blockFile)
            {
                blocked.createDirectory();
                blocked.getChildFile ("keep").create();
            }

            Array<XPhysicalDevice*> pushed;
            String message;
            EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
            EXPECT_EQ (message, String ("Cannot obtain compiled data for Device:Foyer\n"));
            EXPECT_TRUE (pushed.isEmpty());
            EXPECT_EQ (palvetProxy.take (0), StringArray());
            EXPECT_FALSE (XTaldorControlDevice::XgetWorkingFile (C_unitID, "TaldorControlDevice.xml").exists());
            blocked.deleteRecursively();
        }
    }

    TEST_F (XControlPushFixture, APanelFileThatCannotBeReadFailsThePushAndIsDeleted)
    {
        XTaldorControlDevice::C_settings.maxPanelFileBytes = 10;
        auto device = xmakeController (&palvet);
        device->XsetName ("Foyer");

        Array<XPhysicalDevice*> pushed;
        String message;
        XLogCapture log;
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
        EXPECT_EQ (message, String ("Cannot obtain compiled data for Device:Foyer\n"));
        EXPECT_EQ (palvetProxy.take (0), StringArray());
        EXPECT_EQ (xleftovers(), StringArray());
    }

    TEST_F (XControlPushFixture, APanelThatCannotBeSavedFailsThePush)
    {
        auto device = xmakeController (&palvet);
        device->XsetName ("Foyer");
        const File working = XTaldorControlDevice::XgetWorkingFile (C_unitID, "TaldorControlDevice.xml");
        // A folder with content where the working file goes: the save is refused.
        working.getChildFile ("keep").create();

        Array<XPhysicalDevice*> pushed;
        String message;
        XLogCapture log;
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
        EXPECT_EQ (message, String ("Cannot save panel configuration for Device:Foyer\n"));
        EXPECT_EQ (palvetProxy.take (0), StringArray());
        EXPECT_EQ (korveltest::tempsBeside (working), StringArray());
        EXPECT_TRUE (working.getChildFile ("keep").existsAsFile());
    }

    TEST_F (XControlPushFixture, AnUnmappedControllerOrOneOnAnotherUnitIsNotPushed)
    {
        const auto dspRecord = xrecord<XTaldorDeviceID> ("Rack");
        Recording<XTaldorDSPDeviceProxy> dspProxy (dspRecord.get());
        XTaldorDSPPhysicalDevice processor (&dspProxy);

        for (auto* unit : { (XPhysicalDevice*) nullptr, (XPhysicalDevice*) &processor })
        {
            auto device = xmakeController (unit);
            device->XsetName ("Foyer");
            Array<XPhysicalDevice*> pushed;
            String message ("earlier\n");
            EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
            EXPECT_EQ (message, "earlier\n" + xnotMappedLine ("Foyer"));
            EXPECT_TRUE (pushed.isEmpty());
            EXPECT_EQ (xleftovers(), StringArray());
        }
        EXPECT_EQ (dspProxy.take (0), StringArray());
    }

    TEST_F (XControlPushFixture, TheGenericPushNeedsAControllerUnitAnImageAndAUnitThatTakesIt)
    {
        const auto vawenRecord = xrecord<XTaldorDeviceID> ("Wall");
        Recording<XVawenDeviceProxy> vawenProxy (vawenRecord.get());
        XPalvetPhysicalDevice palvetOnVawen (&vawenProxy);       // a controller unit whose proxy refuses
        XVawenPhysicalDevice vawen (&vawenProxy);                 // no controller unit
        XCabrelonPanelConfig::Ptr image (new XCabrelonPanelConfig());
        image->XcreatePanelConfigBuffer (3)[0] = 'x';

        struct Row { const char* name; XPhysicalDevice* unit; XCabrelonPanelConfig* image; bool pushed; String line; bool listed; };
        const Row rows[] = {
            { "a Vawen unit", &vawen, image.get(), false, xnotMappedLine ("Foyer"), false },
            { "no image", &palvet, nullptr, false, "Cannot obtain compiled data for Device:Foyer\n", false },
            { "a refusing unit", &palvetOnVawen, image.get(), false, "Error Loading Panel Config to Device:Foyer\n", true },
            { "a controller unit", &palvet, image.get(), true, "", true },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            Array<XPhysicalDevice*> pushed;
            String message;
            EXPECT_EQ (XTaldorControlDevice::XgenericPushProjectToPhysicalDevice ("Foyer", row.unit, row.image, pushed, "7", message),
                       row.pushed);
            EXPECT_EQ (message, row.line);
            EXPECT_EQ (pushed.size(), row.listed ? 1 : 0);
        }

        EXPECT_EQ (palvetProxy.take (1), StringArray (korveltest::describe (19, { image.get(), "7", "Foyer" })));
        EXPECT_EQ (image->XgetHash().length(), 32);
        EXPECT_EQ (vawenProxy.take (0), StringArray());
    }

    TEST_F (XControlPushFixture, ASaveOfTheProjectBindsThePagesAndDropsWhatTheCompileSays)
    {
        auto device = xmakeController();
        xaddControl (*xaddPage (*device, "A"))->protocolID = 4000009;

        XDeviceIDMap ids, dspIDs;
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
        device->XsaveDevicePreProcessing (ids, dspIDs, generic, types);

        // The Lua driver list is the compile's alone.
        Array<unsigned int> drivers;
        EXPECT_EQ (device->XgetListOfLocallyInstalledLuaDriverID (drivers), 0);

        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        EXPECT_TRUE (XTaldorControlDevice::XgenericCompileTaldorControlDevice (ids, dspIDs, generic, types, device->XgetAllChildrenArray(),
                                                                               status, message));
        EXPECT_EQ (message, String());
    }
}
