#include "TaldorDeviceSideTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPProcessor.h"
#include "support/TestWaits.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

using namespace korveltest;
using namespace korveltest::taldordevice;

// The stop of a server's owner while a thread of the server is inside a listener's call that
// does not return: the stop waits for no such call. It returns with the call still running,
// nothing more is handed on (the listeners after the one in the call are not called, nothing the
// peer sends later reaches anyone, no reply goes out), what the call uses stays alive until it
// returns, and the thread then ends on its own. Real sockets.
namespace
{
    // The service's control listener added last (so called first): holds its first call on a
    // latch that the test holds, then records it through the service's recording listener.
    struct HoldingControl : public RecordingControlListener
    {
        void XProcessTCPCommandTarget (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                                       const unsigned char* value, uint32 valueLength, XTaldorMessage& reply) override
        {
            hold();
            // Touched only now: a request or reply freed under the call would show (ASan).
            RecordingControlListener::XProcessTCPCommandTarget (command, target, targetLength, value, valueLength, reply);
            stillHeld = false;
        }

        void XProcessDeviceEthernetSetup (const unsigned char* ip, const unsigned char* gateway, const unsigned char* subnet,
                                          bool dhcp, const unsigned char* dns) override
        {
            hold();
            RecordingControlListener::XProcessDeviceEthernetSetup (ip, gateway, subnet, dhcp, dns);
            stillHeld = false;
        }

        void hold()
        {
            if (entered.exchange (true))
                return;

            thread = currentThreadTid();
            // The fault wait only ends a test that failed.
            latch.wait (C_faultWaitMs);
        }

        WaitableEvent latch { true };
        std::atomic<bool> entered { false }, stillHeld { true };
        std::atomic<pid_t> thread { 0 };
    };

    // One kind of server of the service: what its stop names, and how a peer makes one call.
    struct ServerKind
    {
        const char* name;
        const char* operation;      // the control listener's call the message makes
        std::function<std::string (const RunningService&)> logged;
        // Sends message number `index` (0, 1, ...), on one connection for a TCP server.
        std::function<bool (RunningService&, int index)> send;
    };

    // A designer tool's control connection: requests written on it, replies read back.
    struct ControlConnection
    {
        bool send (RunningService& running, const std::string& bytes)
        {
            if (! socket.isConnected() && ! socket.connect (running.address(), running.controlPort(), C_faultWaitMs))
                return false;

            return socket.write (bytes.data(), (int) bytes.size()) == (int) bytes.size();
        }

        // True when any byte came back within waitMs.
        bool replied (int waitMs)
        {
            char byte = 0;
            return socket.isConnected() && socket.waitUntilReady (true, waitMs) == 1 && socket.read (&byte, 1, false) == 1;
        }

        StreamingSocket socket;
    };

    std::string ethernetSetup (int index)
    {
        return stringFrame ("SetEthernet", { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", C_ownMac },
                                             { "/Sys/Ip", "10.1.2." + std::to_string (3 + index) },
                                             { "/Sys/Gateway", "10.1.2.254" }, { "/Sys/Subnet", "255.255.255.0" },
                                             { "/Sys/DNSIp", "8.8.4.4" }, { "/Sys/Dhcp", "0" } });
    }

    bool threadHasEnded (pid_t thread)
    {
        return ! File ("/proc/self/task/" + String (thread)).exists();
    }
}

TEST (XServerStop, AnOwnersStopWaitsForNoListenerCallAndNothingIsHandedOnAfterIt)
{
    ControlConnection connection;
    FakeTaldorDesigner designer (false);

    const ServerKind kinds[] = {
        { "TaldorControlTCPServer", "target",
          [] (const RunningService& running) { return "TCP server on port " + std::to_string (running.controlPort()); },
          [&] (RunningService& running, int index)
          {
              return connection.send (running, TaldorWire::frame ("Set", { { "/Dev/Flash", std::to_string (index) } },
                                                                  TaldorWire::Kind::numeric));
          } },
        { "TaldorDiscoveryUDPServer", "ethernet",
          [] (const RunningService& running) { return "UDP server on port " + std::to_string (running.discoveryPort()); },
          [&] (RunningService& running, int index)
          {
              return designer.sendDatagram (running.address(), running.discoveryPort(), ethernetSetup (index));
          } },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        RecordingControlListener later;
        HoldingControl held;
        RunningService running (later);
        ASSERT_TRUE (running.started);
        running.service.XaddControlCommandListener (&held);

        ASSERT_TRUE (kind.send (running, 0));
        ASSERT_TRUE (waitUntil ([&] { return held.entered.load(); }, C_faultWaitMs));
        LogCapture log;

        // A sleep of the panel: the program's worker closes the servers.
        const auto from = Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (running.service.XsuspendService());
        const auto tookMs = Time::getMillisecondCounterHiRes() - from;

        const bool heldAtTheStop = held.stillHeld;
        // Sent after the stop: taken by nobody.
        kind.send (running, 1);
        held.latch.signal();
        EXPECT_TRUE (heldAtTheStop) << "the stop waited for the listener's call (" << tookMs << " ms)";
        EXPECT_TRUE (log.contains ("XTaldorService->xcloseServers: The thread of the " + kind.logged (running)
                                   + " is still in a listener call. Left to end on its own.")) << log.text();

        ASSERT_TRUE (waitUntil ([&] { return ! held.stillHeld.load(); }, C_faultWaitMs));
        EXPECT_TRUE (waitUntil ([&] { return threadHasEnded (held.thread); }, C_faultWaitMs)) << "the thread did not end";
        // A wait that must run out: nothing is handed on, or answered, after the stop.
        EXPECT_FALSE (waitUntil ([&] { return held.count (kind.operation) > 1 || later.count (kind.operation) > 0; }, 300));
        EXPECT_EQ (held.count (kind.operation), 1);
        EXPECT_EQ (later.count (kind.operation), 0) << "a listener was called after the stop";

        if (connection.socket.isConnected())
            EXPECT_FALSE (connection.replied (300)) << "a stopped connection answered";

        connection.socket.close();
        running.service.XremoveControlCommandListener (&held);
    }
}

// A processor stopped before its thread ran (a server's stop right after it made one) ends at
// once when the thread comes up, and takes no datagram once stopped.
TEST (XServerStop, AUdpProcessorStoppedBeforeItsThreadRanEndsAtOnce)
{
    struct Counting : public XServerProcessListener
    {
        void XincomingTCPMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*) override {}
        void XincomingUDPMessageHandler (MemoryBlock&, unsigned int, unsigned char*) override   { ++calls; }
        std::atomic<int> calls { 0 };
    };

    auto listener = std::make_shared<Counting>();
    XUDPProcessor processor (listener);
    processor.XstopProcessor();
    const unsigned char datagram[] = { 1, 2, 3 };
    EXPECT_FALSE (processor.XprocessBuffer (XNetworkProtocolNone, datagram, sizeof (datagram))) << "a stopped processor took a datagram";

    processor.startThread();
    EXPECT_TRUE (waitUntil ([&] { return ! processor.isThreadRunning(); }, C_faultWaitMs)) << "the stop before the run was lost";
    EXPECT_EQ (listener->calls.load(), 0);
    processor.stopThread (C_faultWaitMs);
}
