#include "TaldorProcessorTestSupport.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XLiteral.h"
#include "support/ProjectOnlineCheck.h"

#include <memory>

// A project going online end to end: a Taldor DSP processor device with the scheduler option,
// mapped to the registry entry of the real proxy of a fake processor in the peer namespace. The
// project compiles, its online check meets the firmware and password state the unit reports,
// the push carries the saved project file to the unit as its backup archive, and going offline
// reads the values back.

using namespace korveltest;
using namespace korveltest::taldordsp;

namespace
{
    constexpr KorvelObjectID C_modelID = XTaldorDSPDeviceTest::C_processorID;
    const std::string C_backupPath ("/root/data/ProjectFileBackup.xml");

    class ProjectGoOnlineTest : public TaldorDSPProxyTest
    {
    protected:
        void SetUp() override
        {
            TaldorDSPProxyTest::SetUp();
            if (HasFatalFailure())
                return;

            // The project's files go to a data folder of the test's own.
            data = std::make_unique<XTaldorDSPDeviceTest::DataFolder>();
            // A processor that takes part in the online check and runs the project scheduler.
            XTaldorDSPDeviceTest::Models::file (C_modelID, "SCHEDULER=\"TRUE\" CONF_MAP=\"TRUE\" CHILD=\"processor_schematic_xml\" "
                                                           "DSP_D_TYPE=\"1\"");
            // The unit is password protected, and this program has not logged in yet.
            record.XsetDevicePassword ("4711");
            makeProxy();
            entry = std::make_unique<XTaldorDSPPhysicalDevice> (proxy.get());

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
            device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_modelID, project.get(), entry.get()));
            ASSERT_NE (device, nullptr);
            project->XaddChild (device);
            device->XsetName ("Hall");
            device->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr));
            ASSERT_TRUE (device->XhasScheduleOption());
            ASSERT_EQ (device->XgetMappedDeviceID(), (uint64) C_processorID);

            projectFile = data->file ("Hall.prj");
            ASSERT_TRUE (project->XsaveProjectXML (projectFile));
            project->XsetProjectFileName (projectFile.getFullPathName());

            // The unit is heard and its images read, as the device manager does for a unit online.
            processor.hold (Project (1));
            proxy->XsetProxyOnlineStatus (true);
            ASSERT_TRUE (run (XProxyCommandDeviceOnline));
        }

        void TearDown() override
        {
            EXPECT_TRUE (waitForIdlePool());
            project.reset();
            entry.reset();
            data.reset();
            TaldorDSPProxyTest::TearDown();
        }

        ProjectOnlineCheck compile()    { return ProjectOnlineCheck::of (*project); }

        // No command of a proxy runs or waits in the worker pool.
        static bool waitForIdlePool()
        {
            return waitUntil ([]
            {
                auto* pool = XProxyProcessorPool::XgetInstance();
                return pool != nullptr && pool->XgetRunningWorkerCount() == 0 && pool->XgetQueuedCommandCount() == 0;
            }, C_waitMs);
        }

        static String line (int row, const String& name)
        {
            return "\n" + XLiteral::XgetString (12) + name + XLiteral::XgetString (row);
        }

        // The one entry of a zip archive's bytes, by name.
        static std::string entryOf (const std::string& archive, const String& name, int& entries)
        {
            MemoryInputStream in (archive.data(), archive.size(), false);
            ZipFile zip (in);
            entries = zip.getNumEntries();
            std::unique_ptr<InputStream> stream (zip.createStreamForEntry (zip.getIndexOfFileName (name)));
            return stream != nullptr ? stream->readEntireStreamAsString().toStdString() : std::string();
        }

        std::unique_ptr<XTaldorDSPDeviceTest::DataFolder> data;
        XTaldorDSPDeviceTest::Models models;
        FakeSchematicMaker schematics;
        std::unique_ptr<XTaldorDSPPhysicalDevice> entry;
        std::unique_ptr<XProjectContainer> project;
        XTaldorDSPDevice* device = nullptr;
        File projectFile;
    };
}

//==============================================================================
TEST_F (ProjectGoOnlineTest, TheProjectGoesOnlineAndTheUnitKeepsItsBackup)
{
    // Firmware the program cannot load into, and a password not given: both lines, an error.
    proxy->XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusFirmwareMajorOutdated, true);
    auto refused = compile();
    EXPECT_FALSE (refused.result);
    EXPECT_EQ (refused.status, KorvelResultStatusError);
    EXPECT_EQ (refused.message, line (228, "Hall DSP") + line (229, "Hall DSP"));
    ASSERT_EQ (refused.devices, (Array<XBaseDevice*> { device }));
    EXPECT_TRUE (refused.mapped[0]);
    EXPECT_TRUE (refused.online[0]);
    EXPECT_EQ (refused.unitNames[0], "Hall DSP");
    EXPECT_EQ (refused.names[0], "Hall");
    EXPECT_TRUE (refused.backupAllowed);
    EXPECT_TRUE (refused.backup[0]);

    // Up-to-date firmware, but still no login: the password line alone.
    proxy->XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusFirmwareMajorOutdated, false);
    refused = compile();
    EXPECT_FALSE (refused.result);
    EXPECT_EQ (refused.status, KorvelResultStatusError);
    EXPECT_EQ (refused.message, line (229, "Hall DSP"));

    // Logged in: the check passes and the project goes online.
    ASSERT_TRUE (proxy->XloginToDevice ("4711", false));
    auto c = compile();
    ASSERT_TRUE (c.result) << c.message;
    EXPECT_EQ (c.status, KorvelResultStatusOK);
    ASSERT_TRUE (c.selected[0]);
    EXPECT_TRUE (c.load[0]);

    Array<XPhysicalDevice*> pushed;
    bool keepDante = false;
    String message;
    ASSERT_TRUE (project->XgoOnline (pushed, c.devices, c.online, c.selected, c.modified, c.load, keepDante, message)) << message;
    EXPECT_EQ (pushed, (Array<XPhysicalDevice*> { entry.get() }));

    // The unit receives the archive of the saved project: one entry holding the file.
    ASSERT_TRUE (waitUntil ([this] { return processor.files.hasFile (C_backupPath); }, C_waitMs));
    ASSERT_TRUE (waitForIdlePool());
    int entries = 0;
    const auto held = entryOf (processor.files.file (C_backupPath), "zipFile.zip", entries);
    EXPECT_EQ (entries, 1);
    EXPECT_EQ (held, projectFile.loadFileAsString().toStdString());
    EXPECT_NE (held.find ("<PROJECT"), std::string::npos);
    EXPECT_EQ (processor.count ("Set /Dev/Scheduler/Enable"), 1);

    KorvelResultStatus status = KorvelResultStatusOK;
    EXPECT_TRUE (project->XgoOnlineSuccessPostProcessing (status, message)) << message;

    // Offline with the values read back: the project now differs from its file.
    project->XpropagateChildModifiedState (false);
    ASSERT_FALSE (project->XisModified());
    EXPECT_TRUE (project->XgoOffline (status, message));
    EXPECT_TRUE (project->XgoOfflineSuccessPostProcessing (true, status, message)) << message;
    EXPECT_TRUE (project->XisModified());
    EXPECT_GE (processor.count ("Download /Dev/CurrentValue"), 1);
}
