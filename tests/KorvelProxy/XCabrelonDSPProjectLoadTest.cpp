#include "CabrelonProcessorTestSupport.h"
#include "KorvelID/XLogCapture.h"

#include <atomic>

// The project load into a Cabrelon DSP processor against a fake processor over real sockets: the
// order of its steps, what an unchanged project skips, forcing, the progress steps, and the
// loading flag and progress on every way out.

using namespace korveltest;
using namespace korveltest::cabrelondsp;

namespace
{
    const std::vector<Record> C_records { { 4, "Delay", 1, 1 }, { 4, "Delay", 1, 2 }, { 6, "Level", 2, 1 } };

    struct Project
    {
        XDSPCabrelonNetlist::Ptr netlist = makeNetlist (C_records);
        XDSPKorvelSchematic::Ptr schematic = makeSchematic ("<SCHEMATIC name=\"Foyer\"><MODULE id=\"4\"/></SCHEMATIC>");
        XDSPCabrelonPreset::Ptr preset = makePreset ({ { 2, { 10, 20, 30 } }, { 9, { -1, -2, -3 } } });
        XDSPCabrelon3rdPartyControlConfig::Ptr thirdParty = makeThirdParty (2);

        XProxyCommandArguments arguments (const String& name) const
        {
            return { var (netlist.get()), var (schematic.get()), var (preset.get()), var (thirdParty.get()), name };
        }
    };

    class CabrelonDSPProjectLoadTest : public CabrelonDSPProxyTest
    {
    protected:
        bool load (bool force, const String& name = "Foyer DSP")
        {
            return run (force ? XProxyCommandLoadProjectForced : XProxyCommandLoadProject, project.arguments (name));
        }

        // The position of the first request with the code at or after `from`; -1 when none.
        static int positionOf (const std::vector<uint16_t>& codes, uint16_t code, int from = 0)
        {
            for (int k = from; k < (int) codes.size(); ++k)
                if (codes[(size_t) k] == code)
                    return k;
            return -1;
        }

        Project project;
    };
}

//==============================================================================
// A new project: every image sent in the specified order with the real infos after both images,
// each verified by reading it back, then mask, name, console application, netlist run and the
// values; the processor ends up holding the project and the record names it.
TEST_F (CabrelonDSPProjectLoadTest, ANewProjectIsSentInOrderAndVerified)
{
    processor.setValues (valueImage ({ 1, 2, 3 }));

    ASSERT_TRUE (load (false));
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
    EXPECT_EQ (proxy->XgetProgressStepCount(), 0);

    const auto codes = processor.commands();
    int at = 0;
    const std::vector<std::pair<const char*, uint16_t>> steps {
        { "netlist info read", 0x11 }, { "schematic info read", 0x19 },
        { "netlist info cleared", 0x12 }, { "schematic info cleared", 0x1A },
        { "netlist load", 0x14 }, { "schematic load", 0x1C },
        { "netlist info", 0x12 }, { "schematic info", 0x1A },
        { "preset load", 0x2C }, { "3rd-party load", 0x51 },
        { "netlist info check", 0x11 }, { "netlist read-back", 0x13 }, { "schematic read-back", 0x1B },
        { "preset info", 0x0F }, { "preset read-back", 0x2B }, { "3rd-party read-back", 0x52 },
        { "preset mask", 0x10 }, { "name", 0x0B }, { "console application", 0x50 }, { "netlist run", 0x27 },
        { "value read", 0x2B },
    };

    for (const auto& [name, code] : steps)
    {
        const int found = positionOf (codes, code, at);
        EXPECT_GE (found, 0) << name;
        at = found < 0 ? at : found + 1;
    }

    EXPECT_EQ (processor.image (FakeCabrelonProcessor::netlistKind), netlistBytes (*project.netlist));
    EXPECT_EQ (processor.reportedNetlist(), std::make_pair (4096u, project.netlist->XgetHash().toStdString()));
    EXPECT_EQ (processor.reportedSchematic().second, project.schematic->XgetHash().toStdString());
    EXPECT_EQ (processor.slot (9).hash, project.preset->XgetHash (9).toStdString());
    EXPECT_EQ (processor.transfers (0x2E), 2);
    EXPECT_EQ (processor.lastName(), "Foyer DSP");

    std::string mask (70, '\xFF');
    mask[2] = mask[9] = 0;
    EXPECT_EQ (processor.lastMask(), mask);

    EXPECT_EQ (proxy->XgetDeviceNetlistHash(), project.netlist->XgetHash());
    EXPECT_EQ (proxy->XgetDeviceSchematicHash(), project.schematic->XgetHash());
    EXPECT_EQ (kept()->XgetDeviceSchematicSize(), project.schematic->XgetSchematicSize());
    EXPECT_TRUE (running->dataFolder().getChildFile (String (C_processorID) + "_3rdParty.dat").existsAsFile());
}

// The same project again: without force nothing but the mask, name, console application and
// values go out (no netlist run); forced, netlist and schematic are sent again and run.
TEST_F (CabrelonDSPProjectLoadTest, AnUnchangedProjectIsSkippedUnlessForced)
{
    processor.setValues (valueImage ({ 1, 2, 3 }));
    project.thirdParty = makeThirdParty (0);
    ASSERT_TRUE (load (false));

    struct Row { const char* name; bool force; int netlistLoads; int schematicLoads; int runs; };
    const Row rows[] { { "not forced", false, 0, 0, 0 }, { "forced", true, 1, 1, 1 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        processor.clearRequests();
        ASSERT_TRUE (load (row.force, "Renamed"));
        EXPECT_EQ (processor.transfers (0x16), row.netlistLoads);
        EXPECT_EQ (processor.transfers (0x1E), row.schematicLoads);
        EXPECT_EQ (processor.count (0x27), row.runs);
        EXPECT_EQ (processor.transfers (0x2E), 0);
        EXPECT_EQ (processor.count (0x51) + processor.count (0x52), 0);
        EXPECT_EQ (processor.count (0x10), 1);
        EXPECT_EQ (processor.count (0x50), 1);
        EXPECT_EQ (processor.lastName(), "Renamed");
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    }

    // One changed preset is the only image sent without force.
    project.preset = makePreset ({ { 2, { 10, 20, 31 } }, { 9, { -1, -2, -3 } } });
    processor.clearRequests();
    ASSERT_TRUE (load (false));
    EXPECT_EQ (processor.transfers (0x2E), 1);
    EXPECT_EQ (processor.transfers (0x2E, 2), 1);
    EXPECT_EQ (processor.transfers (0x16), 0);
}

// The progress of a load: one step per transfer (netlist, schematic, two presets and the
// 3rd-party table each sent and read back, and the values), taken as the transfers finish.
TEST_F (CabrelonDSPProjectLoadTest, ProgressStepsOfALoad)
{
    processor.setValues (valueImage ({ 1, 2, 3 }));
    std::vector<int> totals;
    std::atomic<int> stepsDone { 0 };

    progress.setAction ([&] (bool, bool last)
    {
        totals.push_back (proxy->XgetProgressStepCount());
        if (last)
            ++stepsDone;
    });

    ASSERT_TRUE (load (false));
    progress.setAction ({});
    ASSERT_FALSE (totals.empty());
    EXPECT_EQ (totals.front(), 5 + 2 * 2 + 2);
    EXPECT_EQ (stepsDone.load(), 11);
    EXPECT_EQ (proxy->XgetProgressStepCount(), 0);
    EXPECT_EQ (kept()->XgetDeviceLocalStatusFlag() & 1u, 0u);
}

// Every way out of a load, failed ones included, clears the loading flag and the progress.
TEST_F (CabrelonDSPProjectLoadTest, EveryFailedLoadClearsTheLoadingFlag)
{
    struct Row { const char* name; uint16_t command; int preset; };
    const Row rows[] {
        { "netlist data", 0x16, -1 },
        { "preset data", 0x2E, 9 },
        { "3rd-party table", 0x53, -1 },
        { "preset mask", 0x10, -1 },
        { "name", 0x0B, -1 },
        { "console application", 0x50, -1 },
        { "netlist run", 0x27, -1 },
        { "value read", 0x2D, 70 },
    };

    processor.setValues (valueImage ({ 1, 2, 3 }));

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        processor.setRefusal ([row] (const FakeCabrelonProcessor::Request& request)
        {
            return request.command == row.command && (row.preset < 0 || request.preset == row.preset);
        });

        EXPECT_FALSE (load (true));
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XgetProgressStepCount(), 0);
        EXPECT_EQ (proxy->XgetProgressStepsDone(), 0);
        EXPECT_NE (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    }

    processor.setRefusal ({});
    EXPECT_TRUE (load (true));
}

// A read-back that runs while a load holds the progress leaves the load's flag and step counts
// alone: it only gives back what it took itself.
TEST_F (CabrelonDSPProjectLoadTest, AReadBackLeavesARunningLoadsProgress)
{
    processor.setValues (valueImage ({ 1, 2, 3 }));
    bool readBack = false, loadingAfter = false;
    int stepsAfter = -1;

    progress.setAction ([&] (bool first, bool)
    {
        if (! first || readBack || ! proxy->XisDeviceLoadingInProgress())
            return;

        // Its own result does not matter here: success and failure both give back only what
        // the read-back took.
        readBack = true;
        proxy->XupdateAllDSPValueFromNetwork();
        loadingAfter = proxy->XisDeviceLoadingInProgress();
        stepsAfter = proxy->XgetProgressStepCount();
    });

    ASSERT_TRUE (load (false));
    progress.setAction ({});
    ASSERT_TRUE (readBack);
    EXPECT_TRUE (loadingAfter);
    EXPECT_EQ (stepsAfter, 5 + 2 * 2 + 2);
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
}

// Missing or wrong images are refused before anything reaches the processor.
TEST_F (CabrelonDSPProjectLoadTest, WrongArgumentsSendNothing)
{
    const XProxyCommandArguments wrong[] {
        { var(), var (project.schematic.get()), var (project.preset.get()), var (project.thirdParty.get()), "x" },
        { var (project.schematic.get()), var (project.schematic.get()), var (project.preset.get()), var (project.thirdParty.get()), "x" },
    };

    for (const auto& arguments : wrong)
        EXPECT_FALSE (run (XProxyCommandLoadProject, arguments));

    EXPECT_TRUE (processor.requests().empty());
}

// A stop that comes during the load (its manager left the service) ends it at its next request:
// nothing more reaches the processor, nothing is logged at error level, and the loading flag and
// progress are given back. Once the stop is cleared the load runs whole.
TEST_F (CabrelonDSPProjectLoadTest, AStopEndsTheLoadAtItsNextRequest)
{
    processor.setValues (valueImage ({ 1, 2, 3 }));
    std::atomic<size_t> requestsAtStop { 0 };

    progress.setAction ([&] (bool first, bool)
    {
        if (first && ! proxy->XisStopRequested() && proxy->XisDeviceLoadingInProgress())
        {
            requestsAtStop = processor.requests().size();
            proxy->XrequestStop();
        }
    });

    XLogCapture log;
    const bool loaded = load (true);
    progress.setAction ({});
    ASSERT_GT (requestsAtStop.load(), 0u);
    EXPECT_FALSE (loaded);
    EXPECT_EQ (processor.requests().size(), requestsAtStop.load());
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
    EXPECT_EQ (proxy->XgetProgressStepCount(), 0);
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();

    proxy->XclearStopRequest();
    EXPECT_TRUE (load (true));
}
