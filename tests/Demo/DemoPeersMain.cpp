// The peers of `scripts/run-controller --demo`: a Taldor DSP processor, the two level devices of
// the sample panel (one of a user-described protocol, one for its Lua driver) and a designer
// tool in the peer namespace of scripts/netns-run. Once the controller's heartbeat is heard
// (after the first-run about screen is closed), the designer uploads the panel's protocol and
// driver files and the sample panel in chunks and tells the controller to load it; from then on
// the devices keep the values the controller's controls write, answer its reads with them and
// now and then change their values by themselves, so that the faders on the first page move
// the devices and follow them back; the processor's level reading moves every second, and the
// page's peak meter follows it.
//
// It ends on SIGTERM or SIGINT, or when the controller has been silent for a while after it was
// heard.

#include "support/DemoDevices.h"
#include "support/DemoPanel.h"
#include "support/DesignerCommands.h"
#include "support/FakeTaldorProcessor.h"
#include "support/PeerNetwork.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
    using namespace korveltest;
    using Clock = std::chrono::steady_clock;

    std::atomic<bool> stopRequested { false };

    void requestStop (int)    { stopRequested = true; }

    constexpr auto C_waitForController = std::chrono::minutes (10);
    constexpr auto C_controllerSilence = std::chrono::seconds (15);
    constexpr auto C_remoteChangePeriod = std::chrono::seconds (8);
    constexpr auto C_meterPeriod = std::chrono::seconds (1);
    constexpr int C_uploadTries = 30;
    constexpr size_t C_chunkSize = 512;

    void say (const std::string& text)
    {
        std::printf ("demo: %s\n", text.c_str());
        std::fflush (stdout);
    }

    // The controller's heartbeats the processor has received so far.
    int controllerHeartbeats (FakeTaldorProcessor& processor)
    {
        int count = 0;
        for (const auto& frame : processor.taldorDevice().frames())
            count += (frame.datagram && frame.command == "HeartBeat" && frame.sourceAddress == PeerNetwork::C_controllerAddress) ? 1 : 0;
        return count;
    }

    bool sleepFor (std::chrono::milliseconds time)
    {
        const auto end = Clock::now() + time;
        while (! stopRequested && Clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        return ! stopRequested;
    }

    bool uploadPanel (FakeTaldorDesigner& designer)
    {
        for (int attempt = 0; attempt < C_uploadTries && ! stopRequested; ++attempt)
        {
            if (DesignerCommands::uploadSamplePanel (designer, PeerNetwork::C_controllerAddress, {}, C_chunkSize))
            {
                say ("protocol and driver files and the sample panel uploaded; panel loaded");
                return true;
            }

            designer.disconnect();
            sleepFor (std::chrono::milliseconds (2000));
        }
        return false;
    }
}

int main()
{
    if (std::getenv ("PALVET_PEER_NETNS") == nullptr)
    {
        std::fprintf (stderr, "palvet_demo_peers: run it inside scripts/netns-run (scripts/run-controller --demo does)\n");
        return 2;
    }

    std::signal (SIGTERM, requestStop);
    std::signal (SIGINT, requestStop);

    FakeTaldorProcessor processor;
    if (! processor.isListening())
    {
        std::fprintf (stderr, "palvet_demo_peers: the processor's ports cannot be opened in the peer namespace\n");
        return 1;
    }
    processor.push (DemoPanel::C_gainTarget, "-200");
    processor.push (DemoPanel::C_meterTarget, std::to_string (DemoPanel::C_meterMin));
    DemoGenericDevice generic (20);
    DemoLuaDevice lua (30);
    if (! generic.isListening() || ! lua.isListening())
    {
        std::fprintf (stderr, "palvet_demo_peers: the level devices' ports cannot be opened in the peer namespace\n");
        return 1;
    }
    FakeTaldorDesigner designer (true);

    say ("processor \"" + processor.taldorDevice().settings().name + "\" at " + PeerNetwork::C_peerAddress
         + "; waiting for the controller (close its about screen with OK)");

    const auto giveUp = Clock::now() + C_waitForController;
    while (! stopRequested && controllerHeartbeats (processor) == 0 && Clock::now() < giveUp)
        sleepFor (std::chrono::milliseconds (200));

    if (stopRequested || controllerHeartbeats (processor) == 0)
        return 0;

    if (! uploadPanel (designer))
    {
        std::fprintf (stderr, "palvet_demo_peers: the controller did not take the sample panel\n");
        return 1;
    }

    // Follow the controller's writes; change the gain by itself now and then.
    const char* const remoteValues[] = { "-600", "0", "-300", "80" };
    const int remoteLevels[] = { 75, 10, 50, 90 };
    size_t nextRemote = 0;
    size_t writesSeen = 0;
    size_t genericSeen = 0, luaSeen = 0;
    int heartbeatsSeen = controllerHeartbeats (processor);
    auto lastHeard = Clock::now();
    auto nextChange = Clock::now() + C_remoteChangePeriod;
    // A level that rises and falls in steps between -60 and +12 dB.
    const int meterReadings[] = { -600, -420, -250, -120, -40, 60, 120, 10, -180, -350, -500 };
    size_t nextReading = 0;
    auto nextMeter = Clock::now();

    while (sleepFor (std::chrono::milliseconds (250)))
    {
        const auto written = processor.written (DemoPanel::C_gainTarget);
        for (; writesSeen < written.size(); ++writesSeen)
        {
            say ("the controller set the gain to " + written[writesSeen] + " (tenths of a dB)");
            nextChange = Clock::now() + C_remoteChangePeriod;
        }

        const auto levelsSeen = [&] (DemoLevelDevice& device, size_t& seen, const std::string& name)
        {
            const auto levels = device.levelsSet();
            for (; seen < levels.size(); ++seen)
            {
                say ("the controller set the " + name + " level to " + std::to_string (levels[seen]));
                nextChange = Clock::now() + C_remoteChangePeriod;
            }
        };
        levelsSeen (generic, genericSeen, "generic-protocol device's");
        levelsSeen (lua, luaSeen, "Lua-driven device's");

        if (Clock::now() >= nextChange)
        {
            const size_t which = nextRemote++ % (sizeof (remoteValues) / sizeof (remoteValues[0]));
            const std::string value = remoteValues[which];
            processor.push (DemoPanel::C_gainTarget, value);
            generic.push (remoteLevels[which]);
            lua.push (DemoPanel::C_levelMax - remoteLevels[which]);
            say ("the processor changed its gain to " + value + ", the level devices theirs to " + std::to_string (remoteLevels[which])
                 + " and " + std::to_string (DemoPanel::C_levelMax - remoteLevels[which]) + " by themselves");
            nextChange = Clock::now() + C_remoteChangePeriod;
        }

        if (Clock::now() >= nextMeter)
        {
            processor.push (DemoPanel::C_meterTarget,
                            std::to_string (meterReadings[nextReading++ % (sizeof (meterReadings) / sizeof (meterReadings[0]))]));
            nextMeter = Clock::now() + C_meterPeriod;
        }

        const int heartbeats = controllerHeartbeats (processor);
        if (heartbeats != heartbeatsSeen)
        {
            heartbeatsSeen = heartbeats;
            lastHeard = Clock::now();
        }
        else if (Clock::now() - lastHeard > C_controllerSilence)
        {
            say ("the controller is silent; the demo peers stop");
            break;
        }
    }

    return 0;
}
