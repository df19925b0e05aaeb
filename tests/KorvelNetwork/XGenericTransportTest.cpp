#include "NetworkTestSupport.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPGenericServer.h"
#include "KorvelUtility/XStopToken.h"
#include "support/FakeGenericPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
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

        bool has (const std::string& bytes) const
        {
            const auto taken = all();
            return std::find (taken.begin(), taken.end(), bytes) != taken.end();
        }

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

    // What a caller leaves the connection to apply of its reply: a call into the record with a
    // copy of the reply's bytes.
    XTCPGenericClientConnection::XReplyReader applyInto (HangingCalls& calls)
    {
        return [&calls] (const unsigned char* bytes, int length) -> XTCPGenericClientConnection::XReplyApply
        {
            const std::string reply ((const char*) bytes, (size_t) length);
            return [&calls, reply] { calls.call (reply); };
        };
    }

    // A caller on a thread of its own, its work under `stop` when one is given, that sends the
    // request with reply and leaves its apply to the connection; at its end the hanging call is let
    // go and the thread joined.
    struct ApplyingCaller
    {
        ApplyingCaller (XTCPGenericClient& client, String& target, int port, const XGenericProtocolDescription* description,
                        const std::string& request, HangingCalls& record, XStopToken* stop = nullptr)
            : calls (record),
              thread ([&client, &target, port, description, request, stop, this]
              {
                  const std::unique_ptr<XStopToken::XScope> scope (stop != nullptr ? new XStopToken::XScope (*stop) : nullptr);
                  std::string data (request);
                  unsigned char reply[16] = {};
                  replied = client.XsendMessageAndGetReply (target, port, description, false, data.data(),
                                                            (unsigned int) data.size(), reply, sizeof (reply), {},
                                                            applyInto (calls));
                  returnedAtMs = Time::getMillisecondCounterHiRes();
                  returned = true;
              })
        {
        }

        ~ApplyingCaller()   { calls.released.signal(); thread.join(); }

        HangingCalls& calls;
        std::atomic<int> replied { 0 };
        std::atomic<bool> returned { false };
        std::atomic<double> returnedAtMs { 0.0 };
        std::thread thread;
    };

    struct HangingHandOnCase
    {
        const char* name;
        const char* hangOn;     // the call that hangs: the reply's apply ("ans1") or the listener's call
                                // on the report the device sent before the request ("rep0")
        std::vector<std::string> calls;  // the calls in the order they began
    };

    // A device that answers "ask" with "ans1" and then "rep1", and a client whose listener records
    // into `calls`, the call on `hangOn` hanging.
    struct HangingDevice
    {
        explicit HangingDevice (const char* hangOn)
            : device ([] (const std::string& chunk)
              {
                  return chunk == "ask" ? Segments { { "ans1", 0 }, { "rep1", 0 } } : Segments {};
              }),
              listener (calls),
              running (&listener),
              target (device.address())
        {
            calls.hangOn = hangOn;
        }

        // Opens the connection ("open" sent); when the listener's call on "rep0" is to hang, the
        // device then sends that report and the call hangs. True when so far all went.
        bool open (const XGenericProtocolDescription& description)
        {
            if (! send (running.client, device.address(), device.port(), description, "open") || ! device.waitForBytes (4, C_faultWaitMs))
                return false;

            if (calls.hangOn != "rep0")
                return true;

            device.push ({ { "rep0" } });
            return waitUntil ([&] { return calls.hanging.load(); }, C_faultWaitMs);
        }

        FakeGenericTcpDevice device;
        HangingCalls calls;
        HangingListener listener;
        RunningClient running;
        String target;
    };
}

// On one connection the device's messages and the apply of a reply that its caller leaves to the
// connection are handed on one at a time, in the order the device sent them, by the connection's
// thread: a call that hangs holds no caller (the caller returns once its exchange is done), and the
// hand-ons after it wait for it, whether the apply hangs or the listener's call on a report that
// came before the request.
TEST (XTCPGenericClient, AHandOnThatHangsHoldsNoCallerAndTheOnesAfterItFollowInOrder)
{
    ASSERT_TRUE (PeerNetwork::available());
    const std::vector<HangingHandOnCase> cases {
        { "ApplyHangs", "ans1", { "ans1", "rep1" } },
        { "ListenerHangs", "rep0", { "rep0", "ans1", "rep1" } },
    };
    const auto description = makeDescription ({ { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } });

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        HangingDevice hanging (row.hangOn);
        auto& device = hanging.device;
        auto& calls = hanging.calls;
        // The connection, and with the listener's row the report before the request.
        ASSERT_TRUE (hanging.open (*description));

        const ApplyingCaller caller (hanging.running.client, hanging.target, device.port(), description.get(), "ask", calls);

        EXPECT_TRUE (waitUntil ([&] { return caller.returned.load(); }, C_faultWaitMs)) << "the caller waited for a hand-on";
        EXPECT_EQ (caller.replied.load(), 4);
        EXPECT_TRUE (waitUntil ([&] { return calls.hanging.load(); }, C_faultWaitMs));
        // A wait that must run out: the hand-ons after the hanging call wait for it.
        EXPECT_FALSE (waitUntil ([&] { return calls.all().size() > 1; }, 300)) << "a hand-on began while the one before it hung";

        calls.released.signal();
        EXPECT_TRUE (waitUntil ([&] { return calls.all().size() == row.calls.size() && ! calls.hanging; }, C_faultWaitMs));
        EXPECT_EQ (calls.all(), row.calls);
    }
}

// A connection retired while its thread is in a call that hangs (a reply's apply, or a listener's
// call on a report that came before the request; another caller's read timed out and closed the
// connection) still hands on what the device sent behind it once the call has ended; but what
// it still holds goes, as the rest of the client's queues do, when the client stops meanwhile.
TEST (XTCPGenericClient, ARetiredConnectionHandsOnWhatCameBehindACallThatHungUnlessTheClientStops)
{
    ASSERT_TRUE (PeerNetwork::available());
    struct RetiredCase
    {
        const char* name;
        const char* hangOn;
        bool stopWhileHanging;
        std::vector<std::string> calls;  // the calls in the order they began
    };
    const std::vector<RetiredCase> cases {
        { "ApplyHangs", "ans1", false, { "ans1", "rep1" } },
        { "ListenerHangs", "rep0", false, { "rep0", "ans1", "rep1" } },
        { "ApplyHangsAtTheStop", "ans1", true, { "ans1" } },
        { "ListenerHangsAtTheStop", "rep0", true, { "rep0" } },
    };
    const auto description = makeDescription ({ { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } });

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        HangingDevice hanging (row.hangOn);
        auto& device = hanging.device;
        auto& calls = hanging.calls;
        auto& running = hanging.running;
        ASSERT_TRUE (hanging.open (*description));

        const ApplyingCaller caller (running.client, hanging.target, device.port(), description.get(), "ask", calls);
        ASSERT_TRUE (waitUntil ([&] { return caller.returned.load() && calls.hanging.load(); }, C_faultWaitMs));
        EXPECT_EQ (caller.replied.load(), 4);
        ASSERT_TRUE (device.waitForBytes (7, C_faultWaitMs));

        // Another caller's read times out and closes the connection; the next send retires it.
        std::string reply;
        EXPECT_EQ (sendWithReply (running.client, device.address(), device.port(), *description, "two", reply), -1);
        EXPECT_TRUE (send (running.client, device.address(), device.port(), *description, "more"));
        ASSERT_TRUE (device.waitForConnections (2, C_faultWaitMs));

        if (row.stopWhileHanging)
            running.client.XstopClient();

        calls.released.signal();

        if (row.stopWhileHanging)
        {
            EXPECT_TRUE (waitUntil ([&] { return ! calls.hanging.load(); }, C_faultWaitMs));
            // A wait that must run out: nothing queued behind the hanging call is handed on.
            EXPECT_FALSE (waitUntil ([&] { return calls.all().size() > row.calls.size(); }, 300));
        }
        else
        {
            EXPECT_TRUE (waitUntil ([&] { return calls.all().size() == row.calls.size(); }, C_faultWaitMs));
        }

        EXPECT_EQ (calls.all(), row.calls);
    }
}

namespace
{
    // Of what the device sends before a request: how the test has it come, and what the listeners
    // get of it.
    struct EarlierMessageCase
    {
        const char* name;
        FakeGenericTcpDevice::Manner manner;
        const char* unread;             // the device's messages the test has waiting, unread, when the
                                        // first request goes out: "greeting", "reports" (three it sends
                                        // unasked), "ack" (the answer of a plain send) or "part" (the
                                        // first bytes of the answer)
        int asks;                       // requests, each answered "ans<n>"
        std::vector<std::string> heard; // what the listeners get, in order
    };

    FakeGenericTcpDevice::Manner greeting (int afterMs, bool closeAfterAnswer = false, int every = 1)
    {
        FakeGenericTcpDevice::Manner manner;
        manner.greeting = "HELLO\r";
        manner.greetingAfterMs = afterMs;
        manner.closeAfterAnswer = closeAfterAnswer;
        manner.greetEvery = every;
        return manner;
    }

    void PrintTo (const EarlierMessageCase& row, std::ostream* stream)   { *stream << row.name; }

    // Greetings come a moment after the accept, past the connection's first read, and the test
    // waits for them; a device that closes after its answer greets the next connection after the
    // request has come, so only its first request meets a greeting that waits.
    const EarlierMessageCase C_earlierMessageCases[] = {
        { "AGreetingOnEachConnection",        greeting (30),          "greeting", 5, { "HELLO\r" } },
        { "AGreetingAndACloseAfterEachAnswer", greeting (30, true),   "greeting", 1, { "HELLO\r" } },
        { "AGreetingOnSomeConnectionsAndACloseAfterEachAnswer", greeting (30, true, 2), "greeting", 2, { "HELLO\r" } },
        { "ReportsSentUnasked",               {},                     "reports",  3, { "zz1\r", "zz2\r", "zz3\r" } },
        { "APlainSendsAnswerStillUnread",     {},                     "ack",      3, { "ack\r" } },
        { "ThePartOfTheAnswerBeforeTheRequest", {},                   "part",     1, {} },
        { "NothingBefore",                    {},                     "",         3, {} },
    };

    class XGenericEarlierMessages : public ::testing::TestWithParam<EarlierMessageCase> {};
}

// The reply of a request is the first whole message the device sends after it. Every whole message
// that was there when the request went out (a greeting, a report, the answer of a plain send:
// read by the connection's thread, or still waiting in the socket) goes to the listeners, in
// order, and never as the reply; a message begun before the request and ended after it is the
// reply. Each request gets its own answer, and no answer reaches the listeners.
TEST_P (XGenericEarlierMessages, AReplyIsTheFirstMessageAfterItsRequest)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto& row = GetParam();
    const std::string unread (row.unread);
    const auto description = makeDescription ({ { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d" } });
    FakeGenericTcpDevice device ([&unread] (const std::string& chunk) -> Segments
    {
        // A moment after, past the connection's first read.
        if (chunk == "cmd\r")
            return { { "ack\r", 30 } };

        if (chunk.rfind ("ask", 0) != 0)
            return {};

        const std::string answer = "ans" + chunk.substr (3);
        // The part the device sent before the request is not sent again.
        return { { unread == "part" ? answer.substr (2) : answer } };
    }, row.manner);
    RecordingMessageListener listener;
    RunningClient running (&listener);

    ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, "open\r"));
    ASSERT_TRUE (device.waitForBytes (5, C_faultWaitMs));

    if (unread == "greeting")
        ASSERT_TRUE (waitUntil ([&] { return device.greetedCount() == 1; }, C_faultWaitMs));
    else if (unread == "reports")
        device.push ({ { "zz1\r" }, { "zz2\r" }, { "zz3" }, { "\r" } });
    else if (unread == "ack")
        ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, "cmd\r")
                     && waitUntil ([&] { return device.answeredCount() == 1; }, C_faultWaitMs));
    else if (unread == "part")
        device.push ({ { "an" } });

    for (int ask = 1; ask <= row.asks; ++ask)
    {
        std::string reply;
        const auto request = "ask" + std::to_string (ask) + "\r";
        EXPECT_EQ (sendWithReply (running.client, device.address(), device.port(), *description, request, reply),
                   (int) request.size()) << "ask " << ask;
        EXPECT_EQ (reply, "ans" + std::to_string (ask) + "\r") << "ask " << ask;

        // The next request goes out once the device has ended the connection it answered on.
        if (row.manner.closeAfterAnswer)
            EXPECT_TRUE (waitUntil ([&] { return device.openCount() == 0; }, C_faultWaitMs));
    }

    EXPECT_TRUE (listener.waitForCount (row.heard.size())) << "the listeners got " << listener.frames().size();
    // Nothing more comes: a wait that must run out.
    EXPECT_FALSE (waitUntil ([&] { return listener.frames().size() > row.heard.size(); }, 200));
    EXPECT_EQ (listener.frames(), row.heard);
}

INSTANTIATE_TEST_SUITE_P (XGenericTransport, XGenericEarlierMessages, ::testing::ValuesIn (C_earlierMessageCases),
                          [] (const ::testing::TestParamInfo<EarlierMessageCase>& info) { return std::string (info.param.name); });

// A device that sends unasked without pause (every 1 ms) while requests go to it: every message it
// sends goes either to one request as its reply or to the listeners, once, and the listeners get
// theirs in the order it sent them; each request takes in what waited when it went out, no more,
// and gets a reply.
TEST (XTCPGenericClient, ADeviceThatSendsWithoutPauseLosesNothingToTheRequests)
{
    ASSERT_TRUE (PeerNetwork::available());
    constexpr int asks = 20;
    const auto description = makeDescription ({ { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d" } });
    FakeGenericTcpDevice::Manner manner;
    manner.pushed = [] (int n) { return "z" + std::to_string (n) + "\r"; };
    manner.pushEveryMs = 1;
    // Requests that come together are answered each.
    FakeGenericTcpDevice device ([] (const std::string& chunk)
    {
        Segments answers;

        for (size_t start = 0, end = chunk.find ('\r'); end != std::string::npos; start = end + 1, end = chunk.find ('\r', start))
            if (chunk.compare (start, 3, "ask") == 0)
                answers.push_back ({ "ans" + chunk.substr (start + 3, end + 1 - start - 3) });

        return answers;
    }, manner);
    RecordingMessageListener listener;
    RunningClient running (&listener);

    ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, "open\r"));
    ASSERT_TRUE (waitUntil ([&] { return device.pushedCount() >= 5; }, C_faultWaitMs));
    std::multiset<std::string> replies;

    for (int ask = 1; ask <= asks; ++ask)
    {
        std::string reply;
        EXPECT_GT (sendWithReply (running.client, device.address(), device.port(), *description,
                                  "ask" + std::to_string (ask) + "\r", reply), 0) << "ask " << ask;
        replies.insert (reply);
    }

    device.stopPushing();
    const int pushed = device.pushedCount();
    std::multiset<std::string> sent;

    for (int n = 1; n <= pushed; ++n)
        sent.insert ("z" + std::to_string (n) + "\r");

    for (int ask = 1; ask <= asks; ++ask)
        sent.insert ("ans" + std::to_string (ask) + "\r");

    EXPECT_TRUE (listener.waitForCount (sent.size() - replies.size()));
    const auto heard = listener.frames();
    auto all = replies;
    all.insert (heard.begin(), heard.end());
    EXPECT_EQ (all, sent) << "messages lost or handed on twice";

    // In the device's order: each kind's numbers rise.
    int lastPush = 0, lastAnswer = 0;

    for (const auto& frame : heard)
    {
        auto& last = frame[0] == 'z' ? lastPush : lastAnswer;
        const int number = std::atoi (frame.c_str() + (frame[0] == 'z' ? 1 : 3));
        EXPECT_GT (number, last) << frame << " came out of order";
        last = number;
    }
}

// The connection's thread waits for the device's bytes with no lock held: one caller's commands
// in a row never wait for it, however long the thread waits for bytes (a minute here, so that a
// thread that waited under the send lock would hold the next command that long), and what the
// device sends unasked afterwards still reaches the listeners.
TEST (XTCPGenericClient, OneCallersCommandsInARowNeverWaitForTheIdleReader)
{
    ASSERT_TRUE (PeerNetwork::available());
    constexpr int C_commands = 20;
    const auto description = makeDescription ({ { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d" } });
    FakeGenericTcpDevice device ([] (const std::string& chunk)
    {
        return chunk.rfind ("ask", 0) == 0 ? Segments { { "ans" + chunk.substr (3) } } : Segments {};
    });
    RecordingMessageListener listener;
    auto settings = quickClientSettings();
    settings.readWaitMs = 60000;
    RunningClient running (&listener, settings);

    const int answered = stepsDoneInARow (C_commands, [&] (int index)
    {
        std::string reply;
        const auto request = "ask" + std::to_string (index) + "\r";
        return sendWithReply (running.client, device.address(), device.port(), *description, request, reply)
                   == (int) request.size() && reply == "ans" + request.substr (3);
    });
    EXPECT_EQ (answered, C_commands) << "the next command waited for the connection's thread";

    device.push ({ { "rep1\r" } });
    EXPECT_TRUE (listener.waitForCount (1));
    EXPECT_EQ (listener.frames(), std::vector<std::string> { "rep1\r" });
}

// Two devices each send a report unasked, and the listener of each connection asks the other
// device on its report: each ask returns once its own exchange is done, with its own answer,
// and neither listener holds the other's (the asks wait for no hand-on). Each ask goes out once
// both reports are in their listeners' hands, so that no report is on its way to the connection
// an ask goes out on (a message on its way when the request goes out is no different from its
// reply).
TEST (XTCPGenericClient, ListenersThatAskTheOtherDeviceHoldNeitherAndGetTheirOwnAnswers)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto description = makeDescription ({ { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } });
    const auto answer = [] (const std::string& chunk) { return chunk == "askA" || chunk == "askB" ? Segments { { "ans" + chunk.substr (3) } } : Segments {}; };
    FakeGenericTcpDevice first (answer), second (answer);

    // On the report of one device it asks the other one.
    struct Asking : public XGenericProtocolListener
    {
        void XgenericMessageHandler (KorvelControlTransportType, String&, int port, void* data, unsigned int length) override
        {
            const std::string report (static_cast<const char*> (data), length);

            if (report != "repA" && report != "repB")
                return;

            // Both listeners are in their calls, each on its own connection's thread, before
            // either asks.
            {
                std::unique_lock<std::mutex> guard (lock);
                ++inCalls;
                bothInCalls.notify_all();
                bothInCalls.wait_for (guard, std::chrono::milliseconds (C_faultWaitMs), [this] { return inCalls == 2; });
            }

            const bool fromFirst = port == first->port();
            const auto& other = fromFirst ? *second : *first;
            String target (other.address());
            std::string request = fromFirst ? "askB" : "askA";
            unsigned char reply[16] = {};
            // It leaves the apply of its reply to the connection, as the service does.
            const int got = client->XsendMessageAndGetReply (target, other.port(), description, false, request.data(), 4,
                                                                reply, sizeof (reply), {}, applyAs (report));
            std::lock_guard<std::mutex> guard (lock);
            replies[report] = got > 0 ? std::string ((const char*) reply, (size_t) got) : std::string();
        }

        XTCPGenericClientConnection::XReplyReader applyAs (const std::string& report)
        {
            return [this, report] (const unsigned char* bytes, int size) -> XTCPGenericClientConnection::XReplyApply
            {
                const std::string reply ((const char*) bytes, (size_t) size);
                return [this, report, reply] { std::lock_guard<std::mutex> guard (lock); applied[report] = reply; };
            };
        }

        std::map<std::string, std::string> taken() const   { std::lock_guard<std::mutex> guard (lock); return replies; }
        std::map<std::string, std::string> appliedCopy() const   { std::lock_guard<std::mutex> guard (lock); return applied; }

        XTCPGenericClient* client = nullptr;
        const XGenericProtocolDescription* description = nullptr;
        const FakeGenericTcpDevice* first = nullptr;
        const FakeGenericTcpDevice* second = nullptr;
        mutable std::mutex lock;
        std::condition_variable bothInCalls;
        int inCalls = 0;                              // the listener calls begun on a report
        std::map<std::string, std::string> replies;  // the report -> what its listener's ask got
        std::map<std::string, std::string> applied;  // the report -> the reply its ask's apply applied
    } asking;

    asking.description = description.get();
    asking.first = &first;
    asking.second = &second;
    RunningClient running (&asking);
    asking.client = &running.client;

    ASSERT_TRUE (send (running.client, first.address(), first.port(), *description, "open"));
    ASSERT_TRUE (send (running.client, second.address(), second.port(), *description, "open"));
    ASSERT_TRUE (first.waitForBytes (4, C_faultWaitMs) && second.waitForBytes (4, C_faultWaitMs));

    // Both at once: each connection's listener asks on the other while that one's asks on it.
    std::thread other ([&] { second.push ({ { "repB" } }); });
    first.push ({ { "repA" } });
    other.join();

    // Well within the hand-on bound a mutual wait would cost.
    EXPECT_TRUE (waitUntil ([&] { return asking.taken().size() == 2; }, 3000)) << "the listeners held each other";
    EXPECT_TRUE (waitUntil ([&] { return asking.taken().size() == 2; }, C_faultWaitMs));
    const std::map<std::string, std::string> expected { { "repA", "ansB" }, { "repB", "ansA" } };
    EXPECT_EQ (asking.taken(), expected);
    EXPECT_TRUE (waitUntil ([&] { return asking.appliedCopy().size() == 2; }, C_faultWaitMs));
    EXPECT_EQ (asking.appliedCopy(), expected);
}

// While a listener's call hangs, requests still take in what the device sent before them, to be
// handed on after the call: at most the connection's bound of messages waits so. Past it the
// oldest message waiting gives its place, logged once, and never a reply's apply: the device's
// last word, a report that came with the reply of a request, is handed on after that reply's
// apply, and what waited goes on in order once the call has ended.
TEST (XTCPGenericClient, WhatWaitsBehindAListenerCallThatHangsIsBoundedAndKeepsTheDevicesLastWord)
{
    ASSERT_TRUE (PeerNetwork::available());
    constexpr int sent = (int) XTCPReadingConnection::C_maxQueuedMessages + 300;
    const auto description = makeDescription ({ { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } });
    // The report "last" comes with the first answer, in one write.
    FakeGenericTcpDevice device ([] (const std::string& chunk)
    {
        return chunk == "ask1" ? Segments { { "ans1last" } } : chunk == "ask2" ? Segments { { "ans2" } } : Segments {};
    });
    HangingCalls calls;
    calls.hangOn = "hold";
    HangingListener listener (calls);
    RunningClient running (&listener);
    String target (device.address());
    LogCapture log;

    ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, "open"));
    ASSERT_TRUE (device.waitForBytes (4, C_faultWaitMs));
    device.push ({ { "hold" } });
    ASSERT_TRUE (waitUntil ([&] { return calls.hanging.load(); }, C_faultWaitMs));

    std::string reports;
    char number[8];

    for (int index = 0; index < sent; ++index)
    {
        std::snprintf (number, sizeof (number), "%04d", index);
        reports += number;
    }

    device.push ({ { reports } });

    for (const std::string ask : { "ask1", "ask2" })
    {
        std::string data (ask);
        unsigned char reply[16] = {};
        EXPECT_EQ (running.client.XsendMessageAndGetReply (target, device.port(), description.get(), false, data.data(), 4,
                                                           reply, sizeof (reply), {}, applyInto (calls)), 4) << ask;
        EXPECT_EQ (std::string ((const char*) reply, 4), "ans" + ask.substr (3));
    }

    EXPECT_EQ (log.count ("XTCPGenericClientConnection->run: 1024 messages from " + device.address() + ":" + std::to_string (device.port())
                          + " wait to be handed on. Dropping the oldest until they have gone"), 1);

    calls.released.signal();
    // The call that hung, the bound's newest reports but one, the first apply, the report that
    // came with its reply, the second apply.
    std::vector<std::string> expected { "hold" };

    for (int index = sent - (int) XTCPReadingConnection::C_maxQueuedMessages + 1; index < sent; ++index)
    {
        std::snprintf (number, sizeof (number), "%04d", index);
        expected.push_back (number);
    }

    expected.insert (expected.end(), { "ans1", "last", "ans2" });
    EXPECT_TRUE (waitUntil ([&] { return calls.all().size() >= expected.size(); }, C_faultWaitMs));
    // Nothing more comes: a wait that must run out.
    EXPECT_FALSE (waitUntil ([&] { return calls.all().size() > expected.size(); }, 200));
    const auto heard = calls.all();
    ASSERT_EQ (heard.size(), expected.size());

    for (size_t index = 0; index < heard.size(); ++index)
        ASSERT_EQ (heard[index], expected[index]) << "in place " << index;
}

namespace
{
    struct StoppedRequestCase
    {
        const char* name;
        const char* waitsFor;   // "reply": the device holds it; "report": a listener call on a report
                                // of the same connection hangs; "predecessor": a listener call of the
                                // connection this one replaced hangs
        std::vector<std::string> calls;  // what the listeners (and an apply) got, in order
    };
}

// A request of stopped work (XStopToken: a proxy's command whose manager left its service) ends
// at its stop however long the device holds its reply, and a reply that its caller left to the
// connection to apply is dropped when the stop comes before its apply runs: behind a listener
// call that hangs on a report the device sent before it, or on the last message of the
// connection the request's connection replaced. What the device sent after the reply is handed
// on all the same.
TEST (XTCPGenericClient, ARequestOfStoppedWorkEndsAtItsStopAndItsReplyIsNotApplied)
{
    ASSERT_TRUE (PeerNetwork::available());
    const StoppedRequestCase cases[] = {
        { "TheDeviceHoldsTheReply", "reply", {} },
        { "BehindAReportsListenerCallThatHangs", "report", { "rep0", "rep1" } },
        { "BehindTheReplacedConnectionsListenerCallThatHangs", "predecessor", { "ans0", "aft0", "rep1" } },
    };
    const ScopedLogLevel level (XLogLevelInfo);
    const auto description = makeDescription ({ { "FRAME_TYPE", "3" }, { "FIXED_LENGTH", "4" } });

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        const std::string waitsFor (row.waitsFor);
        FakeGenericTcpDevice::Manner manner;
        // The device of the predecessor's row answers and closes: the request goes out on a new connection.
        manner.closeAfterAnswer = waitsFor == "predecessor";
        FakeGenericTcpDevice device ([&waitsFor] (const std::string& chunk) -> Segments
        {
            if (chunk == "last")
                return { { "ans0" }, { "aft0" } };
            if (chunk == "ask1" && waitsFor != "reply")
                return { { "ans1" }, { "rep1" } };
            return {};
        }, manner);
        HangingCalls calls;
        calls.hangOn = waitsFor == "report" ? "rep0" : "aft0";
        HangingListener listener (calls);
        auto settings = quickClientSettings();
        settings.replyTimeoutMs = 10000;
        RunningClient running (&listener, settings);
        String target (device.address());
        LogCapture log;

        ASSERT_TRUE (send (running.client, device.address(), device.port(), *description, waitsFor == "predecessor" ? "last" : "open"));
        ASSERT_TRUE (device.waitForBytes (4, C_faultWaitMs));

        if (waitsFor == "report")
            device.push ({ { "rep0" } });

        if (waitsFor != "reply")
            ASSERT_TRUE (waitUntil ([&] { return calls.hanging.load(); }, C_faultWaitMs));

        XStopToken stop;
        const ApplyingCaller caller (running.client, target, device.port(), description.get(), "ask1", calls, &stop);
        ASSERT_TRUE (device.waitForBytes (8, C_faultWaitMs));

        if (waitsFor == "reply")
        {
            const auto stoppedAt = Time::getMillisecondCounterHiRes();
            stop.XrequestStop();
            ASSERT_TRUE (waitUntil ([&] { return caller.returned.load(); }, C_faultWaitMs));
            EXPECT_LT (caller.returnedAtMs - stoppedAt, 1000.0) << "the request outlived its stop";
            EXPECT_EQ (caller.replied.load(), -1);
            EXPECT_TRUE (log.contains ("XTCPGenericClientConnection->XsendMessageAndGetReply: Stopped while waiting for the remote reply. Connection closed"));
            EXPECT_FALSE (log.contains ("Timeout on Read"));
            continue;
        }

        // The request returns once its exchange is done, while the call before its apply hangs;
        // its work is stopped before the apply's time comes.
        ASSERT_TRUE (waitUntil ([&] { return caller.returned.load(); }, C_faultWaitMs)) << "the request waited for a hand-on";
        EXPECT_EQ (caller.replied.load(), 4);
        stop.XrequestStop();
        calls.released.signal();

        // The connection replaced goes once its hanging call has ended; the ticks end its wait at the latest.
        for (int tick = 0; tick < 3 && ! waitUntil ([&] { return calls.has ("rep1"); }, 300); ++tick)
            running.client.XtimerCallback();

        EXPECT_TRUE (waitUntil ([&] { return calls.has ("rep1"); }, C_faultWaitMs)) << "what came after the reply";
        EXPECT_EQ (calls.all(), row.calls) << "the stopped request's reply was applied";
    }
}

// A connection whose thread begins after stopped work closed it (its request was stopped while
// the reply was due) has nothing to do and says so, but as no failure: an error line only where
// something failed, as when a reply that never came closed it.
TEST (XTCPGenericClient, AThreadThatBeginsAfterAStopClosedItsConnectionLogsNoError)
{
    ASSERT_TRUE (PeerNetwork::available());
    const ScopedLogLevel level (XLogLevelInfo);
    const auto description = makeDescription ({ { "FRAME_TYPE", "4" } });
    FakeGenericTcpDevice device;  // never answers

    for (const bool stopped : { true, false })
    {
        SCOPED_TRACE (stopped ? "closed at a stop" : "closed after a reply time-out");
        auto settings = quickClientSettings();
        settings.replyTimeoutMs = stopped ? 10000 : 200;
        String target (device.address());
        XTCPGenericClientConnection connection (target, device.port(), description.get(), settings);
        ASSERT_TRUE (connection.XisActive());
        LogCapture log;
        XStopToken stop;
        std::atomic<int> replied { 0 };
        std::thread caller ([&]
        {
            const XStopToken::XScope scope (stop);
            unsigned char reply[16] = {};
            replied = connection.XsendMessageAndGetReply ("ask", 3, reply, sizeof (reply));
        });

        if (stopped)
        {
            EXPECT_TRUE (device.waitForBytes (3, C_faultWaitMs));
            stop.XrequestStop();
        }

        caller.join();
        EXPECT_EQ (replied.load(), -1);
        EXPECT_TRUE (connection.XisClosed());

        ASSERT_TRUE (connection.startThread());
        EXPECT_TRUE (connection.waitForThreadToExit (C_faultWaitMs));
        const std::string line = "XTCPGenericClientConnection->run: Not able to run background processing Thread on TCP port "
                                 + std::to_string (device.port());
        EXPECT_EQ (log.count ("*INFO   * " + line), stopped ? 1 : 0) << log.text();
        EXPECT_EQ (log.count ("*ERROR  * " + line), stopped ? 0 : 1) << log.text();
    }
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

// A stop waits for no listener's call: a reader thread in one is left to end on its own.
TEST (XTCPGenericClient, StopLeavesAReaderThreadInAListenerCallToEndOnItsOwn)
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
    EXPECT_FALSE (holding.left.load()) << "the stop waited for the listener's call";
    EXPECT_TRUE (log.contains ("XTCPGenericClient->XstopClient: The thread of " + device.address() + ":" + std::to_string (device.port())
                               + " is still in a listener call. Left to end on its own."));
    EXPECT_FALSE (log.contains ("still busy after"));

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

//==============================================================================
// A device that answers each command and then ends its connection: its close may cross the
// caller's next command, which it then never reads (the close resets the connection for it). That
// command goes again on a new connection, which the pool opens at once, and reaches the device
// once. A device that reads the next command and closes unanswered has the command: it is not sent
// again, and the key gets no second new connection before the tick.
namespace
{
    struct ClosingDeviceCase
    {
        const char* name;
        bool readsTheNextCommand;  // false: it closes as the next command arrives, unread
    };

    void PrintTo (const ClosingDeviceCase& row, std::ostream* stream)   { *stream << row.name; }

    // One connection at a time on the peer address: reads a command (up to its CR), answers
    // "ok " and the command, waits for the next command to arrive and closes, having read it or
    // not. Every command it read is recorded.
    class AnswerThenCloseDevice
    {
    public:
        explicit AnswerThenCloseDevice (bool readsNext) : readsNext (readsNext)
        {
            // Made in the peer namespace; served from any thread.
            PeerNetwork::run ([this]
            {
                listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in local {};
                local.sin_family = AF_INET;
                ::inet_pton (AF_INET, PeerNetwork::C_peerAddress, &local.sin_addr);
                socklen_t size = sizeof (local);

                if (::bind (listener, (sockaddr*) &local, size) == 0 && ::listen (listener, 8) == 0
                      && ::getsockname (listener, (sockaddr*) &local, &size) == 0)
                    boundPort = ntohs (local.sin_port);
            });

            server = std::thread ([this] { serve(); });
        }

        ~AnswerThenCloseDevice()
        {
            stopping = true;
            ::shutdown (listener, SHUT_RDWR);
            server.join();
            ::close (listener);
        }

        int port() const        { return boundPort; }
        int accepted() const    { return acceptedCount; }

        std::vector<std::string> commands() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return read;
        }

    private:
        // Up to a CR, within the wait: the command, or empty when none came.
        std::string readCommand (int fd)
        {
            std::string command;
            char byte = 0;

            while (! stopping && waitReadable (fd, C_faultWaitMs) && ::recv (fd, &byte, 1, 0) == 1)
            {
                command += byte;

                if (byte == '\r')
                    return command;
            }

            return {};
        }

        static bool waitReadable (int fd, int waitMs)
        {
            pollfd descriptor { fd, POLLIN, 0 };
            return ::poll (&descriptor, 1, waitMs) == 1;
        }

        void serve()
        {
            while (! stopping)
            {
                const int fd = ::accept (listener, nullptr, nullptr);

                if (fd < 0)
                    return;

                ++acceptedCount;
                const auto command = readCommand (fd);

                if (! command.empty())
                {
                    record (command);
                    const auto answer = "ok " + command;
                    ::send (fd, answer.data(), answer.size(), MSG_NOSIGNAL);

                    // The next command arrives before the close.
                    if (waitReadable (fd, C_faultWaitMs) && readsNext)
                        record (readCommand (fd));
                }

                ::close (fd);
            }
        }

        void record (const std::string& command)
        {
            std::lock_guard<std::mutex> guard (lock);
            read.push_back (command);
        }

        const bool readsNext;
        int listener = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false };
        std::atomic<int> acceptedCount { 0 };
        mutable std::mutex lock;
        std::vector<std::string> read;
        std::thread server;
    };

    class XGenericClosingDevice : public ::testing::TestWithParam<ClosingDeviceCase> {};
}

TEST_P (XGenericClosingDevice, CommandsBackToBackGetTheirOwnAnswersAndReachTheDeviceOnce)
{
    const auto& row = GetParam();
    AnswerThenCloseDevice device (row.readsTheNextCommand);
    ASSERT_GT (device.port(), 0);
    const auto description = makeDescription ({ { "FRAME_TYPE", "2" }, { "STOP_BYTES", "0d" } });
    RunningClient running;
    constexpr int commands = 12;
    std::vector<std::string> sent, answered;
    int failed = 0;

    for (int index = 0; index < commands; ++index)
    {
        const auto command = "set " + std::to_string (index) + "\r";
        std::string reply;

        if (sendWithReply (running.client, PeerNetwork::C_peerAddress, device.port(), *description, command, reply) > 0)
            answered.push_back (reply);
        else
            ++failed;

        sent.push_back (command);
    }

    if (! row.readsTheNextCommand)
    {
        std::vector<std::string> expected;
        for (const auto& command : sent)
            expected.push_back ("ok " + command);

        EXPECT_EQ (failed, 0);
        EXPECT_EQ (answered, expected) << "each command its own answer";
        EXPECT_EQ (device.commands(), sent) << "each command reached the device once, in order";
        EXPECT_EQ (device.accepted(), commands);
    }
    else
    {
        // Each connection's first command is answered; the next one is read and left unanswered
        // (it fails and is not sent again); the rest wait for the tick (the client's own may come
        // during the run).
        const auto read = device.commands();
        EXPECT_EQ (std::set<std::string> (read.begin(), read.end()).size(), read.size()) << "nothing sent twice";
        EXPECT_LE (device.accepted(), 2) << "no more than one new connection a tick";
        EXPECT_EQ ((int) answered.size(), device.accepted());
        EXPECT_EQ (failed, commands - device.accepted());
    }
}

INSTANTIATE_TEST_SUITE_P (XGenericTransport, XGenericClosingDevice,
                          ::testing::Values (ClosingDeviceCase { "ClosesAsTheNextCommandArrives", false },
                                             ClosingDeviceCase { "ReadsTheNextCommandAndCloses", true }),
                          [] (const ::testing::TestParamInfo<ClosingDeviceCase>& info) { return std::string (info.param.name); });
