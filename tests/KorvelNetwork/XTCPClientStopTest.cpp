#include "HeldCallTestSupport.h"
#include "NetworkTestSupport.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "support/FakeGenericPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"
#include "support/ThreadState.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace korveltest;

// The stop of a client whose connections read on threads of their own, while one of those threads
// is inside a listener's call that does not return: the stop waits for no such call. It returns
// with the call still running, nothing more is handed on (the listeners after the one in the call
// are not called, and nothing the device sent later reaches anyone), what the call uses stays
// alive until it returns, also when the client is deleted meanwhile, and the thread then ends on
// its own. Real sockets to a device in the peer namespace.
namespace
{
    // The calls of a client's two listeners: the one added last (called first) holds its first
    // call until the test lets it go; the other only records.
    struct StopCalls
    {
        void held (const void* data, size_t length)
        {
            if (! entered.exchange (true))
            {
                thread = currentThreadTid();
                // Held on a latch that the test holds (the fault wait only ends a test that failed).
                latch.wait (C_faultWaitMs);
                stillHeld = false;
            }

            // Read only now: bytes freed under the call would show (ASan).
            record (heldCalls, data, length);
        }

        void later (const void* data, size_t length)    { record (laterCalls, data, length); }

        std::vector<std::string> all (const std::vector<std::string>& calls) const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return calls;
        }

        size_t count() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return heldCalls.size() + laterCalls.size();
        }

        void record (std::vector<std::string>& calls, const void* data, size_t length)
        {
            const std::lock_guard<std::mutex> guard (lock);
            calls.emplace_back (static_cast<const char*> (data), length);
        }

        WaitableEvent latch { true };
        std::atomic<bool> entered { false }, stillHeld { true };
        std::atomic<pid_t> thread { 0 };
        mutable std::mutex lock;
        std::vector<std::string> heldCalls, laterCalls;  // guarded by lock
    };

    struct GenericCall : public XGenericProtocolListener
    {
        GenericCall (StopCalls& record, bool holds) : calls (record), holding (holds) {}

        void XgenericMessageHandler (KorvelControlTransportType, String&, int, void* data, unsigned int length) override
        {
            holding ? calls.held (data, length) : calls.later (data, length);
        }

        StopCalls& calls;
        const bool holding;
    };

    struct TaldorCall : public XTaldorProtocolListener
    {
        TaldorCall (StopCalls& record, bool holds) : calls (record), holding (holds) {}

        void XtaldorMessageHandler (uint64, const String&, int, MemoryBlock& frame, uint32 length) override
        {
            holding ? calls.held (frame.getData(), length) : calls.later (frame.getData(), length);
        }

        StopCalls& calls;
        const bool holding;
    };

    // One kind of client, started, with the two listeners (the holding one added last).
    struct StoppingClient
    {
        virtual ~StoppingClient() = default;
        // A plain send to the device; it opens the connection, or a new one for a lost one.
        virtual bool send (const FakeGenericTcpDevice& device, const std::string& bytes) = 0;
        // The bytes of one message as the device sends it, and as the listeners get it.
        virtual std::string frame (const std::string& text) const   { return text; }
        virtual void stop() = 0;
        // Starts the client again after a stop.
        virtual void start() = 0;
        // Deletes the client (its stop has come before).
        virtual void destroy() = 0;
    };

    struct Generic : public StoppingClient
    {
        explicit Generic (StopCalls& calls) : later (calls, false), holding (calls, true)
        {
            XmlElement element ("DEFINITION");
            element.setAttribute ("FRAME_TYPE", "4");
            description.XloadXML (&element);
            client->XaddGenericMessageListener (&later);
            client->XaddGenericMessageListener (&holding);
            client->XstartClient();
        }

        bool send (const FakeGenericTcpDevice& device, const std::string& bytes) override
        {
            String target (device.address());
            std::string data (bytes);
            return client->XsendMessage (target, device.port(), &description, false, data.data(), (unsigned int) data.size());
        }

        void stop() override        { client->XstopClient(); }
        void start() override       { client->XstartClient(); }
        void destroy() override     { client.reset(); }

        XGenericProtocolDescription description;
        GenericCall later, holding;
        std::unique_ptr<XTCPGenericClient> client = std::make_unique<XTCPGenericClient>();
    };

    struct Controller : public StoppingClient
    {
        explicit Controller (StopCalls& calls) : later (calls, false), holding (calls, true)
        {
            client->XaddGenericMessageListener (&later);
            client->XaddGenericMessageListener (&holding);
            client->XstartClient();
        }

        bool send (const FakeGenericTcpDevice& device, const std::string& bytes) override
        {
            String target (device.address());
            std::string data (bytes);
            bool created = false;
            return client->XsendMessage (target, device.port(), false, data.data(), (unsigned int) data.size(), created);
        }

        void stop() override        { client->XstopClient(); }
        void start() override       { client->XstartClient(); }
        void destroy() override     { client.reset(); }

        GenericCall later, holding;
        std::unique_ptr<XTCPControllerClient> client = std::make_unique<XTCPControllerClient>();
    };

    struct AsynchronousTaldor : public StoppingClient
    {
        explicit AsynchronousTaldor (StopCalls& calls) : later (calls, false), holding (calls, true)
        {
            client->XaddTaldorMessageListener (&later);
            client->XaddTaldorMessageListener (&holding);
            client->XstartClient (true, nullptr, 0);
        }

        bool send (const FakeGenericTcpDevice& device, const std::string& bytes) override
        {
            return client->XsendMessage (1, device.address(), device.port(), false, bytes.data(), (uint32) bytes.size());
        }

        std::string frame (const std::string& text) const override  { return "\x1b" + text + "\r"; }
        void stop() override        { client->XstopClient(); }
        void start() override       { client->XstartClient (true, nullptr, 0); }
        void destroy() override     { client.reset(); }

        TaldorCall later, holding;
        std::unique_ptr<XTCPTaldorClient> client = std::make_unique<XTCPTaldorClient>();
    };

    enum class Standing
    {
        inThePool,          // the connection is as it was
        lostToItsPeer,      // the device closed it while the call runs
        replaced            // ... and a send has opened a new connection of the key since
    };

    struct StopCase
    {
        const char* name;
        std::function<std::unique_ptr<StoppingClient> (StopCalls&)> make;
        Standing standing;
    };

    template <typename Kind>
    std::unique_ptr<StoppingClient> make (StopCalls& calls)   { return std::make_unique<Kind> (calls); }

    bool threadHasEnded (pid_t thread)
    {
        return ! File ("/proc/self/task/" + String (thread)).exists();
    }
}

TEST (XTCPClientStop, AStopWaitsForNoListenerCallAndNothingIsHandedOnAfterIt)
{
    ASSERT_TRUE (PeerNetwork::available());
    const StopCase cases[] = {
        { "GenericInThePool",                     make<Generic>,            Standing::inThePool },
        { "GenericLostToItsPeer",                 make<Generic>,            Standing::lostToItsPeer },
        { "GenericRightAfterAReplacement",        make<Generic>,            Standing::replaced },
        { "ControllerInThePool",                  make<Controller>,         Standing::inThePool },
        { "ControllerLostToItsPeer",              make<Controller>,         Standing::lostToItsPeer },
        { "ControllerRightAfterAReplacement",     make<Controller>,         Standing::replaced },
        { "AsynchronousTaldorInThePool",          make<AsynchronousTaldor>, Standing::inThePool },
        { "AsynchronousTaldorLostToItsPeer",      make<AsynchronousTaldor>, Standing::lostToItsPeer },
        { "AsynchronousTaldorRightAfterAReplacement", make<AsynchronousTaldor>, Standing::replaced },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        FakeGenericTcpDevice device;
        StopCalls calls;
        auto client = row.make (calls);
        LogCapture log;

        ASSERT_TRUE (client->send (device, "open"));
        ASSERT_TRUE (device.waitForBytes (4, C_faultWaitMs));
        device.push ({ { client->frame ("m1") } });
        ASSERT_TRUE (waitUntil ([&] { return calls.entered.load(); }, C_faultWaitMs));

        if (row.standing != Standing::inThePool)
            device.closeAll();

        if (row.standing == Standing::replaced)
        {
            // The send finds the peer gone and opens a new connection, which hands nothing on
            // before the one in the call has ended; the device sends on it meanwhile.
            ASSERT_TRUE (client->send (device, "more"));
            ASSERT_TRUE (device.waitForConnections (2, C_faultWaitMs));
            ASSERT_TRUE (device.waitForBytes (8, C_faultWaitMs));
            device.push ({ { client->frame ("m2") } });
        }

        client->stop();
        const bool heldAtTheStop = calls.stillHeld;
        // The client goes while its connection's thread is still in the call.
        client->destroy();
        EXPECT_TRUE (heldAtTheStop) << "the stop waited for the listener's call";
        EXPECT_TRUE (log.contains ("->XstopClient: The thread of ")) << log.text();

        calls.latch.signal();
        ASSERT_TRUE (waitUntil ([&] { return ! calls.stillHeld.load(); }, C_faultWaitMs));
        EXPECT_TRUE (waitUntil ([&] { return threadHasEnded (calls.thread); }, C_faultWaitMs)) << "the thread did not end";
        // A wait that must run out: nothing is handed on after the stop.
        EXPECT_FALSE (waitUntil ([&] { return calls.count() > 1; }, 300));
        EXPECT_EQ (calls.all (calls.heldCalls), std::vector<std::string> { client->frame ("m1") });
        EXPECT_TRUE (calls.all (calls.laterCalls).empty()) << "a listener was called after the stop";
    }
}

// The Taldor service stops its clients on the message thread (a sleep, the program's end) while
// its update connection's thread may be inside a call of the service's listeners: the stop waits
// for no such call, and the service it runs into stays as it was.
TEST (XTCPClientStop, TheTaldorServiceStopsItsClientsWithoutWaitingForAListenerCall)
{
    struct Holding : public XTaldorDSPServiceListener
    {
        void XDSPTaldorDataUpdated (long long, int64, const String& value) override
        {
            entered = true;
            released.wait (C_faultWaitMs);
            // Read only now: a value freed under the call would show (ASan).
            heldValue = value;
            stillHeld = false;
        }

        void XObtainStartupSubscriptionList (long long, StringArray&) override {}

        std::atomic<bool> entered { false }, stillHeld { true };
        WaitableEvent released { true };
        String heldValue;
    } holding;

    heldcall::RunningTaldorService taldor;
    auto& service = taldor.running.service;
    auto& device = taldor.device;
    ASSERT_TRUE (taldor.running.started && device.isListening());
    service.XaddDSPServiceListener (&holding);

    service.xcheckAndCreateUpdateTCPConnection (heldcall::RunningTaldorService::C_deviceID, "127.0.0.1", device.updatePort());
    ASSERT_TRUE (waitUntil ([&] { return device.openUpdateConnections() == 1; }, C_faultWaitMs));
    ASSERT_EQ (device.pushToUpdateConnections (TaldorWire::frame ("Update", { { "/DSP/1/Gain", "-6" } })), 1);
    ASSERT_TRUE (waitUntil ([&] { return holding.entered.load(); }, C_faultWaitMs));

    {
        const OnTheMessageThread sleeping;
        EXPECT_TRUE (service.XstopClient());
    }

    const bool heldAtTheStop = holding.stillHeld;
    holding.released.signal();
    EXPECT_TRUE (heldAtTheStop) << "the stop waited for the listener's call";
    ASSERT_TRUE (waitUntil ([&] { return ! holding.stillHeld.load(); }, C_faultWaitMs));
    EXPECT_EQ (holding.heldValue, "-6");
    service.XremoveDSPServiceListener (&holding);
}

// A start right after a stop while the old run's connection thread is still inside a listener's
// call: the new run is neither stopped by the old one nor held up in its callers (its sends go out
// at once), and its fresh connection of the key hands nothing on until the old one has ended, so
// that the listeners never get two calls at once; then it hands on what the device sent it.
TEST (XTCPClientStop, ANewRunAfterAStopHandsOnOnlyOnceTheOldRunsCallHasEnded)
{
    ASSERT_TRUE (PeerNetwork::available());
    const StopCase cases[] = {
        { "Generic",             make<Generic>,            Standing::inThePool },
        { "Controller",          make<Controller>,         Standing::inThePool },
        { "AsynchronousTaldor",  make<AsynchronousTaldor>, Standing::inThePool },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        FakeGenericTcpDevice device;
        StopCalls calls;
        auto client = row.make (calls);

        ASSERT_TRUE (client->send (device, "open"));
        ASSERT_TRUE (device.waitForBytes (4, C_faultWaitMs));
        device.push ({ { client->frame ("m1") } });
        ASSERT_TRUE (waitUntil ([&] { return calls.entered.load(); }, C_faultWaitMs));

        client->stop();
        client->start();
        // The new run's caller is not held up by the old run's call.
        ASSERT_TRUE (client->send (device, "next"));
        ASSERT_TRUE (device.waitForConnections (2, C_faultWaitMs));
        ASSERT_TRUE (device.waitForBytes (8, C_faultWaitMs));
        EXPECT_TRUE (calls.stillHeld.load()) << "the new run's send waited for the old run's call";
        device.push ({ { client->frame ("m2") } });

        // A wait that must run out: the new connection hands nothing on during the old call.
        EXPECT_FALSE (waitUntil ([&] { return calls.count() > 0; }, 300)) << "two calls at once";
        calls.latch.signal();
        ASSERT_TRUE (waitUntil ([&] { return calls.count() >= 3; }, C_faultWaitMs));
        EXPECT_EQ (calls.all (calls.heldCalls), (std::vector<std::string> { client->frame ("m1"), client->frame ("m2") }));
        EXPECT_TRUE (calls.all (calls.laterCalls) == std::vector<std::string> { client->frame ("m2") })
            << "the old run's message went on after its stop, or the new run's did not";
        client->stop();
        client->destroy();
    }
}
