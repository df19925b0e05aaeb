#include "CabrelonProcessorTestSupport.h"
#include "ScriptedProxy.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakePeers.h"
#include "support/RecordingDanteEntry.h"

#include <algorithm>
#include <atomic>
#include <thread>

// The go-online road of a Cabrelon DSP processor device from its compile to the processor: the
// device compiles its schematic, pushes the images through the entry to the real DSP proxy, and
// the proxy loads them into a fake processor in the peer namespace over real sockets. What the
// processor receives, what a refused or repeated push reports, that the device keeps no images
// after a push, and that a push never holds the message thread while the processor is silent.

using namespace korveltest;
using namespace korveltest::cabrelondsp;

namespace
{
    constexpr KorvelObjectID C_modelID = 700000;

    const std::vector<Record> C_records { { 4, "Delay", 1, 1 }, { 4, "Delay", 1, 2 }, { 6, "Level", 2, 1 } };

    // A schematic that compiles into the images as a real one leaves them (parameter records,
    // the values of every enabled preset, the netlist sized and hashed), and keeps the bytes of
    // every file it was saved into, read right after the save: the compile's temporary file as
    // the compile then reads it back.
    class KeepingSchematic : public FakeSchematicContainer
    {
    public:
        bool XcompileSchematic (XBaseDevice* device, XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                XDSPKorvel3rdPartyControlConfig* configuration, KorvelResultStatus& status, String& message) override
        {
            if (! FakeSchematicContainer::XcompileSchematic (device, netlist, preset, configuration, status, message))
                return false;

            auto* records = dynamic_cast<XDSPCabrelonNetlist*> (netlist);
            if (records == nullptr)
                return false;

            std::vector<unsigned short> modules;
            for (const auto& record : C_records)
            {
                records->XwriteModuleNumber (record.module);
                records->XwriteChannelNumber (record.channel);
                records->XwriteAuxNumber (0);
                records->XwriteParamNumber (record.parameter);
                records->XwriteModTye (7);
                records->XwriteDefaultValue (0);

                if (std::find (modules.begin(), modules.end(), record.module) == modules.end())
                {
                    modules.push_back (record.module);
                    records->XwritePermID (record.module);
                    records->XwriteModuleName (record.name);
                }
            }
            records->XsetHeaderNumOfModule (0, (uint16) modules.size());

            for (unsigned short slot = 0; slot < 70; ++slot)
                if (preset->XhasPreset (slot))
                    for (int value : { (int) slot, -(int) slot, 7 })
                        preset->XwriteNextPresetValue (slot, value);

            netlist->XupdateNetlistSize();
            netlist->XgenerateHash();
            return true;
        }

        bool XsaveSchematicXML (const File& file, bool withValues) override
        {
            const bool saved = FakeSchematicContainer::XsaveSchematicXML (file, withValues);
            MemoryBlock bytes;
            file.loadFileAsData (bytes);
            saves.push_back ({ file, bytes.toString().toStdString() });
            return saved;
        }

        struct Save
        {
            File file;
            std::string bytes;
        };

        std::vector<Save> saves;
    };

    // The registry entry of the processor, bound to the real DSP proxy; its Dante side is
    // recorded (counts and tables given by the test), so the Dante step of a push shows.
    using ProcessorEntry = RecordingEntry<XCabrelonDSPPhysicalDevice>;

    class CabrelonDSPDevicePushTest : public CabrelonDSPProxyTest
    {
    protected:
        void SetUp() override
        {
            CabrelonDSPProxyTest::SetUp();
            if (HasFatalFailure())
                return;

            XTaldorDSPDeviceTest::Models::file (C_modelID, "CHILD=\"cab_schematic_xml\" DSP_D_TYPE=\"0\" NUM_IN=\"2\" NUM_OUT=\"2\" "
                                                           "NUM_NET_IN=\"4\" NUM_NET_OUT=\"2\"");
            entry = std::make_unique<ProcessorEntry> (proxy.get());
            entry->inputs = 4;
            entry->outputs = 2;
            entry->tables = &tables;
            entry->XsetDanteAuxDeviceProxy (&danteProxy);

            project = std::make_unique<FakeProjectContainer>();
            project->XinitContainerChecker (true, true);
            project->presetList.addPreset (2, "Morning");
            project->presetList.addPreset (9, "Evening", true);

            device = dynamic_cast<XCabrelonDSPDevice*> (XBaseObject::XcreateObject (C_modelID, project.get(), entry.get()));
            ASSERT_NE (device, nullptr);
            project->XaddChild (device);
            device->XsetName ("Foyer");
            schematic = new KeepingSchematic();
            // Long enough for several schematic segments, with text of more than one byte a letter.
            schematic->state.label = String::repeatedString ("Fo\xc3\xbc" "yer ", 400);
            schematic->state.dspType = (KorvelDSPType) 0;
            device->XaddChild (schematic);
            ASSERT_EQ (device->XgetMappedDeviceID(), (int64) C_processorID);
        }

        void TearDown() override
        {
            // The proxy's workers finish before the proxy goes; the device and the entry go first.
            EXPECT_TRUE (waitForIdlePool());
            project.reset();
            if (entry != nullptr)
                entry->XsetDanteAuxDeviceProxy (nullptr);
            entry.reset();
            CabrelonDSPProxyTest::TearDown();
        }

        struct Compiled
        {
            bool result = false, online = false;
            KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked;
            KorvelResultStatus status = KorvelResultStatusOK;
            String message;
        };

        Compiled compile()
        {
            XDeviceIDMap all, dsp;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            bool mapped = false;
            String name;
            Compiled compiled;
            compiled.result = device->XcompileDevice (all, dsp, generic, types, mapped, name, compiled.online, compiled.modified,
                                                      compiled.message, compiled.status);
            return compiled;
        }

        struct Pushed
        {
            bool result = false;
            Array<XPhysicalDevice*> devices;
            String message;
        };

        Pushed push (bool skipDante = false)
        {
            Pushed pushed;
            pushed.message = "earlier\n";
            pushed.result = device->XpushProjectToPhysicalDevice (pushed.devices, true, skipDante, pushed.message);
            return pushed;
        }

        bool holdsNoImages() const
        {
            return device->XgetCompiledNetlist() == nullptr && device->XgetCompiledPreset() == nullptr
                && device->XgetCompiledSchematic() == nullptr && device->XgetCompiled3rdPartyControlConfig() == nullptr;
        }

        // No command of the proxy runs or waits in the worker pool.
        static bool waitForIdlePool()
        {
            return korveltest::waitUntil ([]
            {
                auto* pool = XProxyProcessorPool::XgetInstance();
                return pool != nullptr && pool->XgetRunningWorkerCount() == 0 && pool->XgetQueuedCommandCount() == 0;
            }, C_waitMs);
        }

        static String line (int row, const String& name)    { return XLiteral::XgetString (row) + name + "\n"; }

        XTaldorDSPDeviceTest::Models models;
        DanteChannelTables tables;
        std::unique_ptr<XDanteDeviceID> danteRecord = ProcessorEntry::record ((int64) C_processorID, "Foyer-Dante", 4, 2);
        XDanteDeviceProxy danteProxy { danteRecord.get() };
        std::unique_ptr<ProcessorEntry> entry;
        std::unique_ptr<FakeProjectContainer> project;
        XCabrelonDSPDevice* device = nullptr;
        KeepingSchematic* schematic = nullptr;
    };
}

//==============================================================================
// A compiled project reaches the processor: the schematic bytes it receives are those of the
// compile's temporary file, the load is the forced one, the presets of the project's list arrive,
// and the Dante step follows the load. The device keeps no images once the push is done.
TEST_F (CabrelonDSPDevicePushTest, TheProcessorReceivesTheCompiledSchematicFile)
{
    processor.setValues (valueImage ({ 0, 0, 0 }));
    const auto compiled = compile();
    ASSERT_TRUE (compiled.result) << compiled.message;
    ASSERT_EQ (schematic->saves.size(), 1u);
    const auto temporary = schematic->saves[0];
    EXPECT_EQ (temporary.file, running->dataFolder().getChildFile (String (C_processorID) + "temp_Schematic.xml"));
    EXPECT_FALSE (temporary.file.exists());
    ASSERT_GT (temporary.bytes.size(), 2 * 512u);

    const auto pushed = push();
    EXPECT_TRUE (pushed.result) << pushed.message;
    EXPECT_EQ (pushed.message, "earlier\n");
    ASSERT_EQ (pushed.devices.size(), 1);
    EXPECT_EQ (pushed.devices[0], entry.get());
    EXPECT_TRUE (holdsNoImages());
    EXPECT_FALSE (entry->calls.empty()) << "the Dante step runs after an accepted load";

    ASSERT_TRUE (waitForIdlePool());
    EXPECT_EQ (processor.image (FakeCabrelonProcessor::schematicKind), temporary.bytes);
    EXPECT_EQ (processor.transfers (0x1E), 1);
    EXPECT_EQ (processor.transfers (0x16), 1);
    EXPECT_EQ (processor.count (0x27), 1) << "the forced load runs the netlist";
    EXPECT_TRUE (processor.slot (2).present);
    EXPECT_TRUE (processor.slot (9).present);
    EXPECT_FALSE (processor.slot (3).present);
    EXPECT_EQ (processor.lastName(), "Foyer");
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);

    // Online (as the device manager marks a unit it hears, then checks), the processor now
    // reports what the same design compiles into: nothing differs.
    proxy->XsetProxyOnlineStatus (true);
    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    const auto again = compile();
    ASSERT_TRUE (again.result) << again.message;
    EXPECT_TRUE (again.online);
    EXPECT_EQ (again.modified, KorvelDSPNetlistUnchanged);

    // A changed design differs in its schematic.
    schematic->state.label = "Hall";
    const auto changed = compile();
    ASSERT_TRUE (changed.result) << changed.message;
    EXPECT_EQ (changed.modified, KorvelDSPNetlistModified);
}

// After a push, a second one without a compile has nothing to send: the row 68 line, the
// processor not listed, nothing sent to it and no Dante step.
TEST_F (CabrelonDSPDevicePushTest, ASecondPushWithoutACompileSendsNothing)
{
    processor.setValues (valueImage ({ 0, 0, 0 }));
    ASSERT_TRUE (compile().result);
    ASSERT_TRUE (push().result);
    ASSERT_TRUE (waitForIdlePool());
    processor.clearRequests();
    entry->take();

    const auto again = push();
    EXPECT_FALSE (again.result);
    EXPECT_EQ (again.message, "earlier\n" + line (68, "Foyer"));
    EXPECT_TRUE (again.devices.isEmpty());
    EXPECT_TRUE (entry->calls.empty());
    EXPECT_TRUE (holdsNoImages());
    ASSERT_TRUE (waitForIdlePool());
    EXPECT_TRUE (processor.requests().empty());
}

// A load the entry cannot queue (the proxies' worker pool is shutting down while a command that
// does not look for the stop holds it): the processor is still listed, the row 67 line is
// appended, the Dante step is skipped and no images are held.
TEST_F (CabrelonDSPDevicePushTest, ARefusedLoadListsTheProcessorAndSkipsTheDanteStep)
{
    // The processor's own commands end at the pool's stop; this one waits until released.
    std::atomic<bool> holding { false }, released { false };
    ScriptedProxy stuck ([&] (XProxyCommandType, const XProxyCommandArguments&)
    {
        holding = true;
        korveltest::waitUntil ([&] { return released.load(); }, C_waitMs);
        return true;
    });
    ASSERT_TRUE (stuck.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandType (1), {}));
    ASSERT_TRUE (korveltest::waitUntil ([&] { return holding.load(); }, C_waitMs));

    // The pool's shut-down waits for that command on a thread of its own; meanwhile the pool
    // takes no command.
    std::thread clearing ([] { XProxyProcessorPool::XclearInstance(); });
    const ScopeGuard joinClearing { [&] { released = true; if (clearing.joinable()) clearing.join(); } };
    ASSERT_TRUE (korveltest::waitUntil ([] { return XProxyProcessorPool::XgetInstance() == nullptr; }, C_waitMs));

    ASSERT_TRUE (compile().result);
    const auto pushed = push();
    EXPECT_FALSE (pushed.result);
    ASSERT_EQ (pushed.devices.size(), 1);
    EXPECT_EQ (pushed.devices[0], entry.get());
    EXPECT_EQ (pushed.message, "earlier\n" + line (67, "Foyer"));
    EXPECT_TRUE (entry->calls.empty()) << "no Dante step after a refused load";
    EXPECT_TRUE (holdsNoImages());

    released = true;
    clearing.join();
    EXPECT_TRUE (korveltest::waitUntil ([&] { return stuck.finished.load() == 1; }, C_waitMs));
}

// The push runs on the message thread and only queues the load: with the processor silent (it
// holds every reply), compile and push return at once, and no blocking call is made on the
// message thread on the way (the check fails the test on any). The load reaches the processor
// only after the push has returned, and completes once the processor answers.
TEST_F (CabrelonDSPDevicePushTest, APushNeverHoldsTheMessageThreadWhileTheProcessorIsSilent)
{
    processor.setValues (valueImage ({ 0, 0, 0 }));
    std::atomic<bool> holding { false }, released { false }, timedOut { false };
    processor.setStall ([&] (const FakeCabrelonProcessor::Request&)
    {
        if (released.load())
            return;
        holding = true;
        timedOut = ! korveltest::waitUntil ([&] { return released.load(); }, C_waitMs);
    });
    const ScopeGuard release { [&] { released = true; } };

    Pushed pushed;
    {
        const XMessageThreadCheck::XCheckedStretch asTheProgram;
        ASSERT_TRUE (compile().result);
        pushed = push();
    }
    EXPECT_TRUE (pushed.result) << pushed.message;
    EXPECT_TRUE (holdsNoImages());

    // Had the push waited for the load, the processor would have let its reply go only at the
    // end of its bound.
    ASSERT_TRUE (korveltest::waitUntil ([&] { return holding.load(); }, C_waitMs));
    EXPECT_FALSE (timedOut.load());
    released = true;
    ASSERT_TRUE (waitForIdlePool());
    EXPECT_FALSE (timedOut.load());
    EXPECT_EQ (processor.transfers (0x1E), 1);
}
