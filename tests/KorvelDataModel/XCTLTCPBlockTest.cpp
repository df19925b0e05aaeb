/*
 * Runs a TCP server block and a TCP client block against loopback sockets and sockets of a peer
 * network namespace, and checks their reports, outputs, log lines and the bytes that reach the
 * other end. A test adds its blocks to one schematic, compiles it and starts the pass driver; from
 * then on it sets inputs, runs passes on its own thread and compares the reports taken since the
 * last look. Received bytes arrive outside the passes, wait in a block's queue and come out at Rx
 * one chunk a pass, which is why the tests wait for pass requests or poll with a deadline. Blocks
 * have to be added before the compile, since the compile gives them the buffers that the driver
 * reads and writes. The port and idle time-out tests leave the driver out and call the blocks
 * directly.
 */
#include "XCardTestSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPIN_CComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPOUTCComponent.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "support/TicksFromTheTest.h"
#include "KorvelUtility/XLogger.h"
#include "support/CTLPassDriver.h"
#include "support/FakePeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <thread>
#include <atomic>

using namespace korveltest;

namespace XCTLTCPBlockTests
{
    // The last test ties these two factory IDs to the definition names BTCPIN_C and BTCPOUTC.
    constexpr KorvelObjectID C_serverID = 800002;
    constexpr KorvelObjectID C_clientID = 800004;

    // Takes the length from the string and not from a terminator, so a zero byte inside the text
    // would be kept.
    MemoryBlock xbytes (const std::string& text)    { return MemoryBlock (text.data(), text.size()); }
    // Group size 0 leaves out the spaces between bytes: "hi" becomes "6869", the form in which a
    // block reports a stream.
    String xhex (const std::string& text)           { return String::toHexString (text.data(), (int) text.size(), 0); }

    // A peer-namespace TCP client of the server block.
    std::unique_ptr<FakeTcpClient> xconnectFromPeer (int port)
    {
        // A socket stays in the network namespace it was opened in, so only the construction has
        // to happen inside run(); the caller can send and receive from the test's thread
        // afterwards.
        std::unique_ptr<FakeTcpClient> client;
        PeerNetwork::run ([&] { client = std::make_unique<FakeTcpClient> (PeerNetwork::C_controllerAddress, port); });
        return client;
    }

    // A peer-namespace TCP server for the client block; it answers nothing by itself.
    std::unique_ptr<FakeTcpServer> xlistenInPeer()
    {
        // With no handler the server just collects: received() is the running total of what came
        // in, so tests compare it with all their sends joined together.
        std::unique_ptr<FakeTcpServer> server;
        PeerNetwork::run ([&] { server = std::make_unique<FakeTcpServer> (nullptr, PeerNetwork::C_peerAddress); });
        return server;
    }

    /*  One control-logic schematic holding the blocks under test, compiled as the designer does
        (an unconnected block reads buffer 0 and writes buffer 1), and run by the test's pass
        driver on the test's thread, which stands for the controller's logic worker. */
    class XCTLTCPBlockFixture : public ::testing::Test
    {
    protected:
        // A failed ASSERT here makes gtest skip the test body, though TearDown still runs.
        void SetUp() override
        {
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (definitions.loaded);

            // These settings are static members, shared by all blocks of the class in the process.
            // The queue test lowers a limit in them, and without the copy that limit would carry
            // over into later tests.
            savedServer = XCTLBTCPIN_CComponent::C_settings;
            savedClient = XCTLBTCPOUTCComponent::C_settings;

            // createTempFile only picks an unused name; the directory itself is made on the next
            // line and receives the compiled logic.xml.
            folder = File::createTempFile ("ctltcp");
            ASSERT_TRUE (folder.createDirectory());
            schematic.reset (dynamic_cast<XControlSchematicContainer*> (
                XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
            ASSERT_NE (schematic, nullptr);
        }

        void TearDown() override
        {
            // The driver runs the schematic's blocks, so it has to stop before the schematic is
            // destroyed.
            driver.Xstop();
            schematic.reset();
            folder.deleteRecursively();
            XCTLBTCPIN_CComponent::C_settings = savedServer;
            XCTLBTCPOUTCComponent::C_settings = savedClient;
        }

        // Makes a block through the factory, gives it its points and settings, and returns a raw
        // pointer that tests use but never delete. Failures are EXPECT with an explicit null
        // return because ASSERT needs a function returning void; callers therefore check the
        // result for null.
        template <typename Block>
        Block* xadd (KorvelObjectID id, const std::vector<std::pair<uint8, var>>& settings)
        {
            auto* block = dynamic_cast<Block*> (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
            EXPECT_NE (block, nullptr);
            if (block == nullptr)
                return nullptr;

            // Placed as the designer places a block: its points and current values from its definition.
            EXPECT_TRUE (block->XreConstructIOPointsFromDefinition());
            schematic->XaddChild (block);
            // Settings live under module type 0 and channel 255. They are written before the block
            // is initialised, because initialisation is where the port is read and judged.
            for (auto [parameter, value] : settings)
                EXPECT_TRUE (block->XsetCurrentValue (0, 255, 0, parameter, value)) << "setting " << (int) parameter;
            return block;
        }

        // Compiles the schematic and starts the driver (which initialises every block).
        bool xstart()
        {
            // The device maps stay empty: these schematics hold control blocks alone and refer to
            // no device.
            XDeviceIDMap deviceIDs, dspDeviceIDs;
            XDeviceGenericParameterMap attributes;
            XDeviceDSPTypeMap dspTypes;
            KorvelResultStatus status = KorvelResultStatusOK;
            String hash, message;

            if (! schematic->XcompileSchematic (folder.getChildFile ("logic.xml").getFullPathName(), deviceIDs, dspDeviceIDs,
                                                attributes, dspTypes, hash, status, message))
            {
                ADD_FAILURE() << "compile: " << message;
                return false;
            }

            // Starting comes after the compile because the driver works on the buffer numbers that
            // the compile assigned. A false result from either step ends the test through the
            // caller's ASSERT_TRUE.
            return driver.Xstart (*schematic);
        }

        // Port 0 sets the block up without a listening server and without an error line.
        // Destination 0 sends to every client and 1 to the last sender. Time-outs 0, 1, 2 and 3
        // stand for 10000, 60000, 300000 and 0 ms, where 0 means never.
        XCTLBTCPIN_CComponent* xserver (int port, int destination = 0, int timeout = 0)
        {
            return xadd<XCTLBTCPIN_CComponent> (C_serverID, { { XCTLBTCPIN_CComponent::C_portParameter, port },
                                                              { XCTLBTCPIN_CComponent::C_destinationParameter, destination },
                                                              { XCTLBTCPIN_CComponent::C_timeoutParameter, timeout } });
        }

        // The port is a var so that a test can pass a double as well as an int. With keep false
        // the transport may close an idle connection, and the next send opens it again.
        XCTLBTCPOUTCComponent* xclient (const String& address, const var& port, bool keep = true)
        {
            return xadd<XCTLBTCPOUTCComponent> (C_clientID, { { XCTLBTCPOUTCComponent::C_addressParameter, address },
                                                              { XCTLBTCPOUTCComponent::C_portParameter, port },
                                                              { XCTLBTCPOUTCComponent::C_keepConnectedParameter, keep } });
        }

        // Builds the address used both for reports (module type 9) and for network writes to a
        // setting (module type 0). For the server block with component ID 12, parameter 1 gives
        // "/CTL/BTCPIN_C/12/9/255/0/1". In module type 9, parameter 0 is Tx and 1 is Rx; the
        // client adds 2 for Connecting and 3 for Connected.
        static String xtarget (XCTLCompilableComponent& block, int parameter, int moduleType = 9)
        {
            return "/CTL/" + block.XgetModuleDefinitionName() + "/" + String (block.XgetComponentID()) + "/"
                   + String (moduleType) + "/255/0/" + String (parameter);
        }

        // Puts a stream on the block's Tx input as a wired block would and runs one pass.
        void xsend (XCTLCompilableComponent& block, const var& stream)
        {
            // An unconnected block reads buffer 0, so when a schematic holds two such blocks this
            // one value feeds both of them.
            driver.XsetValue (block.XgetInputIOBuffer (0), stream);
            driver.XrunPass();
        }

        // Runs `send` and waits until a block asks for a pass after it (the bytes were taken).
        template <typename Send>
        bool xsendAndWait (Send&& send)
        {
            // The count is read before sending. Read afterwards, it could already include the
            // request being waited for, and the wait would then run into its time limit.
            const int before = driver.XgetPassRequestCount();
            if (! send())
                return false;
            // Any block's request satisfies this wait, so it proves that bytes were taken only
            // while no other block is likely to ask for a pass.
            return driver.XwaitForPassRequests (before + 1, C_faultWaitMs);
        }

        bool xpeerSends (FakeTcpClient& peer, const std::string& bytes)
        {
            return xsendAndWait ([&] { return peer.send (bytes); });
        }

        // One network tick for every transport object (the server's retirement of ended
        // connections, the client's block-out of refused targets).
        static void xtick (int count = 1)
        {
            // Calls the timer's callback directly, one call after another, so thirty ticks pass
            // without waiting thirty tick periods.
            for (int i = 0; i < count; ++i)
                XNetworkTimerManager::XgetInstance()->timerCallback();
        }

        using Reports = std::vector<XCTLPassDriver::Report>;

        XCardTest::XEmbeddedDefinitions definitions;
        korveltest::TicksFromTheTest ticksFromTheTest;   // the network tick comes from the test only
        XCTLTCPServerBlockSettings savedServer;
        XCTLTCPClientBlockSettings savedClient;
        File folder;
        std::unique_ptr<XControlSchematicContainer> schematic;
        // Declared after the schematic and therefore destroyed before it, the same order TearDown
        // keeps.
        XCTLPassDriver driver;
    };

    //==============================================================================
    TEST_F (XCTLTCPBlockFixture, ThreeChunksReachRxInThreePassesOldestFirstEachPassAskingForTheNext)
    {
        const int port = pickFreeTcpPort (PeerNetwork::C_controllerAddress);
        auto* block = xserver (port);
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (xstart());
        driver.XrunPass();   // the pass that initialisation asked for
        // Empties the report list so that the exact comparisons below see nothing from start-up.
        driver.XtakeReports();

        auto peer = xconnectFromPeer (port);
        ASSERT_TRUE (peer != nullptr && peer->isConnected());

        // Each chunk is one read of the connection: the next goes out once the block took the last.
        for (const char* chunk : { "first", "second", "third" })
        {
            // TCP keeps no message boundaries: without the wait inside xpeerSends, two sends could
            // arrive as one read, "firstsecond". No pass runs in this loop, so three separate
            // chunks pile up in the queue.
            ASSERT_TRUE (xpeerSends (*peer, chunk)) << chunk;
        }

        const String rx = xtarget (*block, 1);
        for (const char* chunk : { "first", "second", "third" })
        {
            // A pass takes one chunk and asks for another pass while more are queued. The count
            // thus grows by 1 for "first" and "second" and by 0 for "third", which empties the
            // queue.
            const int before = driver.XgetPassRequestCount();
            driver.XrunPass();
            EXPECT_EQ (driver.XtakeReports(), (Reports { { rx, xhex (chunk) } })) << chunk;
            EXPECT_EQ (driver.XgetPassRequestCount() - before, std::string (chunk) == "third" ? 0 : 1) << chunk;
        }

        // The output buffer carries the raw bytes, while the report carries them as hex text. The
        // buffer keeps the last chunk after the pass.
        EXPECT_EQ (driver.XgetValue (block->XgetOutputIOBuffer (0)).getBinaryData()->toString(), "third");
        driver.XrunPass();
        EXPECT_TRUE (driver.XtakeReports().empty()) << "nothing queued, no input: no pass of the block";
    }

    TEST_F (XCTLTCPBlockFixture, ToLastReceivedClientSendsToTheLastSenderOnlyAndToAllAfterANetworkWrite)
    {
        const int port = pickFreeTcpPort (PeerNetwork::C_controllerAddress);
        auto* block = xserver (port, 1);
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (xstart());

        auto a = xconnectFromPeer (port);
        auto b = xconnectFromPeer (port);
        ASSERT_TRUE (a != nullptr && a->isConnected() && b != nullptr && b->isConnected());
        ASSERT_TRUE (xpeerSends (*a, "a"));
        ASSERT_TRUE (xpeerSends (*b, "b"));
        // Two chunks are queued and a pass takes one, hence two passes. B sent last, so B is the
        // target from here on.
        driver.XrunPasses (2);
        driver.XtakeReports();

        xsend (*block, xbytes ("to-b"));
        EXPECT_EQ (driver.XtakeReports(), (Reports { { xtarget (*block, 0), xhex ("to-b") } }));
        EXPECT_EQ (b->receive (4, C_faultWaitMs), "to-b");

        // "0" selects every connected client; what A got before would come first on its stream.
        ASSERT_TRUE (driver.XwriteFromNetwork (xtarget (*block, 3, 0), "0"));
        // The write takes effect at once; no pass has run since it.
        EXPECT_TRUE (block->XisSendingToAll());
        xsend (*block, xbytes ("all"));
        // Had "to-b" also gone to A, these three bytes would read "to-".
        EXPECT_EQ (a->receive (3, C_faultWaitMs), "all");
        EXPECT_EQ (b->receive (3, C_faultWaitMs), "all");
    }

    // Connection IDs are reused: B's ID goes to the newcomer. The last client ID goes with B, so
    // the newcomer is not taken for the last sender. With the time-out "Never" the server still
    // retires a connection whose client has closed it, at the next tick.
    TEST_F (XCTLTCPBlockFixture, ANewcomerAfterTheLastSenderLeftGetsNothingTillItSends)
    {
        const int port = pickFreeTcpPort (PeerNetwork::C_controllerAddress);
        auto* block = xserver (port, 1, 3);
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (xstart());
        // Setting 3 is "Never", held as 0 ms.
        EXPECT_EQ (block->XgetIdleTimeout(), 0);

        auto a = xconnectFromPeer (port);
        auto b = xconnectFromPeer (port);
        ASSERT_TRUE (a != nullptr && a->isConnected() && b != nullptr && b->isConnected());
        ASSERT_TRUE (xpeerSends (*a, "a"));
        ASSERT_TRUE (xpeerSends (*b, "b"));
        driver.XrunPasses (2);

        b->close();
        // The close reaches the server some time after b->close() returns, so a single tick could
        // come too early; ticking in each round retires the connection whenever the close has
        // arrived.
        EXPECT_TRUE (waitUntil ([&] { xtick(); return block->XgetConnectionCount() == 1; }, C_faultWaitMs));
        EXPECT_EQ (block->XgetLastClientID(), -1);

        auto newcomer = xconnectFromPeer (port);
        ASSERT_TRUE (newcomer != nullptr && newcomer->isConnected());
        // The newcomer can see itself connected before the server has entered it in its table.
        // Sending before the count is 2 would prove nothing about who gets the stream.
        ASSERT_TRUE (waitUntil ([&] { return block->XgetConnectionCount() == 2; }, C_faultWaitMs));

        // No last sender exists at this point, so the stream goes to nobody and is not kept for
        // later.
        xsend (*block, xbytes ("lost"));
        ASSERT_TRUE (xpeerSends (*newcomer, "n"));
        driver.XrunPass();
        xsend (*block, xbytes ("mine"));
        // "lost" and "mine" are both four bytes long, so a wrongly delivered "lost" would fill
        // this read and fail the comparison.
        EXPECT_EQ (newcomer->receive (4, C_faultWaitMs), "mine") << "the stream before it sent was dropped";

        ASSERT_TRUE (driver.XwriteFromNetwork (xtarget (*block, 3, 0), "0"));
        xsend (*block, xbytes ("all"));
        EXPECT_EQ (a->receive (3, C_faultWaitMs), "all") << "A was never the last sender after B";
    }

    // Clients connect, send and leave on their own threads while passes send to the last sender:
    // every byte reaches Rx once, and when all have gone the table is empty and no sender is left.
    TEST_F (XCTLTCPBlockFixture, ClientsComingAndGoingDuringPassesLoseNoByteAndLeaveNoSender)
    {
        const int port = pickFreeTcpPort (PeerNetwork::C_controllerAddress);
        auto* block = xserver (port, 1);
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (xstart());

        constexpr int clients = 4, chunks = 20;
        // Added to by the four client threads and read by the test's thread, hence atomic. The
        // received count is touched by the test's thread alone and can be a plain int.
        std::atomic<int> sent { 0 };
        std::vector<std::thread> peers;
        for (int c = 0; c < clients; ++c)
        {
            // The client number is captured by value because the loop changes it while the threads
            // run; everything else is captured by reference and outlives the threads, which are
            // joined below.
            peers.emplace_back ([&, c]
            {
                // A network namespace belongs to a thread, so every client thread has to enter it
                // before opening its socket. A thread that cannot do so sends nothing and adds
                // nothing to the total.
                if (! PeerNetwork::enterOnThisThread())
                    return;
                FakeTcpClient peer (PeerNetwork::C_controllerAddress, port);
                for (int i = 0; i < chunks && peer.isConnected(); ++i)
                {
                    const std::string chunk = "c" + std::to_string (c) + "-" + std::to_string (i) + ";";
                    if (peer.send (chunk))
                        sent += (int) chunk.size();
                    Thread::sleep (1);
                }
                peer.close();
            });
        }

        int received = 0;
        // One deadline covers both drain loops, so lost bytes end in a failed comparison and not
        // in an endless loop.
        const int64 deadline = Time::currentTimeMillis() + 4 * C_faultWaitMs;
        auto drain = [&]
        {
            // Each drain also sends to the last sender, so sending overlaps with clients joining
            // and leaving.
            xsend (*block, xbytes ("tx"));
            for (auto& report : driver.XtakeReports())
                if (report.target == xtarget (*block, 1))
                    received += report.value.length() / 2;
        };

        // The bound is a floor, not the total: 4 * 20 * 4 = 320, while chunks such as "c0-0;" and
        // "c0-10;" have 5 or 6 bytes and add up to 4 * (10 * 5 + 10 * 6) = 440. The loop may also
        // stop when the two counts happen to meet while clients are still sending; the rest is
        // drained after the join.
        while (received < clients * chunks * 4 && Time::currentTimeMillis() < deadline)
        {
            drain();
            if (sent.load() > 0 && received == sent.load())
                break;
        }

        // Once all threads are joined the sent total is final, and only then is it a fixed goal
        // for the received count.
        for (auto& peer : peers)
            peer.join();
        while (received < sent.load() && Time::currentTimeMillis() < deadline)
            drain();

        EXPECT_EQ (received, sent.load());
        EXPECT_TRUE (waitUntil ([&] { xtick(); return block->XgetConnectionCount() == 0; }, C_faultWaitMs));
        EXPECT_EQ (block->XgetLastClientID(), -1);
    }

    TEST_F (XCTLTCPBlockFixture, ReceiveQueueHoldsItsBoundAndDropsWhatComesPastIt)
    {
        // Set before the blocks are made and started; TearDown puts the saved values back.
        XCTLBTCPIN_CComponent::C_settings.receiveQueueLimit = 2;
        XCTLBTCPOUTCComponent::C_settings.receiveQueueLimit = 2;
        // Neither block needs a live peer here, as the test calls the receive handlers itself in
        // place of the transport.
        auto* server = xserver (0);
        auto* client = xclient ("127.0.0.1", pickFreeTcpPort());
        ASSERT_TRUE (server != nullptr && client != nullptr);
        ASSERT_TRUE (xstart());
        driver.XrunPass();
        driver.XtakeReports();

        LogCapture log;
        for (const std::string chunk : { "c1", "c2", "c3" })
        {
            MemoryBlock request (chunk.data(), chunk.size()), reply;
            // Starts at a value other than 0, so that the check after the call shows the handler
            // wrote the length: no reply is sent.
            unsigned int replyLength = 7;
            unsigned char result = 9;
            server->XtcpMessageHandler (1, request, (unsigned int) chunk.size(), reply, &replyLength, &result);
            EXPECT_EQ (replyLength, 0u);
            String address ("127.0.0.1");
            std::string data (chunk);
            client->XgenericMessageHandler (KorvelControlTransportTCP, address, 1, data.data(), (unsigned int) data.size());
        }

        // With a limit of 2, "c1" and "c2" are queued and "c3" is refused, giving one line per
        // block. The newest chunk is dropped and the older ones stay.
        EXPECT_EQ (log.count ("XCTLBTCPIN_CComponent::XtcpMessageHandler: Receive queue holds 2 chunks. Received chunk of 2 bytes dropped."), 1);
        EXPECT_EQ (log.count ("XCTLBTCPOUTCComponent::XgenericMessageHandler: Receive queue holds 2 chunks. Received chunk of 2 bytes dropped."), 1);

        // Two passes deliver the two queued chunks; the third would bring out "c3" if it had been
        // kept.
        driver.XrunPasses (3);
        StringArray serverRx, clientRx;
        for (auto& report : driver.XtakeReports())
        {
            if (report.target == xtarget (*server, 1))
                serverRx.add (report.value);
            if (report.target == xtarget (*client, 1))
                clientRx.add (report.value);
        }

        EXPECT_EQ (serverRx, StringArray (xhex ("c1"), xhex ("c2")));
        EXPECT_EQ (clientRx, StringArray (xhex ("c1"), xhex ("c2")));
    }

    // A Tx input holding something other than a byte block is no stream: nothing is reported or
    // sent, and the next real stream goes out alone.
    TEST_F (XCTLTCPBlockFixture, ATxInputWithoutAByteBlockIsSkipped)
    {
        // Both blocks leave Tx unconnected and so share buffer 0: a single XsetValue tests the
        // server and the client together.
        const int port = pickFreeTcpPort (PeerNetwork::C_controllerAddress);
        auto* block = xserver (port);
        auto peerServer = xlistenInPeer();
        ASSERT_TRUE (peerServer != nullptr);
        auto* client = xclient (PeerNetwork::C_peerAddress, peerServer->port());
        ASSERT_TRUE (block != nullptr && client != nullptr);
        ASSERT_TRUE (xstart());
        driver.XrunPass();

        auto peer = xconnectFromPeer (port);
        ASSERT_TRUE (peer != nullptr && peer->isConnected());
        // Once its bytes came, the connection is running and in the server's list. The client
        // block may ask for a pass of its own meanwhile, so the wait is for the server's report
        // of the bytes, not for any request.
        ASSERT_TRUE (peer->send ("hi"));
        ASSERT_TRUE (waitUntil ([&] {
            driver.XrunPass();
            for (const auto& report : driver.XgetReports())
                if (report.value == "6869")
                    return true;
            return false;
        }, C_faultWaitMs));
        // Drops the "hi" reports, leaving the check below with nothing but what the three bad
        // inputs caused.
        driver.XtakeReports();

        LogCapture log;
        for (const var& notAStream : { var (5), var ("text"), var (true) })
        {
            driver.XsetValue (block->XgetInputIOBuffer (0), notAStream);
            driver.XrunPass();
        }

        for (auto& report : driver.XtakeReports())
            EXPECT_NE (report.target, xtarget (*block, 0));
        // One line per block and pass: three unsuitable values give three lines from each block.
        EXPECT_EQ (log.count ("XCTLBTCPIN_CComponent::XprocessControlModule: Tx input of module "), 3);
        EXPECT_EQ (log.count ("XCTLBTCPOUTCComponent::XprocessControlModule: Tx input of module "), 3);

        xsend (*block, xbytes ("ok"));
        EXPECT_EQ (peer->receive (2, C_faultWaitMs), "ok");
        // received() is the client block's whole output so far, so equality with "ok" also shows
        // that none of the three values was sent.
        EXPECT_TRUE (waitUntil ([&] { return peerServer->received() == "ok"; }, C_faultWaitMs));
    }

    //==============================================================================
    struct XPortCase
    {
        const char* name;
        // The ports are vars because the cases mix integers, doubles and text.
        var serverPort;
        const char* serverLine;   // null: set up without a line
        var clientPort;
        // Null here means that the client is set up without an error line, as for the server.
        const char* clientLine;
        int clientPortUsed;       // when set up
    };

    TEST_F (XCTLTCPBlockFixture, PortsPastTheRangeOrNoNumberAreRefusedWithTheErrorLine)
    {
        // The expected line is this prefix, the port as the block shows it, and a line feed, so
        // the printed number has to match to its last digit.
        const char* serverError = "XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : ";
        const char* clientError = "XCTLBTCPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : ";
        const double nan = std::numeric_limits<double>::quiet_NaN();

        // Ports end at 65535, so 70000 is refused. 1.0e300 is printed as 1099511627776, the same
        // 2^40 as the server's value beside it, and "5000x" is refused as text and not read as
        // 5000. The fraction 5000.7 is cut to 5000 and accepted, while 0.5 is cut to 0, which the
        // client refuses. For the server, 0 and -3 mean no server and no error.
        const std::vector<XPortCase> cases {
            { "above the range", 70000, "70000", 70000.0, "70000", 0 },
            { "far above", var ((int64) 1 << 40), "1099511627776", 1.0e300, "1099511627776", 0 },
            { "text", "abc", "abc", "5000x", "5000x", 0 },
            { "not a number", nan, "nan", nan, "nan", 0 },
            { "fraction", 0, nullptr, 5000.7, nullptr, 5000 },
            { "below one", -3, nullptr, 0.5, "0", 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Made with port 0 first and given the case's value afterwards, since xserver takes an
            // int and could not pass on text or a fraction.
            auto* server = xserver (0);
            auto* client = xclient ("127.0.0.1", 0);
            ASSERT_TRUE (server != nullptr && client != nullptr);
            var serverPort (c.serverPort), clientPort (c.clientPort);
            server->XsetCurrentValue (0, 255, 0, XCTLBTCPIN_CComponent::C_portParameter, serverPort);
            client->XsetCurrentValue (0, 255, 0, XCTLBTCPOUTCComponent::C_portParameter, clientPort);

            LogCapture log;
            server->XinitializeProcessControl();
            client->XinitializeProcessControl();

            // Holds for every case: the server ports are either refused or below one, and neither
            // opens a server.
            EXPECT_FALSE (server->XhasServer());
            if (c.serverLine != nullptr)
            {
                EXPECT_EQ (log.count (serverError + std::string (c.serverLine) + "\n"), 1) << log.text();
                EXPECT_FALSE (server->XisProcessPending());
            }
            else
            {
                EXPECT_EQ (log.count (serverError), 0) << log.text();
                // A server block without a port is still set up and asks for its first pass; a
                // refused port leaves none pending.
                EXPECT_TRUE (server->XisProcessPending());
            }

            if (c.clientLine != nullptr)
            {
                EXPECT_EQ (log.count (clientError + std::string (c.clientLine) + "\n"), 1) << log.text();
                EXPECT_FALSE (client->XhasClient());
            }
            else
            {
                EXPECT_EQ (log.count (clientError), 0) << log.text();
                EXPECT_TRUE (client->XhasClient());
                EXPECT_EQ (client->XgetTCPPort(), c.clientPortUsed);
            }

            // These blocks never went through the driver, so the test pairs each initialisation
            // with its own clean-up before the next case.
            server->XcleanupProcessControl();
            client->XcleanupProcessControl();
        }
    }

    TEST_F (XCTLTCPBlockFixture, IdleTimeOutStartsAtTenSecondsAndFollowsTheSettingAndTheNetwork)
    {
        auto* block = xserver (0, 0, 9);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->XgetIdleTimeout(), 10000) << "before any initialisation";
        block->XinitializeProcessControl();
        EXPECT_EQ (block->XgetIdleTimeout(), 10000) << "a setting outside 0 to 3 keeps it";

        // The order matters. "7" and "99999999999" are out of range and must leave the 300000 that
        // "2" set just before them, and the closing "0" returns to 10000 so that the channel check
        // below starts from a known value.
        const std::vector<std::pair<String, int>> writes { { "1", 60000 }, { "2", 300000 }, { "7", 300000 }, { "99999999999", 300000 }, { "3", 0 }, { "0", 10000 } };
        String text;
        for (auto& [value, expected] : writes)
        {
            text = value;
            block->XupdateModuleParamFromNetwork (255, 0, XCTLBTCPIN_CComponent::C_timeoutParameter, text);
            EXPECT_EQ (block->XgetIdleTimeout(), expected) << value;
        }

        text = "1";
        // On channel 255 this "1" would give 60000; on channel 0 the value stays at 10000.
        block->XupdateModuleParamFromNetwork (0, 0, XCTLBTCPIN_CComponent::C_timeoutParameter, text);
        EXPECT_EQ (block->XgetIdleTimeout(), 10000) << "a channel other than 255 is not the block's";
        block->XcleanupProcessControl();
    }

    //==============================================================================
    // "Disconnect when idle": the transport closes the connection after its idle time-out (2000 ms,
    // counted by the network tick), and the Connected output follows at the next pass.
    TEST_F (XCTLTCPBlockFixture, ClientConnectingRisesForTheSendsPassAndConnectedFollowsTheSocket)
    {
        auto peer = xlistenInPeer();
        ASSERT_TRUE (peer != nullptr);
        auto* block = xclient (PeerNetwork::C_peerAddress, (double) peer->port(), false);
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (xstart());
        EXPECT_FALSE (block->XisKeptConnected());
        const String tx = xtarget (*block, 0), rx = xtarget (*block, 1), connecting = xtarget (*block, 2),
                     connected = xtarget (*block, 3);

        driver.XrunPass();
        EXPECT_TRUE (driver.XtakeReports().empty()) << "no send yet: both outputs stay false";

        xsend (*block, xbytes ("hello"));
        // The connection is made within the sending pass, so Connecting and Connected rise
        // together, after the Tx report.
        EXPECT_EQ (driver.XtakeReports(), (Reports { { tx, xhex ("hello") }, { connecting, "1" }, { connected, "1" } }));
        EXPECT_TRUE (waitUntil ([&] { return peer->received() == "hello"; }, C_faultWaitMs));

        driver.XrunPass();
        // Connecting falls one pass later, while Connected has not changed and is not reported
        // again.
        EXPECT_EQ (driver.XtakeReports(), (Reports { { connecting, "0" } }));

        xsend (*block, xbytes ("again"));
        EXPECT_EQ (driver.XtakeReports(), (Reports { { tx, xhex ("again") } })) << "the open connection is used";

        // sendToAll gives no result to pass on, so the lambda returns true to let the wait begin.
        ASSERT_TRUE (xsendAndWait ([&] { peer->sendToAll ("back"); return true; }));
        driver.XrunPass();
        EXPECT_EQ (driver.XtakeReports(), (Reports { { rx, xhex ("back") } }));

        // Collects the reports of all rounds, so that any report besides the fall of Connected
        // fails the comparison.
        Reports seen;
        EXPECT_TRUE (waitUntil ([&]
        {
            xtick();
            driver.XrunPass();
            for (auto& report : driver.XtakeReports())
                seen.push_back (report);
            return ! seen.empty();
        }, C_faultWaitMs));
        EXPECT_EQ (seen, (Reports { { connected, "0" } }));
        EXPECT_TRUE (peer->waitForPeerClose (C_faultWaitMs));

        xsend (*block, xbytes ("later"));
        EXPECT_EQ (driver.XtakeReports(), (Reports { { tx, xhex ("later") }, { connecting, "1" }, { connected, "1" } }))
            << "the next send opens it again";
        // The total over both connections: three sends, nothing lost or repeated.
        EXPECT_TRUE (waitUntil ([&] { return peer->received() == "helloagainlater"; }, C_faultWaitMs));
    }

    TEST_F (XCTLTCPBlockFixture, ARefusedConnectBlocksFurtherAttemptsForThirtyTicks)
    {
        // Nothing listens on this port yet, so the first connect is refused.
        const int port = pickFreeTcpPort();
        auto* block = xclient ("127.0.0.1", port);
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (xstart());
        const String connecting = xtarget (*block, 2);
        // Takes all waiting reports, returns the Connecting values and lets only Tx reports pass
        // beside them; a Connected report would fail here.
        auto connectingReports = [&]
        {
            StringArray values;
            for (auto& report : driver.XtakeReports())
                if (report.target == connecting)
                    values.add (report.value);
                else
                    EXPECT_EQ (report.target, xtarget (*block, 0)) << "Connected stays false";
            return values;
        };

        xsend (*block, xbytes ("x"));
        EXPECT_EQ (connectingReports(), StringArray ("1"));

        // The peer comes up, but the target stays blocked for the rest of the 30 ticks.
        FakeTcpServer server (nullptr, "127.0.0.1", port);
        xsend (*block, xbytes ("y"));
        // The "0" is the fall after the failed attempt; with the target blocked, "y" starts no new
        // one.
        EXPECT_EQ (connectingReports(), StringArray ("0"));
        xtick (29);
        xsend (*block, xbytes ("y"));
        // Connecting is already 0 and outputs are reported on change, so a blocked send leaves no
        // Connecting report.
        EXPECT_TRUE (connectingReports().isEmpty()) << "no attempt while blocked";

        // 29 + 1 ticks complete the 30, and the next send may connect.
        xtick();
        driver.XsetValue (block->XgetInputIOBuffer (0), xbytes ("z"));
        driver.XrunPass();
        const auto reports = driver.XtakeReports();
        EXPECT_EQ (reports, (Reports { { xtarget (*block, 0), xhex ("z") }, { connecting, "1" }, { xtarget (*block, 3), "1" } }));
        // Exactly "z": the streams sent while the connect was refused or blocked were not saved
        // up.
        EXPECT_TRUE (waitUntil ([&] { return server.received() == "z"; }, C_faultWaitMs));
    }

    // The Tx bytes may carry a log-in: the dump and the per-pass label are debug lines only.
    TEST_F (XCTLTCPBlockFixture, ClientDumpAndLabelAreDebugLines)
    {
        auto peer = xlistenInPeer();
        ASSERT_TRUE (peer != nullptr);
        auto* block = xclient (PeerNetwork::C_peerAddress, peer->port());
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (xstart());

        // The level is shared by the whole process, so it is kept here and restored after the
        // loop. The loop uses EXPECT only, which does not leave the test, so the restore is
        // reached even when a check fails.
        const int level = XLogger::C_CurrentLogLevel.load();
        for (const int shown : { (int) XLogLevelError, (int) XLogLevelDebug })
        {
            SCOPED_TRACE (shown);
            XLogger::C_CurrentLogLevel = shown;
            // A fresh capture per level keeps the counts of the two rounds apart.
            LogCapture log;
            xsend (*block, xbytes ("pw"));
            const bool debug = shown == XLogLevelDebug;
            // 70 and 77 are the hex codes of "p" and "w".
            EXPECT_EQ (log.count ("Sending TCP message : 70 77 "), debug ? 1 : 0) << log.text();
            EXPECT_EQ (log.count ("Processing TCP Output  module : " + String (block->XgetCompiledDynamicID()).toStdString()),
                       debug ? 1 : 0) << log.text();
        }

        XLogger::C_CurrentLogLevel = level;
        // The send itself does not depend on the log level: both rounds reached the peer.
        EXPECT_TRUE (waitUntil ([&] { return peer->received() == "pwpw"; }, C_faultWaitMs));
    }

    TEST_F (XCTLTCPBlockFixture, TheFactoryMakesBothBlocksUnderTheirDefinitions)
    {
        for (const auto& [id, name] : { std::pair<KorvelObjectID, const char*> { C_serverID, "BTCPIN_C" }, { C_clientID, "BTCPOUTC" } })
        {
            // Made without a parent, so the test owns the object and frees it at the end of each
            // round.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
            auto* block = dynamic_cast<XCTLCompilableComponent*> (object.get());
            ASSERT_NE (block, nullptr) << id;
            EXPECT_EQ (block->XgetModuleDefinitionName(), name);
            // The point counts below are read after the points have been built from the
            // definition.
            ASSERT_TRUE (block->XreConstructIOPointsFromDefinition());
            EXPECT_EQ (block->XgetNumberOfInputConnection(), 1);
            // The server has Rx as its one output; the client has Rx, Connecting and Connected.
            EXPECT_EQ (block->XgetNumberOfOutputConnection(), id == C_serverID ? 1 : 3);
        }
    }
}
