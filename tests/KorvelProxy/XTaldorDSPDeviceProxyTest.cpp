#include "TaldorProcessorTestSupport.h"
#include "support/TestWaits.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/KorvelDeviceProxy/XRetiredDeviceProxies.h"
#include "KorvelProxy/XProxyProcessorPool.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <thread>

// The Taldor DSP device proxy against a fake processor over real sockets (peer namespace, fixed
// ports): the going-online check and its copies, the full read of the current-value buffer, the
// partial read's multi-reads, one read-back at a time, the work a status word starts, device
// files, the commands and the project-load gate.

using namespace korveltest;
using namespace korveltest::taldordsp;

namespace
{
    const String C_dspTarget ("/DSP/Gain/3/7/1/0/2");
    const String C_ctlTarget ("/CTL/Text/4/9/0/0/1");
    const std::string C_values = "/DSP/Gain/3/7/1/0/2:12;/CTL/Text/4/9/0/0/1:42" + std::string (1, '\0') + ";";

    class TaldorDSPDeviceProxyTest : public TaldorDSPProxyTest
    {
    protected:
        void holdProject()
        {
            processor.hold (project);
            processor.setValues (C_values);
        }

        // Holds every request the predicate picks until released (or 5 s have passed).
        void holdRequests (std::function<bool (const TaldorFrame&)> pick)
        {
            processor.setIntercept ([this, pick] (const TaldorFrame& request, std::string&)
            {
                if (! pick (request))
                    return false;

                held = true;
                timedOut = ! waitUntil ([this] { return released.load(); }, C_faultWaitMs);
                return false;
            });
        }

        // The images the proxy hands out, as counted references.
        struct HandedOut
        {
            XDSPTaldorNetlist::Ptr netlist;
            XDSPKorvelSchematic::Ptr schematic;
            XDSPTaldorPreset::Ptr preset;
        };

        HandedOut handedOut() const
        {
            HandedOut images;
            proxy->XobtainDeviceSchematicAndPresetData (images.netlist, images.schematic, images.preset);
            EXPECT_TRUE (images.netlist != nullptr && images.schematic != nullptr && images.preset != nullptr);
            return images;
        }

        // The online action of an empty processor has made its first try and waits for the next.
        bool inWaitAfterFirstTry() const
        {
            return processor.count ("GetStr /Dev/ProjectID") == 1 && proxy->XisDeviceReady() == KorvelDeviceReadyStatusWaitingForProject;
        }

        Project project;
        std::atomic<bool> held { false }, released { false }, timedOut { false };
    };

    // The wait between two tries of the online action in the stop tests, and the bound within
    // which a stop has to end it.
    constexpr int C_longRetryWaitMs = 8000;
    constexpr int C_promptMs = 1000;
}

//==============================================================================
// Going online with the full read: the images are read into the copies and cached, the record
// takes their hashes, and every record of the current-value buffer reaches a value proxy that the
// device proxy keeps alive. A second check finds the images in step and reads only the values.
TEST_F (TaldorDSPDeviceProxyTest, GoingOnlineReadsTheImagesAndHandsOnEveryValue)
{
    holdProject();

    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    EXPECT_EQ (processor.count ("Download /Dev/Netlist"), 1);
    EXPECT_EQ (processor.count ("Download /Dev/Schematic"), 1);
    EXPECT_EQ (processor.count ("Download /Dev/Preset/1"), 1);
    EXPECT_EQ (processor.count ("Download /Dev/Preset/6"), 1);
    EXPECT_EQ (processor.count ("Download /Dev/CurrentValue"), 1);

    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), project.netlist->XgetHash());
    EXPECT_EQ (proxy->XgetDeviceSchematicHash(), project.schematic->XgetHash());
    EXPECT_EQ (kept()->XgetDeviceSchematicSize(), (uint32) project.schematicBytes().size());
    EXPECT_EQ (proxy->XgetDevicePresetHash (5), project.preset->XgetHash (5));
    EXPECT_TRUE (proxy->XgetDevicePresetHash (1).isEmpty());

    const auto schematic = proxy->XgetDeviceSchematicBuffer();
    EXPECT_EQ (bytesOf (schematic.getData(), schematic.getSize()), project.schematicBytes());

    const File folder (running->dataFolder());
    for (const char* suffix : { "_Netlist.dat", "_Schematic.xml", "_Preset.dat" })
        EXPECT_TRUE (folder.getChildFile (String ((int64) C_processorID) + suffix).existsAsFile()) << suffix;

    auto* dsp = valueProxy (C_dspTarget);
    auto* ctl = valueProxy (C_ctlTarget);
    ASSERT_NE (dsp, nullptr);
    ASSERT_NE (ctl, nullptr);
    EXPECT_EQ ((int) dsp->XgetProxyDSPValue(), 12);
    EXPECT_EQ ((int) ctl->XgetProxyDSPValue(), 42);
    EXPECT_EQ (dsp->XgetReferenceCount(), 1);
    EXPECT_EQ (proxy->XgetNumberOfReferencedProxies(), 2);

    const auto before = processor.steps().size();
    ASSERT_TRUE (run (XProxyCommandDeviceOnline));
    const auto after = processor.steps();
    EXPECT_EQ (std::count (after.begin() + (long) before, after.end(), "Download /Dev/Netlist"), 0);
    EXPECT_EQ (std::count (after.begin() + (long) before, after.end(), "Download /Dev/Schematic"), 0);
    EXPECT_EQ (std::count (after.begin() + (long) before, after.end(), "Download /Dev/CurrentValue"), 1);
    EXPECT_EQ (proxy->XgetNumberOfReferencedProxies(), 2);
    EXPECT_EQ (proxy->XgetProgressStepCount(), 0);

    // A proxy made again takes its copies from the cache files: record hashes the cache holds
    // stay, one it does not hold is emptied so that the next check reads that image again.
    record.XsetDeviceNetlistHash (project.netlist->XgetHash());
    record.XsetDeviceSchematicHash (project.schematic->XgetHash());
    record.XsetDeviceSchematicSize ((uint32) project.schematicBytes().size());
    makeProxy();
    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), project.netlist->XgetHash());
    EXPECT_EQ (proxy->XgetDeviceSchematicHash(), project.schematic->XgetHash());

    record.XsetDeviceNetlistHash ("0123456789abcdef0123456789abcdef");
    makeProxy();
    EXPECT_TRUE (proxy->XgetDeviceNetlistHash().isEmpty());
    EXPECT_EQ (proxy->XgetDeviceSchematicHash(), project.schematic->XgetHash());
}

// The online action tries three times: two refused configuration reads, then ready.
TEST_F (TaldorDSPDeviceProxyTest, TheOnlineActionTriesThreeTimes)
{
    holdProject();
    std::atomic<int> refusals { 2 };
    processor.setIntercept ([&] (const TaldorFrame& request, std::string& reply)
    {
        if (request.command != "GetStr" || TaldorWire::segmentsOf (request.bytes, Kind::string).front().target != "/Dev/ProjectID"
            || refusals.fetch_sub (1) <= 0)
            return false;

        reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
        return true;
    });

    EXPECT_TRUE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (processor.count ("GetStr /Dev/ProjectID"), 3);
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);

    refusals = 3;
    EXPECT_FALSE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (processor.count ("GetStr /Dev/ProjectID"), 6);
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusFailed);
}

// What the processor reports decides the outcome; sizes it reports are bounded before anything is
// allocated or read.
TEST_F (TaldorDSPDeviceProxyTest, TheCheckFollowsWhatTheProcessorReports)
{
    holdProject();
    const auto held = processor.reportedInfo();
    XTaldorDSPDeviceProxy::C_settings.onlineAttempts = 1;

    const struct Row
    {
        const char* name;
        uint32 netlistSize, schematicSize;
        KorvelDeviceReadyStatus ready;
        const char* notRead;
    } rows[] = {
        { "no schematic info", held.netlistSize, 0xFFFFFFFFu, KorvelDeviceReadyStatusFailed, "Download /Dev/Schematic" },
        { "empty processor", 0, held.schematicSize, KorvelDeviceReadyStatusWaitingForProject, "Download /Dev/Netlist" },
        { "schematic past the bound", held.netlistSize, 0x7FFFFFF0u, KorvelDeviceReadyStatusNotSet, "Download /Dev/Schematic" },
        { "netlist past the copy", 0x7FFFFFF0u, held.schematicSize, KorvelDeviceReadyStatusNotSet, "Download /Dev/Netlist" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto info = held;
        info.netlistSize = row.netlistSize;
        info.schematicSize = row.schematicSize;
        processor.setInfo (info);
        makeProxy();
        const auto before = processor.count (row.notRead);

        EXPECT_FALSE (run (XProxyCommandDeviceOnline));
        EXPECT_EQ (proxy->XisDeviceReady(), row.ready);
        EXPECT_EQ (processor.count (row.notRead), before);
    }
}

// The partial read asks for the parameters that have value proxies: the DSP ones with "Get", the
// control-logic ones with "GetStr"; it reads no buffer and leaves the progress counters alone.
TEST_F (TaldorDSPDeviceProxyTest, PartialReadAsksForDSPAndControlValues)
{
    holdProject();
    XTaldorDeviceProxy::C_dspProxyBehaviour = KorvelDSPDeviceProxyBehaviourPartialRead;
    auto manager = XDSPProxyManager::XgetInstance().get();
    std::vector<XDSPProxy*> users;

    for (const auto& target : { C_dspTarget, C_ctlTarget })
    {
        XDSPKorvelParameterID address;
        address.XsetDevicePhysicalID (C_processorID);
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        ASSERT_TRUE (address.XdecodeParameterFromControlString (target));
        address.XregenerateProxyKey();
        users.push_back (manager->XgetDSPProxyObjectWithReference ((long long) C_processorID, &address));
        ASSERT_NE (users.back(), nullptr);
    }

    ASSERT_TRUE (run (XProxyCommandReadAllValues));

    const auto asked = [this] (const std::string& command)
    {
        std::vector<std::string> targets;
        for (const auto& request : processor.requests (command))
            for (const auto& segment : request)
                if (segment.target.rfind ("/DSP/", 0) == 0 || segment.target.rfind ("/CTL/", 0) == 0)
                    targets.push_back (segment.target);
        return targets;
    };

    EXPECT_EQ (asked ("Get"), std::vector<std::string> { C_dspTarget.toStdString() });
    EXPECT_EQ (asked ("GetStr"), std::vector<std::string> { C_ctlTarget.toStdString() });
    EXPECT_EQ (processor.count ("Download /Dev/CurrentValue"), 0);
    EXPECT_EQ (proxy->XgetProgressStepCount(), 0);

    for (auto* user : users)
        user->XremoveReference();
}

// Two read-backs never overlap: one started while another runs returns at once without reading,
// and the update check waits until the running one has finished.
TEST_F (TaldorDSPDeviceProxyTest, ReadBacksNeverOverlapAndTheUpdateCheckWaits)
{
    holdProject();
    holdRequests ([] (const TaldorFrame& request) { return request.command == "Download"; });
    std::atomic<bool> checkFinished { false }, checkSawTheReadReleased { false };

    std::thread reader ([&]
    {
        EXPECT_TRUE (proxy->XupdateAllDSPValueFromNetwork());
    });

    const ScopeGuard joinReader { [&] { released = true; if (reader.joinable()) reader.join(); } };
    ASSERT_TRUE (waitUntil ([&] { return held.load(); }, C_waitMs));
    EXPECT_TRUE (proxy->XupdateAllDSPValueFromNetwork());

    std::thread checker ([&]
    {
        proxy->XcheckDeviceDSPAllowUpdate();
        // The read's end and the reader thread's return race each other; what counts is that
        // the check could not end while the read was still held.
        checkSawTheReadReleased = released.load();
        checkFinished = true;
    });

    Thread::sleep (100);
    EXPECT_FALSE (checkFinished.load());
    released = true;
    reader.join();
    checker.join();

    EXPECT_FALSE (timedOut.load());
    EXPECT_TRUE (checkSawTheReadReleased.load());
    EXPECT_EQ (processor.count ("Download /Dev/CurrentValue"), 1);
}

// A status word whose netlist-loading bit goes off arrives on the service's receiving thread: the
// device-file check, the connections and the read-back it starts run on a worker, so the caller
// returns while the processor has not answered yet.
TEST_F (TaldorDSPDeviceProxyTest, StatusWordWorkRunsOnAWorker)
{
    holdProject();
    EXPECT_FALSE (proxy->XisTakingNetlist());
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (XTaldorDSPDeviceProxy::C_statusLoadingNetlist));
    EXPECT_EQ (processor.count ("GetFileInfo /root/data/PalvetConfig.xml"), 0);
    EXPECT_TRUE (proxy->XisTakingNetlist());

    // Until the worker has read the new netlist's hash, the processor is still taking it.
    holdRequests ([] (const TaldorFrame& request) { return request.command == "GetFileInfo"; });
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (0));
    EXPECT_TRUE (proxy->XisTakingNetlist()) << "the bit went off before the hash was read again";
    released = true;

    ASSERT_TRUE (waitUntil ([&] { return processor.count ("Download /Dev/CurrentValue") == 1; }, C_waitMs));
    EXPECT_FALSE (timedOut.load());
    EXPECT_EQ (processor.count ("GetFileInfo /root/data/PalvetConfig.xml"), 1);
    EXPECT_FALSE (proxy->XisTakingNetlist());

    // The configuration bit going off only drops the connections.
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (XTaldorDSPDeviceProxy::C_statusUpdatingConfig));
    const auto before = processor.steps().size();
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (0));
    Thread::sleep (50);
    EXPECT_EQ (processor.steps().size(), before);
}

// Status words come from the heartbeat receiver and from keep-alive replies, in no fixed order.
// When one store comes between another's arrival and the moment that other store writes the
// record, the end of a netlist load is still seen by exactly one of them: a word that repeats what
// the record held before the other store neither hides the end nor signals it twice, and the
// processor counts as taking the netlist until command 45 has read the new hash.
TEST_F (TaldorDSPDeviceProxyTest, RacingStatusWordsSignalALoadEndExactlyOnce)
{
    constexpr unsigned int loading = XTaldorDSPDeviceProxy::C_statusLoadingNetlist;
    const struct Row { const char* name; unsigned int held, late, between; } rows[] = {
        { "a repeated settled word goes over a load's start", 0, 0, loading },
        { "a settled word goes over another word that ended the load", loading, 0, 1 },
        { "both words end the load", loading, 0, 0 },
    };
    const std::string fileCheck = "GetFileInfo /root/data/PalvetConfig.xml", readBack = "Download /Dev/CurrentValue";
    int variant = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        makeProxy();
        holdProject();
        auto info = processor.reportedInfo();
        info.netlistHash = String::toHexString (++variant).paddedLeft ('0', 32).toStdString();
        processor.setInfo (info);

        if (row.held != 0)
            ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (row.held));

        const int checksBefore = processor.count (fileCheck), readBacksBefore = processor.count (readBack);
        held = false;
        released = false;
        holdRequests ([] (const TaldorFrame& request) { return request.command == "GetFileInfo"; });

        proxy->storeWithARacingStore (row.late, row.between);
        EXPECT_EQ (proxy->XgetDeviceStatusFlag(), row.late);
        EXPECT_TRUE (proxy->XisTakingNetlist()) << "the load end went unseen, or its mark went before command 45 read the hash";

        released = true;
        ASSERT_TRUE (waitUntil ([&] { return ! proxy->XisPinned(); }, C_waitMs));
        EXPECT_FALSE (timedOut.load());
        EXPECT_EQ (processor.count (fileCheck) - checksBefore, 1);
        EXPECT_EQ (processor.count (readBack) - readBacksBefore, 1);
        EXPECT_EQ (proxy->XgetDeviceNetlistHash().toStdString(), info.netlistHash);
        EXPECT_FALSE (proxy->XisTakingNetlist());
    }
}

// A load's begin and end heartbeats just after a routine one, handled in every order (the
// service's processor threads run in no fixed order): the unit ends at the newest word, and the
// load is seen once however the words came: the processor counts as taking the netlist until one
// command 45 has read the new hash, even when the loading word came after the end's and was
// refused as older news.
TEST_F (TaldorDSPDeviceProxyTest, ALoadIsSeenWhateverOrderItsHeartbeatsAreHandledIn)
{
    constexpr unsigned int loading = XTaldorDSPDeviceProxy::C_statusLoadingNetlist;
    struct Heartbeat { unsigned int word; uint64 arrival; };
    std::vector<Heartbeat> order { { 0, 1 }, { loading, 2 }, { 0, 3 } };   // routine, begin, end
    const std::string fileCheck = "GetFileInfo /root/data/PalvetConfig.xml";
    int variant = 0;

    do
    {
        SCOPED_TRACE (String (order[0].arrival) + String (order[1].arrival) + String (order[2].arrival));
        makeProxy();
        holdProject();
        auto info = processor.reportedInfo();
        info.netlistHash = String::toHexString (0x700 + ++variant).paddedLeft ('0', 32).toStdString();
        processor.setInfo (info);
        const int checksBefore = processor.count (fileCheck);
        // The read after the load's end waits until the test has looked.
        held = false;
        released = false;
        holdRequests ([] (const TaldorFrame& request) { return request.command == "GetFileInfo"; });

        for (const auto& heartbeat : order)
            proxy->XsetDeviceIDStatusFlag (heartbeat.word, heartbeat.arrival);

        EXPECT_EQ (proxy->XgetDeviceStatusFlag(), 0u);
        EXPECT_TRUE (proxy->XisTakingNetlist()) << "the load went by unseen";

        released = true;
        ASSERT_TRUE (waitUntil ([&] { return processor.count (fileCheck) > checksBefore && ! proxy->XisPinned(); }, C_waitMs));
        EXPECT_FALSE (timedOut.load());
        EXPECT_EQ (processor.count (fileCheck) - checksBefore, 1);
        EXPECT_EQ (proxy->XgetDeviceNetlistHash().toStdString(), info.netlistHash);
        EXPECT_FALSE (proxy->XisTakingNetlist());
    }
    while (std::next_permutation (order.begin(), order.end(), [] (const Heartbeat& a, const Heartbeat& b) { return a.arrival < b.arrival; }));
}

// Two loads end back to back: the second's status words arrive while the first command 45's read
// of what the processor holds still waits for a slow processor, which answers it with the first
// load's hash. That read was asked before the second end: until the second command 45's read has
// answered, the processor is still taking a netlist, and nothing compares the first load's hash.
// One worker runs the two commands 45 in turn, so the first has ended when the second reads.
TEST_F (TaldorDSPDeviceProxyTest, AReadAskedBeforeTheLastLoadEndedLeavesTheHashPending)
{
    holdProject();
    const auto savedPool = XProxyProcessorPool::C_settings;
    XProxyProcessorPool::XclearInstance();
    XProxyProcessorPool::C_settings.maxWorkers = 1;
    const ScopeGuard restorePool { [&]
    {
        released = true;
        releaseProxy();
        XProxyProcessorPool::XclearInstance();
        XProxyProcessorPool::C_settings = savedPool;
    } };

    const auto first = processor.reportedInfo();
    auto second = first;
    second.netlistHash = "0123456789abcdef0123456789abcdef";
    ASSERT_NE (second.netlistHash, first.netlistHash);

    // The processor answers the first read with what it held when asked, after the test lets it;
    // it holds the second read's answer until the test lets it too.
    std::atomic<int> reads { 0 };
    std::atomic<bool> firstHeld { false }, firstReleased { false }, secondHeld { false };
    processor.setIntercept ([&] (const TaldorFrame& request, std::string& reply)
    {
        const auto segments = TaldorWire::segmentsOf (request.bytes, Kind::string);
        if (request.command != "GetStr" || segments.empty() || segments.front().target != "/Dev/ProjectID")
            return false;

        const int read = ++reads;
        if (read == 1)
        {
            const bool answered = processor.store.answer (request, reply);
            firstHeld = true;
            timedOut = ! waitUntil ([&] { return firstReleased.load(); }, C_waitMs) || timedOut;
            return answered;
        }

        if (read == 2)
        {
            secondHeld = true;
            timedOut = ! waitUntil ([&] { return released.load(); }, C_waitMs) || timedOut;
        }
        return false;
    });

    constexpr unsigned int loading = XTaldorDSPDeviceProxy::C_statusLoadingNetlist;
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (loading));
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (0));
    ASSERT_TRUE (waitUntil ([&] { return firstHeld.load(); }, C_waitMs));

    // The second load: the processor now runs its netlist, and its end is seen before the
    // first read is answered.
    processor.setInfo (second);
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (loading));
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (0));
    firstReleased = true;

    // The first command 45 has taken the first load's hash and ended; the second waits for its read.
    ASSERT_TRUE (waitUntil ([&] { return secondHeld.load(); }, C_waitMs));
    EXPECT_EQ (processor.count ("Download /Dev/CurrentValue"), 1);
    EXPECT_EQ (proxy->XgetDeviceNetlistHash().toStdString(), first.netlistHash);
    EXPECT_TRUE (proxy->XisTakingNetlist()) << "the first load's hash, read before the second load ended, was served as settled";

    released = true;
    ASSERT_TRUE (waitUntil ([&] { return ! proxy->XisTakingNetlist(); }, C_waitMs));
    EXPECT_EQ (proxy->XgetDeviceNetlistHash().toStdString(), second.netlistHash);
    ASSERT_TRUE (waitUntil ([&] { return processor.count ("Download /Dev/CurrentValue") == 2; }, C_waitMs));
    EXPECT_FALSE (timedOut.load());
    EXPECT_EQ (reads.load(), 2);
}

// The read of a load's netlist hash (command 45) waits in the pool's queue behind a read-back
// when the pool shuts down: it is dropped without running. The hash stays pending, and the tick
// asks for it again on the next pool, as it does after a read that failed. The read-back ends at
// the pool's stop, which would free the worker for the queued read; the shut-down gives the
// worker no time, so the queued read is dropped rather than run under the stop.
TEST_F (TaldorDSPDeviceProxyTest, AHashReadThatAPoolDroppedIsAskedAgainByTheTick)
{
    holdProject();
    const auto savedPool = XProxyProcessorPool::C_settings;
    XProxyProcessorPool::XclearInstance();
    XProxyProcessorPool::C_settings.maxWorkers = 1;
    XProxyProcessorPool::C_settings.shutdownWaitMs = 0;
    const ScopeGuard restorePool { [&]
    {
        released = true;
        releaseProxy();
        XProxyProcessorPool::XclearInstance();
        XProxyProcessorPool::C_settings = savedPool;
    } };

    // The one worker waits in a read-back until the pool's shut-down ends it.
    holdRequests ([] (const TaldorFrame& request) { return request.command == "Download"; });
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {}));
    ASSERT_TRUE (waitUntil ([&] { return held.load(); }, C_waitMs));

    constexpr unsigned int loading = XTaldorDSPDeviceProxy::C_statusLoadingNetlist;
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (loading));
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (0));
    {
        XLogCapture log;
        XProxyProcessorPool::XclearInstance();
        EXPECT_TRUE (log.XgetText().contains ("Command 45 still queued at shut-down")) << log.XgetText();
    }
    released = true;
    processor.setIntercept (nullptr);
    const int readsBefore = processor.count ("GetStr /Dev/ProjectID");
    EXPECT_TRUE (proxy->XisTakingNetlist());

    // The ticks of the network timer, on the next pool.
    bool settled = false;
    for (int tick = 0; tick < 5 && ! settled; ++tick)
    {
        proxy->XtimerCallback();
        settled = waitUntil ([&] { return ! proxy->XisTakingNetlist(); }, C_waitMs / 5);
    }
    EXPECT_TRUE (settled) << "the dropped read left the hash pending with no read asked again";
    EXPECT_EQ (processor.count ("GetStr /Dev/ProjectID") - readsBefore, 1);
    EXPECT_EQ (proxy->XgetDeviceNetlistHash().toStdString(), processor.reportedInfo().netlistHash);
}

// A processor that cannot tell what it holds answers a size of -1 (its netlist's, or its
// schematic's): no answer. The hash stays pending for good, and the tick asks again after pauses
// that double up to netlistHashRereadMaxTicks: often at first (a unit back after a moment is
// read within a tick or two), then every so many ticks, never at every tick. A processor that
// holds no netlist (sizes 0, no hash) answers: its empty hash settles at the first read.
TEST_F (TaldorDSPDeviceProxyTest, AUnitThatAnswersASizeOfMinusOneIsAskedAgainEverLessOften)
{
    const struct Row { const char* name; uint32 netlistSize, schematicSize; bool answers; } rows[] = {
        { "netlist size -1", XTaldorDSPDeviceProxy::C_noImageSize, 16, false },
        { "schematic size -1", 64, XTaldorDSPDeviceProxy::C_noImageSize, false },
        { "no netlist", 0, 0, true },
    };
    constexpr int C_ticks = 300;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        makeProxy();
        FakeTaldorProcessor::Info info;
        info.projectID = "DEV-7";
        info.netlistHash = row.netlistSize == 0 ? "" : "0123456789abcdef0123456789abcdef";
        info.netlistSize = row.netlistSize;
        info.schematicSize = row.schematicSize;
        processor.setInfo (info);

        const int before = processor.count ("GetStr /Dev/ProjectID");
        proxy->XreadNetlistHashAgain();
        std::vector<int> readAt;
        for (int tick = 1; tick <= C_ticks; ++tick)
        {
            proxy->XtimerCallback();
            // A read the tick asked for has ended before the next tick.
            ASSERT_TRUE (waitUntil ([&] { return ! proxy->XisPinned(); }, C_waitMs));
            while ((int) readAt.size() < processor.count ("GetStr /Dev/ProjectID") - before)
                readAt.push_back (tick);
        }

        if (row.answers)
        {
            EXPECT_EQ (readAt, std::vector<int> { 1 });
            EXPECT_FALSE (proxy->XisTakingNetlist());
            EXPECT_TRUE (proxy->XgetDeviceNetlistHash().isEmpty());
            continue;
        }

        EXPECT_TRUE (proxy->XisTakingNetlist()) << "the answer of a size of -1 settled the hash";
        ASSERT_GE (readAt.size(), 3u);
        EXPECT_EQ (readAt.front(), 1);
        std::string schedule;
        for (size_t i = 1; i < readAt.size(); ++i)
        {
            const int gap = readAt[i] - readAt[i - 1];
            EXPECT_GE (gap, readAt[i - 1] - (i >= 2 ? readAt[i - 2] : 0)) << "the pause shrank";
            EXPECT_LE (gap, XTaldorDSPDeviceProxy::C_settings.netlistHashRereadMaxTicks + 1);
            schedule += " " + std::to_string (readAt[i]);
        }
        EXPECT_EQ (readAt[readAt.size() - 1] - readAt[readAt.size() - 2], XTaldorDSPDeviceProxy::C_settings.netlistHashRereadMaxTicks + 1);
        std::cout << row.name << ": " << readAt.size() << " reads in " << C_ticks << " ticks, at 1" << schedule << std::endl;
    }
}

// A processor that held no image when it came online fails the going-online check, waits for a
// project and leaves no netlist hash in the record; once a project has been loaded into it (its
// netlist-loading bit goes off), the record holds the hash the processor now reports, which the
// panel's check compares.
TEST_F (TaldorDSPDeviceProxyTest, ANetlistLoadedIntoTheProcessorGivesTheRecordItsHash)
{
    XTaldorDSPDeviceProxy::C_settings.onlineAttempts = 1;
    EXPECT_FALSE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);
    EXPECT_TRUE (proxy->XgetDeviceNetlistHash().isEmpty());

    holdProject();
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (XTaldorDSPDeviceProxy::C_statusLoadingNetlist));
    ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (0));

    ASSERT_TRUE (waitUntil ([&] { return processor.count ("Download /Dev/CurrentValue") == 1; }, C_waitMs));
    ASSERT_TRUE (waitUntil ([&] { return proxy->XgetDeviceNetlistHash().isNotEmpty(); }, C_waitMs));
    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), project.netlist->XgetHash());
}

// The going-online check and the work after a netlist load run on workers side by side. A load
// that ends after the check has read what the processor held, and whose new hash is read before
// the check updates the record, keeps that new hash: the check's older read does not put the
// hash from before the load back, which nothing would read again.
TEST_F (TaldorDSPDeviceProxyTest, ACheckThatReadBeforeALoadEndedLeavesTheHashReadAfterIt)
{
    holdProject();
    const String loaded ("0123456789abcdef0123456789abcdef");
    ASSERT_NE (loaded, project.netlist->XgetHash());
    bool ended = false;
    std::atomic<bool> newHashRead { false };
    proxy->onConfigInfoRead = [&]
    {
        if (ended)
            return;
        ended = true;
        auto info = processor.reportedInfo();
        info.netlistHash = loaded.toStdString();
        processor.setInfo (info);
        proxy->XsetDeviceIDStatusFlag (XTaldorDSPDeviceProxy::C_statusLoadingNetlist);
        proxy->XsetDeviceIDStatusFlag (0);
        newHashRead = waitUntil ([&] { return ! proxy->XisTakingNetlist(); }, C_waitMs);
    };
    const ScopeGuard unhook { [&] { proxy->onConfigInfoRead = nullptr; } };

    run (XProxyCommandDeviceOnline);
    ASSERT_TRUE (ended);
    EXPECT_TRUE (newHashRead.load()) << "the work after the load did not read the hash while the check waited";
    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), loaded);
    ASSERT_TRUE (waitUntil ([&] { return processor.count ("Download /Dev/CurrentValue") >= 2; }, C_waitMs));
}

// The message thread's getters of the copies never wait for an image work that waits on the
// processor: while a going-online check or a project load has a read-back held by the processor,
// the getters answer with the images of the last finished work (the ordering is checked: they
// return while the processor still holds its reply). Afterwards they answer with the new images,
// and the images handed out before the work still hold what they held.
TEST_F (TaldorDSPDeviceProxyTest, GettersAnswerFromTheLastSnapshotWhileAWorkWaitsOnTheProcessor)
{
    const struct Row { const char* name; bool load; } rows[] = { { "going-online check", false }, { "project load", true } };
    int variant = 10;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Project before (variant, { { 0, variant }, { 5, -variant } });
        ++variant;
        Project after (variant, { { 0, variant }, { 5, -variant } });
        ++variant;
        processor.setIntercept (nullptr);
        processor.hold (before);
        processor.setValues (C_values);
        ASSERT_TRUE (run (XProxyCommandDeviceOnline));
        const auto first = proxy->XgetDeviceSchematicBuffer();
        ASSERT_EQ (bytesOf (first.getData(), first.getSize()), before.schematicBytes());

        const auto kept = handedOut();

        // The processor holds its answer to the work's read of the schematic until released.
        std::atomic<bool> holding { false }, released { false }, timedOut { false };
        processor.setIntercept ([&] (const TaldorFrame& request, std::string&)
        {
            const auto segments = TaldorWire::segmentsOf (request.bytes, FakeTaldorProcessor::kindOf (request.command));
            if (request.command != "Download" || segments.empty() || segments.front().target != "/Dev/Schematic" || released.load())
                return false;

            holding = true;
            timedOut = ! waitUntil ([&] { return released.load(); }, C_faultWaitMs);
            holding = false;
            return false;
        });

        if (! row.load)
            processor.hold (after);

        std::thread work ([&]
        {
            EXPECT_TRUE (row.load ? proxy->load (after, true) : run (XProxyCommandDeviceOnline));
        });
        const ScopeGuard joinWork { [&] { released = true; if (work.joinable()) work.join(); } };
        ASSERT_TRUE (waitUntil ([&] { return holding.load(); }, C_waitMs));

        // What a message thread would ask while the processor holds its reply.
        const auto fileName = proxy->XgetDeviceSchematicFileName();
        const auto buffer = proxy->XgetDeviceSchematicBuffer();
        TemporaryFile exported (".xml");
        const bool wasExported = proxy->XexportDeviceSchematicToFile (exported.getFile());
        const auto meanwhile = handedOut();
        EXPECT_TRUE (holding.load()) << "the getters returned only after the processor let its reply go";

        EXPECT_TRUE (fileName.isEmpty());
        EXPECT_EQ (bytesOf (buffer.getData(), buffer.getSize()), before.schematicBytes());
        EXPECT_TRUE (wasExported);
        EXPECT_EQ (exported.getFile().loadFileAsString().toStdString(), before.schematicBytes());
        EXPECT_EQ (meanwhile.schematic.get(), kept.schematic.get());
        EXPECT_EQ (meanwhile.netlist.get(), kept.netlist.get());
        EXPECT_EQ (meanwhile.preset.get(), kept.preset.get());

        released = true;
        work.join();
        EXPECT_FALSE (timedOut.load());

        const auto now = proxy->XgetDeviceSchematicBuffer();
        EXPECT_EQ (bytesOf (now.getData(), now.getSize()), after.schematicBytes());
        const auto fresh = handedOut();
        ASSERT_TRUE (fresh.netlist != nullptr && fresh.preset != nullptr);
        EXPECT_EQ (fresh.netlist->XgetHash(), after.netlist->XgetHash());
        EXPECT_EQ (fresh.preset->XgetHash (5), after.preset->XgetHash (5));

        // The images handed out before the work are the caller's and still hold the old project.
        unsigned int size = 0;
        const auto* keptBytes = kept.schematic->XgetSchematicBuffer (size);
        EXPECT_EQ (bytesOf (keptBytes, size), before.schematicBytes());
        EXPECT_EQ (kept.netlist->XgetHash(), before.netlist->XgetHash());
        const auto* keptSlot = kept.preset->XgetFilledPresetBuffer (5, size);
        EXPECT_EQ (bytesOf (keptSlot, size), before.presetBytes (5));
        EXPECT_NE (fresh.preset->XgetHash (5), kept.preset->XgetHash (5));
    }
}

// Which device files a going-online check asks about follows the proxy mode.
TEST_F (TaldorDSPDeviceProxyTest, DeviceFilesFollowTheProxyMode)
{
    holdProject();
    processor.files.putFile ("/root/report", "report");
    processor.files.putFile ("/root/data/PalvetConfig.xml", "<PALVET/>");
    XTaldorDeviceProxy::C_dspProxyBehaviour = KorvelDSPDeviceProxyBehaviourPartialRead;

    const struct Row
    {
        KorvelTaldorDeviceProxyMode mode;
        int questions;
        bool diagnostic, palvet;
    } rows[] = {
        { KorvelTaldorDeviceProxyModeDesigner, 4, true, true },
        { KorvelTaldorDeviceProxyModeController, 1, false, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ((int) row.mode);
        XTaldorDeviceProxy::C_taldorDeviceProxyMode = row.mode;
        makeProxy();
        const auto before = processor.requests ("GetFileInfo").size();

        ASSERT_TRUE (run (XProxyCommandDeviceOnline));
        EXPECT_EQ ((int) (processor.requests ("GetFileInfo").size() - before), row.questions);
        EXPECT_EQ (proxy->XhasDiagnosticResult(), row.diagnostic);
        EXPECT_EQ (proxy->XhasPalvetConfigFile(), row.palvet);
        EXPECT_FALSE (proxy->XhasProjectBackupFile());
        EXPECT_EQ (proxy->XgetDevicePalvetConfigFileHash(), String (FakeTaldorFileStore::md5 ("<PALVET/>")));
    }
}

// The processor's own commands; what cannot run answers false and sends nothing.
TEST_F (TaldorDSPDeviceProxyTest, CommandsOfTheProcessor)
{
    holdProject();
    XDSPTaldorNetlist::Ptr netlist (new XDSPTaldorNetlist());

    const struct Row
    {
        const char* name;
        int command;
        XProxyCommandArguments arguments;
        bool result;
        std::vector<std::string> commandWords;
    } rows[] = {
        { "usage", 32, {}, true, { "Get" } },
        { "recall preset", 21, { 4 }, true, { "Set" } },
        { "project load with a netlist where the schematic belongs", 13,
          { var (netlist.get()), var (netlist.get()), var (project.preset.get()), var (project.thirdParty.get()), false, "A", "" },
          false, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto before = processor.steps().size();
        EXPECT_EQ (run (row.command, row.arguments), row.result);

        std::vector<std::string> words;
        const auto steps = processor.steps();
        for (size_t index = before; index < steps.size(); ++index)
            words.push_back (steps[index].substr (0, steps[index].find (' ')));

        EXPECT_EQ (words, row.commandWords);
    }

    EXPECT_EQ (XTaldorDSPDeviceProxy::XgetConcurrentProcessing(), 0);
    EXPECT_EQ (proxy->XgetDeviceLocalStatusFlag() & KorvelDeviceLocalStatusConfigLoadError, 0u);
    EXPECT_EQ (kept()->XgetDeviceTemperature(), 0);

    // The sampling rate needs the user data cleared first: refused, no rate request.
    processor.setIntercept ([] (const TaldorFrame& request, std::string& reply)
    {
        if (request.command != "Run")
            return false;
        reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
        return true;
    });
    EXPECT_FALSE (run (36, { 1 }));
    EXPECT_EQ (processor.count ("Set /Dev/SamplingRate"), 0);
}

// At most 50 project loads hold a slot of the gate; the 51st waits until one is given back.
TEST (TaldorDSPLoadGate, TheFiftyFirstWaitsForASlot)
{
    const auto saved = XTaldorDSPDeviceProxy::C_settings;
    XTaldorDSPDeviceProxy::C_settings.loadGatePollMs = 1;

    for (int slot = 0; slot < XTaldorDSPDeviceProxy::C_maxConcurrentLoads; ++slot)
        XTaldorDSPDeviceProxy::XstartConcurrentProcessing();

    std::atomic<bool> entered { false };
    std::thread waiting ([&] { XTaldorDSPDeviceProxy::XstartConcurrentProcessing(); entered = true; });

    Thread::sleep (100);
    EXPECT_FALSE (entered.load());
    XTaldorDSPDeviceProxy::XreleaseConcurrentProcessing();
    EXPECT_TRUE (waitUntil ([&] { return entered.load(); }, C_waitMs));
    waiting.join();

    for (int slot = 0; slot < XTaldorDSPDeviceProxy::C_maxConcurrentLoads + 5; ++slot)
        XTaldorDSPDeviceProxy::XreleaseConcurrentProcessing();

    EXPECT_EQ (XTaldorDSPDeviceProxy::XgetConcurrentProcessing(), 0);
    XTaldorDSPDeviceProxy::C_settings = saved;
}

// The periodic read on the network tick: with interval 5 from a counter of 0, reads start on ticks
// 7, 14 and 21; offline or with the interval off, a counter above 0 starts again below 0.
TEST (TaldorDSPPeriodicRead, ReadsEveryIntervalPlusTwoTicks)
{
    std::atomic<int> counter { 0 };
    std::vector<int> due;

    for (int tick = 1; tick <= 21; ++tick)
        if (XDSPReadBackSupport::XstepPeriodicRead (counter, 5, true))
            due.push_back (tick);

    EXPECT_EQ (due, (std::vector<int> { 7, 14, 21 }));

    const struct { int period; bool online; int range; } rows[] = { { 5, false, 5 }, { 0, true, 60 }, { -1, false, 60 } };

    for (const auto& row : rows)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            counter = 3;
            EXPECT_FALSE (XDSPReadBackSupport::XstepPeriodicRead (counter, row.period, row.online));
            EXPECT_LE (counter.load(), 0);
            EXPECT_GT (counter.load(), -row.range);
        }
    }
}

//==============================================================================
// The current-value buffer: text values end at ";" or CR, "/CTL" and "/D_B" values at a zero byte
// (or before the buffer's last byte); a record that does not begin with "/" ends the parse.
TEST (TaldorCurrentValueBuffer, RecordsInOrder)
{
    const std::string nul (1, '\0');

    const struct Row
    {
        const char* name;
        std::string buffer;
        std::vector<std::pair<std::string, std::string>> records;
    } rows[] = {
        { "text then binary", "/DSP/A/1/1/0/0/1:12;/CTL/B/2/9/0/0/1:\x01\x02" + nul + ";",
          { { "/DSP/A/1/1/0/0/1", "12" }, { "/CTL/B/2/9/0/0/1", "\x01\x02" } } },
        { "carriage return ends a text value", "/DSP/A/1/1/0/0/1:-3\r", { { "/DSP/A/1/1/0/0/1", "-3" } } },
        { "binary without a zero byte", "/D_B/C/3/2/0/0/1:xyz", { { "/D_B/C/3/2/0/0/1", "xy" } } },
        { "empty values", "/DSP/A/1/1/0/0/1:;/CTL/B/2/9/0/0/1:" + nul + ";",
          { { "/DSP/A/1/1/0/0/1", "" }, { "/CTL/B/2/9/0/0/1", "" } } },
        { "unended text value is not taken", "/DSP/A/1/1/0/0/1:7;/DSP/B/1/1/0/0/1:8", { { "/DSP/A/1/1/0/0/1", "7" } } },
        { "wrong first byte", "x/DSP/A/1/1/0/0/1:7;", {} },
        { "separator before the colon", "/DSP/A;/DSP/B/1/1/0/0/1:8;", {} },
        { "wrong record after a good one", "/DSP/A/1/1/0/0/1:7;junk:1;", { { "/DSP/A/1/1/0/0/1", "7" } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::vector<std::pair<std::string, std::string>> found;
        const int count = XTaldorDSPDeviceProxy::XparseCurrentValueBuffer (
            reinterpret_cast<const uint8*> (row.buffer.data()), (uint32) row.buffer.size(),
            [&] (const String& target, const uint8* value, uint32 length)
            {
                found.emplace_back (target.toStdString(), bytesOf (value, length));
            });

        EXPECT_EQ (found, row.records);
        EXPECT_EQ (count, (int) row.records.size());
    }
}

// A processor met for the first time has no cache files yet: its proxy says so, but not as an
// error. Cache files that are there and do not serve the record are errors, as before.
TEST_F (TaldorDSPDeviceProxyTest, NoCacheYetIsNoErrorButACacheThatDoesNotServeIs)
{
    const String prefix ("XTaldorDSPDeviceProxy::XsetDeviceDefinitionCache: ");
    const File netlist = XConfigImageCacheFile::XgetCacheFile (C_processorID, XDSPKorvelNetlist::C_cacheFileSuffix);
    const File schematic = XConfigImageCacheFile::XgetCacheFile (C_processorID, XDSPKorvelSchematic::C_cacheFileSuffix);
    const File preset = XConfigImageCacheFile::XgetCacheFile (C_processorID, XDSPKorvelPreset::C_cacheFileSuffix);
    for (const auto& file : { netlist, schematic, preset })
        ASSERT_TRUE (! file.exists() || file.deleteFile());

    record.XsetDeviceNetlistHash ("0123456789abcdef0123456789abcdef");
    record.XsetDeviceSchematicHash ("fedcba9876543210fedcba9876543210");
    record.XsetDeviceSchematicSize (12);

    // Every line names the cache's state: information without files, errors with files that
    // are too short (netlist), of another hash (schematic) and cut inside a header (presets).
    const String lines[] = { prefix + "netlist local cache and hash mismatch. Device : Hall DSP",
                             prefix + "clearing device ID netlist hash value",
                             prefix + "schematic local cache and hash mismatch. Device : Hall DSP",
                             prefix + "clearing device ID schematic hash value",
                             prefix + "Error loading preset local cache" };
    for (const bool cached : { false, true })
    {
        SCOPED_TRACE (cached ? "cache files there" : "no cache files yet");
        if (cached)
        {
            ASSERT_TRUE (netlist.replaceWithText ("short"));
            ASSERT_TRUE (schematic.replaceWithText ("<SCHEMATIC/>"));
            ASSERT_TRUE (preset.replaceWithText ("cut"));
        }

        XLogCapture log (XLogLevelInfo);
        makeProxy();
        for (const auto& line : lines)
        {
            EXPECT_EQ (log.XcountLines (cached ? XLogLevelError : XLogLevelInfo, line), 1) << line;
            EXPECT_EQ (log.XcountLines (cached ? XLogLevelInfo : XLogLevelError, line), 0) << line;
        }
        if (! cached)
            EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
        EXPECT_TRUE (proxy->XgetDeviceNetlistHash().isEmpty());
        EXPECT_TRUE (proxy->XgetDeviceSchematicHash().isEmpty());

        record.XsetDeviceNetlistHash ("0123456789abcdef0123456789abcdef");
        record.XsetDeviceSchematicHash ("fedcba9876543210fedcba9876543210");
    }

    for (const auto& file : { netlist, schematic, preset })
        EXPECT_TRUE (file.deleteFile());
}

//==============================================================================
// A processor known only from its heartbeat or from a stored device list has no control port
// yet. Online so early, its going-online work waits, asking nothing and logging nothing; the
// record with the ports (the unit's information) starts it on a worker. A later record without
// ports (a stored one) changes the rest and keeps the ports the unit gave.
TEST_F (TaldorDSPDeviceProxyTest, TheOnlineWorkWaitsForTheControlPort)
{
    holdProject();
    const auto controlPort = record.XgetControlPort();
    const auto updatePort = record.XgetUpdatePort();
    record.XsetControlPort (0);
    record.XsetUpdatePort (0);
    makeProxy();

    {
        XLogCapture log;
        // Online as a heartbeat leaves it (the flag; the work runs here, on the test's thread).
        proxy->XsetProxyOnlineStatus (true);
        EXPECT_TRUE (run (XProxyCommandDeviceOnline));
        EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
    }

    EXPECT_TRUE (processor.steps().empty());
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusNotSet);

    const auto informed = record.XcloneDeviceID();
    static_cast<XTaldorDeviceID&> (*informed).XsetControlPort (controlPort);
    static_cast<XTaldorDeviceID&> (*informed).XsetUpdatePort (updatePort);
    ASSERT_TRUE (proxy->XcheckAndUpdateDeviceID (informed.get()));
    EXPECT_TRUE (waitUntil ([this] { return proxy->XisDeviceReady() == KorvelDeviceReadyStatusReady; }, C_waitMs));
    EXPECT_EQ (processor.count ("Download /Dev/CurrentValue"), 1);

    record.XsetDeviceName ("Hall DSP 2");
    ASSERT_TRUE (proxy->XcheckAndUpdateDeviceID (&record));
    EXPECT_EQ (proxy->XgetDeviceName(), "Hall DSP 2");
    EXPECT_EQ (kept()->XgetControlPort(), controlPort);
    EXPECT_EQ (kept()->XgetUpdatePort(), updatePort);
}

// The service never tries port 0: an exchange with a record that has no port yet fails with one
// line naming the operation, and nothing reaches the unit.
TEST_F (TaldorDSPDeviceProxyTest, TheServiceTriesNoPortZero)
{
    record.XsetControlPort (0);
    record.XsetUpdatePort (0);
    auto& service = running->service;
    uint32 size = 0;
    String hash, clock;

    const struct { const char* operation; std::function<bool()> call; } rows[] = {
        { "XTaldorService->XreadDeviceFileInfo", [&] { return service.XreadDeviceFileInfo (&record, "/./a.xml", size, hash); } },
        { "XTaldorService->XreadDeviceRTClock", [&] { return service.XreadDeviceRTClock (&record, clock); } },
        { "XTaldorService::XsendDeviceInfoRequest", [&] { return service.XsendDeviceInfoRequest (&record); } },
        { "XTaldorService::xcheckAndCreateUpdateTCPConnection", [&] { return service.XreconnectRemoteDeviceUpdateConnection (&record); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.operation);
        XLogCapture log;
        EXPECT_FALSE (row.call());
        EXPECT_EQ (log.XcountErrorLines (String (row.operation) + ": No port known yet for device " + String (C_processorID)
                                         + ". Operation aborted!"), 1) << log.XgetText();
        EXPECT_EQ (log.XcountAllLines (XLogLevelError), 1) << log.XgetText();
    }

    const auto frames = processor.device.frames();
    EXPECT_EQ (std::count_if (frames.begin(), frames.end(), [] (const TaldorFrame& frame) { return ! frame.datagram; }), 0);
}

//==============================================================================
// A stop ends what the proxy's worker is doing. A pool's shut-down finds the online action of an
// empty processor in its wait between two tries: the wait ends at once, nothing more is asked of
// the processor, nothing is logged at error level, and no worker is left behind.
TEST_F (TaldorDSPDeviceProxyTest, APoolShutDownEndsAnOnlineActionInItsWaitBetweenTries)
{
    XTaldorDSPDeviceProxy::C_settings.onlineRetrySleepMs = C_longRetryWaitMs;
    XProxyProcessorPoolSettings settings;
    settings.shutdownWaitMs = C_longRetryWaitMs / 2;
    XProxyProcessorPool pool (settings);

    ASSERT_TRUE (pool.XqueueCommand (proxy.get(), XProxyCommandDeviceOnline, {}));
    ASSERT_TRUE (waitUntil ([this] { return inWaitAfterFirstTry(); }, C_waitMs)) << processor.steps().size();
    const auto asked = processor.steps().size();

    XLogCapture log;
    const auto start = Time::getMillisecondCounterHiRes();
    pool.XshutDown();
    EXPECT_LT (Time::getMillisecondCounterHiRes() - start, C_promptMs);
    EXPECT_EQ (XProxyProcessorPool::XgetRetiredWorkerCount(), 0);
    EXPECT_FALSE (proxy->XisPinned());
    EXPECT_EQ (processor.steps().size(), asked);
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
}

// A proxy its manager retires while its online action waits between tries goes at once: the
// retirement stops the action, whose pin is released within a moment, and nothing more reaches
// the processor.
TEST_F (TaldorDSPDeviceProxyTest, ARetiredProxyEndsItsOnlineActionAndGoesAtOnce)
{
    XTaldorDSPDeviceProxy::C_settings.onlineRetrySleepMs = C_longRetryWaitMs;
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandDeviceOnline, {}));
    ASSERT_TRUE (waitUntil ([this] { return inWaitAfterFirstTry(); }, C_waitMs)) << processor.steps().size();
    const auto asked = processor.steps().size();

    XLogCapture log;
    {
        progress.proxy = nullptr;
        XRetiredDeviceProxies retired ("TaldorDSPDeviceProxyTest");
        retired.Xretire (std::move (proxy));
        const auto start = Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (retired.XwaitUntilReleased (C_promptMs));
        EXPECT_LT (Time::getMillisecondCounterHiRes() - start, C_promptMs + 100.0);
        EXPECT_EQ (retired.XgetNumberOfRetired(), 0);
    }
    EXPECT_EQ (processor.steps().size(), asked);
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
}

// A stop that comes while one of the check's reads is on its way ends the check at its next step:
// the read in flight is answered, no other request follows, the action makes no second try, no
// line is logged at error level and the ready status stays. Once the stop is cleared (the manager
// joined its service again) the proxy goes online as before.
TEST_F (TaldorDSPDeviceProxyTest, AStopDuringAReadEndsTheCheckAtItsNextStep)
{
    holdProject();
    XTaldorDSPDeviceProxy::C_settings.onlineRetrySleepMs = C_longRetryWaitMs;
    holdRequests ([] (const TaldorFrame& request) { return request.command == "GetStr" && request.bytes.find ("/Dev/ProjectID") != std::string::npos; });
    const auto statusBefore = proxy->XisDeviceReady();

    XLogCapture log;
    std::atomic<bool> ended { false }, result { true };
    std::thread worker ([&] { result = run (XProxyCommandDeviceOnline); ended = true; });
    const bool reached = waitUntil ([this] { return held.load(); }, C_waitMs);
    proxy->XrequestStop();
    released = true;
    EXPECT_TRUE (waitUntil ([&] { return ended.load(); }, C_promptMs));
    worker.join();
    ASSERT_TRUE (reached);

    EXPECT_FALSE (result.load());
    const auto steps = processor.steps();
    ASSERT_FALSE (steps.empty());
    EXPECT_EQ (steps.back(), "GetStr /Dev/ProjectID");
    EXPECT_EQ (processor.count ("GetStr /Dev/ProjectID"), 1);
    EXPECT_EQ (proxy->XisDeviceReady(), statusBefore);
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();

    processor.setIntercept ({});
    proxy->XclearStopRequest();
    EXPECT_TRUE (run (XProxyCommandDeviceOnline));
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
}
