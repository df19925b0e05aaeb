#include "IP232SideTestSupport.h"
#include "TaldorDeviceSideTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldor3rdPartyControlService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPProcessor.h"
#include "support/TestWaits.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace korveltest;
using namespace korveltest::taldordevice;

// The stop of a server by its owner while a thread of the server is inside a listener's call that
// does not return: the stop waits for no such call. It returns with the call still running,
// nothing more is handed on (the listeners after the one in the call are not called, nothing the
// peer sends later reaches anyone, no reply goes out), what the call uses stays alive until it
// returns, and the thread then ends on its own. Real sockets.
namespace
{
    // The calls that reach the owner's two listeners: the one added last (called first) holds
    // its first call on a latch that the test holds; the other only counts.
    struct StopCalls
    {
        // The holding listener's call; `touch` reads what the call was given, after the hold.
        void held (const std::function<void()>& touch)
        {
            if (! entered.exchange (true))
            {
                thread = currentThreadTid();
                // The fault wait only ends a test that failed.
                latch.wait (C_faultWaitMs);
            }

            // Touched only now: what the call uses, freed under it, would show (ASan).
            touch();
            ++heldCalls;
            stillHeld = false;
        }

        void later()    { ++laterCalls; }

        WaitableEvent latch { true };
        std::atomic<bool> entered { false }, stillHeld { true };
        std::atomic<pid_t> thread { 0 };
        std::atomic<int> heldCalls { 0 }, laterCalls { 0 };
    };

    // A service running with its server, the two listeners added (the holding one last).
    struct StoppingOwner
    {
        virtual ~StoppingOwner() = default;
        virtual bool started() const = 0;
        // Sends message number `index` (0, 1, ...) to the server; on one connection for TCP.
        virtual bool send (int index) = 0;
        // The owner's stop of its server.
        virtual void stop() = 0;
        // The owner's start of a new server after the stop.
        virtual bool start() = 0;
        // The start of the line that the stop logs: "<stopper>: The thread of the <server>".
        virtual std::string stopLine() const = 0;

        // A peer's connection to a TCP server: requests written on it, replies read back.
        bool sendOn (const std::string& address, int port, const std::string& bytes)
        {
            if (! connection.isConnected() && ! connection.connect (address, port, C_faultWaitMs))
                return false;

            return connection.write (bytes.data(), (int) bytes.size()) == (int) bytes.size();
        }

        // True when any byte came back on the connection within waitMs.
        bool answered (int waitMs)
        {
            char byte = 0;
            return connection.isConnected() && connection.waitUntilReady (true, waitMs) == 1
                   && connection.read (&byte, 1, false) == 1;
        }

        StreamingSocket connection;
    };

    //==============================================================================
    // The Taldor service's servers; the worker closes them when the panel goes to sleep.
    struct TaldorControl : public RecordingControlListener
    {
        TaldorControl (StopCalls& record, bool holds) : calls (record), holding (holds) {}

        void XProcessTCPCommandTarget (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                                       const unsigned char* value, uint32 valueLength, XTaldorMessage& reply) override
        {
            pass ([&] { RecordingControlListener::XProcessTCPCommandTarget (command, target, targetLength, value, valueLength, reply); });
        }

        void XProcessDeviceEthernetSetup (const unsigned char* ip, const unsigned char* gateway, const unsigned char* subnet,
                                          bool dhcp, const unsigned char* dns) override
        {
            pass ([&] { RecordingControlListener::XProcessDeviceEthernetSetup (ip, gateway, subnet, dhcp, dns); });
        }

        void pass (const std::function<void()>& touch)
        {
            holding ? calls.held (touch) : calls.later();
        }

        StopCalls& calls;
        const bool holding;
    };

    struct Taldor : public StoppingOwner
    {
        Taldor (StopCalls& calls, bool overTcp) : later (calls, false), holding (calls, true), tcp (overTcp)
        {
            running.service.XaddControlCommandListener (&holding);
        }

        ~Taldor() override   { running.service.XremoveControlCommandListener (&holding); }

        bool started() const override   { return running.started; }

        bool send (int index) override
        {
            if (tcp)
                return sendOn (running.address(), running.controlPort(),
                               TaldorWire::frame ("Set", { { "/Dev/Flash", std::to_string (index) } }, TaldorWire::Kind::numeric));

            return designer.sendDatagram (running.address(), running.discoveryPort(),
                                          stringFrame ("SetEthernet", { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", C_ownMac },
                                                                        { "/Sys/Ip", "10.1.2." + std::to_string (3 + index) },
                                                                        { "/Sys/Gateway", "10.1.2.254" }, { "/Sys/Subnet", "255.255.255.0" },
                                                                        { "/Sys/DNSIp", "8.8.4.4" }, { "/Sys/Dhcp", "0" } }));
        }

        void stop() override   { EXPECT_TRUE (running.service.XsuspendService()); }
        bool start() override  { return false; }

        std::string stopLine() const override
        {
            return "XTaldorService->xcloseServers: The thread of the "
                   + (tcp ? "TCP server on port " + std::to_string (running.controlPort())
                          : "UDP server on port " + std::to_string (running.discoveryPort()));
        }

        TaldorControl later, holding;
        const bool tcp;
        RunningService running { later };
        FakeTaldorDesigner designer { false };
    };

    //==============================================================================
    // The 3rd-party control service's TCP server.
    struct ThirdPartyCall : public XTaldor3rdPartyControlCommandListener
    {
        ThirdPartyCall (StopCalls& record, bool holds) : calls (record), holding (holds) {}

        void XProcess3rdPartyConnectionOpened (int) override {}
        void XProcess3rdPartyConnectionClosed (int) override {}

        void XProcess3rdPartyControlCommand (int, const unsigned char* message, uint32 length, unsigned char* reply,
                                             uint32 capacity, uint32& replyLength) override
        {
            if (! holding)
                return calls.later();

            calls.held ([&]
            {
                // Read and answer only now: the line and the reply buffer must still be there.
                const std::string line (reinterpret_cast<const char*> (message), length);
                const auto answer = "got " + line;
                replyLength = (uint32) jmin ((size_t) capacity, answer.size());
                memcpy (reply, answer.data(), replyLength);
            });
        }

        StopCalls& calls;
        const bool holding;
    };

    struct ThirdParty : public StoppingOwner
    {
        explicit ThirdParty (StopCalls& calls) : later (calls, false), holding (calls, true)
        {
            XTaldor3rdPartyControlService::C_settings.tcpPort = pickFreeTcpPort();
            service.XaddTaldor3rdPartyControlCommandListener (&later);
            service.XaddTaldor3rdPartyControlCommandListener (&holding);
            Array<int> failed;
            ok = service.XstartService (failed) && failed.isEmpty();
        }

        ~ThirdParty() override
        {
            service.XstopService();
            service.XremoveTaldor3rdPartyControlCommandListener (&holding);
            service.XremoveTaldor3rdPartyControlCommandListener (&later);
            XTaldor3rdPartyControlService::C_settings = saved;
        }

        bool started() const override   { return ok; }
        bool send (int index) override  { return sendOn ("127.0.0.1", port(), "line " + std::to_string (index) + "\r"); }
        void stop() override            { EXPECT_TRUE (service.XstopService()); }

        bool start() override
        {
            connection.close();  // the old server's connection; the next send opens one to the new
            Array<int> failed;
            return service.XstartService (failed) && failed.isEmpty();
        }

        std::string stopLine() const override
        {
            return "XTaldor3rdPartyControlService->xcloseServer: The thread of the TCP server on port " + std::to_string (port());
        }

        int port() const   { return XTaldor3rdPartyControlService::C_settings.tcpPort; }

        const XTaldor3rdPartyControlServiceSettings saved = XTaldor3rdPartyControlService::C_settings;
        XTaldor3rdPartyControlService& service = *XTaldor3rdPartyControlService::XgetInstance();
        ThirdPartyCall later, holding;
        bool ok = false;
    };

    //==============================================================================
    // The IP232 service's UDP server, which hears the adapters' replies.
    struct IP232Call : public XIP232DeviceServiceListener
    {
        IP232Call (StopCalls& record, bool holds) : calls (record), holding (holds) {}

        void XIP232DeviceInfoReceived (unsigned long long, XIP232DeviceID* record, bool) override
        {
            if (! holding)
                return calls.later();

            calls.held ([&] { touched = record->XgetDeviceID(); });
        }

        StopCalls& calls;
        const bool holding;
        std::atomic<unsigned long long> touched { 0 };
    };

    struct IP232 : public StoppingOwner
    {
        explicit IP232 (StopCalls& calls) : later (calls, false), holding (calls, true)
        {
            XIP232Service::C_settings.port = pickFreeUdpPort();
            service.XaddDeviceServiceListener (&later);
            service.XaddDeviceServiceListener (&holding);
            ok = service.XstartService (&ownDevice);
        }

        ~IP232() override
        {
            service.XstopService();
            service.XremoveDeviceServiceListener (&holding);
            service.XremoveDeviceServiceListener (&later);
            XIP232Service::C_settings = saved;
        }

        bool started() const override   { return ok; }

        bool send (int index) override
        {
            XIP232DeviceID record;
            const unsigned char mac[6] = { 0x00, 0x11, 0x22, 0x33, 0x44, (unsigned char) (0x55 + index) };
            record.XsetDeviceMac (mac);
            const auto bytes = ip232ReplyOf (record);
            return sender.send ("127.0.0.1", port(), std::string (bytes.begin(), bytes.end()));
        }

        void stop() override   { EXPECT_TRUE (service.XstopService()); }
        bool start() override  { return service.XstartService (&ownDevice); }

        std::string stopLine() const override
        {
            return "XIP232Service->xcloseServer: The thread of the UDP server on port " + std::to_string (port());
        }

        int port() const   { return XIP232Service::C_settings.port; }

        const XIP232ServiceSettings saved = XIP232Service::C_settings;
        XIP232Service& service = *XIP232Service::XgetInstance();
        IP232Call later, holding;
        XIP232DeviceID ownDevice;
        FakeUdpSender sender;
        bool ok = false;
    };

    struct OwnerKind
    {
        const char* name;
        std::function<std::unique_ptr<StoppingOwner> (StopCalls&)> make;
    };

    bool threadHasEnded (pid_t thread)
    {
        return ! File ("/proc/self/task/" + String (thread)).exists();
    }
}

TEST (XServerStop, AnOwnersStopWaitsForNoListenerCallAndNothingIsHandedOnAfterIt)
{
    const OwnerKind kinds[] = {
        { "TaldorControlTCPServer",     [] (StopCalls& calls) { return std::make_unique<Taldor> (calls, true); } },
        { "TaldorDiscoveryUDPServer",   [] (StopCalls& calls) { return std::make_unique<Taldor> (calls, false); } },
        { "ThirdPartyControlTCPServer", [] (StopCalls& calls) { return std::make_unique<ThirdParty> (calls); } },
        { "IP232UDPServer",             [] (StopCalls& calls) { return std::make_unique<IP232> (calls); } },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        StopCalls calls;
        auto owner = kind.make (calls);
        ASSERT_TRUE (owner->started());

        ASSERT_TRUE (owner->send (0));
        ASSERT_TRUE (waitUntil ([&] { return calls.entered.load(); }, C_faultWaitMs));
        LogCapture log;

        const auto from = Time::getMillisecondCounterHiRes();
        owner->stop();
        const auto tookMs = Time::getMillisecondCounterHiRes() - from;
        const bool heldAtTheStop = calls.stillHeld;

        // Sent after the stop: taken by nobody.
        owner->send (1);
        calls.latch.signal();
        EXPECT_TRUE (heldAtTheStop) << "the stop waited for the listener's call (" << tookMs << " ms)";
        EXPECT_TRUE (log.contains (owner->stopLine() + " is still in a listener call. Left to end on its own.")) << log.text();

        ASSERT_TRUE (waitUntil ([&] { return ! calls.stillHeld.load(); }, C_faultWaitMs));
        EXPECT_TRUE (waitUntil ([&] { return threadHasEnded (calls.thread); }, C_faultWaitMs)) << "the thread did not end";
        // A wait that must run out: nothing is handed on, or answered, after the stop.
        EXPECT_FALSE (waitUntil ([&] { return calls.heldCalls > 1 || calls.laterCalls > 0; }, 300));
        EXPECT_EQ (calls.heldCalls.load(), 1);
        EXPECT_EQ (calls.laterCalls.load(), 0) << "a listener was called after the stop";
        EXPECT_FALSE (owner->answered (300)) << "a stopped connection answered";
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

// A request on a connection that no listener takes (none attached, as between an owner's leaving
// and its server's stop) gets no answer: the processor sends nothing back, not its reply block.
TEST (XServerStop, ARequestThatNoListenerTakesIsNotAnswered)
{
    const XNetworkProtocol protocols[] = { XNetworkProtocolTaldor, XNetworkProtocolController };

    for (const auto protocol : protocols)
    {
        SCOPED_TRACE ((int) protocol);
        bool ok = false;
        XTCPServer server (0, protocol, ok);
        ASSERT_TRUE (ok);
        server.startThread();

        StreamingSocket peer;
        ASSERT_TRUE (peer.connect ("127.0.0.1", server.XgetPort(), C_faultWaitMs));
        ASSERT_TRUE (waitUntil ([&] { return server.XgetProcessorCount() == 1; }, C_faultWaitMs));
        const std::string request = TaldorWire::frame ("Get", { { "/Dev/Name", "" } }, TaldorWire::Kind::numeric);
        ASSERT_EQ (peer.write (request.data(), (int) request.size()), (int) request.size());

        // A wait that must run out: nothing comes back.
        char byte = 0;
        EXPECT_FALSE (peer.waitUntilReady (true, 300) == 1 && peer.read (&byte, 1, false) == 1) << "a request nobody took was answered";
        server.XstopServer();
    }
}

// A start right after a stop while a thread of the old server is still inside a listener's call:
// the new server takes requests at once, but hands nothing on until the old server's call has
// ended, so that the owner's listeners never get two calls at once; then it hands on what came.
TEST (XServerStop, ANewServerAfterAStopHandsOnOnlyOnceTheOldServersCallHasEnded)
{
    const OwnerKind kinds[] = {
        { "ThirdPartyControlTCPServer", [] (StopCalls& calls) { return std::make_unique<ThirdParty> (calls); } },
        { "IP232UDPServer",             [] (StopCalls& calls) { return std::make_unique<IP232> (calls); } },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        StopCalls calls;
        auto owner = kind.make (calls);
        ASSERT_TRUE (owner->started());

        ASSERT_TRUE (owner->send (0));
        ASSERT_TRUE (waitUntil ([&] { return calls.entered.load(); }, C_faultWaitMs));
        owner->stop();
        ASSERT_TRUE (owner->start());
        ASSERT_TRUE (owner->send (1));

        // A wait that must run out: the new server hands nothing on during the old call.
        EXPECT_FALSE (waitUntil ([&] { return calls.heldCalls > 0 || calls.laterCalls > 0; }, 300)) << "two calls at once";
        calls.latch.signal();

        // The old call ends alone; the new server's message then reaches both listeners.
        ASSERT_TRUE (waitUntil ([&] { return calls.heldCalls == 2 && calls.laterCalls == 1; }, C_faultWaitMs))
            << calls.heldCalls.load() << " " << calls.laterCalls.load();
        owner->stop();
    }
}

// Two stops of one server at once, while a thread of it is inside a listener's call: neither
// returns before the call has ended (within the budget), since an owner deletes its listener
// right after its stop; the second does not find the listeners already detached and go.
TEST (XServerStop, ASecondStopAtOnceWaitsForTheListenersCallAsTheFirstDoes)
{
    struct Holding : public XServerListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XudpMessageHandler (MemoryBlock&, unsigned int, unsigned char*) override {}

        void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int* replyLength, unsigned char*) override
        {
            entered = true;
            latch.wait (C_faultWaitMs);
            *replyLength = 0;
            ended = true;
        }

        WaitableEvent latch { true };
        std::atomic<bool> entered { false }, ended { false };
    };

    // Shows when the first stop has detached the listeners and waits for the call.
    struct Server : public XTCPServer
    {
        using XTCPServer::XTCPServer;
        bool detached() const   { return hub->serverListeners.XisEmpty(); }
    };

    XTCPServerSettings settings;
    settings.processorStopWaitMs = 3 * C_faultWaitMs;
    bool ok = false;
    Server server (0, XNetworkProtocolTaldor, ok, settings);
    ASSERT_TRUE (ok);
    Holding listener;
    server.XaddServerListener (&listener);
    server.startThread();

    StreamingSocket peer;
    ASSERT_TRUE (peer.connect ("127.0.0.1", server.XgetPort(), C_faultWaitMs));
    const std::string request = TaldorWire::frame ("Get", { { "/Dev/Name", "" } }, TaldorWire::Kind::numeric);
    ASSERT_EQ (peer.write (request.data(), (int) request.size()), (int) request.size());
    ASSERT_TRUE (waitUntil ([&] { return listener.entered.load(); }, C_faultWaitMs));

    std::atomic<bool> firstReturned { false }, secondReturned { false };
    std::thread first ([&] { server.XstopServer(); firstReturned = true; });
    ASSERT_TRUE (waitUntil ([&] { return server.detached(); }, C_faultWaitMs));
    std::thread second ([&] { server.XstopServer(); secondReturned = true; });

    // A wait that must run out: neither stop returns under the call.
    EXPECT_FALSE (waitUntil ([&] { return firstReturned || secondReturned; }, 300)) << "a stop returned under the listener's call";
    listener.latch.signal();
    first.join();
    second.join();
    EXPECT_TRUE (listener.ended.load());
    server.stopThread (C_faultWaitMs);
}
