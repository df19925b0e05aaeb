/*
 * Checks how Cabrelon frames are cut from a TCP stream and taken from UDP datagrams, first on the
 * bare stream framer, then on running servers with fake clients, and last on the fake device that
 * other tests can talk to. FrameListener stands behind the servers, records each frame handed on
 * and may write a reply. The helpers at the top build frames, and replyTo gives the one answer
 * that belongs to a frame, so a test can work out the bytes it must receive. Listeners, settings
 * and log captures are declared before the server that uses them, so that the server is stopped
 * first.
 */
#include "NetworkTestSupport.h"
#include "support/FakeCabrelonPeers.h"
#include "support/PeerNetwork.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPCabrelonProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPCabrelonServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"
#include "support/TestWaits.h"

#include <algorithm>

using namespace korveltest;

namespace
{
    // The sender written into the frames built here. Replies are addressed to it, as replyTo takes
    // the source of the request as its target.
    const CabrelonMac C_peerMac { 0x00, 0x1C, 0x2B, 0x3A, 0x49, 0x58 };

    // Without further data the frame has 26 bytes. The port type is 1 for frames sent over TCP and
    // 2 for those sent as datagrams.
    std::string cpuFrame (uint16_t command, const std::string& rest = {}, unsigned char portType = 1)
    {
        return cabrelonFrame ({ portType, C_peerMac, {}, 1, 0 }, cabrelonCpuPayload (command, 0, 0, rest));
    }

    // A normal CPU frame of exactly `size` bytes.
    std::string frameOfSize (size_t size, uint16_t command = 0x0016)
    {
        // 26 bytes belong to the frame itself, so size must be at least 26. A smaller one would
        // wrap round in size_t and ask for a huge string.
        return cpuFrame (command, std::string (size - 26, 'd'));
    }

    // The frame is bodySize + 26 bytes long: 25 bytes up to the end of the long length field, the
    // body, and the end byte. The payload type matters to the processor, which applies a different
    // size bound to type 3 than to type 1.
    std::string extendedFrame (unsigned char payloadType, size_t bodySize)
    {
        return cabrelonExtendedFrame ({ 1, C_peerMac, {}, payloadType, 0 }, 0x8200, std::string (bodySize, 'p'));
    }

    // The first 25 bytes of an extended frame that announces the length value.
    std::string extendedHeader (unsigned char payloadType, uint32_t lengthValue)
    {
        // Bytes 21 to 24 hold the long length, most significant byte first. For 200 MiB they
        // become 0C 80 00 00. The whole frame is two bytes longer than this value, and nothing
        // checks here that such a frame could exist.
        auto header = extendedFrame (payloadType, 0).substr (0, 25);
        for (int index = 0; index < 4; ++index)
            header[(size_t) (21 + index)] = (char) (lengthValue >> (24 - 8 * index));
        return header;
    }

    // Takes the frame by value, so the caller's copy keeps its bytes.
    std::string withByte (std::string frame, size_t at, char value)
    {
        frame[at] = value;
        return frame;
    }

    // The reply the listener writes for a frame: the command with the reply bit, and the
    // frame's size as payload number, so that every reply names its request.
    std::string replyTo (const std::string& frame)
    {
        // 0x000E is answered with 0x800E. The size is cut to 16 bits, so a frame of 70026 bytes
        // gives the number 4490. Expected and sent replies both come from here and agree all the
        // same.
        return cabrelonFrame ({ 1, {}, cabrelonSourceOf (frame), 1, 0 },
                              cabrelonCpuPayload ((uint16_t) (cabrelonCommandOf (frame) | 0x8000), 0, (uint16_t) frame.size()));
    }

    // Joins the results in the order of the parts. With replyTo it gives the bytes one connection
    // must receive, as its replies come back in the order of its requests.
    std::string concatenated (const std::vector<std::string>& parts, std::string (*each) (const std::string&))
    {
        std::string all;
        for (auto& part : parts)
            all += each (part);
        return all;
    }

    // Records every frame the servers hand on: the whole frame (length value + 2 bytes over
    // TCP, the given length over UDP), the length passed and the datagram's source.
    class FrameListener : public XServerListener
    {
    public:
        using Answer = std::function<void (const std::string& frame, MemoryBlock& reply, unsigned int& replyLength)>;

        struct Received
        {
            std::string frame;
            // As the server passed it: two less than the frame's size over TCP, the frame's size
            // over UDP.
            unsigned int length = 0;
            XDatagramSource source;
        };

        explicit FrameListener (Answer answerToUse = {}) : answer (std::move (answerToUse)) {}

        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}

        void XtcpMessageHandler (int, MemoryBlock& request, unsigned int length, MemoryBlock& reply,
                                 unsigned int* replyLength, unsigned char*) override
        {
            // A frame of 26 bytes comes with the length 24. The smaller of the two sizes is taken,
            // so a length larger than the block does not lead to a read past it.
            const auto size = jmin ((size_t) length + 2, request.getSize());
            const std::string frame (static_cast<const char*> (request.getData()), size);
            // Recorded before the reply is made. A client that has received its reply can
            // therefore count on the frame being in the list, and the tests check the list without
            // another wait.
            xrecord ({ frame, length, {} });

            if (answer)
                answer (frame, reply, *replyLength);
            else
                *replyLength = 0;
        }

        void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override
        {
            XudpMessageFromHandler (datagram, length, {}, result);
        }

        void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                     unsigned char*) override
        {
            xrecord ({ toString (datagram, length), length, source });
        }

        // Returns a copy made under the lock, because the server's threads may add frames while a
        // test looks through the list.
        std::vector<Received> received() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return frames;
        }

        std::vector<std::string> frameBytes() const
        {
            std::vector<std::string> result;
            for (auto& each : received())
                result.push_back (each.frame);
            return result;
        }

        // Waits for at least count frames since the start, not for count new ones, so callers that
        // wait repeatedly keep a running total. It returns false when the time is up.
        bool waitForCount (size_t count, int timeoutMs) const
        {
            return waitUntil ([&] { return received().size() >= count; }, timeoutMs);
        }

    private:
        void xrecord (Received frame)
        {
            std::lock_guard<std::mutex> guard (lock);
            frames.push_back (std::move (frame));
        }

        // Set once by the constructor and called outside the lock. An answer that changes data of
        // its own has to guard it, as connections may call it at the same time.
        Answer answer;
        mutable std::mutex lock;
        std::vector<Received> frames;
    };

    FrameListener::Answer answerEachFrame()
    {
        return [] (const std::string& frame, MemoryBlock& reply, unsigned int& length) { writeReply (reply, length, replyTo (frame)); };
    }

    // A TCP server of the Cabrelon protocol on a free loopback port.
    struct RunningTcpServer
    {
        // The listener is added before the thread starts, so the first frame already finds it. It
        // must outlive this object. A failed start is reported with EXPECT, because ASSERT cannot
        // be used in a constructor.
        explicit RunningTcpServer (XServerListener& listener)
        {
            port = pickFreeTcpPort();
            bool ok = false;
            server = std::make_unique<XTCPServer> (port, XNetworkProtocolCabrelon, ok);
            EXPECT_TRUE (ok);
            server->XaddServerListener (&listener);
            server->startThread();
        }

        ~RunningTcpServer()   { stopServer (*server); }

        int port = 0;
        std::unique_ptr<XTCPServer> server;
    };

    // A UDP server of the Cabrelon protocol, on a port the system chooses unless one is given.
    struct RunningUdpServer
    {
        // Does not start the thread. The test does so itself, after adding a filter if it needs
        // one.
        explicit RunningUdpServer (XServerListener& listener, int portToBind = 0)
        {
            server = std::make_unique<XUDPCabrelonServer> (portToBind, ok);
            EXPECT_TRUE (ok);
            // Read back from the server, since a portToBind of 0 leaves the choice to the system.
            port = server->XgetLocalServerPort();
            server->XaddServerListener (&listener);
        }

        ~RunningUdpServer()   { stopServer (*server); }

        bool ok = false;
        int port = 0;
        std::unique_ptr<XUDPCabrelonServer> server;
    };

    // Replaces the processor's static settings for one scope. The member saved is initialised
    // before the constructor's body runs, so it holds the old bounds when they are overwritten,
    // and the destructor puts them back.
    struct ScopedFrameBounds
    {
        explicit ScopedFrameBounds (XTCPCabrelonProcessorSettings bounds)   { XTCPCabrelonProcessor::C_settings = bounds; }
        ~ScopedFrameBounds()                                                { XTCPCabrelonProcessor::C_settings = saved; }
        XTCPCabrelonProcessorSettings saved = XTCPCabrelonProcessor::C_settings;
    };

    // Drives a framer the way a processor does, with one chunk of stream bytes at a time.
    struct FramerDriver
    {
        explicit FramerDriver (XTCPCabrelonProcessorSettings bounds = {}) : framer (bounds) {}

        // Examines the held bytes again after each step and returns once the framer wants more
        // than the chunk has left. One chunk may thus yield several frames, or none. Once a frame
        // has passed its bound, later chunks are ignored.
        void feed (const std::string& chunk)
        {
            size_t used = 0;

            while (! overBound)
            {
                const auto step = framer.XexamineHeldBytes();

                if (step == XCabrelonStreamFramer::KorvelCabrelonStreamNeedBytes)
                {
                    if (used == chunk.size())
                        return;

                    int capacity = 0;
                    auto* space = framer.XgetReadSpace (capacity);
                    // The framer decides how much it takes at once. A chunk larger than the free
                    // space goes in over several rounds, with the framer examining its bytes in
                    // between.
                    const auto count = jmin ((size_t) capacity, chunk.size() - used);
                    memcpy (space, chunk.data() + used, count);
                    framer.XcommitRead ((int) count);
                    used += count;
                }
                else if (step == XCabrelonStreamFramer::KorvelCabrelonStreamFrame)
                {
                    // The frame has to be copied before XframeHandled, which gives its bytes up
                    // and lets those behind it move to the front.
                    frames.emplace_back (static_cast<const char*> (framer.XgetBuffer().getData()), (size_t) framer.XgetFrameSize());
                    framer.XframeHandled();
                }
                else if (step == XCabrelonStreamFramer::KorvelCabrelonStreamJunk)
                {
                    // Drops everything held, not just up to the next start byte.
                    framer.XdropHeldBytes();
                }
                else
                {
                    overBound = true;
                }
            }
        }

        size_t bufferSize()   { return framer.XgetBuffer().getSize(); }

        XCabrelonStreamFramer framer;
        std::vector<std::string> frames;
        bool overBound = false;
    };
}

//==============================================================================
TEST (XCabrelonStreamFramer, AnyCutOfTheStreamGivesTheSameFrames)
{
    // The three frames have 26, 5026 and 3000 bytes, 8052 together, and put an extended frame
    // between two normal ones.
    const auto first = cpuFrame (0x000E);
    const auto second = extendedFrame (3, 5000);
    const auto third = frameOfSize (3000);
    const auto stream = first + second + third;

    // Pieces of 1 byte, of sizes that split every header, and the whole stream at once.
    for (size_t piece : { (size_t) 1, (size_t) 2, (size_t) 3, (size_t) 24, (size_t) 25, (size_t) 1000, stream.size() })
    {
        FramerDriver driver;

        // The last piece is cut short by substr: pieces of 1000 end with one of 52 bytes.
        for (size_t at = 0; at < stream.size(); at += piece)
            driver.feed (stream.substr (at, piece));

        EXPECT_EQ (driver.frames, (std::vector<std::string> { first, second, third })) << "pieces of " << piece;
        // Bytes left over here would be taken for the start of the next frame.
        EXPECT_EQ (driver.framer.XgetHeldBytes(), 0u) << "pieces of " << piece;
    }
}

TEST (XCabrelonStreamFramer, BufferGrowsForALargeFrameAndIsCutBackTenHandledFramesLater)
{
    FramerDriver driver;
    const auto small = cpuFrame (0x0001);

    driver.feed (frameOfSize (3000));
    // The buffer ends at the frame's own size and not at the next doubling. This frame counts as
    // the first one handled, so the loop starts at 2.
    EXPECT_EQ (driver.bufferSize(), 3000u);

    for (int handled = 2; handled <= 10; ++handled)
    {
        driver.feed (small);
        // The buffer keeps its size up to the ninth frame and drops to 1024 with the tenth. Large
        // frames in quick succession thus do not make it grow anew each time.
        EXPECT_EQ (driver.bufferSize(), handled < 10 ? 3000u : 1024u) << "after handled frame " << handled;
    }

    EXPECT_EQ (driver.frames.size(), 10u);
}

TEST (XCabrelonStreamFramer, CuttingTheBufferBackKeepsTheBytesOfTheNextFrame)
{
    FramerDriver driver;
    const auto small = cpuFrame (0x0001);
    const auto next = frameOfSize (2500, 0x0002);

    // The large frame and eight small ones make nine handled frames, so the next one brings the
    // cut.
    driver.feed (frameOfSize (3000));

    for (int handled = 2; handled <= 9; ++handled)
        driver.feed (small);

    // The tenth frame arrives together with 1980 bytes of the next one, more than the 1024
    // bytes the buffer is cut back to.
    driver.feed (small + next.substr (0, 1980));
    ASSERT_EQ (driver.frames.size(), 10u);
    // All 1980 bytes are still held although the buffer was due to shrink to 1024. Cutting it to
    // that size regardless would have lost 956 of them.
    EXPECT_EQ (driver.framer.XgetHeldBytes(), 1980u);

    // The missing 520 bytes complete the frame of 2500, which shows that the kept bytes are the
    // right ones and in place.
    driver.feed (next.substr (1980));
    ASSERT_EQ (driver.frames.size(), 11u);
    EXPECT_EQ (driver.frames.back(), next);
}

TEST (XCabrelonStreamFramer, BufferGrowsOnlyWithTheBytesThatArriveNotWithTheAnnouncedSize)
{
    // The header announces 200 MiB, below the default bound of 256 MiB, so the framer accepts it
    // and waits. A peer that sends such a header must not make the buffer grow by itself.
    FramerDriver driver;
    const auto announced = extendedHeader (3, 200u * 1024u * 1024u) + std::string (263000, 'p');

    size_t fed = 0;
    // The chunks add up to the 263025 bytes of the announced string. After the first two, 3025
    // bytes have been fed and the buffer may have 6050 at most. After the header alone the initial
    // size is the limit.
    for (size_t chunk : { (size_t) 25, (size_t) 3000, (size_t) 60000, (size_t) 200000 })
    {
        driver.feed (announced.substr (fed, chunk));
        fed += chunk;
        EXPECT_LE (driver.bufferSize(), jmax ((size_t) XCabrelonStreamFramer::C_initialBufferSize, 2 * fed)) << fed << " bytes fed";
    }

    EXPECT_FALSE (driver.overBound);
    EXPECT_TRUE (driver.frames.empty());
}

//==============================================================================
TEST (XTCPCabrelonProcessor, FramesAreCutFromTheStreamAndEachReplyGoesBackOnTheConnection)
{
    // The bytes a client sends, the frames the listener must get from them, and the log lines to
    // look for. No log lines means that the start line must be the only one.
    struct Case
    {
        const char* name;
        std::vector<std::string> pieces;     // each sent on its own, a moment after the last
        std::vector<std::string> handled;
        std::vector<std::string> logLines;
    };

    const auto request = cpuFrame (0x000E);
    const auto second = cpuFrame (0x0032, "two");
    const auto third = cpuFrame (0x0037, "three!");
    const auto panelFile = extendedFrame (3, 70000);
    const auto large = frameOfSize (3000);
    // Each fills the 2048-byte buffer of a first read exactly, so the frame behind it comes in
    // the next read.
    const auto junk = std::string (2048, 'j');
    const auto badEnd = withByte (frameOfSize (2048), 2047, 0x06);

    // Three frames in one read leave 29 + 32 = 61 bytes behind the first and 32 behind the second,
    // which are the two sizes in the log. The extended frame is cut at byte 20, before its long
    // length field, and again at 25, right behind it.
    const std::vector<Case> cases {
        { "frame split across reads", { request.substr (0, 1), request.substr (1, 1), request.substr (2, 8), request.substr (10) },
          { request }, {} },
        { "extended frame split inside its header", { panelFile.substr (0, 20), panelFile.substr (20, 5), panelFile.substr (25) },
          { panelFile }, {} },
        { "three frames in one read", { request + second + third }, { request, second, third },
          { "XTCPCabrelonProcessor->run: Still has data in buffer size " + std::to_string (second.size() + third.size()),
            "XTCPCabrelonProcessor->run: Still has data in buffer size " + std::to_string (third.size()) } },
        { "junk before the start byte", { junk + request }, { request }, {} },
        { "bad end byte", { badEnd + request }, { request }, {} },
        { "frame larger than the buffer", { large, request }, { large, request }, {} },
    };

    for (auto& c : cases)
    {
        ScopedLogLevel level (XLogLevelDebug);
        LogCapture log;
        FrameListener listener (answerEachFrame());
        RunningTcpServer running (listener);
        FakeTcpClient client ("127.0.0.1", running.port);
        ASSERT_TRUE (client.isConnected()) << c.name;

        for (auto& piece : c.pieces)
        {
            ASSERT_TRUE (client.send (piece)) << c.name;
            // TCP keeps no borders between sends. The pause gives the server time to read each
            // piece before the next arrives, or the pieces could come in as one.
            Thread::sleep (20);
        }

        const auto replies = concatenated (c.handled, &replyTo);
        // Compares the replies as one run of bytes, so a missing, doubled or misplaced reply
        // shows.
        EXPECT_EQ (client.receive (replies.size(), 5000), replies) << c.name;
        EXPECT_EQ (listener.frameBytes(), c.handled) << c.name;

        for (auto& each : listener.received())
            EXPECT_EQ (each.length + 2, each.frame.size()) << c.name << ": the length value is passed";

        for (auto& line : c.logLines)
            EXPECT_TRUE (log.contains (line)) << c.name << ": " << line;

        // Dropped data leaves no line: the start line is the processor's only one.
        if (c.logLines.empty())
            EXPECT_EQ (log.count ("XTCPCabrelonProcessor->run:"), 1) << c.name << "\n" << log.text();
    }
}

TEST (XTCPCabrelonProcessor, AnnouncedFramesPastTheirBoundCloseTheConnection)
{
    // Small bounds let the test send a frame of exactly the allowed size without moving 256 MiB.
    XTCPCabrelonProcessorSettings lowered;
    lowered.maxFrameSize = 1000;
    lowered.maxExtendedFrameSize = 100000;

    struct Case
    {
        const char* name;
        XTCPCabrelonProcessorSettings bounds;
        std::string sent;
        bool closes;
        std::string logLine;
    };

    // Payload type 1 is held to the normal bound even in an extended frame, type 3 to the extended
    // one. The closing cases send the first 25 or 3 bytes alone, so the announcement is enough to
    // close. 0xFFFFFFFF + 2 is 4294967297 and would be 1 in 32 bits, which would pass any bound. A
    // frame of exactly the bound is let through.
    const std::vector<Case> cases {
        { "extended CPU frame past the normal bound", {}, extendedFrame (1, 70000).substr (0, 25), true,
          "XTCPCabrelonProcessor->run: Frame of 70026 bytes announced, past the bound of 65536 bytes. Closing the connection." },
        { "extended length that would wrap round", {}, extendedHeader (3, 0xFFFFFFFFu), true,
          "Frame of 4294967297 bytes announced, past the bound of 268435456 bytes." },
        { "panel data past its bound", lowered, extendedFrame (3, 100000 - 26 + 1).substr (0, 25), true,
          "Frame of 100001 bytes announced, past the bound of 100000 bytes." },
        { "normal frame past a lowered bound", lowered, frameOfSize (1001).substr (0, 3), true,
          "Frame of 1001 bytes announced, past the bound of 1000 bytes." },
        { "panel data at its bound", lowered, extendedFrame (3, 100000 - 26), false, {} },
        { "normal frame at a lowered bound", lowered, frameOfSize (1000), false, {} },
    };

    for (auto& c : cases)
    {
        // Set before the server starts and, being declared first, put back after the server has
        // stopped.
        ScopedFrameBounds bounds (c.bounds);
        LogCapture log;
        FrameListener listener (answerEachFrame());
        RunningTcpServer running (listener);
        FakeTcpClient client ("127.0.0.1", running.port);
        ASSERT_TRUE (client.send (c.sent)) << c.name;

        if (c.closes)
        {
            EXPECT_TRUE (client.waitForClose (C_faultWaitMs)) << c.name;
            EXPECT_TRUE (log.contains (c.logLine)) << c.name << "\n" << log.text();
            EXPECT_TRUE (listener.received().empty()) << c.name;
        }
        else
        {
            EXPECT_EQ (client.receive (replyTo (c.sent).size(), 5000), replyTo (c.sent)) << c.name;
            EXPECT_EQ (listener.frameBytes(), std::vector<std::string> { c.sent }) << c.name;
        }
    }
}

TEST (XTCPCabrelonProcessor, UnfinishedPanelFramesOfAllConnectionsStayWithinTheFrameByteBudget)
{
    // Two connections each hold the first 600 KiB of a 1 MiB panel frame; a third sends the first
    // 2 MiB of a 200 MiB one, which the rest of the budget cannot hold.
    constexpr uint64 limit = 5 * 512 * 1024;
    // 614400 bytes of each frame. Two connections hold 1228800 of the 2621440 allowed, so another
    // 2 MiB cannot fit.
    constexpr size_t headSize = 600 * 1024;
    ScopedFrameByteBudget budget (limit);
    FrameListener listener (answerEachFrame());
    RunningTcpServer running (listener);
    // One count for the whole process, so the test can read what the server's connections hold.
    auto& held = XFrameByteBudget::XgetInstance();

    // The 26 bytes are taken off the body, so the frame has exactly 1 MiB.
    const auto whole = extendedFrame (3, (1u << 20) - 26);
    FakeTcpClient first ("127.0.0.1", running.port);
    FakeTcpClient second ("127.0.0.1", running.port);
    ASSERT_TRUE (first.send (whole.substr (0, headSize)));
    ASSERT_TRUE (second.send (whole.substr (0, headSize)));
    // Both heads must have been counted before the third client starts, or that one could claim
    // the budget first. The initial buffers are taken off the sum, as they need not be part of the
    // count.
    ASSERT_TRUE (waitUntil ([&] { return held.XgetHeldBytes() >= 2 * (headSize - XCabrelonStreamFramer::C_initialBufferSize); }, C_faultWaitMs))
        << held.XgetHeldBytes();

    // Opened only now, so the closing line it finds was written after the first two heads were in.
    LogCapture log;
    FakeTcpClient third ("127.0.0.1", running.port);
    third.send (extendedHeader (3, 200u << 20) + std::string (2u << 20, 'p'));  // cut short by the close
    EXPECT_TRUE (third.waitForClose (C_faultWaitMs)) << "the connection whose frame would pass the budget is closed";
    EXPECT_TRUE (log.contains ("bytes for all connections. Closing the connection.")) << log.text();
    EXPECT_LE (held.XgetHeldBytes(), limit);

    // The others go on: their frames complete and are answered.
    ASSERT_TRUE (first.send (whole.substr (headSize)));
    ASSERT_TRUE (second.send (whole.substr (headSize)));
    EXPECT_EQ (first.receive (replyTo (whole).size(), 5000), replyTo (whole));
    EXPECT_EQ (second.receive (replyTo (whole).size(), 5000), replyTo (whole));
    // Both clients send the same frame, so it does not matter which of them is handled first.
    EXPECT_EQ (listener.frameBytes(), (std::vector<std::string> { whole, whole }));
}

TEST (XTCPCabrelonProcessor, ReplyOfNoBytesSendsNothingAndLargeRepliesGoOutWhole)
{
    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;
    const std::string large (5000, 'r');
    // The command picks the reply: 1 gets none, 2 gets 5000 bytes, others get the usual one. The
    // lambda refers to large, which is declared before the listener and so outlives it.
    FrameListener listener ([&] (const std::string& frame, MemoryBlock& reply, unsigned int& length)
    {
        if (cabrelonCommandOf (frame) == 0x0001)
            length = 0;
        else
            writeReply (reply, length, cabrelonCommandOf (frame) == 0x0002 ? large : replyTo (frame));
    });
    RunningTcpServer running (listener);
    FakeTcpClient client ("127.0.0.1", running.port);

    ASSERT_TRUE (client.send (cpuFrame (0x0001)));
    // The log line shows that the frame has been handled. Without it, the silence checked next
    // could just mean that the server had not got there yet.
    EXPECT_TRUE (log.waitFor ("XTCPCabrelonProcessor->run: No reply message generated!", 1, C_faultWaitMs));
    EXPECT_EQ (client.receive (1, 200), "");

    ASSERT_TRUE (client.send (cpuFrame (0x0002)));
    EXPECT_EQ (client.receive (large.size(), 5000), large);

    // A third request on the same connection shows that neither the missing reply nor the large
    // one has put the stream out of step.
    const auto after = cpuFrame (0x0003);
    ASSERT_TRUE (client.send (after));
    EXPECT_EQ (client.receive (replyTo (after).size(), 5000), replyTo (after));
}

TEST (XTCPCabrelonProcessor, HandlerThatShrinksTheFrameBlockLeavesTheProcessorServing)
{
    // The handlers get the receive buffer itself; one that cuts it to a few bytes while a second
    // frame waits behind the first must not make the processor move bytes it no longer has.
    struct ShrinkingListener : public FrameListener
    {
        ShrinkingListener() : FrameListener (answerEachFrame()) {}

        void XtcpMessageHandler (int id, MemoryBlock& request, unsigned int length, MemoryBlock& reply,
                                 unsigned int* replyLength, unsigned char* result) override
        {
            // The base handler runs first, while the block is whole. After the cut to 10 bytes it
            // would record a mere part of the 26.
            FrameListener::XtcpMessageHandler (id, request, length, reply, replyLength, result);
            request.setSize (10);
        }
    };

    ShrinkingListener listener;
    RunningTcpServer running (listener);
    FakeTcpClient client ("127.0.0.1", running.port);
    const auto first = cpuFrame (0x0001);
    const auto later = cpuFrame (0x0003);

    // Both frames go out in one send, so that the second can already be in the buffer when the
    // first is handled. Its bytes are lost with the cut, and no reply to it is expected.
    ASSERT_TRUE (client.send (first + cpuFrame (0x0002)));
    EXPECT_EQ (client.receive (replyTo (first).size(), 5000), replyTo (first));
    ASSERT_TRUE (client.send (later));
    // The next bytes received must be the reply to the later request, so the connection has stayed
    // open and starts afresh with a new frame.
    EXPECT_EQ (client.receive (replyTo (later).size(), 5000), replyTo (later));
}

//==============================================================================
TEST (XUDPCabrelonServer, EachDatagramIsCheckedAndItsFrameHandedOnWithItsSender)
{
    // A frame whose length field says 30: 32 bytes with the end byte at offset 31.
    auto framed = std::string (40, 'x');
    // An empty frame has 20 bytes, so 12 bytes of payload make 32. The 8 bytes behind them stay
    // 'x' and belong to the datagram but not to the frame.
    framed.replace (0, 32, cabrelonFrame ({ 2, C_peerMac, {}, 1, 0 }, std::string (12, 'y')));
    const auto thirtyTwo = framed.substr (0, 32);

    struct Case
    {
        const char* name;
        std::string datagram;
        std::string handed;     // empty: nothing
        std::string logLine;
    };

    // Each line follows from the bytes. A start byte of 0xFF is printed as a signed char, -1.
    // Three bytes are needed to read the length field. An extended frame has 0xFFFF there, taken
    // here as a plain length: 65535 + 2 is 65537. Of 3000 bytes 2048 are read, fewer than the
    // field asks for. Surplus bytes do no harm, and the frame is handed on without them.
    const std::vector<Case> cases {
        { "bad start byte", withByte (thirtyTwo, 0, (char) 0xFF), {},
          "XUDPCabrelonServer->run: Invalid Start Byte Read \"-1\". Ignore message." },
        { "shorter than its length field", thirtyTwo.substr (0, 20), {},
          "XUDPCabrelonServer->run: Message buffer \"20\" shorter than expected message size \"32\". Ignore message." },
        { "too short for a length field", thirtyTwo.substr (0, 2), {},
          "XUDPCabrelonServer->run: Message buffer \"2\" shorter than expected message size \"3\". Ignore message." },
        { "extended frame", extendedFrame (3, 10), {},
          "XUDPCabrelonServer->run: Message buffer \"36\" shorter than expected message size \"65537\". Ignore message." },
        { "longer than 2048 bytes, cut to them", frameOfSize (3000), {},
          "XUDPCabrelonServer->run: Message buffer \"2048\" shorter than expected message size \"3000\". Ignore message." },
        { "bad end byte", withByte (thirtyTwo, 31, 0x06), {},
          "XUDPCabrelonServer->run: Unexpected stop byte \"6\". Ignore message." },
        { "longer than its length field", framed, thirtyTwo, {} },
        { "a whole frame", cpuFrame (0x8000, {}, 2), cpuFrame (0x8000, {}, 2), {} },
    };

    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;
    FrameListener listener;
    RunningUdpServer running (listener);
    running.server->startThread();
    FakeUdpSender sender;
    const auto marker = cpuFrame (0x0032, "marker", 2);
    size_t expected = 0;

    for (auto& c : cases)
    {
        // The marker behind each datagram shows that the datagram has been dealt with.
        ASSERT_TRUE (sender.send ("127.0.0.1", running.port, c.datagram)) << c.name;
        ASSERT_TRUE (sender.send ("127.0.0.1", running.port, marker)) << c.name;
        // The marker is handed on for every case, the datagram itself for the good ones only, so
        // the total grows by one or two.
        expected += c.handed.empty() ? 1 : 2;
        ASSERT_TRUE (listener.waitForCount (expected, C_faultWaitMs)) << c.name;

        auto received = listener.frameBytes();
        // Takes the frames of this case from the end of the list. The wait above has made sure
        // that there are that many.
        std::vector<std::string> latest (received.end() - (c.handed.empty() ? 1 : 2), received.end());
        std::vector<std::string> wanted { marker };
        if (! c.handed.empty())
            wanted.push_back (c.handed);
        // Both lists are sorted because the order in which a datagram and its marker are handed on
        // is not part of the check.
        std::sort (latest.begin(), latest.end());
        std::sort (wanted.begin(), wanted.end());
        EXPECT_EQ (latest, wanted) << c.name;

        if (! c.logLine.empty())
            EXPECT_TRUE (log.waitFor (c.logLine, 1, C_faultWaitMs)) << c.name << "\n" << log.text();
    }

    for (auto& each : listener.received())
    {
        // Over UDP the length is that of the whole frame, without the two bytes left out over TCP.
        EXPECT_EQ (each.length, each.frame.size());
        EXPECT_EQ (each.source.address, "127.0.0.1");
        EXPECT_EQ (each.source.port, sender.port());
    }
}

TEST (XUDPCabrelonServer, FilterSeesTheFrameAndDropsItSilently)
{
    struct PayloadTypeFilter : public XMessageFilterListener
    {
        void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int length, bool* drop) override
        {
            // The filter is called on the server's side while the test reads the list on its own
            // thread, so both take the lock.
            std::lock_guard<std::mutex> guard (lock);
            asked.emplace_back (static_cast<const char*> (data), length);
            *drop = protocol != XNetworkProtocolCabrelon || XCabrelonMessage::XgetPayloadType (data, length) == 2;
        }

        std::mutex lock;
        std::vector<std::string> asked;
    };

    PayloadTypeFilter filter;
    FrameListener listener;
    RunningUdpServer running (listener);
    // The filter is added and switched on before the thread starts, so the first datagram is
    // already checked.
    running.server->XaddMessageFilterListener (&filter);
    running.server->XsetMessageFilter (true);
    running.server->startThread();
    FakeUdpSender sender;

    // Payload type 2 in a frame of 38 bytes, sent with 16 more bytes behind it. The filter must
    // drop it and must not see those 16.
    const auto values = cabrelonFrame ({ 2, C_peerMac, {}, 2, 0 }, std::string (18, 'v'));
    const auto command = cpuFrame (0x8000, {}, 2);
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, values + "behind the frame"));
    ASSERT_TRUE (sender.send ("127.0.0.1", running.port, command));
    ASSERT_TRUE (listener.waitForCount (1, C_faultWaitMs));
    // Gives a frame that slipped past the filter time to reach the listener.
    Thread::sleep (50);

    EXPECT_EQ (listener.frameBytes(), std::vector<std::string> { command });
    std::lock_guard<std::mutex> guard (filter.lock);
    EXPECT_EQ (filter.asked, (std::vector<std::string> { values, command })) << "the filter gets the frame, not the datagram";
}

//==============================================================================
TEST (FakeCabrelonDevice, AnswersRequestsOverTcpAndDatagramsAtTheReplyPort)
{
    FrameListener listener;
    RunningUdpServer running (listener);
    running.server->startThread();

    // Port 0 lets the system choose, so the test needs no fixed port. The device sends its answers
    // to datagrams to replyUdpPort, which is where the listener's server waits, and not back to
    // the sending port.
    FakeCabrelonDeviceSettings settings;
    settings.address = "127.0.0.1";
    settings.tcpPort = 0;
    settings.udpPort = 0;
    settings.replyUdpPort = running.port;
    FakeCabrelonDevice device (settings, [mac = settings.mac] (const FakeCabrelonDevice::Frame& frame)
    {
        // An empty frame built by the system's message class, from the device.
        XCabrelonMessage reply;
        unsigned short offset = 0;
        reply.XinitializeMessage (&offset, nullptr, 0);
        // The result code tells the two ways apart: 0 for a request over TCP, 7 for a datagram,
        // which is checked at the end.
        reply.XupdateResultCode ((unsigned char) (frame.overTcp ? 0 : 7));
        return FakeCabrelonDevice::Reply { { cabrelonFrameFrom (reply, mac, frame.overTcp ? 1 : 2, cabrelonSourceOf (frame.bytes)) } };
    });
    ASSERT_TRUE (device.isOpen());

    // A request over TCP through the system's pooled client, split by the device into its
    // two frames and answered frame by frame.
    XTCPClient client;
    client.XstartClient();
    String address ("127.0.0.1");
    // Two frames of 26 and 1026 bytes in one send, so the device has to find the border itself.
    auto requests = cpuFrame (0x000E) + cpuFrame (0x0016, std::string (1000, 'n'));
    char reply[64] = {};
    // Each answer is an empty frame of 20 bytes. The client is asked for 40, so it returns only
    // when both answers are in.
    EXPECT_EQ (client.XsendMessageAndGetReply (address, device.tcpPort(), true, requests.data(), (unsigned int) requests.size(),
                                               reply, 40, false, false, 0), 40);
    client.XstopClient();

    ASSERT_TRUE (device.waitForFrames (2, C_faultWaitMs));
    EXPECT_EQ (device.frames()[0].bytes, cpuFrame (0x000E));
    EXPECT_EQ (device.frames()[1].bytes, cpuFrame (0x0016, std::string (1000, 'n')));
    EXPECT_TRUE (device.frames()[0].overTcp);

    // Takes the two answers apart at their fixed size of 20 bytes and has the system's own class
    // parse each and check its CRC.
    for (int index = 0; index < 2; ++index)
    {
        XCabrelonMessage parsed;
        unsigned short offset = 0;
        ASSERT_TRUE (parsed.XinitializeMessage (&offset, reply + 20 * index, 20));
        EXPECT_TRUE (parsed.XvalidateMessageCRC());
        EXPECT_EQ (XCabrelonMessage::XgetDeviceID (reply + 20 * index, 20), 0x001C2B102030ull) << "sent by the device";
        EXPECT_EQ (XCabrelonMessage::XgetPortType (reply + 20 * index, 20), 1);
    }

    // A datagram through the system's UDP client; the device answers at the reply port.
    XUDPClient udpClient;
    udpClient.XstartClient();
    auto heartbeat = cpuFrame (0x8000, {}, 2);
    EXPECT_TRUE (udpClient.XsendMessage (address, device.udpPort(), heartbeat.data(), (unsigned int) heartbeat.size()));
    ASSERT_TRUE (listener.waitForCount (1, C_faultWaitMs));
    udpClient.XstopClient();

    const auto answer = listener.received().front();
    EXPECT_EQ (answer.frame.size(), 20u);
    EXPECT_EQ (XCabrelonMessage::XgetResultCode (answer.frame.data(), 20), 7);
    // The answer leaves from the device's own UDP port, so a receiver can tell it by that port.
    EXPECT_EQ (answer.source.port, device.udpPort());
    EXPECT_EQ (device.frames().back().bytes, heartbeat);
    EXPECT_FALSE (device.frames().back().overTcp);
}

TEST (FakeCabrelonDevice, HoldsTheFixedPortsInThePeerNamespaceBesideTheController)
{
    ASSERT_TRUE (PeerNetwork::available());
    // The fixed ports can be held by one user at a time, so the lock comes before the first bind.
    FixedPortsLock fixedPorts;
    ASSERT_TRUE (fixedPorts.isHeld());

    // The controller side holds UDP 10002 itself.
    FrameListener listener;
    // The device below binds UDP 10002 as well. The two do not collide, because the device opens
    // its sockets in the peer's network namespace.
    RunningUdpServer running (listener, 10002);
    running.server->startThread();

    FakeCabrelonDeviceSettings settings;
    settings.enterNamespace = &PeerNetwork::enterOnThisThread;
    FakeCabrelonDevice device (settings, [mac = settings.mac] (const FakeCabrelonDevice::Frame& frame)
    {
        const CabrelonFrameHeader header { (unsigned char) (frame.overTcp ? 1 : 2), mac, cabrelonSourceOf (frame.bytes), 1, 0 };
        // Sets the reply bit, so the discovery 0x000E comes back as 0x800E and can be told from
        // the request.
        return FakeCabrelonDevice::Reply { { cabrelonFrame (header, cabrelonCpuPayload ((uint16_t) (cabrelonCommandOf (frame.bytes) | 0x8000))) } };
    });
    ASSERT_TRUE (device.isOpen());
    EXPECT_EQ (device.tcpPort(), 10001);
    EXPECT_EQ (device.udpPort(), 10002);

    // Discovery to the subnet's broadcast address; the device answers the controller's 10002.
    FakeUdpSender sender;
    const auto discovery = cpuFrame (0x000E, {}, 2);
    ASSERT_TRUE (sender.send (PeerNetwork::C_subnetBroadcast, 10002, discovery));
    ASSERT_TRUE (device.waitForFrames (1, C_faultWaitMs));
    EXPECT_EQ (device.frames()[0].sourceAddress, PeerNetwork::C_controllerAddress);
    // Looks for the answer by its command and not at a fixed place, as the server on 10002 may
    // record other frames too, such as the broadcast itself.
    ASSERT_TRUE (waitUntil ([&]
    {
        for (auto& each : listener.received())
            if (cabrelonCommandOf (each.frame) == 0x800E)
                return true;
        return false;
    }, 5000));

    for (auto& each : listener.received())
        if (cabrelonCommandOf (each.frame) == 0x800E)
            EXPECT_EQ (each.source.address, PeerNetwork::C_peerAddress);

    // A request to the device's TCP port.
    FakeTcpClient client (PeerNetwork::C_peerAddress, 10001);
    ASSERT_TRUE (client.send (cpuFrame (0x0032)));
    // An empty CPU frame has 26 bytes, so that many make up the whole answer. 0x8032 is 0x0032
    // with the reply bit.
    EXPECT_EQ (cabrelonCommandOf (client.receive (26, 5000)), 0x8032);
}
