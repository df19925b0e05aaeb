// The peers of `scripts/run-controller --demo`: a Taldor DSP processor and a designer tool in the
// peer namespace of scripts/netns-run. Once the controller's heartbeat is heard (after the
// first-run about screen is closed), the designer uploads the sample panel in chunks and tells
// the controller to load it; from then on the processor keeps the values the controller's
// controls write, answers its reads with them and now and then changes its gain by itself, so
// that the fader on the first page moves the processor and follows it back.
//
// It ends on SIGTERM or SIGINT, or when the controller has been silent for a while after it was
// heard.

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
        const std::string panel = DemoPanel::text();
        for (int attempt = 0; attempt < C_uploadTries && ! stopRequested; ++attempt)
        {
            const auto replies = DesignerCommands::upload (designer, PeerNetwork::C_controllerAddress, DemoPanel::C_uploadPath,
                                                           panel, C_chunkSize);
            bool uploaded = ! replies.empty();
            for (const auto& reply : replies)
                uploaded = uploaded && DesignerCommands::isOk (reply);

            if (uploaded && DesignerCommands::isOk (DesignerCommands::run (designer, PeerNetwork::C_controllerAddress, "/Dev/NetlistRun")))
            {
                say ("sample panel uploaded in " + std::to_string (replies.size()) + " chunks and loaded");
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
    size_t nextRemote = 0;
    size_t writesSeen = 0;
    int heartbeatsSeen = controllerHeartbeats (processor);
    auto lastHeard = Clock::now();
    auto nextChange = Clock::now() + C_remoteChangePeriod;

    while (sleepFor (std::chrono::milliseconds (250)))
    {
        const auto written = processor.written (DemoPanel::C_gainTarget);
        for (; writesSeen < written.size(); ++writesSeen)
        {
            say ("the controller set the gain to " + written[writesSeen] + " (tenths of a dB)");
            nextChange = Clock::now() + C_remoteChangePeriod;
        }

        if (Clock::now() >= nextChange)
        {
            const std::string value = remoteValues[nextRemote++ % (sizeof (remoteValues) / sizeof (remoteValues[0]))];
            processor.push (DemoPanel::C_gainTarget, value);
            say ("the processor changed its gain to " + value + " by itself");
            nextChange = Clock::now() + C_remoteChangePeriod;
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
