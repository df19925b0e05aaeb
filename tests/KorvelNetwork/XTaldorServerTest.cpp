/*
 * Tests the Taldor protocol from the framer that cuts a byte stream into messages, through the TCP
 * and UDP servers on loopback, up to simulated devices in other network namespaces. Framer tests
 * feed it bytes directly and compare the messages, the overflow result and the buffer size. Server
 * tests attach a recording listener to a running server, send raw bytes from a fake client, and
 * compare what the listener saw with what came back. Server callbacks run on other threads, so the
 * tests wait with time limits and share values through atomics or a lock. Listeners are declared
 * before the servers that point to them, so that they are destroyed after them.
 */
#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorStreamFramer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPTaldorServer.h"
#include "support/FakeTaldorPeers.h"
#include "support/TestWaits.h"

#include <thread>

using namespace korveltest;

namespace
{
    // The byte that opens a message in the escape framing; a CR closes it. It is kept as a string
    // so that frames can be built by concatenation.
    const std::string esc ("\x1b");

    // Feeds the chunks to a framer, taking every message as soon as it is whole; gives the
    // messages and whether the bound was passed.
    struct Framed
    {
        std::vector<std::string> frames;
        bool overflow = false;
        // Bytes the framer still holds after the last pass: the start of an unfinished message, or
        // a full buffer after an overflow.
        uint32 held = 0;
    };

    // The framer is taken by reference and keeps its state between calls, so a caller can put
    // bytes in first and collect them here with no chunks at all. The chunks are taken by value
    // because one is added below.
    Framed frameChunks (XTaldorStreamFramer& framer, std::vector<std::string> chunks)
    {
        Framed result;
        chunks.emplace_back();  // a last pass takes what is already held

        for (const auto& chunk : chunks)
        {
            uint32 taken = 0;

            // An append may take less than it is offered when the bound is reached, so the rest of
            // the chunk is offered again once whole messages have been consumed. With a bound of
            // 16 and a 17-byte message, 16 bytes go in, no end is found, and the overflow ends the
            // loop with 16 held.
            while (! result.overflow)
            {
                taken += framer.XappendBytes (chunk.data() + taken, (uint32) chunk.size() - taken);
                const unsigned char* frame = nullptr;
                uint32 length = 0;
                KorvelTaldorFramerResult found;

                while ((found = framer.XfindFrame (frame, length)) == KorvelTaldorFramerFrame)
                {
                    // The frame is only pointed to, so its bytes are copied out before
                    // XconsumeFrame gives it up.
                    result.frames.emplace_back ((const char*) frame, length);
                    framer.XconsumeFrame();
                }

                // The inner loop ends on the first result that is not a frame, so what is left
                // here is either an overflow or a need for more bytes.
                result.overflow = found == KorvelTaldorFramerOverflow;

                if (taken == chunk.size())
                    break;
            }
        }

        result.held = framer.XgetBufferedSize();
        return result;
    }

    // A TCP server of one of the Taldor protocols on a free port.
    struct RunningServer
    {
        // The listener is added before the thread starts, so that no connection can be served
        // without it. The server gets only a pointer, so the listener has to outlive this object.
        // A failed construction is reported with the port, but does not stop the test here.
        RunningServer (XNetworkProtocol protocol, XServerListener& listener, int fixedPort = 0)
        {
            port = fixedPort != 0 ? fixedPort : pickFreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, protocol, ok);
            EXPECT_TRUE (ok) << "port " << port;
            server->XaddServerListener (&listener);
            server->startThread();
        }

        ~RunningServer()   { stopServer (*server); }

        int port = 0;
        std::unique_ptr<XTCPServer> server;
    };

    // Answers every request with the request itself, unless the request names another answer.
    void answerRequests (const std::string& request, MemoryBlock& reply, unsigned int& replyLength)
    {
        // Two markers in the request pick the replies that must not be sent: a length of zero, and
        // a length one byte larger than the reply block. Other requests are echoed, so a client
        // can tell from the replies which requests were served and in what order.
        if (request.find ("/none") != std::string::npos)
            replyLength = 0;
        else if (request.find ("/toolong") != std::string::npos)
            replyLength = (unsigned int) reply.getSize() + 1;
        else
            writeReply (reply, replyLength, request);
    }

    // Reads from the client until `count` whole frames came or the time is up.
    std::vector<std::string> readFrames (FakeTcpClient& client, size_t count, int timeoutMs)
    {
        // The bytes live only for this call. Anything received beyond the last whole frame is lost
        // to the next call, so a test should have taken all it expects before calling again.
        std::string bytes;
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        // Short receives let the end time be checked between them. The result can hold fewer
        // frames than asked for after a timeout, or more when several arrive together; callers
        // compare the whole vector, so both show up as failures.
        while (TaldorWire::split (bytes).size() < count && Time::getMillisecondCounter() < end)
            bytes += client.receive (1, 50);

        return TaldorWire::split (bytes);
    }

    // A UDP server listener that records every message with the address of its datagram.
    class SourceRecordingListener : public XServerListener
    {
    public:
        struct Message
        {
            std::string bytes;
            XDatagramSource source;
        };

        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int* replyLength, unsigned char*) override
        {
            *replyLength = 0;
        }

        // The variant without a source is recorded with an empty one, so a server that called it
        // would fail the address checks instead of losing the message.
        void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char*) override
        {
            XudpMessageFromHandler (datagram, length, {}, nullptr);
        }

        void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                     unsigned char*) override
        {
            // Messages can arrive from several threads at once while the test thread polls, so the
            // vector is touched only under the lock.
            std::lock_guard<std::mutex> guard (lock);
            received.push_back ({ toString (datagram, length), source });
        }

        std::vector<Message> messages() const
        {
            std::lock_guard<std::mutex> guard (lock);
            // Returns a copy made under the lock; a reference would let the caller read the vector
            // while a delivery grows it.
            return received;
        }

    private:
        mutable std::mutex lock;
        std::vector<Message> received;
    };

    struct RunningUdpServer
    {
        RunningUdpServer (XServerListener& listener, int fixedPort = 0)
        {
            bool ok = false;
            server = std::make_unique<XUDPTaldorServer> (fixedPort, ok);
            EXPECT_TRUE (ok);
            // With the default port 0 the number is not known beforehand, so it is read back from
            // the server before the thread starts. Senders use this member and not the
            // constructor's argument.
            port = server->XgetLocalServerPort();
            server->XaddServerListener (&listener);
            server->startThread();
        }

        ~RunningUdpServer()   { stopServer (*server); }

        int port = 0;
        std::unique_ptr<XUDPTaldorServer> server;
    };
}

//==============================================================================
TEST (XTaldorStreamFramer, CutsStreamsIntoMessagesWithinTheBound)
{
    struct Case
    {
        const char* name;
        KorvelTaldorFrameStart start;
        uint32 bound;
        std::vector<std::string> chunks;
        std::vector<std::string> frames;
        bool overflow;
        // Bytes expected to stay in the buffer. Noise before the ESC does not count: for \"xx\",
        // ESC and \"Get /a\" it is 1 + 6 = 7.
        uint32 held;
    };

    // ESC, 14 letters and CR make 16 bytes, the largest message that a bound of 16 lets through.
    // The case sends it twice to show that a full buffer is free again after the message is
    // consumed.
    const std::string sixteen = esc + std::string (14, 'x') + "\r";
    const Case cases[] = {
        { "two in one chunk", KorvelTaldorFrameStartEscape, 1024, { esc + "Get /a:\r" + esc + "Get /b:\r" },
          { esc + "Get /a:\r", esc + "Get /b:\r" }, false, 0 },
        { "noise and CRs before the ESC", KorvelTaldorFrameStartEscape, 1024, { "\r\nab" + esc + "Ok \r" }, { esc + "Ok \r" }, false, 0 },
        { "a stream without ESC", KorvelTaldorFrameStartEscape, 1024, { "hello\r", "world\r" }, {}, false, 0 },
        { "three pieces", KorvelTaldorFrameStartEscape, 1024, { esc + "Se", "t /Dev/Mu", "te:1\r" }, { esc + "Set /Dev/Mute:1\r" }, false, 0 },
        { "a partial message stays held", KorvelTaldorFrameStartEscape, 1024, { "xx" + esc + "Get /a" }, {}, false, 7 },
        { "a second ESC before the CR belongs to the message", KorvelTaldorFrameStartEscape, 1024,
          { esc + "Up" + esc + "x\r" }, { esc + "Up" + esc + "x\r" }, false, 0 },
        { "exactly the bound", KorvelTaldorFrameStartEscape, 16, { sixteen, sixteen }, { sixteen, sixteen }, false, 0 },
        { "one byte past the bound", KorvelTaldorFrameStartEscape, 16, { esc + std::string (15, 'x') + "\r" }, {}, true, 16 },
        { "the bound without CR", KorvelTaldorFrameStartEscape, 16, { esc + std::string (20, 'x') }, {}, true, 16 },
        { "text line", KorvelTaldorFrameStartText, 1024, { "Get\r" }, { "Get\r" }, false, 0 },
        { "text: leading CRs dropped", KorvelTaldorFrameStartText, 1024, { "\r\rtext\r" }, { "text\r" }, false, 0 },
        { "text: CR LF leaves the LF", KorvelTaldorFrameStartText, 1024, { "a\r\nb\r" }, { "a\r", "\nb\r" }, false, 0 },
    };

    for (const auto& testCase : cases)
    {
        // A new framer for each case, so that held bytes, an overflow or a grown buffer cannot
        // reach the next one.
        XTaldorStreamFramer framer (testCase.bound, testCase.start);
        const auto result = frameChunks (framer, testCase.chunks);
        EXPECT_EQ (result.frames, testCase.frames) << testCase.name;
        EXPECT_EQ (result.overflow, testCase.overflow) << testCase.name;
        EXPECT_EQ (result.held, testCase.held) << testCase.name;
        // The buffer may grow while it works, but not past the bound, even in the cases that
        // overflow.
        EXPECT_LE (framer.XgetCapacity(), testCase.bound) << testCase.name;
    }
}

TEST (XTaldorStreamFramer, GrowsForALongMessageAndShrinksTenMessagesLater)
{
    XTaldorStreamFramer framer (4 * 1024 * 1024);
    // 1 + 4998 + 1 = 5000 bytes: too long for a buffer of 4096, so the capacity is expected to
    // reach 8192.
    const std::string longFrame = esc + std::string (4998, 'a') + "\r";

    // Read as a socket would: into the free space, at most 1000 bytes a time.
    for (size_t at = 0; at < longFrame.size();)
    {
        uint32 freeBytes = 0;
        // The space is asked for again on each pass, because the buffer grows on the way and an
        // earlier pointer may no longer be valid. The bytes written there count only once
        // XaddReceivedBytes is told how many there are.
        auto* space = framer.XgetFreeSpace (freeBytes);
        // With no free space the count below would be zero and the loop would never advance.
        ASSERT_GT (freeBytes, 0u);
        const auto count = jmin ((size_t) freeBytes, (size_t) 1000, longFrame.size() - at);
        memcpy (space, longFrame.data() + at, count);
        framer.XaddReceivedBytes ((uint32) count);
        at += count;
    }

    EXPECT_EQ (framer.XgetCapacity(), 8192u);
    // No chunks are given: the extra empty pass inside frameChunks takes the message already held.
    // This is message one of the ten that are counted below.
    EXPECT_EQ (frameChunks (framer, {}).frames, std::vector<std::string> { longFrame });

    // The long message was the first of ten.
    for (int index = 0; index < 8; ++index)
        frameChunks (framer, { esc + "Ok \r" });

    EXPECT_EQ (framer.XgetCapacity(), 8192u) << "nine messages";
    // One long message and eight short ones make nine, after which the capacity is still 8192.
    // This tenth one brings it down to 1024, so an added or removed message above would shift the
    // point being tested.
    frameChunks (framer, { esc + "Ok \r" });
    EXPECT_EQ (framer.XgetCapacity(), 1024u) << "ten messages";
}

//==============================================================================
TEST (XTCPTaldorProcessor, ServesEveryWholeMessageOfTheStreamInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> pieces;  // sent 300 ms apart
        std::vector<std::string> requests;
    };

    const Case cases[] = {
        { "two in one segment", { esc + "Get /a:\r" + esc + "Get /b:\r" }, { esc + "Get /a:\r", esc + "Get /b:\r" } },
        { "three pieces apart", { esc + "Set /D", "ev/Mute", ":1\r" }, { esc + "Set /Dev/Mute:1\r" } },
        { "noise first", { "\r\nzz" + esc + "Ok \r" }, { esc + "Ok \r" } },
        { "no ESC, then a message", { "hello\r", esc + "Ok \r" }, { esc + "Ok \r" } },
    };

    for (const auto& testCase : cases)
    {
        RecordingServerListener listener (answerRequests);
        // Each case has its own server and connection, so unfinished bytes of one case cannot be
        // joined to the next.
        RunningServer running (XNetworkProtocolTaldor, listener);
        FakeTcpClient client ("127.0.0.1", running.port);
        ASSERT_TRUE (client.isConnected());

        for (size_t index = 0; index < testCase.pieces.size(); ++index)
        {
            // The pause makes it likely that the pieces reach the server in separate reads; sent
            // back to back, TCP could join them and the case would no longer test reassembly.
            if (index > 0)
                Thread::sleep (300);
            client.send (testCase.pieces[index]);
        }

        // The listener echoes, so the same list is expected twice: as replies on the wire and as
        // requests seen by the listener. Noise and lines without ESC must appear in neither.
        EXPECT_EQ (readFrames (client, testCase.requests.size(), 3000), testCase.requests) << testCase.name;
        EXPECT_EQ (listener.requests(), testCase.requests) << testCase.name;
    }
}

TEST (XTCPTaldorProcessor, NoReplyForLengthZeroOrPastTheBlock)
{
    ScopedLogLevel everything (XLogLevelDebug);
    LogCapture log;
    RecordingServerListener listener (answerRequests);
    RunningServer running (XNetworkProtocolTaldor, listener);
    FakeTcpClient client ("127.0.0.1", running.port);

    // All three go out in one send. The third is an ordinary request: its reply arriving first
    // shows that the two before it wrote nothing and that the connection went on serving.
    client.send (esc + "Get /none:\r" + esc + "Get /toolong:\r" + esc + "Get /a:\r");

    EXPECT_EQ (readFrames (client, 1, 3000), std::vector<std::string> { esc + "Get /a:\r" });
    EXPECT_EQ (client.receive (1, 200), "") << "nothing else was written";
    // Two requests stay unanswered, but this line is expected exactly once.
    EXPECT_EQ (log.count ("XTCPTaldorProcessor->run: No reply message generated!"), 1);
}

TEST (XTCPTaldorProcessor, AMessagePastFourMebibytesIsDroppedAndTheConnectionClosed)
{
    constexpr size_t bound = 4 * 1024 * 1024;
    // The sizes below are built from the constant, so the test stops at once if the setting no
    // longer matches it.
    ASSERT_EQ (XTCPTaldorFramedProcessor::C_settings.maxFrameBytes, bound);

    LogCapture log;
    // Written by the listener's callback and read by the test thread, hence atomic. The reply is
    // kept short so that only the request is large.
    std::atomic<size_t> largest { 0 };
    RecordingServerListener listener ([&] (const std::string& request, MemoryBlock& reply, unsigned int& replyLength)
    {
        largest = jmax (largest.load(), request.size());
        writeReply (reply, replyLength, esc + "Ok \r");
    });
    RunningServer running (XNetworkProtocolTaldor, listener);
    FakeTcpClient client ("127.0.0.1", running.port);

    // A message of exactly the bound is served.
    client.send (esc + std::string (bound - 2, 'a') + "\r");
    EXPECT_EQ (readFrames (client, 1, 10000), std::vector<std::string> { esc + "Ok \r" });
    EXPECT_EQ (largest.load(), bound);

    // One that passes it is not, and the connection goes.
    client.send (esc + std::string (bound, 'b'));
    // ESC and 4194304 letters are one byte more than the bound and hold no CR, so no end can be
    // found within it. The client sees the connection close, and the request count below stays at
    // one because the listener never gets any of it.
    EXPECT_TRUE (client.waitForClose (10000));
    EXPECT_TRUE (log.waitFor ("XTCPTaldorProcessor->run: Message of more than 4194304 bytes without its end from 127.0.0.1", 1, C_faultWaitMs));
    EXPECT_EQ (listener.requests().size(), 1u);
}

TEST (XTCPTaldorProcessor, RepliesAndPushedMessagesNeverInterleave)
{
    constexpr int count = 40;
    constexpr size_t body = 200000;  // far more than a socket takes at once

    // Each write waits for the reader below, which an instrumented or loaded run slows by
    // seconds: the write bound matches the reader's own.
    struct WriteBound
    {
        // The settings are static and shared by the processors. The member initializer of saved
        // runs before this body, so it keeps the old values. The object is declared before the
        // server, so they come back only after the server has stopped.
        WriteBound()    { XTCPProcessor::C_settings.writeWaitMs = 20000; }
        ~WriteBound()   { XTCPProcessor::C_settings = saved; }
        XTCPProcessorSettings saved = XTCPProcessor::C_settings;
    } writeBound;
    // The two frames have the same length but a different letter, so a mix of both inside one
    // frame matches neither.
    const std::string replyFrame = esc + std::string (body, 'r') + "\r";
    const std::string pushFrame = esc + std::string (body, 'p') + "\r";

    std::atomic<XTCPTaldorProcessor*> processor { nullptr };
    RecordingServerListener listener ([&] (const std::string&, MemoryBlock& reply, unsigned int& replyLength)
    {
        writeReply (reply, replyLength, replyFrame);
    });
    // The callback hands out the processor so that the test can push through it. If it were
    // another type the cast would give null, and the wait below would fail instead of the pushes.
    listener.onCreated = [&] (XTCPProcessor* created) { processor = dynamic_cast<XTCPTaldorProcessor*> (created); };
    RunningServer running (XNetworkProtocolTaldor, listener);
    FakeTcpClient client ("127.0.0.1", running.port);
    ASSERT_TRUE (waitUntil ([&] { return processor.load() != nullptr; }, C_faultWaitMs));

    // One exchange first: the processor is made before its thread runs, and a push before that
    // is refused as not ready.
    client.send (esc + "Get /a:\r");
    ASSERT_EQ (readFrames (client, 1, 5000), std::vector<std::string> { replyFrame });

    std::string bytes;
    // The reader has to run while replies and pushes are written, or the full socket would block
    // both writers. It stops at 40 * 2 * 200002 = 16000160 bytes or after 20 seconds. The string
    // belongs to this thread until it is joined.
    std::thread reader ([&]
    {
        const auto end = Time::getMillisecondCounter() + 20000;
        while (bytes.size() < (size_t) count * 2 * (body + 2) && Time::getMillisecondCounter() < end)
            bytes += client.receive (1, 20);
    });

    std::atomic<int> pushed { 0 };
    // Pushes come from this thread while the requests sent below make the server write replies on
    // the same connection, so both kinds of write compete for it.
    std::thread pusher ([&]
    {
        for (int index = 0; index < count; ++index)
            if (processor.load()->XsendSimpleTCPMessage (pushFrame.data(), (uint32) pushFrame.size()))
                ++pushed;
    });

    for (int index = 0; index < count; ++index)
        client.send (esc + "Get /a:\r");

    pusher.join();
    reader.join();

    // Accepted pushes alone prove little. The stream has to split into exactly 80 frames, 40 equal
    // to each original, which fails if a single byte of one message lands inside another.
    EXPECT_EQ (pushed.load(), count);
    const auto frames = TaldorWire::split (bytes);
    ASSERT_EQ (frames.size(), (size_t) count * 2);
    EXPECT_EQ (std::count (frames.begin(), frames.end(), replyFrame), count);
    EXPECT_EQ (std::count (frames.begin(), frames.end(), pushFrame), count);
}

TEST (XTCPTaldorProcessor, PushRefusesAnEmptyMessageAndAClosedConnection)
{
    ScopedLogLevel everything (XLogLevelDebug);
    LogCapture log;
    std::atomic<XTCPTaldorProcessor*> processor { nullptr };
    RecordingServerListener listener (answerRequests);
    listener.onCreated = [&] (XTCPProcessor* created) { processor = dynamic_cast<XTCPTaldorProcessor*> (created); };
    RunningServer running (XNetworkProtocolTaldor, listener);
    auto client = std::make_unique<FakeTcpClient> ("127.0.0.1", running.port);
    ASSERT_TRUE (waitUntil ([&] { return processor.load() != nullptr; }, C_faultWaitMs));

    // One answered request first: the processor is made before its thread runs, and a push
    // before that is refused as not ready.
    client->send (esc + "Get /Sys/Ip:\r");
    ASSERT_EQ (readFrames (*client, 1, 5000).size(), 1u);

    const std::string frame = esc + "Update /DSP/1:2\r";
    // The pointer is valid and only the length is zero, so it is the length that leads to the
    // refusal.
    EXPECT_FALSE (processor.load()->XsendSimpleTCPMessage (frame.data(), 0));
    EXPECT_TRUE (log.contains ("XTCPTaldorProcessor::XsendSimpleTCPMessage: No message to sent!"));
    EXPECT_TRUE (processor.load()->XsendSimpleTCPMessage (frame.data(), (uint32) frame.size()));
    EXPECT_EQ (readFrames (*client, 1, 2000), std::vector<std::string> { frame });

    client.reset();
    // The server notices the closed client only after a while, and a push before that could still
    // be accepted. The idle check with both limits at zero is repeated until it reports true, and
    // only then is the refusal tested.
    ASSERT_TRUE (waitUntil ([&] { return processor.load()->XcheckAndCloseIdleProcessor (0, 0); }, C_faultWaitMs)) << "the run ended";
    EXPECT_FALSE (processor.load()->XsendSimpleTCPMessage (frame.data(), (uint32) frame.size()));
    EXPECT_TRUE (log.contains ("XTCPTaldorProcessor::XsendSimpleTCPMessage: TCP connection not ready to send data. Abort sending!"));
}

TEST (XTCPTaldor3rdPartyControlProcessor, ServesTextLinesEndedByCR)
{
    RecordingServerListener listener (answerRequests);
    RunningServer running (XNetworkProtocolTaldor3rdPartyControl, listener);
    FakeTcpClient client ("127.0.0.1", running.port);

    client.send ("Get\r");
    client.send ("\r\rtext\r");
    client.send ("a\r\nb\r");

    // Leading CRs produce no empty requests, and the LF after a CR becomes the first byte of the
    // next line. The framer's text cases expect the same; here it is checked through a server.
    const std::vector<std::string> expected { "Get\r", "text\r", "a\r", "\nb\r" };
    EXPECT_TRUE (waitUntil ([&] { return listener.requests().size() >= expected.size(); }, C_faultWaitMs));
    EXPECT_EQ (listener.requests(), expected);
    // The echoes are read by length: 4 + 5 + 2 + 3 = 14 bytes.
    EXPECT_EQ (client.receive (14, 3000), "Get\rtext\ra\r\nb\r");
}

//==============================================================================
TEST (XUDPTaldorServer, HandsOnEveryMessageOfADatagramWithItsSource)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> datagrams;  // sent 50 ms apart
        std::vector<std::string> messages;
    };

    const std::string heartbeat = TaldorWire::frame ("HeartBeat", { { "/Int/SrcMac", "00-1C-2B-3A-49-58" } }, TaldorWire::Kind::string);
    const std::string ok = esc + "Ok \r";
    // Unlike TCP, nothing is carried from one datagram to the next: a heartbeat cut after 10 bytes
    // gives no message from either half. In the last case the datagram of 3005 bytes starts with a
    // whole message, yet it is dropped entirely, and only the second datagram counts.
    const Case cases[] = {
        { "two in one datagram", { heartbeat + ok }, { heartbeat, ok } },
        { "noise around a message", { "\r\nxx" + ok + "tail" }, { ok } },
        { "a message is taken from one datagram only", { heartbeat.substr (0, 10), heartbeat.substr (10), ok }, { ok } },
        { "a datagram past the largest is dropped", { ok + std::string (3000, 'z'), ok }, { ok } },
    };

    for (const auto& testCase : cases)
    {
        SourceRecordingListener listener;
        RunningUdpServer running (listener);
        FakeUdpSender sender;

        for (const auto& datagram : testCase.datagrams)
        {
            ASSERT_TRUE (sender.send ("127.0.0.1", running.port, datagram)) << testCase.name;
            Thread::sleep (50);
        }

        EXPECT_TRUE (waitUntil ([&] { return listener.messages().size() >= testCase.messages.size(); }, C_faultWaitMs)) << testCase.name;
        // The wait above ends as soon as enough messages are there; this pause gives surplus ones
        // time to arrive, so that the comparison can catch them.
        Thread::sleep (100);  // nothing more comes

        const auto messages = listener.messages();
        std::vector<std::string> texts;
        for (const auto& message : messages)
        {
            texts.push_back (message.bytes);
            EXPECT_EQ (message.source.address, "127.0.0.1") << testCase.name;
            // The sender is new for each case, and its own port must come through to the listener
            // together with the address.
            EXPECT_EQ (message.source.port, sender.port()) << testCase.name;
        }

        // The pool's threads deliver side by side, in any order.
        auto expected = testCase.messages;
        // Both sides are sorted, so the comparison ignores order but still notices a missing or a
        // repeated message.
        std::sort (texts.begin(), texts.end());
        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (texts, expected) << testCase.name;
    }
}

//==============================================================================
// The fake device holds the fixed Taldor ports in the peer namespace while this side holds them
// too, and datagrams and connections cross the veth pair both ways.
TEST (XTaldorPeerNamespace, AFakeDeviceHoldsTheFixedPortsBesideTheServers)
{
    ASSERT_TRUE (PeerNetwork::available());
    // The ports below are fixed numbers, so the test holds this lock before it binds any of them.
    // Declared first, it is released only after the servers and the device are gone.
    FixedPortsLock fixedPorts;
    ASSERT_TRUE (fixedPorts.isHeld());

    SourceRecordingListener udpListener;
    RunningUdpServer udp (udpListener, 19153);
    RecordingServerListener tcpListener ([] (const std::string&, MemoryBlock& reply, unsigned int& replyLength)
    {
        writeReply (reply, replyLength, TaldorWire::frame ("Ok"));
    });
    // The three TCP servers share one listener, so its request list covers all of their ports.
    RunningServer control (XNetworkProtocolTaldor, tcpListener, 19150);
    RunningServer update (XNetworkProtocolTaldor, tcpListener, 19151);
    RunningServer group (XNetworkProtocolTaldor, tcpListener, 19152);

    FakeTaldorDevice device;
    ASSERT_TRUE (device.isListening()) << "the device binds 19150-19153 beside this side's servers";
    EXPECT_EQ (device.controlPort(), 19150);
    EXPECT_EQ (device.udpPort(), 19153);

    // From the peer side to both broadcast addresses: each arrives here, from the peer's address.
    for (const auto* destination : { PeerNetwork::C_subnetBroadcast, PeerNetwork::C_limitedBroadcast })
    {
        const auto heartbeat = device.heartbeatFrame();
        // Messages of the first round stay recorded, so the wait is for growth beyond this count;
        // otherwise the second destination would pass on the first one's message.
        const auto before = udpListener.messages().size();
        ASSERT_TRUE (device.sendDatagram (destination, 19153, heartbeat)) << destination;
        ASSERT_TRUE (waitUntil ([&] { return udpListener.messages().size() > before; }, C_faultWaitMs)) << destination;
        EXPECT_EQ (udpListener.messages().back().bytes, heartbeat) << destination;
        EXPECT_EQ (udpListener.messages().back().source.address, PeerNetwork::C_peerAddress) << destination;
    }

    // From this side to the subnet broadcast: the device gets it, from this side's address.
    FakeUdpSender sender;
    ASSERT_TRUE (sender.send (PeerNetwork::C_subnetBroadcast, 19153, TaldorWire::frame ("Ok")));
    ASSERT_TRUE (device.waitFor ("Ok", 19153, 1, C_faultWaitMs));
    EXPECT_EQ (device.frames().back().sourceAddress, PeerNetwork::C_controllerAddress);

    // A designer tool in the peer namespace reaches this side's control port.
    FakeTaldorDesigner designer;
    EXPECT_EQ (designer.request (PeerNetwork::C_controllerAddress, 19150, TaldorWire::frame ("KeepAlive")), TaldorWire::frame ("Ok"));
    // The exact list shows that the request arrived once, and that none of the three servers
    // received anything else.
    EXPECT_EQ (tcpListener.requests(), std::vector<std::string> { TaldorWire::frame ("KeepAlive") });
}

// Three parties on the same fixed ports, one in each namespace of scripts/netns-run (this side,
// the peer and the second peer, joined by its bridge): a broadcast from any of them reaches the
// other two, each from its own address, and a connection from one peer reaches the other.
TEST (XTaldorPeerNamespace, ThreePartiesHoldTheFixedPortsAndHearEachOthersBroadcasts)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (PeerNetwork::available (PeerNetwork::Side::secondPeer));
    FixedPortsLock fixedPorts;
    ASSERT_TRUE (fixedPorts.isHeld());

    SourceRecordingListener udpListener;
    RunningUdpServer udp (udpListener, 19153);

    FakeTaldorDevice first;
    ASSERT_TRUE (first.isListening());
    // Held by pointer because it has to be made inside the function run in the other namespace,
    // yet live until the end of the test.
    std::unique_ptr<FakeTaldorDevice> second;
    ASSERT_TRUE (PeerNetwork::run ([&]
    {
        FakeTaldorDeviceSettings settings;
        settings.inPeerNamespace = false;   // made on this thread, which is in the second peer namespace
        settings.ip = PeerNetwork::C_secondPeerAddress;
        // An address of its own, as a second device on the network would have.
        settings.mac = "00-1C-2B-3A-49-59";
        second = std::make_unique<FakeTaldorDevice> (settings);
    }, PeerNetwork::Side::secondPeer));
    ASSERT_TRUE (second->isListening()) << "the second peer binds 19150-19153 beside the first and this side";

    // From the second peer to both broadcast addresses: this side and the first peer each get it,
    // from the second peer's address.
    for (const auto* destination : { PeerNetwork::C_subnetBroadcast, PeerNetwork::C_limitedBroadcast })
    {
        SCOPED_TRACE (destination);
        const auto before = udpListener.messages().size();
        // waitFor is given a total, not an increase. If one heartbeat was heard in the first
        // round, the second round has to wait for two.
        const auto heard = first.count ("HeartBeat");
        ASSERT_TRUE (second->sendDatagram (destination, 19153, second->heartbeatFrame()));
        ASSERT_TRUE (waitUntil ([&] { return udpListener.messages().size() > before; }, C_faultWaitMs));
        EXPECT_EQ (udpListener.messages().back().source.address, PeerNetwork::C_secondPeerAddress);
        ASSERT_TRUE (first.waitFor ("HeartBeat", 19153, heard + 1, C_faultWaitMs));
        EXPECT_EQ (first.frames().back().sourceAddress, PeerNetwork::C_secondPeerAddress);
    }

    // From this side to the subnet broadcast: both peers get it.
    FakeUdpSender sender;
    ASSERT_TRUE (sender.send (PeerNetwork::C_subnetBroadcast, 19153, TaldorWire::frame ("Ok")));
    // One datagram was sent, and each peer has to receive it for itself with this side's address
    // as the source.
    for (auto* device : { &first, second.get() })
    {
        ASSERT_TRUE (device->waitFor ("Ok", 19153, 1, C_faultWaitMs));
        EXPECT_EQ (device->frames().back().sourceAddress, PeerNetwork::C_controllerAddress);
    }

    // A designer tool in the first peer namespace reaches the second peer's control port.
    FakeTaldorDesigner designer;
    // The reply is compared with the one the second device gives, so it shows that this device
    // answered the connection.
    EXPECT_EQ (designer.request (PeerNetwork::C_secondPeerAddress, 19150, TaldorWire::frame ("KeepAlive")), second->keepAliveReply());
}
