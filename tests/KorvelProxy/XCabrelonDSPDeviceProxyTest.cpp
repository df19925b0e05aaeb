#include "CabrelonProcessorTestSupport.h"
#include "KorvelUtility/XLogger.h"
#include "ManagerStopTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "support/DeviceModelLibrary.h"
#include "support/TestWaits.h"

#include <thread>

// The Cabrelon DSP device proxy against a fake processor over real sockets: the going-online check
// and its image copies, the current-value image reaching the value proxies, the partial read, the
// offline command, the periodic read and the read-back's own rules.

using namespace korveltest;
using namespace korveltest::cabrelondsp;

namespace
{
    const std::vector<Record> C_records { { 3, "Gain", 1, 2 }, { 3, "Gain", 2, 2 }, { 9, "Mute", 1, 1 } };
    const std::vector<int> C_values { -120, 480, 1 };

    // The device holds a project: three parameters, a schematic, presets 0 and 5, and its values.
    struct Project
    {
        XDSPCabrelonNetlist::Ptr netlist = makeNetlist (C_records);
        XDSPKorvelSchematic::Ptr schematic = makeSchematic ("<SCHEMATIC name=\"Hall\"/>");
        XDSPCabrelonPreset::Ptr preset = makePreset ({ { 0, { 1, 2, 3 } }, { 5, { -4, 5, 0 } } });
    };

    class CabrelonDSPDeviceProxyTest : public CabrelonDSPProxyTest
    {
    protected:
        void holdProject()
        {
            processor.hold (*project.netlist, *project.schematic, *project.preset);
            processor.setValues (valueImage (C_values));
        }

        Project project;
    };

    bool waitUntil (const std::function<bool()>& condition, int timeoutMs = C_waitMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 10)
        {
            if (condition())
                return true;

            Thread::sleep (10);
        }

        return condition();
    }
}

//==============================================================================
// Going online with the full read: the images are read into the copies and cached, the record
// takes their hashes, and every parameter's value reaches a value proxy that the device proxy
// keeps alive. A second check finds everything in step and reads only the infos and the values.
TEST_F (CabrelonDSPDeviceProxyTest, GoingOnlineReadsTheImagesAndHandsOnEveryValue)
{
    holdProject();

    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    EXPECT_EQ (processor.transfers (0x15), 1);
    EXPECT_EQ (processor.transfers (0x1D), 1);
    EXPECT_EQ (processor.transfers (0x2D, 0), 1);
    EXPECT_EQ (processor.transfers (0x2D, 5), 1);
    EXPECT_EQ (processor.transfers (0x2D, 70), 1);
    EXPECT_EQ (processor.count (0x0F), 7);

    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), project.netlist->XgetHash());
    EXPECT_EQ (proxy->XgetDeviceSchematicHash(), project.schematic->XgetHash());
    EXPECT_EQ (kept()->XgetDeviceNetlistSize(), 4096u);
    EXPECT_EQ (proxy->XgetDevicePresetHash (5), project.preset->XgetHash (5));
    EXPECT_TRUE (proxy->XgetDevicePresetHash (1).isEmpty());

    const auto schematic = proxy->XgetDeviceSchematicBuffer();
    EXPECT_EQ (bytesOf (schematic.getData(), schematic.getSize()), processor.image (FakeCabrelonProcessor::schematicKind));

    const auto folder = running->dataFolder();
    for (const char* suffix : { "_Netlist.dat", "_Schematic.xml", "_Preset.dat" })
        EXPECT_TRUE (folder.getChildFile (String (C_processorID) + suffix).existsAsFile()) << suffix;

    for (size_t k = 0; k < C_records.size(); ++k)
    {
        auto* value = valueProxy (C_records[k]);
        ASSERT_NE (value, nullptr) << k;
        EXPECT_EQ ((int) value->XgetProxyDSPValue(), C_values[k]) << k;
        EXPECT_EQ (value->XgetReferenceCount(), 1) << k;
    }

    EXPECT_EQ (proxy->XgetNumberOfReferencedProxies(), 3);

    processor.clearRequests();
    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (processor.commands().front(), 0x11);
    EXPECT_EQ (processor.transfers (0x15) + processor.transfers (0x1D) + processor.transfers (0x2D, 0) + processor.transfers (0x2D, 5), 0);
    EXPECT_EQ (processor.transfers (0x2D, 70), 1);
    EXPECT_EQ (proxy->XgetNumberOfReferencedProxies(), 3);

    // A proxy made again from its cache files knows the images: its record hashes stay.
    record.XsetDeviceNetlistHash (project.netlist->XgetHash());
    record.XsetDeviceSchematicHash (project.schematic->XgetHash());
    record.XsetDeviceSchematicSize (kept()->XgetDeviceSchematicSize());
    makeProxy();
    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), project.netlist->XgetHash());
    EXPECT_EQ (proxy->XgetDeviceSchematicHash(), project.schematic->XgetHash());
}

// What the processor reports decides what is read and what the check gives.
TEST_F (CabrelonDSPDeviceProxyTest, TheCheckFollowsWhatTheProcessorReports)
{
    struct Row
    {
        const char* name;
        std::function<void (FakeCabrelonProcessor&)> prepare;
        bool result;
        KorvelDeviceReadyStatus status;
        std::vector<uint16_t> notSent;
    };

    const std::vector<Row> rows {
        { "an empty netlist", [] (FakeCabrelonProcessor& p) { p.setInfos (0xFFFFFFFFu, 0xFFFFFFFFu); },
          false, KorvelDeviceReadyStatusWaitingForProject, { 0x13, 0x1B, 0x0F, 0x2B } },
        { "an empty schematic", [] (FakeCabrelonProcessor& p) { p.setInfos (4096, 0xFFFFFFFFu); },
          false, KorvelDeviceReadyStatusWaitingForProject, { 0x13, 0x1B, 0x0F, 0x2B } },
        // The size comes from the device: bounded before a buffer is made or a segment read.
        { "a schematic larger than any", [] (FakeCabrelonProcessor& p) { p.setInfos (4096, 0x7FFFFFF0u); },
          false, KorvelDeviceReadyStatusFailed, { 0x1B, 0x0F, 0x2B } },
        { "a refused schematic info", [] (FakeCabrelonProcessor& p)
          { p.setRefusal ([] (const FakeCabrelonProcessor::Request& r) { return r.command == 0x19; }); },
          false, KorvelDeviceReadyStatusFailed, { 0x13, 0x1B } },
        { "a refused netlist segment", [] (FakeCabrelonProcessor& p)
          { p.setRefusal ([] (const FakeCabrelonProcessor::Request& r) { return r.command == 0x15 && r.number == 3; }); },
          false, KorvelDeviceReadyStatusFailed, { 0x1B, 0x0F } },
        // Values that are not valid are refused and nothing is handed on; the images stay read.
        { "values not enabled", [] (FakeCabrelonProcessor& p) { p.setValues (valueImage (C_values, 1)); },
          false, KorvelDeviceReadyStatusNotSet, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        processor.setRefusal ({});
        holdProject();
        processor.clearRequests();
        makeProxy();
        row.prepare (processor);

        XCabrelonDSPDeviceProxy::C_settings.onlineAttempts = 1;
        EXPECT_EQ (run (XProxyCommandDeviceOnline), row.result);
        EXPECT_EQ (proxy->XisDeviceReady(), row.status);

        for (auto code : row.notSent)
            EXPECT_EQ (processor.count (code), 0) << code;
    }

    // The refused values made no value proxy.
    EXPECT_EQ (valueProxy (C_records[0]), nullptr);
    EXPECT_EQ (proxy->XgetNumberOfReferencedProxies(), 0);
}

// The preset slots of the copy follow the processor's report slot by slot, and the record's
// preset hashes are rebuilt from it even when nothing is cached.
TEST_F (CabrelonDSPDeviceProxyTest, PresetSlotsFollowTheReport)
{
    holdProject();
    ASSERT_TRUE (run (XProxyCommandDeviceOnline));

    // Slot 0 emptied on the processor, slot 5 reported without a hash, slot 7 new.
    const auto extra = makePreset ({ { 7, { 9, 9, 9 } } });
    processor.setSlot (0, {});
    processor.setSlot (5, { true, "", presetBytes (*project.preset, 5) });
    processor.setSlot (7, { true, extra->XgetHash (7).toStdString(), presetBytes (*extra, 7) });
    processor.clearRequests();

    ASSERT_TRUE (run (8));
    XDSPCabrelonNetlist::Ptr netlist;
    XDSPKorvelSchematic::Ptr schematic;
    XDSPCabrelonPreset::Ptr preset;
    proxy->XobtainDeviceSchematicAndPresetData (netlist, schematic, preset);
    ASSERT_NE (preset, nullptr);
    EXPECT_FALSE (preset->XhasPreset (0));
    EXPECT_FALSE (preset->XhasPreset (5));
    EXPECT_TRUE (preset->XhasPreset (7));
    EXPECT_EQ (preset->XgetHash (7), extra->XgetHash (7));
    EXPECT_EQ (processor.transfers (0x2D, 7), 1);
    EXPECT_EQ (processor.transfers (0x2D, 5), 0);
    EXPECT_TRUE (proxy->XgetDevicePresetHash (0).isEmpty());
    EXPECT_EQ (proxy->XgetDevicePresetHash (7), extra->XgetHash (7));
}

// The message thread's getters of the copies never wait for an image work that waits on the
// processor: while a going-online check or a project load has the schematic read-back held by the
// processor, the getters answer with the images of the last finished work (checked by order: they
// return while the processor still holds its reply); afterwards with the new ones, and the images
// handed out before the work still hold what they held.
TEST_F (CabrelonDSPDeviceProxyTest, GettersAnswerFromTheLastSnapshotWhileAWorkWaitsOnTheProcessor)
{
    const struct Row { const char* name; bool load; } rows[] = { { "going-online check", false }, { "project load", true } };
    auto thirdParty = makeThirdParty (1);
    int variant = 10;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto schematicText = [] (int v) { return "<SCHEMATIC name=\"Hall " + std::to_string (v) + "\"/>"; };
        const auto before = makeSchematic (schematicText (variant));
        const auto beforePreset = makePreset ({ { 5, { variant, 1, 2 } } });
        ++variant;
        const auto after = makeSchematic (schematicText (variant));
        const auto afterPreset = makePreset ({ { 5, { variant, 1, 2 } } });
        ++variant;

        processor.setStall (nullptr);
        processor.hold (*project.netlist, *before, *beforePreset);
        processor.setValues (valueImage (C_values));
        ASSERT_TRUE (run (XProxyCommandDeviceOnline));

        XDSPCabrelonNetlist::Ptr keptNetlist;
        XDSPKorvelSchematic::Ptr keptSchematic;
        XDSPCabrelonPreset::Ptr keptPreset;
        proxy->XobtainDeviceSchematicAndPresetData (keptNetlist, keptSchematic, keptPreset);
        ASSERT_TRUE (keptNetlist != nullptr && keptSchematic != nullptr && keptPreset != nullptr);
        ASSERT_EQ (keptPreset->XgetHash (5), beforePreset->XgetHash (5));

        // The processor holds its answer to the first segment of the schematic read until released.
        std::atomic<bool> holding { false }, released { false }, timedOut { false };
        processor.setStall ([&] (const FakeCabrelonProcessor::Request& request)
        {
            if (request.command != 0x1D || request.number != 0 || released.load())
                return;

            holding = true;
            timedOut = ! korveltest::waitUntil ([&] { return released.load(); }, korveltest::C_faultWaitMs);
            holding = false;
        });

        if (! row.load)
            processor.hold (*project.netlist, *after, *afterPreset);

        std::thread work ([&]
        {
            EXPECT_TRUE (row.load ? run (XProxyCommandLoadProjectForced, { var (project.netlist.get()), var (after.get()),
                                                                           var (afterPreset.get()), var (thirdParty.get()), "Hall DSP" })
                                  : run (XProxyCommandDeviceOnline));
        });
        const ScopeGuard joinWork { [&] { released = true; if (work.joinable()) work.join(); } };
        ASSERT_TRUE (waitUntil ([&] { return holding.load(); }));

        // What a message thread would ask while the processor holds its reply.
        const auto fileName = proxy->XgetDeviceSchematicFileName();
        const auto buffer = proxy->XgetDeviceSchematicBuffer();
        TemporaryFile exported (".xml");
        const bool wasExported = proxy->XexportDeviceSchematicToFile (exported.getFile());
        XDSPCabrelonNetlist::Ptr heldNetlist;
        XDSPKorvelSchematic::Ptr heldSchematic;
        XDSPCabrelonPreset::Ptr heldPreset;
        proxy->XobtainDeviceSchematicAndPresetData (heldNetlist, heldSchematic, heldPreset);
        EXPECT_TRUE (holding.load()) << "the getters returned only after the processor let its reply go";

        EXPECT_TRUE (fileName.isEmpty());
        EXPECT_EQ (bytesOf (buffer.getData(), buffer.getSize()), schematicText (variant - 2));
        EXPECT_TRUE (wasExported);
        EXPECT_EQ (exported.getFile().loadFileAsString().toStdString(), schematicText (variant - 2));
        EXPECT_EQ (heldSchematic.get(), keptSchematic.get());
        EXPECT_EQ (heldPreset.get(), keptPreset.get());

        released = true;
        work.join();
        EXPECT_FALSE (timedOut.load());

        const auto now = proxy->XgetDeviceSchematicBuffer();
        EXPECT_EQ (bytesOf (now.getData(), now.getSize()), schematicText (variant - 1));
        XDSPCabrelonNetlist::Ptr newNetlist;
        XDSPKorvelSchematic::Ptr newSchematic;
        XDSPCabrelonPreset::Ptr newPreset;
        proxy->XobtainDeviceSchematicAndPresetData (newNetlist, newSchematic, newPreset);
        ASSERT_TRUE (newPreset != nullptr);
        EXPECT_EQ (newPreset->XgetHash (5), afterPreset->XgetHash (5));

        // The images handed out before the work are the caller's and still hold the old project.
        unsigned int size = 0;
        const auto* keptBytes = keptSchematic->XgetSchematicBuffer (size);
        EXPECT_EQ (bytesOf (keptBytes, size), schematicText (variant - 2));
        EXPECT_EQ (keptPreset->XgetHash (5), beforePreset->XgetHash (5));
        int value = 0;
        EXPECT_TRUE (keptPreset->XgetPresetDataValue (5, 0, value));
        EXPECT_EQ (value, variant - 2);
        XDSPKorvelParameterID first;
        EXPECT_TRUE (keptNetlist->XobtainParamIDFromIndex (0, first));
    }
}

// With the partial read only the parameters that have value proxies are read, at most 70 per
// request; command 7 marks the value proxies offline.
TEST_F (CabrelonDSPDeviceProxyTest, PartialReadAndGoingOffline)
{
    holdProject();
    XCabrelonDSPDeviceProxy::C_proxyBehaviour = KorvelDSPDeviceProxyBehaviourPartialRead;
    auto manager = XDSPProxyManager::XgetInstance().get();
    manager->XstartService();
    std::vector<XDSPProxy*> users;

    for (unsigned short module = 1; module <= 75; ++module)
    {
        XDSPKorvelParameterID address;
        address.XsetDevicePhysicalID (C_processorID);
        address.XsetModulePermID (module);
        address.XsetModuleDefinitionName ("Level");
        address.XsetDSPParamID (1);
        address.XregenerateProxyKey();
        auto* user = manager->XgetDSPProxyObject ((long long) C_processorID, &address);
        ASSERT_NE (user, nullptr);
        user->XaddReference();
        users.push_back (user);
    }

    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    EXPECT_EQ (processor.multiReads(), 2);
    EXPECT_EQ (processor.count (0x2B) + processor.count (0x13) + processor.count (0x11), 0);
    EXPECT_TRUE (waitUntil ([&] { return (int) users.back()->XgetProxyDSPValue() == 750; }));
    EXPECT_TRUE (users.front()->XgetProxyOnlineStatus());

    ASSERT_TRUE (run (XProxyCommandDeviceOffline));
    for (auto* user : users)
        EXPECT_FALSE (user->XgetProxyOnlineStatus());

    for (auto* user : users)
        user->XremoveReference();

    manager->XstopService();
}

// The periodic read: with DSP_PERIODIC_READ N a read is queued every N + 2 ticks while the device
// is online; with 0 never.
TEST_F (CabrelonDSPDeviceProxyTest, PeriodicReadOnTheTick)
{
    holdProject();

    for (const int period : { 0, 2 })
    {
        SCOPED_TRACE (period);
        XSystemSetting::XgetInstance()->DSP_PERIODIC_READ = period;
        makeProxy();
        ASSERT_TRUE (run (XProxyCommandDeviceOnline));

        // Online without queuing the going-online work again: its countdown is restarted by
        // every heartbeat, as the tick needs.
        proxy->XsetDeviceOnlineStatus (true);
        ASSERT_TRUE (waitUntil ([&] { return proxy->XgetPinCount() == 0; }));
        processor.clearRequests();

        // Each tick's read is let finish before the next tick, as a second one would be
        // skipped while the first runs.
        for (int tick = 0; tick < 12; ++tick)
        {
            proxy->XsetDeviceOnlineStatus (true);
            proxy->XtimerCallback();
            ASSERT_TRUE (waitUntil ([&] { return proxy->XgetPinCount() == 0; }));
        }

        if (period == 0)
        {
            Thread::sleep (200);
            EXPECT_EQ (processor.transfers (0x2D, 70), 0);
        }
        else
        {
            // The counter starts at or below 0 and reaches past 2 within 4 ticks, then every 4.
            EXPECT_GE (processor.transfers (0x2D, 70), 2);
            EXPECT_LE (processor.transfers (0x2D, 70), 3);
        }

        proxy->XsetDeviceOnlineStatus (false);
        ASSERT_TRUE (waitUntil ([&] { return proxy->XgetPinCount() == 0; }));
    }
}

// The object factory makes the proxy from a record, which it copies; the caller keeps its own.
TEST_F (CabrelonDSPDeviceProxyTest, TheFactoryMakesItFromACopyOfTheRecord)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (300002, nullptr, &record));
    auto* dsp = dynamic_cast<XCabrelonDSPDeviceProxy*> (made.get());
    ASSERT_NE (dsp, nullptr);
    EXPECT_EQ ((unsigned long long) dsp->XgetDeviceID(), C_processorID);
    EXPECT_NE (dsp->XgetDeviceIDObj().get(), (XDeviceID*) &record);
    EXPECT_EQ (dsp->XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
}

//==============================================================================
// Two read-backs never overlap: of several started at once one reads while the others return true
// at once (a thread that starts after the read ended reads again).
TEST_F (CabrelonDSPDeviceProxyTest, ConcurrentReadBacksReadOnce)
{
    holdProject();
    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    processor.clearRequests();

    std::atomic<int> ready { 0 }, succeeded { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
        {
            ++ready;
            while (ready.load() < 4)
                std::this_thread::yield();

            if (proxy->XupdateAllDSPValueFromNetwork())
                ++succeeded;
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (succeeded.load(), 4);
    EXPECT_GE (processor.transfers (0x2D, 70), 1);

    // Over the one connection to the device two overlapping reads would interleave their
    // requests: every read ends before the next begins.
    int open = 0;
    for (auto code : processor.commands())
    {
        open += code == 0x2B ? 1 : code == 0x2F ? -1 : 0;
        ASSERT_GE (open, 0);
        ASSERT_LE (open, 1);
    }
}

// A preset recalled on the processor is reported on a receiving thread: the read-back it asks
// for is queued on a worker, so that thread never waits on the device.
TEST_F (CabrelonDSPDeviceProxyTest, RecalledPresetReadsBackOnAWorker)
{
    holdProject();
    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    processor.clearRequests();
    const auto before = progress.reportThreads().size();

    ASSERT_TRUE (proxy->XqueueValueReadBack());
    ASSERT_TRUE (waitUntil ([&] { return processor.transfers (0x2D, 70) == 1 && proxy->XgetPinCount() == 0; }));

    const auto threads = progress.reportThreads();
    ASSERT_GT (threads.size(), before);
    for (auto id = threads.begin() + (std::ptrdiff_t) before; id != threads.end(); ++id)
        EXPECT_NE (*id, Thread::getCurrentThreadId());
}

// A check skipped because another runs decides nothing: the device is not marked ready by it.
TEST_F (CabrelonDSPDeviceProxyTest, ASkippedCheckIsNotReady)
{
    holdProject();

    for (const auto behaviour : { KorvelDSPDeviceProxyBehaviourFullRead, KorvelDSPDeviceProxyBehaviourPartialRead })
    {
        SCOPED_TRACE (behaviour);
        XCabrelonDSPDeviceProxy::C_proxyBehaviour = behaviour;
        makeProxy();
        ASSERT_TRUE (proxy->holdOnlineCheck());
        processor.clearRequests();

        EXPECT_FALSE (run (XProxyCommandDeviceOnline));
        if (behaviour == KorvelDSPDeviceProxyBehaviourFullRead)
            EXPECT_FALSE (run (8));
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
        EXPECT_EQ (processor.count (0x11) + processor.count (0x2B) + processor.multiReads(), 0);

        proxy->releaseOnlineCheck();
    }
}

// The current-value image: records in order up to the first that does not exist; refused when
// short, without modules or not enabled.
TEST (CabrelonValueImage, DecodesRecordsInOrder)
{
    auto netlist = makeNetlist (C_records);
    std::vector<std::pair<unsigned short, int>> seen;
    const XCabrelonDSPDeviceProxy::XValueSink sink = [&] (XDSPKorvelParameterID& address, int value)
    { seen.emplace_back (address.XgetModulePermID(), value); };
    String error;

    const auto image = valueImage ({ 7, -8, 0x7FFFFFFF, 55 });
    ASSERT_TRUE (XCabrelonDSPDeviceProxy::XdecodeCurrentValueImage ((const uint8*) image.data(), image.size(), *netlist, sink, error));
    EXPECT_EQ (seen, (std::vector<std::pair<unsigned short, int>> { { 3, 7 }, { 3, -8 }, { 9, 0x7FFFFFFF } }));

    struct Row { const char* name; std::string bytes; XDSPCabrelonNetlist::Ptr netlist; const char* error; };
    const Row rows[] {
        { "short", image.substr (0, image.size() - 1), netlist, "bytes where" },
        { "no modules", image, makeNetlist ({}), "Invalid Netlist Data" },
        { "not enabled", valueImage ({ 1 }, 1), netlist, "Current Preset Value not enabled" },
    };

    for (const auto& row : rows)
    {
        seen.clear();
        EXPECT_FALSE (XCabrelonDSPDeviceProxy::XdecodeCurrentValueImage ((const uint8*) row.bytes.data(), row.bytes.size(),
                                                                         *row.netlist, sink, error)) << row.name;
        EXPECT_TRUE (error.contains (row.error)) << row.name << ": " << error;
        EXPECT_TRUE (seen.empty()) << row.name;
    }

    // A netlist whose first record does not exist hands on nothing and the read still succeeds.
    auto emptyFirst = makeNetlist ({});
    emptyFirst->XsetHeaderNumOfModule (0, 1);
    uint32 size = 0;
    emptyFirst->XgetEntireNetlistBuffer (size);
    ASSERT_TRUE (emptyFirst->XUpdateCacheFromBuffer (size));
    seen.clear();
    EXPECT_TRUE (XCabrelonDSPDeviceProxy::XdecodeCurrentValueImage ((const uint8*) image.data(), image.size(), *emptyFirst, sink, error));
    EXPECT_TRUE (seen.empty());
}

//==============================================================================
// A processor that holds the reply to the first request of its going-online check (the TCP client
// would wait most of a minute for it): the proxy's stop ends the wait, so the manager's end takes
// a moment whether the manager is stopped first or the worker pool ends before it, no proxy is
// left alive and no worker still runs the check.
TEST_F (CabrelonDSPDeviceProxyTest, TheManagersEndEndsAGoingOnlineCheckHeldInItsRequest)
{
    holdProject();
    const DeviceModelLibrary definitions (
        "<DEFINITION ID=\"246201\" NAME=\"TESTCAB_DSP_MODEL\" BOOT_ID=\"0x6201\" CPU_FW=\"1_0_0\" PROXY_ID=\"300002\" NV_GUI=\"400001\"/>",
        { { 706201, "TestCab-DSP", "0x6201" } });
    XCabrelonDeviceID unit;
    unit.XcopyFromIDObject (&record, false);
    unit.XsetDeviceModelName ("TestCab-DSP");

    for (const auto& row : managerstop::endRows<XCabrelonDeviceProxyManager>())
    {
        SCOPED_TRACE (row.what);
        // Shared with the stall: a request that took the stall before it was cleared may still
        // call it after this row, and passes the signalled event at once.
        const auto held = std::make_shared<std::atomic<bool>> (false);
        const auto release = std::make_shared<WaitableEvent> (true);
        processor.setStall ([held, release] (const FakeCabrelonProcessor::Request&)
        {
            *held = true;
            release->wait (C_faultWaitMs);
        });

        XCabrelonDeviceProxyManager::XclearInstance();
        auto manager = XCabrelonDeviceProxyManager::XgetInstance().get();
        manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead);
        manager->XDeviceInfoReceived (C_processorID, &unit, true);   // online: command 6 on a worker
        ASSERT_NE (dynamic_cast<XCabrelonDSPDeviceProxy*> (manager->XgetCabrelonDeviceProxy ((int64) C_processorID)), nullptr);
        const auto unstall = ScopeGuard { [this, release] { processor.setStall ({}); release->signal(); } };
        ASSERT_TRUE (korveltest::waitUntil ([held] { return held->load(); }, C_faultWaitMs));

        const auto end = managerstop::timeEnd (row.end);
        processor.setStall ({});
        release->signal();
        EXPECT_LT (end.ms, managerstop::C_stopBoundMs) << end.log;
        EXPECT_EQ (end.leftAlive, 0) << end.log;
        EXPECT_TRUE (korveltest::waitUntil ([] { auto* pool = XProxyProcessorPool::XgetInstance(); return pool != nullptr && pool->XgetRunningWorkerCount() == 0; },
                                C_faultWaitMs));
    }
}
