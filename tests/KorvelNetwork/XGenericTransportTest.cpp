#include "NetworkTestSupport.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPGenericServer.h"
#include "support/FakeGenericPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

using namespace korveltest;

namespace
{
    struct GenericMessage
    {
        int transport;
        std::string address;
        int port;
        std::string bytes;
        std::string threadName;
    };

    struct RecordingMessageListener : public XGenericProtocolListener
    {
        void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                     void* data, unsigned int length) override
        {
            auto* thread = Thread::getCurrentThread();
            std::lock_guard<std::mutex> guard (lock);
            received.push_back ({ (int) transport, address.toStdString(), port,
                                  std::string (static_cast<const char*> (data), length),
                                  thread != nullptr ? thread->getThreadName().toStdString() : std::string() });
        }

        std::vector<GenericMessage> all() const   { std::lock_guard<std::mutex> guard (lock); return received; }

        std::vector<std::string> frames() const
        {
            std::vector<std::string> bytes;
            for (const auto& message : all())
                bytes.push_back (message.bytes);
            return bytes;
        }

        bool waitForCount (size_t count, int timeoutMs = C_faultWaitMs) const
        {
            return waitUntil ([&] { return all().size() >= count; }, timeoutMs);
        }

        mutable std::mutex lock;
        std::vector<GenericMessage> received;
    };

    using Attributes = std::vector<std::pair<const char*, const char*>>;

    // A protocol description read from a DEFINITION element with these attributes.
    std::unique_ptr<XGenericProtocolDescription> makeDescription (const Attributes& attributes)
    {
        XmlElement element ("DEFINITION");
        for (const auto& attribute : attributes)
            element.setAttribute (attribute.first, attribute.second);

        auto description = std::make_unique<XGenericProtocolDescription>();
        description->XloadXML (&element);
        return description;
    }

    std::vector<std::string> hexFrames (const std::vector<const char*>& texts)
    {
        std::vector<std::string> frames;
        for (const auto* text : texts)
            frames.push_back (hexBytes (text));
        return frames;
    }

    XTCPGenericClientSettings quickClientSettings()
    {
        XTCPGenericClientSettings settings;
        settings.replyTimeoutMs = 400;
        settings.stopBudgetMs = 5000;
        return settings;
    }

    struct RunningClient
    {
        explicit RunningClient (XGenericProtocolListener* listener = nullptr,
                                const XTCPGenericClientSettings& settings = quickClientSettings())
            : client (settings)
        {
            if (listener != nullptr)
                client.XaddGenericMessageListener (listener);
            client.XstartClient();
        }

        ~RunningClient()   { client.XstopClient(); }
        XTCPGenericClient client;
    };

    bool send (XTCPGenericClient& client, const std::string& address, int port, const XGenericProtocolDescription& description,
               const std::string& bytes, bool closeOnIdle = false)
    {
        String target (address);
        std::string data (bytes);
        return client.XsendMessage (target, port, &description, closeOnIdle, data.data(), (unsigned int) data.size());
    }

    int sendWithReply (XTCPGenericClient& client, const std::string& address, int port,
                       const XGenericProtocolDescription& description, const std::string& bytes, std::string& reply)
    {
        String target (address);
        std::string data (bytes);
        unsigned char area[1024] = {};
        const int length = client.XsendMessageAndGetReply (target, port, &description, false, data.data(),
                                                           (unsigned int) data.size(), area, sizeof (area));
        reply = length > 0 ? std::string ((const char*) area, (size_t) length) : std::string();
        return length;
    }

    // A generic UDP server for the device at the peer address, started, with the listener.
    struct RunningServer
    {
        RunningServer (const XGenericProtocolDescription& description, XGenericProtocolListener& listener, int port = 0,
                       int silenceMs = 1000)
        {
            String device (PeerNetwork::C_peerAddress);
            XUDPGenericServerSettings settings;
            settings.partialFrameSilenceMs = silenceMs;
            server = std::make_unique<XUDPGenericServer> (device, port, &description, ok, settings);
            server->XaddGenericMessageListener (&listener);

            if (ok)
                server->startThread();
        }

        int port() const   { return server->XgetLocalServerPort(); }

        bool ok = false;
        std::unique_ptr<XUDPGenericServer> server;
    };

    //==============================================================================
    struct FramingCase
    {
        const char* name;
        KorvelControlTransportType transport;
        Attributes framing;
        std::vector<std::pair<int, const char*>> segments;   // pause (ms) before, hex bytes
        std::vector<const char*> frames;                     // hex, in order
    };

    const FramingCase C_framingCases[] = {
        { "TcpStartStopKeepsThePartialNextFrameUntilItsStopArrives", KorvelControlTransportTCP,
          { { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } },
          { { 0, "55 02 41 42 03 02 43" }, { 150, "03" } },
          { "02 41 42 03", "02 43 03" } },
        { "TcpStopSequenceIsConsumedWhole", KorvelControlTransportTCP,
          { { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d 0a" } },
          { { 0, "4F 4B 0D 0A 4F 4B 0D 0A" } },
          { "4F 4B 0D", "4F 4B 0D" } },
        { "TcpIPFrameIsTheBytesOfOneRead", KorvelControlTransportTCP,
          { { "FRAME_TYPE", "4" } },
          { { 0, "01 02 03 04 05" }, { 200, "06 07 08 09 0A 0B 0C" } },
          { "01 02 03 04 05", "06 07 08 09 0A 0B 0C" } },
        { "TcpIPFrameOfTwelveWaitingBytesIsOneFrame", KorvelControlTransportTCP,
          { { "FRAME_TYPE", "4" } },
          { { 0, "01 02 03 04 05 06 07 08 09 0A 0B 0C" } },
          { "01 02 03 04 05 06 07 08 09 0A 0B 0C" } },
        { "TcpFrameSplitOverSegmentsArrivesWhole", KorvelControlTransportTCP,
          { { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } },
          { { 0, "02 41" }, { 50, "42" }, { 50, "43" }, { 50, "03" } },
          { "02 41 42 43 03" } },
        { "TcpFixedLength", KorvelControlTransportTCP,
          { { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } },
          { { 0, "41 42 43 44 45 46" }, { 50, "47 48" } },
          { "41 42 43 44", "45 46 47 48" } },
        { "UdpTwoFramesInOneDatagramBothArrive", KorvelControlTransportUDP,
          { { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } },
          { { 0, "02 41 03 02 42 03" } },
          { "02 41 03", "02 42 03" } },
        { "UdpFrameSplitOverDatagramsArrivesWhole", KorvelControlTransportUDP,
          { { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } },
          { { 0, "02 41" }, { 50, "42" }, { 50, "03" } },
          { "02 41 42 03" } },
        { "UdpStopSequenceIsConsumedWhole", KorvelControlTransportUDP,
          { { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d 0a" } },
          { { 0, "4F 4B 0D 0A 4F 4B 0D 0A" } },
          { "4F 4B 0D", "4F 4B 0D" } },
        { "UdpIPFrameIsOneDatagram", KorvelControlTransportUDP,
          { { "FRAME_TYPE", "4" } },
          { { 0, "01 02 03 04 05" }, { 50, "06 07 08 09 0A 0B 0C" } },
          { "01 02 03 04 05", "06 07 08 09 0A 0B 0C" } },
        { "UdpFixedLength", KorvelControlTransportUDP,
          { { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "3" } },
          { { 0, "41 42 43 44" }, { 50, "45 46" } },
          { "41 42 43", "44 45 46" } },
    };

    void PrintTo (const FramingCase& row, std::ostream* stream)   { *stream << row.name; }

    Segments segmentsOf (const FramingCase& row)
    {
        Segments segments;
        for (const auto& segment : row.segments)
            segments.push_back ({ hexBytes (segment.second), segment.first });
        return segments;
    }

    // Waits for the expected frames, then a little more, so that a frame too many shows too.
    std::vector<std::string> framesAfter (const RecordingMessageListener& listener, size_t expected)
    {
        listener.waitForCount (expected);
        Thread::sleep (100);
        return listener.frames();
    }

    class XGenericFraming : public ::testing::TestWithParam<FramingCase> {};
}

TEST_P (XGenericFraming, FramesOverRealSockets)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto& row = GetParam();
    const auto description = makeDescription (row.framing);
    RecordingMessageListener listener;
    const auto expected = hexFrames (row.frames);

    if (row.transport == KorvelControlTransportTCP)
    {
        FakeGenericTcpDevice device;
        ASSERT_TRUE (device.isListening());
        RunningClient running (&listener);

        // An empty message opens the connection and writes nothing.
        ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, {}));
        ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));
        device.push (segmentsOf (row));

        EXPECT_EQ (framesAfter (listener, expected.size()), expected);

        for (const auto& message : listener.all())
        {
            EXPECT_EQ (message.transport, 0);
            EXPECT_EQ (message.address, device.address());
            EXPECT_EQ (message.port, device.port());
            EXPECT_EQ (message.threadName, "TCP_Generic_" + std::to_string (device.port()));
        }
    }
    else
    {
        FakeGenericUdpDevice device;
        ASSERT_TRUE (device.isReady());
        RunningServer running (*description, listener);
        ASSERT_TRUE (running.ok);

        ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, running.port(), segmentsOf (row)));
        EXPECT_EQ (framesAfter (listener, expected.size()), expected);

        for (const auto& message : listener.all())
        {
            EXPECT_EQ (message.transport, 1);
            EXPECT_EQ (message.address, PeerNetwork::C_peerAddress);
            EXPECT_EQ (message.port, 0);  // the port the server was made with
            EXPECT_EQ (message.threadName, "UDP Server Thread :0");
        }
    }
}

INSTANTIATE_TEST_SUITE_P (XGenericTransport, XGenericFraming, ::testing::ValuesIn (C_framingCases),
                          [] (const ::testing::TestParamInfo<FramingCase>& info) { return std::string (info.param.name); });

//==============================================================================
TEST (XGenericFramingKinds, KindsThatFrameNothingAreLoggedAtConnectAndFailAReplyAtOnce)
{
    ASSERT_TRUE (PeerNetwork::available());
    const ScopedLogLevel level (XLogLevelWarning);

    const Attributes kinds[] = {
        { { "FRAME_TYPE", "0" } },
        { { "FRAME_TYPE", "5" }, { "LENGTH_SIZE", "1" }, { "LENGTH_START", "0" } },
        { { "FRAME_TYPE", "6" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } },
        { { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "0" } },
        { { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "1025" } },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.front().second);
        const auto description = makeDescription (kind);
        FakeGenericTcpDevice device ([] (const std::string&) { return Segments { { "answer", 0 } }; });
        ASSERT_TRUE (device.isListening());
        RecordingMessageListener listener;
        RunningClient running (&listener);
        LogCapture log;

        std::string reply;
        EXPECT_EQ (sendWithReply (running.client, device.address(), device.port(), *description, "ask", reply), -1);
        EXPECT_TRUE (log.contains ("XTCPGenericClientConnection->XTCPClientConnection: Framing type"));
        EXPECT_TRUE (log.contains ("XTCPGenericClientConnection->XsendMessageAndGetReply: Framing type"));
        EXPECT_FALSE (log.contains ("Timeout on Read"));

        // Nothing was sent for a reply that could not be read; the connection still works.
        EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "plain"));
        EXPECT_TRUE (device.waitForBytes (5, C_faultWaitMs));
        EXPECT_EQ (device.received(), "plain");
        device.push ({ { "unframed", 0 } });
        Thread::sleep (150);
        EXPECT_TRUE (listener.all().empty());
    }
}

TEST (XGenericFramingKinds, UdpServerTakesDatagramsOnlyFromTheDeviceAddress)
{
    ASSERT_TRUE (PeerNetwork::available());
    const ScopedLogLevel level (XLogLevelWarning);
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    RecordingMessageListener listener;
    RunningServer running (*description, listener);
    ASSERT_TRUE (running.ok);
    FakeGenericUdpDevice device;
    LogCapture log;

    FakeUdpSender stranger (0, false, PeerNetwork::C_controllerAddress);
    ASSERT_TRUE (stranger.send (PeerNetwork::C_controllerAddress, running.port(), std::string ("foreign")));
    ASSERT_TRUE (log.waitFor ("is not from the device 10.77.0.2. Dropped!", 1, C_faultWaitMs));
    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, running.port(), { { "device", 0 } }));

    EXPECT_EQ (framesAfter (listener, 1), std::vector<std::string> { "device" });
}

TEST (XGenericFramingKinds, UdpDatagramLongerThanTheFreeAreaIsDroppedWhole)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } });
    RecordingMessageListener listener;
    RunningServer running (*description, listener);
    ASSERT_TRUE (running.ok);
    FakeGenericUdpDevice device;
    LogCapture log;

    // Two bytes held leave 1022 free; a datagram of 1023 does not fit and is not cut to fit.
    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, running.port(),
                              { { hexBytes ("02 41"), 0 }, { std::string (1023, 'x'), 50 }, { hexBytes ("03"), 50 } }));

    EXPECT_EQ (framesAfter (listener, 1), hexFrames ({ "02 41 03" }));
    EXPECT_TRUE (log.contains ("XUDPGenericServer->xreadNextMessage: Datagram of 1023 bytes from 10.77.0.2 does not fit in the 1022 free bytes of the receive area. Dropped!"));
}

TEST (XGenericFramingKinds, PartialFrameIsDroppedAfterTheSilence)
{
    ASSERT_TRUE (PeerNetwork::available());
    const ScopedLogLevel level (XLogLevelWarning);
    const auto description = makeDescription ({ { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } });
    RecordingMessageListener listener;
    RunningServer running (*description, listener, 0, 100);
    ASSERT_TRUE (running.ok);
    FakeGenericUdpDevice device;
    LogCapture log;

    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, running.port(), { { hexBytes ("02 41"), 0 } }));
    ASSERT_TRUE (log.waitFor ("XUDPGenericServer::xreadNextStartStopFramingMessage: Incomplete message of 2 bytes dropped", 1, C_faultWaitMs));
    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, running.port(), { { hexBytes ("02 42 03"), 0 } }));

    EXPECT_EQ (framesAfter (listener, 1), hexFrames ({ "02 42 03" }));
}

TEST (XGenericFramingKinds, FullAreaWithoutAFrameIsDropped)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d 0a" } });
    FakeGenericTcpDevice device;
    RecordingMessageListener listener;
    RunningClient running (&listener);
    LogCapture log;

    ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, {}));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));
    device.push ({ { std::string (1030, 'A'), 0 }, { hexBytes ("0D 0A"), 150 } });

    EXPECT_EQ (framesAfter (listener, 1), std::vector<std::string> { std::string (6, 'A') + "\r" });
    EXPECT_TRUE (log.contains ("XTCPGenericClientConnection::xreadNextStopFramingMessage: Receive area of 1024 bytes full without a complete message. Dropped!"));
}

//==============================================================================
TEST (XTCPGenericClient, SendsShareOneConnectionAndAnotherDescriptionIsRefused)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d" } });
    const auto other = makeDescription ({ { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d" } });
    FakeGenericTcpDevice device;
    RunningClient running;
    LogCapture log;

    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "one"));
    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "two"));
    EXPECT_TRUE (device.waitForBytes (6, C_faultWaitMs));
    EXPECT_EQ (device.received(), "onetwo");
    EXPECT_EQ (device.acceptedCount(), 1);
    EXPECT_EQ (running.client.XgetConnectionCount(), 1);

    // The same settings in another description object are another protocol.
    std::string reply;
    EXPECT_FALSE (send (running.client, device.address(), device.port(), *other, "three"));
    EXPECT_EQ (sendWithReply (running.client, device.address(), device.port(), *other, "four", reply), -1);
    EXPECT_EQ (log.count ("XTCPGenericClient->xgetConnection: Detected a different protocol for connection. Abort!"), 2);
    EXPECT_TRUE (log.contains ("XTCPGenericClient->XsendMessage: Failed to get connection! Aborted!"));
    EXPECT_TRUE (log.contains ("XTCPGenericClient->XsendMessageAndGetReply: Failed to get connection! Aborted!"));
    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "five"));
    EXPECT_TRUE (device.waitForBytes (10, C_faultWaitMs));
    EXPECT_EQ (device.received(), "onetwofive");
    EXPECT_EQ (device.acceptedCount(), 1);
}

TEST (XTCPGenericClient, ReplyIsTheFirstFrameAndNeverReachesTheListeners)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } });
    FakeGenericTcpDevice device ([] (const std::string& chunk)
    {
        return chunk == "ask" ? Segments { { hexBytes ("55 02 41"), 0 }, { hexBytes ("42 03 02"), 30 } } : Segments {};
    });
    RecordingMessageListener listener;
    RunningClient running (&listener);

    std::string reply;
    EXPECT_EQ (sendWithReply (running.client, device.address(), device.port(), *description, "ask", reply), 4);
    EXPECT_EQ (reply, hexBytes ("02 41 42 03"));
    Thread::sleep (100);
    EXPECT_TRUE (listener.all().empty());
}

namespace
{
    // A listener, or a reply's apply, whose call on the bytes named `hangOn` does not return until
    // it is let go (or the fault wait has passed).
    struct HangingCalls
    {
        void call (const std::string& bytes)
        {
            {
                std::lock_guard<std::mutex> guard (lock);
                calls.push_back (bytes);
            }

            if (bytes == hangOn)
            {
                hanging = true;
                released.wait (C_faultWaitMs);
                hanging = false;
            }
        }

        std::vector<std::string> all() const   { std::lock_guard<std::mutex> guard (lock); return calls; }

        std::string hangOn;
        std::atomic<bool> hanging { false };
        WaitableEvent released { true };
        mutable std::mutex lock;
        std::vector<std::string> calls;  // every call, the listener's and the apply's, as it began
    };

    struct HangingListener : public XGenericProtocolListener
    {
        explicit HangingListener (HangingCalls& record) : calls (record) {}

        void XgenericMessageHandler (KorvelControlTransportType, String&, int, void* data, unsigned int length) override
        {
            calls.call (std::string (static_cast<const char*> (data), length));
        }

        HangingCalls& calls;
    };

    // A caller on a thread of its own that sends the request with reply and applies the reply into
    // the calls; at its end the hanging call is let go and the thread joined.
    struct ApplyingCaller
    {
        ApplyingCaller (XTCPGenericClient& client, String& target, int port, const XGenericProtocolDescription* description,
                        const std::string& request, HangingCalls& record)
            : calls (record),
              thread ([&client, &target, port, description, request, this]
              {
                  std::string data (request);
                  unsigned char reply[16] = {};
                  replied = client.XsendMessageAndGetReply (target, port, description, false, data.data(),
                                                            (unsigned int) data.size(), reply, sizeof (reply), {},
                                                            [this] (const unsigned char* bytes, int length)
                                                            {
                                                                calls.call (std::string ((const char*) bytes, (size_t) length));
                                                            });
              })
        {
        }

        ~ApplyingCaller()   { calls.released.signal(); thread.join(); }

        HangingCalls& calls;
        std::atomic<int> replied { 0 };
        std::thread thread;
    };

    struct HangingHandOnCase
    {
        const char* name;
        const char* hangOn;     // the call that hangs: the reply's apply ("ans1") or the listener's call
                                // on the report the device sent before the request ("rep0")
        const char* waiter;     // the one held by it until the hand-on wait ran out, as logged
        std::vector<std::string> calls;  // the calls in the order they began
    };
}

// On one connection the device's messages and a reply that its caller applies are handed on one
// at a time, in the order the device sent them; a call that hangs holds the next one only for the
// hand-on wait (logged), then it goes on: an apply that hangs holds the reader thread no longer,
// and a listener call that hangs holds the caller no longer.
TEST (XTCPGenericClient, AHandOnThatHangsHoldsTheNextOneOnlyForTheHandOnWait)
{
    ASSERT_TRUE (PeerNetwork::available());
    const std::vector<HangingHandOnCase> cases {
        { "ApplyHangs", "ans1", "XTCPGenericClientConnection->run", { "ans1", "rep1" } },
        { "ListenerHangs", "rep0", "XTCPGenericClientConnection->XsendMessageAndGetReply", { "rep0", "ans1", "rep1" } },
    };
    constexpr int handOnWaitMs = 1000;
    const auto description = makeDescription ({ { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } });

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        FakeGenericTcpDevice device ([] (const std::string& chunk)
        {
            return chunk == "ask" ? Segments { { "ans1", 0 }, { "rep1", 0 } } : Segments {};
        });
        HangingCalls calls;
        calls.hangOn = row.hangOn;
        HangingListener listener (calls);
        auto settings = quickClientSettings();
        settings.handOnWaitMs = handOnWaitMs;
        RunningClient running (&listener, settings);
        LogCapture log;
        String target (device.address());

        // The connection, and with the listener's row the report before the request.
        ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, "open"));
        ASSERT_TRUE (device.waitForBytes (4, C_faultWaitMs));

        if (calls.hangOn == "rep0")
        {
            device.push ({ { "rep0" } });
            ASSERT_TRUE (waitUntil ([&] { return calls.hanging.load(); }, C_faultWaitMs));
        }

        const ApplyingCaller caller (running.client, target, device.port(), description.get(), "ask", calls);

        ASSERT_TRUE (device.waitForBytes (std::string ("openask").size(), C_faultWaitMs));
        // A wait that must run out: the one after the hanging call waits for it.
        EXPECT_FALSE (waitUntil ([&] { return calls.all().size() > 1; }, 300))
            << "the next hand-on began while the one before it hung";

        // Past the hand-on wait the next one goes on, while the hanging call still hangs.
        const std::string logged = std::string (row.waiter) + ": The hand-on before this one did not end within 1000 ms.";
        EXPECT_TRUE (log.waitFor (logged, 1, C_faultWaitMs));
        EXPECT_TRUE (waitUntil ([&] { return calls.all().size() >= 2; }, C_faultWaitMs));
        EXPECT_TRUE (calls.hanging.load()) << "the first call still hangs";

        calls.released.signal();
        EXPECT_TRUE (waitUntil ([&] { return calls.all().size() == row.calls.size() && caller.replied == 4; }, C_faultWaitMs));
        EXPECT_EQ (calls.all(), row.calls);
    }
}

// A connection retired while its reader thread holds a message that waits for a reply's apply
// (another caller's read timed out and closed it) still hands that message on, once the apply
// has ended: only a stop of the whole client drops it.
TEST (XTCPGenericClient, ARetiredConnectionHandsOnTheMessageThatWaitedForAnApply)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } });
    FakeGenericTcpDevice device ([] (const std::string& chunk)
    {
        return chunk == "ask" ? Segments { { "ans1", 0 }, { "rep1", 0 } } : Segments {};
    });
    HangingCalls calls;
    calls.hangOn = "ans1";
    HangingListener listener (calls);
    RunningClient running (&listener);
    String target (device.address());

    ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, "open"));
    ASSERT_TRUE (device.waitForBytes (4, C_faultWaitMs));

    const ApplyingCaller caller (running.client, target, device.port(), description.get(), "ask", calls);

    ASSERT_TRUE (waitUntil ([&] { return calls.hanging.load(); }, C_faultWaitMs));
    // The reader thread takes the report meanwhile and waits for the apply.
    EXPECT_FALSE (waitUntil ([&] { return calls.all().size() > 1; }, 300));

    // Another caller's read times out and closes the connection; the next send retires it.
    std::string reply;
    EXPECT_EQ (sendWithReply (running.client, device.address(), device.port(), *description, "two", reply), -1);
    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "more"));
    ASSERT_TRUE (device.waitForConnections (2, C_faultWaitMs));

    calls.released.signal();
    EXPECT_TRUE (waitUntil ([&] { return calls.all().size() == 2 && caller.replied == 4; }, C_faultWaitMs));
    EXPECT_EQ (calls.all(), (std::vector<std::string> { "ans1", "rep1" }));
}

TEST (XTCPGenericClient, SilentDeviceGivesMinusOneAfterTheReplyTimeoutAndTheNextSendOpensANewConnection)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    FakeGenericTcpDevice device;
    RunningClient running;
    LogCapture log;

    std::string reply;
    EXPECT_EQ (sendWithReply (running.client, device.address(), device.port(), *description, "ask", reply), -1);
    EXPECT_TRUE (log.contains ("XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!"));
    EXPECT_TRUE (device.waitForBytes (3, C_faultWaitMs));
    EXPECT_TRUE (device.waitForPeerClose (C_faultWaitMs));

    // The closed connection leaves the pool at the next send, which opens a new one at once.
    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "y"));
    EXPECT_FALSE (log.contains ("Failed to get connection"));
    EXPECT_TRUE (device.waitForConnections (2, C_faultWaitMs));
    EXPECT_TRUE (device.waitForBytes (4, C_faultWaitMs));
    EXPECT_EQ (device.received(), "asky");
}

// The reply time-out is one deadline from the send: a device that sends one byte of its reply
// every 200 ms (far inside the time-out each) is cut at the time-out, long before its frame of
// 60 bytes would be whole.
TEST (XTCPGenericClient, ATricklingReplyIsCutAtTheReplyTimeOut)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "1" }, { "START_BYTES", "02" }, { "STOP_BYTES", "03" } });
    FakeGenericTcpDevice device;
    auto settings = quickClientSettings();
    settings.replyTimeoutMs = 1000;
    RunningClient running (nullptr, settings);
    LogCapture log;

    std::string reply;
    std::atomic<int> length { 0 };
    std::thread command ([&] { length = sendWithReply (running.client, device.address(), device.port(), *description, "ask", reply); });
    const bool asked = device.waitForBytes (3, 10000);
    const std::string frame = hexBytes ("02") + std::string (58, 'A') + hexBytes ("03");
    const size_t sent = asked ? device.trickle (frame, 200) : 0;
    command.join();

    ASSERT_TRUE (asked);
    EXPECT_EQ (length.load(), -1) << reply;
    EXPECT_LT (sent, frame.size()) << "the connection was kept while the device trickled";
    EXPECT_TRUE (log.contains ("XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!"));
}

TEST (XTCPGenericClient, FailedConnectBlocksTheAddressForThirtyTicks)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    int port = 0;
    ASSERT_TRUE (PeerNetwork::run ([&] { port = pickFreeTcpPort (PeerNetwork::C_peerAddress); }));
    RunningClient running;
    LogCapture log;
    const std::string refused = std::string ("Cannot form connection to remore host ") + PeerNetwork::C_peerAddress
                                + ":" + std::to_string (port);

    EXPECT_FALSE (send (running.client, PeerNetwork::C_peerAddress, port, *description, "x"));
    EXPECT_EQ (log.count (refused), 1);

    FakeGenericTcpDevice device ({}, port);
    ASSERT_EQ (device.port(), port);

    for (int tickCount = 1; tickCount < 30; ++tickCount)
    {
        running.client.XtimerCallback();
        EXPECT_FALSE (send (running.client, PeerNetwork::C_peerAddress, port, *description, "x")) << tickCount;
    }

    EXPECT_EQ (log.count (refused), 1);
    EXPECT_EQ (device.acceptedCount(), 0);

    running.client.XtimerCallback();
    EXPECT_TRUE (send (running.client, PeerNetwork::C_peerAddress, port, *description, "now"));
    EXPECT_TRUE (device.waitForBytes (3, C_faultWaitMs));
    EXPECT_EQ (device.received(), "now");
}

TEST (XTCPGenericClient, TickAndOtherSendsGoOnWhileAConnectIsPending)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    FakeGenericTcpDevice device;
    auto settings = quickClientSettings();
    settings.connectTimeoutMs = 2000;
    RunningClient running (nullptr, settings);

    // An address of the test subnet that nobody holds: its connect waits for the time-out.
    std::atomic<bool> pendingDone { false };
    std::thread pending ([&]
    {
        send (running.client, "10.77.0.5", 4001, *description, "x");
        pendingDone = true;
    });

    Thread::sleep (100);
    running.client.XtimerCallback();
    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "other"));
    EXPECT_FALSE (pendingDone.load());
    pending.join();
    EXPECT_TRUE (device.waitForBytes (5, C_faultWaitMs));
}

TEST (XTCPGenericClient, AddressesWithTheSameHashGetConnectionsOfTheirOwn)
{
    const int port = pickFreeTcpPort();
    std::unordered_map<int, std::string> seen;
    std::string firstAddress, secondAddress;
    const String suffix (":" + String (port));

    for (int index = 1; index < 4000000 && secondAddress.empty(); ++index)
    {
        const auto address = "127." + std::to_string ((index >> 16) & 0xff) + "." + std::to_string ((index >> 8) & 0xff)
                              + "." + std::to_string (index & 0xff);
        const auto inserted = seen.emplace ((String (address) + suffix).hashCode(), address);

        if (! inserted.second)
        {
            firstAddress = inserted.first->second;
            secondAddress = address;
        }
    }

    ASSERT_FALSE (secondAddress.empty());
    FakeTcpServer first (nullptr, firstAddress, port);
    FakeTcpServer second (nullptr, secondAddress, port);
    ASSERT_EQ (first.port(), port);
    ASSERT_EQ (second.port(), port);
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    RunningClient running;

    EXPECT_TRUE (send (running.client, firstAddress, port, *description, "one"));
    EXPECT_TRUE (send (running.client, secondAddress, port, *description, "two"));
    EXPECT_TRUE (waitUntil ([&] { return first.received() == "one" && second.received() == "two"; }, C_faultWaitMs))
        << first.received() << " / " << second.received();
    EXPECT_EQ (running.client.XgetConnectionCount(), 2);
}

TEST (XTCPGenericClient, StartupMessagesGoOnlyOverANewConnectionAndPeriodicOnlyOverAnExistingOne)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    FakeGenericTcpDevice device;
    RunningClient running;
    LogCapture log;
    String address (device.address());

    unsigned char first[] = { 'A', 'B' };
    unsigned char second[] = { 'C' };
    const Array<const unsigned char*> messages { first, second };
    const Array<int> sizes { 2, 1 };
    const Array<int> gaps { 30, 30 };

    EXPECT_FALSE (running.client.XsendPeriodicMessage (address, device.port(), description.get(), false, messages, sizes));
    EXPECT_TRUE (log.contains ("XTCPGenericClient->XsendPeriodicMessage: Failed to get connection! Aborted!"));
    EXPECT_EQ (device.acceptedCount(), 0);

    EXPECT_TRUE (running.client.XsendStartupMessage (address, device.port(), description.get(), false, messages, sizes, gaps));
    EXPECT_TRUE (running.client.XsendStartupMessage (address, device.port(), description.get(), false, messages, sizes, gaps));
    EXPECT_TRUE (running.client.XsendPeriodicMessage (address, device.port(), description.get(), false, messages, sizes));
    EXPECT_TRUE (device.waitForBytes (6, C_faultWaitMs));
    EXPECT_EQ (device.received(), "ABCABC");
    EXPECT_EQ (device.acceptedCount(), 1);
}

TEST (XTCPGenericClient, StopEndsTheReaderThreadsAndRefusesSends)
{
    ASSERT_TRUE (PeerNetwork::available());
    const ScopedLogLevel level (XLogLevelWarning);
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    FakeGenericTcpDevice device;
    RecordingMessageListener listener;
    XTCPGenericClient client (quickClientSettings());
    client.XaddGenericMessageListener (&listener);
    client.XstartClient();
    LogCapture log;

    EXPECT_TRUE (send (client, device.address(), device.port(), *description, "x"));
    client.XstopClient();
    EXPECT_EQ (client.XgetConnectionCount(), 0);
    EXPECT_TRUE (device.waitForPeerClose (C_faultWaitMs));
    EXPECT_FALSE (send (client, device.address(), device.port(), *description, "y"));
    EXPECT_TRUE (log.contains ("XTCPGenericClient->xgetConnection: TCP client service NOT running or exiting!"));
}

TEST (XTCPGenericClient, StopThatRunsOutOfTimeLeavesABusyReaderThreadRunning)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    FakeGenericTcpDevice device;

    BlockingGenericListener holding;

    auto settings = quickClientSettings();
    settings.stopBudgetMs = 300;
    auto client = std::make_unique<XTCPGenericClient> (settings);
    client->XaddGenericMessageListener (&holding);
    client->XstartClient();
    LogCapture log;

    ASSERT_TRUE (send (*client, device.address(), device.port(), *description, {}));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));
    device.push ({ { "hold", 0 } });
    ASSERT_TRUE (waitUntil ([&] { return holding.entered.load(); }, C_faultWaitMs));

    client->XstopClient();
    EXPECT_TRUE (log.contains ("XTCPGenericClient->XstopClient: 1 connection(s) still busy after 300ms. Handed to clean-up."));
    EXPECT_FALSE (holding.left.load());

    // The client goes while the reader is still in the call; the thread was left to end it and
    // returns once let go.
    client.reset();
    holding.release.signal();
    EXPECT_TRUE (waitUntil ([&] { return holding.left.load(); }, C_faultWaitMs));
    EXPECT_TRUE (device.waitForPeerClose (C_faultWaitMs));
}

TEST (XTCPGenericClient, ReleasedConnectionGoesAtTheNextTickWhateverItsDescription)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    const auto other = makeDescription ({ { "FRAME_TYPE", "4" } });
    FakeGenericTcpDevice device;
    RunningClient running;
    String address (device.address());

    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "a"));
    running.client.XreleaseConnection (address, device.port(), other.get());
    EXPECT_FALSE (send (running.client, device.address(), device.port(), *description, "b"));

    EXPECT_TRUE (waitUntil ([&] { running.client.XtimerCallback(); return running.client.XgetConnectionCount() == 0; }, C_faultWaitMs));
    EXPECT_TRUE (device.waitForPeerClose (C_faultWaitMs));
    EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "c"));
    EXPECT_TRUE (device.waitForBytes (2, C_faultWaitMs));
    EXPECT_EQ (device.received(), "ac");
    EXPECT_EQ (device.acceptedCount(), 2);
}
