#include "TaldorProcessorTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "ManagerStopTestSupport.h"
#include "support/TestWaits.h"

#include <thread>

// The project load into a Taldor DSP processor against a fake processor over real sockets (peer
// namespace, fixed ports): the steps in order with the blank configuration info first, the
// project's own ID, skipped images, changed and removed presets, group IDs, the progress steps,
// and the loading flag given back on every way out.

using namespace korveltest;
using namespace korveltest::taldordsp;

namespace
{
    const std::string C_blank (32, ' ');

    class TaldorDSPProjectLoadTest : public TaldorDSPProxyTest
    {
    protected:
        void SetUp() override
        {
            TaldorDSPProxyTest::SetUp();
            processor.setValues ("/DSP/Gain/3/7/1/0/2:5;");
        }

        // The processor holds `held` and the proxy's copies are in step with it.
        void inStep (const Project& held)
        {
            processor.hold (held);
            ASSERT_TRUE (run (XProxyCommandDeviceOnline));
        }

        // Answers the first request the step names with an error.
        void refuse (const std::string& step)
        {
            processor.setIntercept ([step] (const TaldorFrame& request, std::string& reply)
            {
                const auto segments = TaldorWire::segmentsOf (request.bytes, FakeTaldorProcessor::kindOf (request.command));
                const auto named = request.command + (segments.empty() ? std::string() : " " + segments.front().target);

                if (named != step)
                    return false;

                reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
                return true;
            });
        }

        // The steps after `from` that are not reads of the going-online check.
        std::vector<std::string> loadSteps (size_t from) const
        {
            const auto all = processor.steps();
            return { all.begin() + (long) std::min (from, all.size()), all.end() };
        }
    };
}

//==============================================================================
// A new project: the configuration info is blanked, both images go out, then the real info with
// the project's own ID (not the one the processor reported); presets, 3rd-party table, network
// files, group IDs and options follow, the images are verified by reading them back, and the
// power-on preset, name, netlist run and value read end the load.
TEST_F (TaldorDSPProjectLoadTest, ANewProjectIsSentInOrderWithTheProjectsOwnID)
{
    inStep (Project (1));
    Project project (2, { { 0, 3 }, { 5, 8 } });
    const auto from = processor.steps().size();

    ASSERT_TRUE (proxy->load (project, false));
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());

    const std::vector<std::string> expected {
        "GetStr /Dev/ProjectID", "Run /Dev/NetlistInit", "SetStr /Dev/ProjectID", "Upload /Dev/Netlist", "Upload /Dev/Schematic",
        "SetStr /Dev/ProjectID", "Upload /Dev/Preset/1", "Upload /Dev/Preset/6", "Upload /Dev/3rdPartyConfig",
        "UploadFile /root/data/NetworkLogicConfig.xml[0 768 768]", "UploadFile /root/data/NetworkVoltageConfig.xml[0 768 768]",
        "ProjectGroup /Dev/GroupID", "Set /Dev/Scheduler/Enable", "Set /Dev/Controller/Enable",
    };
    const auto steps = loadSteps (from);
    ASSERT_GE (steps.size(), expected.size());
    EXPECT_EQ (std::vector<std::string> (steps.begin(), steps.begin() + (long) expected.size()), expected);

    const std::vector<std::string> ending { "Set /Dev/PowerOnPreset", "SetStr /Dev/Name", "Run /Dev/NetlistRun",
                                            "Download /Dev/CurrentValue" };
    EXPECT_EQ (std::vector<std::string> (steps.end() - (long) ending.size(), steps.end()), ending);

    const auto infos = processor.requests ("SetStr");
    std::vector<std::vector<std::string>> written;
    for (const auto& request : infos)
        if (request.size() == 5)
            written.push_back ({ request[0].value, request[1].value, request[2].value, request[3].value, request[4].value });

    ASSERT_EQ (written.size(), 2u);
    EXPECT_EQ (written[0], (std::vector<std::string> { "", C_blank, "0", C_blank, "0" }));
    EXPECT_EQ (written[1], (std::vector<std::string> { "P1", project.netlist->XgetHash().toStdString(),
                                                        std::to_string (project.netlistBytes().size()),
                                                        project.schematic->XgetHash().toStdString(),
                                                        std::to_string (project.schematicBytes().size()) }));
    EXPECT_EQ (project.schematic->XgetProjectID(), "P1");
    EXPECT_EQ (processor.heldNetlist(), project.netlistBytes());
    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), project.netlist->XgetHash());
    EXPECT_EQ (kept()->XgetDeviceNetlistSize(), (uint32) project.netlistBytes().size());
}

// A project the processor holds already: no images and no netlist run unless forced; the step
// total is 1 + 2 per changed preset + 2 (5 + ... with the images).
TEST_F (TaldorDSPProjectLoadTest, AnUnchangedProjectIsSkippedUnlessForced)
{
    inStep (Project (1));

    const struct Row
    {
        bool force;
        std::map<uint16, int> slots;
        int steps;
        bool images;
    } rows[] = {
        { false, { { 0, 1 }, { 5, -4 } }, 3, false },
        { false, { { 0, 1 }, { 5, 9 } }, 5, false },
        { true, { { 0, 1 }, { 5, 9 } }, 7, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.steps);
        Project project (1, row.slots);
        std::atomic<int> total { -1 };
        processor.setIntercept ([&] (const TaldorFrame& request, std::string&)
        {
            if (request.command == "SetStr" && TaldorWire::valueOf (request.bytes, Kind::string, "/Dev/Name").size() > 0)
                total = proxy->XgetProgressStepCount();
            return false;
        });
        const auto from = processor.steps().size();

        ASSERT_TRUE (proxy->load (project, row.force));
        const auto steps = loadSteps (from);
        const auto has = [&steps] (const std::string& step) { return std::count (steps.begin(), steps.end(), step) > 0; };

        EXPECT_EQ (total.load(), row.steps);
        EXPECT_EQ (has ("Upload /Dev/Netlist"), row.images);
        EXPECT_EQ (has ("Run /Dev/NetlistRun"), row.images);
        EXPECT_EQ (has ("GetStr /Dev/ProjectID") && steps.front() == "GetStr /Dev/ProjectID", ! row.force);
        EXPECT_TRUE (has ("SetStr /Dev/Name"));
        EXPECT_EQ (proxy->XgetProgressStepCount(), 0);
    }
}

// Presets: only changed slots are sent; a slot the processor held and the project does not is
// removed in one request after them.
TEST_F (TaldorDSPProjectLoadTest, ChangedPresetsAreSentAndDroppedOnesRemoved)
{
    inStep (Project (1, { { 0, 1 }, { 5, -4 }, { 7, 2 } }));
    Project project (1, { { 0, 1 }, { 5, 6 } });
    const auto from = processor.steps().size();

    ASSERT_TRUE (proxy->load (project, false));
    const auto steps = loadSteps (from);
    const auto at = [&steps] (const std::string& step) { return std::find (steps.begin(), steps.end(), step) - steps.begin(); };

    EXPECT_EQ (std::count (steps.begin(), steps.end(), "Upload /Dev/Preset/1"), 0);
    EXPECT_EQ (std::count (steps.begin(), steps.end(), "Upload /Dev/Preset/6"), 1);
    EXPECT_EQ (std::count (steps.begin(), steps.end(), "Set /Dev/PresetDelete"), 1);
    EXPECT_LT (at ("Upload /Dev/Preset/6"), at ("Set /Dev/PresetDelete"));
    EXPECT_TRUE (processor.slot (7).empty());
    EXPECT_EQ (processor.slot (5), project.presetBytes (5));
}

// Group IDs: at most 256 go out, 8 bytes each, big-endian; a project without any fails after the
// 3rd-party table was sent.
TEST_F (TaldorDSPProjectLoadTest, GroupIDs)
{
    inStep (Project (1));
    Project many (1, { { 0, 1 }, { 5, -4 } }, 300);

    ASSERT_TRUE (proxy->load (many, false));
    const auto groups = processor.requests ("ProjectGroup");
    ASSERT_EQ (groups.size(), 1u);
    ASSERT_EQ (groups[0].size(), 1u);
    EXPECT_EQ (groups[0][0].value.size(), 2048u);
    EXPECT_EQ (groups[0][0].value.substr (2040), std::string ("\x01\x00\x00\x00\x00\x00\x00\xFF", 8));

    Project none (1, { { 0, 1 }, { 5, -4 } }, 0);
    const auto from = processor.steps().size();
    EXPECT_FALSE (proxy->load (none, false));
    const auto steps = loadSteps (from);
    EXPECT_EQ (std::count (steps.begin(), steps.end(), "Upload /Dev/3rdPartyConfig"), 1);
    EXPECT_EQ (std::count (steps.begin(), steps.end(), "ProjectGroup /Dev/GroupID"), 0);
    EXPECT_EQ (steps.back(), "UploadFile /root/data/NetworkVoltageConfig.xml[0 768 768]");
}

// Whichever step fails, the load answers false and the loading flag and step counters are given
// back; the command sets local status bit 64 and gives its gate slot back.
TEST_F (TaldorDSPProjectLoadTest, EveryFailedLoadClearsTheLoadingFlag)
{
    inStep (Project (1));

    for (const auto* step : { "Upload /Dev/Netlist", "Upload /Dev/Preset/6", "Upload /Dev/3rdPartyConfig", "ProjectGroup /Dev/GroupID",
                              "Set /Dev/Scheduler/Enable", "Download /Dev/PresetInfo", "Set /Dev/PowerOnPreset", "SetStr /Dev/Name",
                              "Run /Dev/NetlistRun", "Download /Dev/CurrentValue" })
    {
        SCOPED_TRACE (step);
        Project project (2, { { 0, 1 }, { 5, 11 } });
        refuse (step);

        EXPECT_FALSE (run (XProxyCommandLoadProjectForced, { var (project.netlist.get()), var (project.schematic.get()),
                                                             var (project.preset.get()), var (project.thirdParty.get()), false,
                                                             "Hall DSP", "" }));
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XgetProgressStepCount(), 0);
        EXPECT_EQ (proxy->XgetProgressStepsDone(), 0);
        EXPECT_NE (proxy->XgetDeviceLocalStatusFlag() & KorvelDeviceLocalStatusConfigLoadError, 0u);
        EXPECT_EQ (XTaldorDSPDeviceProxy::XgetConcurrentProcessing(), 0);
    }

    processor.setIntercept (nullptr);
    Project project (3);
    EXPECT_TRUE (run (XProxyCommandLoadProject, { var (project.netlist.get()), var (project.schematic.get()),
                                                  var (project.preset.get()), var (project.thirdParty.get()), false, "Hall DSP", "" }));
    EXPECT_EQ (proxy->XgetDeviceLocalStatusFlag() & KorvelDeviceLocalStatusConfigLoadError, 0u);
}

// A value read-back while a load runs leaves the load's flag and step total as they are.
TEST_F (TaldorDSPProjectLoadTest, AReadBackLeavesARunningLoadsProgress)
{
    inStep (Project (1));
    Project project (2, { { 0, 3 }, { 5, 8 } });
    std::atomic<bool> holding { true }, held { false }, released { false }, loaded { false };

    // The load is held at the start of its first transfer, outside any exchange with the processor.
    progress.onReport = [&] (bool started, bool)
    {
        if (started && holding.exchange (false))
        {
            held = true;
            waitUntil ([&] { return released.load(); }, C_faultWaitMs);
        }
    };

    std::thread loader ([&] { loaded = proxy->load (project, true); });
    const ScopeGuard join { [&] { released = true; loader.join(); progress.onReport = nullptr; } };

    ASSERT_TRUE (waitUntil ([&] { return held.load(); }, C_waitMs));
    EXPECT_EQ (proxy->XgetProgressStepCount(), 5 + 2 * 2 + 2);

    EXPECT_TRUE (proxy->XupdateAllDSPValueFromNetwork());
    EXPECT_EQ (processor.count ("Download /Dev/CurrentValue"), 2);
    EXPECT_TRUE (proxy->XisDeviceLoadingInProgress());
    EXPECT_EQ (proxy->XgetProgressStepCount(), 5 + 2 * 2 + 2);

    released = true;
    ASSERT_TRUE (waitUntil ([&] { return loaded.load(); }, C_waitMs));
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
    EXPECT_EQ (proxy->XgetProgressStepCount(), 0);
}

// A stop that comes during the load (its manager left the service) ends it at its next request:
// nothing more reaches the processor, nothing is logged at error level, the loading flag is given
// back and the processor's configuration is not marked as failed. Once the stop is cleared the
// load runs whole.
TEST_F (TaldorDSPProjectLoadTest, AStopEndsTheLoadAtItsNextRequest)
{
    inStep (Project (1));
    Project project (2, { { 0, 3 }, { 5, 8 } });
    std::atomic<size_t> stepsAtStop { 0 };

    progress.onReport = [&] (bool started, bool)
    {
        if (started && ! proxy->XisStopRequested())
        {
            stepsAtStop = processor.steps().size();
            proxy->XrequestStop();
        }
    };

    XLogCapture log;
    const bool loaded = run (XProxyCommandLoadProjectForced, { var (project.netlist.get()), var (project.schematic.get()),
                                                               var (project.preset.get()), var (project.thirdParty.get()), false,
                                                               "Hall DSP", "" });
    progress.onReport = nullptr;
    ASSERT_GT (stepsAtStop.load(), 0u);
    EXPECT_FALSE (loaded);
    EXPECT_EQ (processor.steps().size(), stepsAtStop.load());
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
    EXPECT_EQ (proxy->XgetProgressStepCount(), 0);
    EXPECT_EQ (proxy->XgetDeviceLocalStatusFlag() & KorvelDeviceLocalStatusConfigLoadError, 0u);
    EXPECT_EQ (XTaldorDSPDeviceProxy::XgetConcurrentProcessing(), 0);
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();

    proxy->XclearStopRequest();
    EXPECT_TRUE (proxy->load (project, true));
}

// A processor that holds its reply to the netlist upload (the control client would wait out its
// whole reply budget for it): the proxy's stop, and the worker pool's end, end the wait at once;
// the load fails, the pool's end leaves no worker alive and nothing more reaches the processor.
TEST_F (TaldorDSPProjectLoadTest, AStopAndThePoolsEndEndANetlistUploadWhoseReplyTheProcessorHolds)
{
    constexpr double C_stopBoundMs = 1000.0;
    inStep (Project (1));

    struct Row { const char* what; std::function<void (InspectableTaldorDSPProxy&)> end; };
    const Row rows[] = {
        { "the proxy's stop", [] (InspectableTaldorDSPProxy& stopped) { stopped.XrequestStop(); } },
        { "the worker pool's end", [] (InspectableTaldorDSPProxy&) { XProxyProcessorPool::XclearInstance(); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Shared with the intercept: an upload held past this row passes the signalled event at once.
        const auto held = std::make_shared<std::atomic<bool>> (false);
        const auto release = std::make_shared<WaitableEvent> (true);
        processor.setIntercept ([held, release] (const TaldorFrame& request, std::string&)
        {
            const auto segments = TaldorWire::segmentsOf (request.bytes, FakeTaldorProcessor::kindOf (request.command));

            if (request.command == "Upload" && ! segments.empty() && segments.front().target == "/Dev/Netlist")
            {
                *held = true;
                release->wait (C_waitMs);
            }

            return false;
        });
        const ScopeGuard letGo { [this, release] { processor.setIntercept ({}); release->signal(); } };

        Project project (2 + (int) (&row - rows), { { 0, 3 }, { 5, 8 } });
        ASSERT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandLoadProjectForced,
                                                   { var (project.netlist.get()), var (project.schematic.get()),
                                                     var (project.preset.get()), var (project.thirdParty.get()), false,
                                                     "Hall DSP", "" }));
        ASSERT_TRUE (waitUntil ([held] { return held->load(); }, C_waitMs));
        const auto stepsAtEnd = processor.steps().size();

        const auto end = managerstop::timeEnd ([&]
        {
            row.end (*proxy);
            waitUntil ([this] { return ! proxy->XisPinned(); }, C_waitMs);
        });
        release->signal();

        EXPECT_LT (end.ms, C_stopBoundMs) << end.log;
        EXPECT_EQ (end.leftAlive, 0) << end.log;
        EXPECT_FALSE (proxy->XisPinned());
        EXPECT_EQ (processor.steps().size(), stepsAtEnd);
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (XTaldorDSPDeviceProxy::XgetConcurrentProcessing(), 0);
        proxy->XclearStopRequest();
    }
}

// A load that waits for a slot of the full gate ends at its proxy's stop, takes no slot and sends
// nothing.
TEST_F (TaldorDSPProjectLoadTest, ALoadWaitingForTheGateEndsAtItsProxysStop)
{
    inStep (Project (1));
    Project project (2);

    for (int slot = 0; slot < XTaldorDSPDeviceProxy::C_maxConcurrentLoads; ++slot)
        XTaldorDSPDeviceProxy::XstartConcurrentProcessing();

    const auto from = processor.steps().size();
    std::atomic<bool> ended { false }, loaded { true };
    std::thread loader ([&]
    {
        loaded = run (XProxyCommandLoadProject, { var (project.netlist.get()), var (project.schematic.get()), var (project.preset.get()),
                                                  var (project.thirdParty.get()), false, "Hall DSP", "" });
        ended = true;
    });

    proxy->XrequestStop();
    const bool endedAtTheStop = waitUntil ([&] { return ended.load(); }, 2500);

    for (int slot = 0; slot < XTaldorDSPDeviceProxy::C_maxConcurrentLoads; ++slot)
        XTaldorDSPDeviceProxy::XreleaseConcurrentProcessing();

    loader.join();
    EXPECT_TRUE (endedAtTheStop);
    EXPECT_FALSE (loaded.load());
    EXPECT_EQ (processor.steps().size(), from);
    EXPECT_EQ (XTaldorDSPDeviceProxy::XgetConcurrentProcessing(), 0);
    proxy->XclearStopRequest();
}
