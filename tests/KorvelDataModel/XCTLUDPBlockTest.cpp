/*
 * Runs the UDP server, client and server + client blocks against real sockets and checks what they
 * queue, send, log and report. A test makes its blocks with xmakeBlock, starts them with xstart or
 * by calling their initialisation directly, feeds buffer 2, runs passes and reads buffer 3 and the
 * driver's reports. Datagrams and lookups arrive on their own time, so tests wait for a queue
 * count, a pass request, a received datagram or a log line before they judge. Passes run only
 * where a test calls for one. The driver must let go of the blocks before their owner deletes
 * them.
 */
#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelCTL/XCTLBUDPComponents.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNameLookup.h"
#include "support/CTLPassDriver.h"
#include "support/FakePeers.h"
#include "support/PeerNetwork.h"
#include "support/SilentResolver.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"

using namespace korveltest;

/*  The UDP blocks of the control logic, made by the object factory from the embedded catalogue and
    run by the pass driver, against peers on real sockets: senders and receivers on this side's
    loopback and in the peer namespace (10.77.0.2). */
namespace
{
    constexpr KorvelObjectID C_serverID = 800003;
    constexpr KorvelObjectID C_clientID = 800005;
    constexpr KorvelObjectID C_serverClientID = 800007;

    // Buffers of the blocks' points in these tests: inputs read 2, outputs write 3.
    constexpr int C_inBuffer = 2;
    constexpr int C_outBuffer = 3;

    // The log level is one value for the whole process. The destructor puts it back even when a
    // failed ASSERT leaves the test early, so later tests don't run at the wrong level.
    struct ScopedLogLevel
    {
        explicit ScopedLogLevel (int level) : saved (XLogger::C_CurrentLogLevel.load())   { XLogger::C_CurrentLogLevel = level; }
        ~ScopedLogLevel()                                                                 { XLogger::C_CurrentLogLevel = saved; }
        int saved;
    };

    // The size is passed along, so zero bytes inside the text survive and an empty text gives an
    // empty block.
    MemoryBlock xbytes (const std::string& text)    { return MemoryBlock (text.data(), text.size()); }

    // A value that holds no bytes gives a marker text, so a comparison fails with a readable
    // message instead of following a null pointer.
    std::string xtext (const var& value)
    {
        const auto* block = value.getBinaryData();
        return block != nullptr ? block->toString().toStdString() : std::string ("<no byte block>");
    }

    std::string xhex (const std::string& bytes)
    {
        // Group size 0 leaves out the spaces between bytes, which is the form the driver's reports
        // have: "ab" becomes "6162".
        return String::toHexString (bytes.data(), (int) bytes.size(), 0).toStdString();
    }

    // A receiver in the peer namespace: what the blocks send to 10.77.0.2 arrives there.
    std::unique_ptr<FakeUdpReceiver> xpeerReceiver (int port)
    {
        // The socket has to be opened inside the run call, because a socket stays in the network
        // namespace where it was created. The test then uses it from its own side. The pointer is
        // null if the call never made one, so callers check it.
        std::unique_ptr<FakeUdpReceiver> receiver;
        EXPECT_TRUE (PeerNetwork::run ([&] { receiver = std::make_unique<FakeUdpReceiver> (port, PeerNetwork::C_peerAddress); }));
        return receiver;
    }

    // Port 0 lets the system choose a free source port.
    std::unique_ptr<FakeUdpSender> xpeerSender (int localPort = 0)
    {
        std::unique_ptr<FakeUdpSender> sender;
        EXPECT_TRUE (PeerNetwork::run ([&] { sender = std::make_unique<FakeUdpSender> (localPort, false, PeerNetwork::C_peerAddress); }));
        return sender;
    }

    class XCTLUDPBlockTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test works with a
            // factory that has no catalogue.
            ASSERT_TRUE (definitions.loaded);
        }

        void TearDown() override
        {
            // Runs after a failed ASSERT as well, and before the fixture's members are destroyed,
            // so the driver stops while its blocks still exist.
            driver.Xstop();
        }

        // A block of the catalogue as the factory makes it, with its points on the test's buffers
        // (as a compile would record them) and the given module-wide settings.
        template <typename Block>
        Block* xmakeBlock (KorvelObjectID id, std::initializer_list<std::pair<uint8, var>> settings,
                                           uint16 componentID = 7)
        {
            // The checks here are EXPECTs because ASSERT needs a function that returns void. A
            // wrong ID or block type therefore comes back as null, and the caller has to test for
            // it.
            auto* block = dynamic_cast<Block*> (XBaseObject::XcreateObject (id, nullptr, nullptr));
            EXPECT_NE (block, nullptr) << id;
            if (block == nullptr)
                return block;
            blocks.emplace_back (block);

            // The component ID becomes part of the report target, so tests that run two blocks
            // give them different IDs to tell their reports apart.
            block->XsetComponentID (componentID);
            // Its points from the catalogue, as the designer builds them when it places a block.
            EXPECT_TRUE (block->XreConstructIOPointsFromDefinition());
            // The block's own attributes are written out and loaded back with the two buffer
            // numbers added, so the buffers get in by the same loading code that reads a stored
            // block.
            auto element = parseXML ("<COMPONENT " + XModelTest::xwriteAttributes (*block) + "/>");
            EXPECT_NE (element, nullptr);
            if (element != nullptr)
            {
                element->setAttribute ("IN_BUF_0", C_inBuffer);
                element->setAttribute ("OUT_BUF_0", C_outBuffer);
                EXPECT_TRUE (block->XloadXMLAttribute (element.get()));
            }

            // The catalogue's values first, as a block placed in the designer has them; a void
            // setting takes the value away, as in a file that lacks it.
            block->XapplyDefaultValueToModule();
            // Each pair is a parameter number and its value. The numbers belong to the block type:
            // 1 is the server's port but the client's remote address.
            for (auto [parameter, value] : settings)
            {
                if (value.isVoid())
                    EXPECT_TRUE (block->XgetCurrentValueSet()->XremoveValue (XCTLModuleComponent::C_settingModuleType, 255, 0, parameter));
                else
                    EXPECT_TRUE (block->XsetCurrentValue (XCTLModuleComponent::C_settingModuleType, 255, 0, parameter, value));
            }

            return block;
        }

        // A failed ASSERT in here only leaves this helper, not the test that called it, so tests
        // that depend on a running server check for it themselves.
        void xstart (std::initializer_list<XCTLCompilableComponent*> toRun)
        {
            Array<XCTLCompilableComponent*> list;
            for (auto* block : toRun)
                list.add (block);
            // 3 is the highest buffer number in use, as the inputs sit on 2 and the outputs on 3.
            ASSERT_TRUE (driver.Xstart (list, C_outBuffer));
        }

        static String xtarget (const char* name, uint16 componentID, int parameter)
        {
            // For example, component 7 of "BUDPIN_C" with parameter 0 gives
            // "/CTL/BUDPIN_C/7/9/255/0/0".
            return "/CTL/" + String (name) + "/" + String (componentID) + "/9/255/0/" + String (parameter);
        }

        // Members are destroyed in reverse order: first the driver, then the blocks, then these
        // definitions. Keep this order when adding members.
        XCardTest::XEmbeddedDefinitions definitions;
        // The blocks outlive the driver's clean-up of them.
        std::vector<std::unique_ptr<XCTLCompilableComponent>> blocks;
        XCTLPassDriver driver;
    };
}

//==============================================================================
TEST_F (XCTLUDPBlockTest, TheFactoryMakesTheThreeBlocksWithTheirCatalogueRoles)
{
    auto server = xmakeBlock<XCTLBUDPIN_CComponent> (C_serverID, {});
    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, {});
    auto both = xmakeBlock<XCTLBUDPIO_CComponent> (C_serverClientID, {});
    ASSERT_TRUE (server != nullptr && client != nullptr && both != nullptr);

    EXPECT_TRUE (server->XisSource());
    EXPECT_FALSE (server->XisOutput());
    EXPECT_FALSE (client->XisSource());
    EXPECT_TRUE (client->XisOutput());
    // The combined block has an input and an output of its own, so it can stand in the middle of a
    // chain and is neither its start nor its end.
    EXPECT_FALSE (both->XisSource());
    EXPECT_FALSE (both->XisOutput());
    EXPECT_EQ (server->XgetModuleDefinitionName(), "BUDPIN_C");
    EXPECT_EQ (client->XgetModuleDefinitionName(), "BUDPOUTC");
    EXPECT_EQ (both->XgetModuleDefinitionName(), "BUDPIO_C");
    EXPECT_NE (dynamic_cast<XServerListener*> (server), nullptr);
    EXPECT_NE (dynamic_cast<XServerListener*> (both), nullptr);
    // Only the two receiving blocks can be handed datagrams by a server. The cast starts from the
    // common base class, so the answer depends on the object itself.
    EXPECT_EQ (dynamic_cast<XServerListener*> (static_cast<XCTLCompilableComponent*> (client)), nullptr);
}

TEST_F (XCTLUDPBlockTest, TwoDatagramsReachTheOutputInTwoPassesOldestFirst)
{
    const int port = pickFreeUdpPort();
    auto server = xmakeBlock<XCTLBUDPIN_CComponent> (C_serverID, { { 1, var ((double) port) } });
    xstart ({ server });
    ASSERT_TRUE (server->XisServerRunning());
    EXPECT_FALSE (server->XneedToProcessModule (nullptr)) << "the first pass waits for the first datagram";

    FakeUdpSender sender;
    ASSERT_TRUE (sender.send ("127.0.0.1", port, "first"));
    // UDP promises no order, so the second datagram is sent only once the first is seen in the
    // queue. Otherwise "oldest first" could not be judged.
    ASSERT_TRUE (waitUntil ([&] { return server->XgetQueuedDatagramCount() == 1; }, C_faultWaitMs));
    ASSERT_TRUE (sender.send ("127.0.0.1", port, "second"));
    ASSERT_TRUE (waitUntil ([&] { return server->XgetQueuedDatagramCount() == 2; }, C_faultWaitMs));
    ASSERT_TRUE (driver.XwaitForPassRequests (2, C_faultWaitMs)) << "each datagram asks for a pass";

    const String target = xtarget ("BUDPIN_C", 7, 0);
    driver.XrunPass();
    EXPECT_EQ (xtext (driver.XgetValue (C_outBuffer)), "first");
    EXPECT_EQ (driver.XtakeReports(), (std::vector<XCTLPassDriver::Report> { { target, xhex ("first") } }));
    EXPECT_EQ (driver.XgetPassRequestCount(), 3) << "the pass that left a datagram queued asks for the next";

    driver.XrunPass();
    EXPECT_EQ (xtext (driver.XgetValue (C_outBuffer)), "second");
    EXPECT_EQ (driver.XtakeReports(), (std::vector<XCTLPassDriver::Report> { { target, xhex ("second") } }));
    // The count adds up as 2 requests for two arrivals plus 1 from the first pass, which left a
    // datagram behind. The second pass empties the queue and adds none.
    EXPECT_EQ (driver.XgetPassRequestCount(), 3);

    driver.XrunPass();
    EXPECT_TRUE (driver.XtakeReports().empty());
    EXPECT_FALSE (server->XneedToProcessModule (nullptr));

    // A repeated initialisation closes the server first, so it binds the same port again.
    const StandsForAWorker driverThread ("the block's start again, on the driver's thread");
    server->XinitializeProcessControl();
    EXPECT_TRUE (server->XisServerRunning());
    // The same sender and port are used as before the restart, so a datagram that gets through
    // shows that the port was bound again.
    ASSERT_TRUE (sender.send ("127.0.0.1", port, "third"));
    ASSERT_TRUE (waitUntil ([&] { return server->XneedToProcessModule (nullptr); }, C_faultWaitMs));
}

TEST_F (XCTLUDPBlockTest, PortSettingsAreTruncatedAndThosePastAPortOrNoNumberAreRefused)
{
    // The blocks start and clean up here as the driver's thread does.
    const StandsForAWorker driverThread ("control-logic blocks run on the driver's thread");
    // These cases need a known number, 5000, to show the truncation of 5000.7, so they can't take
    // a free port as the other tests do. The lock has to be held before the first bind.
    const FixedPortsLock fixedPorts;
    ASSERT_TRUE (fixedPorts.isHeld());
    LogCapture log;

    // Port and line together give three outcomes: a port means a running server, neither means
    // that nothing is opened and nothing is logged, and a line alone means a refusal.
    struct Case
    {
        var setting;
        int port;           // the port listened on; 0: none
        std::string line;   // the refusal's end, or empty
    };

    // Ports have 16 bits, so 65535 is the last one and 65536 the first to be refused. A negative
    // number such as -3 counts as no port and gets no line, while text that is no number is
    // refused.
    const Case cases[] = {
        { var (5000.7), 5000, {} },
        { var ("5000.7"), 5000, {} },
        { var (""), 0, {} },
        { var (-3.0), 0, {} },
        { var (70000.0), 0, "Error creating UDP server on port : 70000" },
        { var (65536), 0, "Error creating UDP server on port : 65536" },
        { var ("abc"), 0, "Error creating UDP server on port : abc" },
    };

    for (const auto& c : cases)
    {
        const std::string label = c.setting.toString().toStdString();
        auto server = xmakeBlock<XCTLBUDPIN_CComponent> (C_serverID, { { 1, c.setting } });
        server->XinitializeProcessControl();
        EXPECT_EQ (server->XisServerRunning(), c.port != 0) << label;
        // Pending is also true for a set-up that opened nothing without an error, so it tells -3
        // apart from 70000 although neither has a server.
        EXPECT_EQ (server->XisProcessPending(), c.line.empty()) << label << ": a refused set-up does not finish";

        if (! c.line.empty())
            EXPECT_TRUE (log.waitFor ("XCTLBUDPIN_CComponent::XinitializeProcessControl: " + c.line, 1, C_faultWaitMs)) << label;

        if (c.port != 0)
        {
            FakeUdpSender sender;
            ASSERT_TRUE (sender.send ("127.0.0.1", c.port, "to " + label));
            EXPECT_TRUE (waitUntil ([&] { return server->XgetQueuedDatagramCount() == 1; }, C_faultWaitMs)) << label;
        }

        // The blocks live until the fixture ends, so the port has to be given up here: the second
        // case binds 5000 again.
        server->XcleanupProcessControl();
    }

    // Exactly the three refused cases have logged, which also shows that the cases without a line
    // stayed silent.
    EXPECT_EQ (log.count ("Error creating UDP server"), 3) << log.text();

    // The client: its remote port truncated the same way; one past a port refused with its line.
    auto receiver = xpeerReceiver (5000);
    ASSERT_NE (receiver, nullptr);
    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) }, { 2, var (5000.7) } });
    xstart ({ client });
    EXPECT_EQ (client->XgetRemotePort(), 5000);
    driver.XsetValue (C_inBuffer, xbytes ("to 5000"));
    driver.XrunPass();
    ASSERT_TRUE (receiver->waitForCount (1, C_faultWaitMs));
    EXPECT_EQ (receiver->datagrams()[0].bytes, "to 5000");

    // Here the set-up is called directly, without the driver. A refused port leaves the block with
    // no client at all, not with one that fails at each send.
    for (const auto& [setting, shown] : { std::pair<var, std::string> { var (70000.0), "70000" }, { var ("x1"), "x1" } })
    {
        auto refused = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) }, { 2, setting } });
        refused->XinitializeProcessControl();
        EXPECT_FALSE (refused->XhasClient()) << shown;
        EXPECT_FALSE (refused->XisProcessPending()) << shown;
        EXPECT_TRUE (log.waitFor ("XCTLBUDPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : " + shown,
                                  1, C_faultWaitMs)) << log.text();
    }
}

TEST_F (XCTLUDPBlockTest, AServerWithoutAPortOpensNothingLogsNothingAndNeverAsks)
{
    LogCapture log;
    // With no settings the catalogue's own value stands. It leaves the port at 0, which the block
    // takes as "no server wanted": the set-up finishes, and passes run without effect.
    auto server = xmakeBlock<XCTLBUDPIN_CComponent> (C_serverID, {});
    xstart ({ server });
    EXPECT_FALSE (server->XisServerRunning());
    EXPECT_EQ (server->XgetLocalPort(), 0);
    EXPECT_TRUE (server->XisProcessPending());
    driver.XrunPasses (2);
    EXPECT_FALSE (server->XneedToProcessModule (nullptr));
    EXPECT_EQ (driver.XgetPassRequestCount(), 0);
    EXPECT_FALSE (log.contains ("XCTLBUDPIN_CComponent")) << log.text();
}

TEST_F (XCTLUDPBlockTest, TheClientSendsAnEmptyStreamAndTheServerClientDoesNot)
{
    const int peerPort = pickFreeUdpPort();
    auto receiver = xpeerReceiver (peerPort);
    ASSERT_NE (receiver, nullptr);

    const int localPort = pickFreeUdpPort();
    // The parameter numbers shift between the two types: the client has its remote address and
    // port at 1 and 2, the server + client at 2 and 3, with its local port at 4.
    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) },
                                                                    { 2, var ((double) peerPort) } }, 3);
    auto both = xmakeBlock<XCTLBUDPIO_CComponent> (C_serverClientID, { { 2, var (PeerNetwork::C_peerAddress) },
                                                                        { 3, var ((double) peerPort) },
                                                                        { 4, var ((double) localPort) } }, 4);
    // Only the client is started at first. Both blocks read buffer 2, so running them together
    // would mix their datagrams at the one receiver.
    xstart ({ client });

    // Also a stream equal to the last one is sent again; a valid input not updated sends nothing.
    for (const std::string& stream : { std::string(), std::string ("ab"), std::string ("ab") })
    {
        driver.XsetValue (C_inBuffer, xbytes (stream));
        driver.XrunPass();
    }
    driver.XrunPass();
    ASSERT_TRUE (receiver->waitForCount (3, C_faultWaitMs));
    std::vector<std::string> sent;
    for (auto& datagram : receiver->datagrams())
        sent.push_back (datagram.bytes);
    EXPECT_EQ (sent, (std::vector<std::string> { "", "ab", "ab" }));
    EXPECT_EQ (driver.XtakeReports(), (std::vector<XCTLPassDriver::Report> { { xtarget ("BUDPOUTC", 3, 0), "" },
                                                                             { xtarget ("BUDPOUTC", 3, 0), "6162" },
                                                                             { xtarget ("BUDPOUTC", 3, 0), "6162" } }));
    // The client is stopped before the other block starts, and the receiver is emptied, so the
    // count that follows covers the server + client alone.
    driver.Xstop();
    receiver->clear();

    // The server + client reports the empty stream but sends it not; the next one goes out alone.
    xstart ({ both });
    ASSERT_TRUE (both->XisServerRunning());
    driver.XsetValue (C_inBuffer, xbytes (""));
    driver.XrunPass();
    driver.XsetValue (C_inBuffer, xbytes ("cd"));
    driver.XrunPass();
    // Both would leave the one socket in order, so an empty datagram would have come first.
    ASSERT_TRUE (receiver->waitForCount (1, C_faultWaitMs));
    ASSERT_EQ (receiver->count(), 1);
    EXPECT_EQ (receiver->datagrams()[0].bytes, "cd");
    EXPECT_EQ (receiver->datagrams()[0].sourcePort, localPort) << "sent from the port it listens on";
    EXPECT_EQ (driver.XtakeReports(), (std::vector<XCTLPassDriver::Report> { { xtarget ("BUDPIO_C", 4, 0), "" },
                                                                             { xtarget ("BUDPIO_C", 4, 0), "6364" } }));
}

TEST_F (XCTLUDPBlockTest, AClientWithoutALocalPortSendsFromAFreePortNotFromItsRemotePort)
{
    const int remotePort = pickFreeUdpPort();
    auto receiver = xpeerReceiver (remotePort);
    ASSERT_NE (receiver, nullptr);

    // The void value for parameter 3 takes away the catalogue's local port, so the block starts
    // with none set.
    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) },
                                                                    { 2, var ((double) remotePort) },
                                                                    { 3, var() } });
    xstart ({ client });
    EXPECT_EQ (client->XgetLocalPort(), 0);
    driver.XsetValue (C_inBuffer, xbytes ("hello"));
    driver.XrunPass();

    ASSERT_TRUE (receiver->waitForCount (1, C_faultWaitMs));
    const auto datagram = receiver->datagrams()[0];
    EXPECT_EQ (datagram.bytes, "hello");
    EXPECT_EQ (datagram.sourceAddress, PeerNetwork::C_controllerAddress);
    // The source port is the system's choice. It must differ from the remote port, which a mix-up
    // of the two settings would show here.
    EXPECT_NE (datagram.sourcePort, remotePort);
    EXPECT_GT (datagram.sourcePort, 0);
}

TEST_F (XCTLUDPBlockTest, DatagramsUpTo2048BytesArriveWholeAndLongerOnesAreDropped)
{
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;
    const int port = pickFreeUdpPort();
    auto server = xmakeBlock<XCTLBUDPIN_CComponent> (C_serverID, { { 1, var ((double) port) } });
    xstart ({ server });
    FakeUdpSender sender;

    // The fill letter depends on the size: 1500 % 26 = 18 gives 's' and 2048 % 26 = 20 gives 'u'.
    // Remains of the first datagram would therefore show up in the second.
    for (size_t size : { 1500u, 2048u })
    {
        const std::string datagram (size, (char) ('a' + size % 26));
        ASSERT_TRUE (sender.send ("127.0.0.1", port, datagram));
        ASSERT_TRUE (waitUntil ([&] { return server->XneedToProcessModule (nullptr); }, C_faultWaitMs)) << size;
        driver.XrunPass();
        EXPECT_EQ (xtext (driver.XgetValue (C_outBuffer)), datagram) << size << " bytes arrive whole";
    }

    // 2049 is the first size past the limit. The log line is awaited before the queue is looked
    // at, as an empty queue alone could also mean that the datagram has not arrived yet.
    ASSERT_TRUE (sender.send ("127.0.0.1", port, std::string (2049, 'z')));
    EXPECT_TRUE (log.waitFor ("larger than 2048 bytes. Dropped!", 1, C_faultWaitMs));
    EXPECT_EQ (server->XgetQueuedDatagramCount(), 0);
    EXPECT_FALSE (server->XneedToProcessModule (nullptr));
}

TEST_F (XCTLUDPBlockTest, TheServerClientTakesDatagramsOnlyFromItsRemoteAddress)
{
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;
    const int localPort = pickFreeUdpPort();
    const int remotePort = pickFreeUdpPort();
    auto both = xmakeBlock<XCTLBUDPIO_CComponent> (C_serverClientID, { { 2, var (PeerNetwork::C_peerAddress) },
                                                                        { 3, var ((double) remotePort) },
                                                                        { 4, var ((double) localPort) } });
    xstart ({ both });
    ASSERT_TRUE (both->XisServerRunning());

    // Another sender on this side, first: dropped with a line, no pass asked for.
    FakeUdpSender stranger;
    // Sent from this side to this side's own address, so the source address the block sees is the
    // controller's and not the peer's.
    ASSERT_TRUE (stranger.send (PeerNetwork::C_controllerAddress, localPort, "stranger"));
    EXPECT_TRUE (log.waitFor ("from " + std::string (PeerNetwork::C_controllerAddress) + ", not the remote address. Dropped!",
                              1, C_faultWaitMs)) << log.text();
    EXPECT_EQ (both->XgetQueuedDatagramCount(), 0);
    EXPECT_EQ (driver.XgetPassRequestCount(), 0);

    // The remote address, from any port of it, is taken.
    auto peer = xpeerSender();
    ASSERT_NE (peer, nullptr);
    // The sender's port was chosen by the system and not taken from the remote port setting, so
    // only the address can have let this datagram in.
    ASSERT_TRUE (peer->send (PeerNetwork::C_controllerAddress, localPort, "answer"));
    ASSERT_TRUE (driver.XwaitForPassRequests (1, C_faultWaitMs));
    driver.XrunPass();
    EXPECT_EQ (xtext (driver.XgetValue (C_outBuffer)), "answer");
    // The server + client reports a received stream under parameter 1; the streams it is given to
    // send are reported under 0.
    EXPECT_EQ (driver.XtakeReports(), (std::vector<XCTLPassDriver::Report> { { xtarget ("BUDPIO_C", 7, 1), xhex ("answer") } }));

    // A datagram whose sender is not known is not taken either.
    MemoryBlock unknown (xbytes ("unknown"));
    // The handler is called directly with a null sender, a case that a real socket would not
    // produce on demand.
    both->XudpMessageHandler (unknown, (unsigned int) unknown.getSize(), nullptr);
    EXPECT_EQ (both->XgetQueuedDatagramCount(), 0);
}

TEST_F (XCTLUDPBlockTest, TheReceiveQueueIsBoundedAndDropsPastItsBoundWithALine)
{
    LogCapture log;
    const int port = pickFreeUdpPort();
    auto server = xmakeBlock<XCTLBUDPIN_CComponent> (C_serverID, { { 1, var ((double) port) } });
    XCTLUDPBlockSettings settings;
    // The bound is lowered to 2 before the start, so three datagrams are enough to pass it.
    settings.maxQueuedDatagrams = 2;
    server->XsetUDPBlockSettings (settings);
    xstart ({ server });

    FakeUdpSender sender;
    int requests = 0;
    for (const char* datagram : { "one", "two", "three" })
    {
        ASSERT_TRUE (sender.send ("127.0.0.1", port, datagram));
        // The dropped third datagram asks for a pass as well, so the wait for request 3 ends. The
        // log is then read without a further wait, which relies on the drop being logged before
        // that request is made.
        ASSERT_TRUE (driver.XwaitForPassRequests (++requests, C_faultWaitMs)) << datagram;
    }

    EXPECT_TRUE (log.contains ("XCTLBUDPIN_CComponent::XudpMessageHandler: Receive queue full (2 datagrams). Datagram of 5 bytes dropped!"))
        << log.text();
    EXPECT_EQ (server->XgetQueuedDatagramCount(), 2);

    driver.XrunPasses (3);
    std::vector<std::string> delivered;
    for (auto& report : driver.XtakeReports())
        delivered.push_back (report.value.toStdString());
    // The bound turns away the newest datagram and keeps those already queued, so three passes
    // deliver only the first two.
    EXPECT_EQ (delivered, (std::vector<std::string> { xhex ("one"), xhex ("two") }));
}

TEST_F (XCTLUDPBlockTest, ATxInputWithoutAByteBlockIsSkippedWithALine)
{
    LogCapture log;
    const int peerPort = pickFreeUdpPort();
    auto receiver = xpeerReceiver (peerPort);
    ASSERT_NE (receiver, nullptr);

    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) },
                                                                    { 2, var ((double) peerPort) } });
    auto both = xmakeBlock<XCTLBUDPIO_CComponent> (C_serverClientID, { { 2, var (PeerNetwork::C_peerAddress) },
                                                                        { 3, var ((double) peerPort) },
                                                                        { 4, var ((double) pickFreeUdpPort()) } });

    // Both are cast to their common base class so that one list can hold them. They run one after
    // the other, since both read buffer 2.
    for (auto* block : { static_cast<XCTLCompilableComponent*> (client), static_cast<XCTLCompilableComponent*> (both) })
    {
        const String name = block->XgetModuleDefinitionName();
        receiver->clear();
        xstart ({ block });

        // A boolean, a number and a text are each tried in a pass of their own, which accounts for
        // the three skip lines per block counted at the end.
        for (const var& notABlock : { var (true), var (12.5), var ("text") })
        {
            driver.XsetValue (C_inBuffer, notABlock);
            driver.XrunPass();
        }
        EXPECT_TRUE (driver.XtakeReports().empty()) << name;

        // A byte stream sent after the skipped values shows that the block still works. It is the
        // only datagram to arrive, so nothing was sent for the others.
        driver.XsetValue (C_inBuffer, xbytes ("ok"));
        driver.XrunPass();
        ASSERT_TRUE (receiver->waitForCount (1, C_faultWaitMs)) << name;
        EXPECT_EQ (receiver->datagrams().size(), 1u) << name;
        EXPECT_EQ (receiver->datagrams()[0].bytes, "ok") << name;
        driver.Xstop();
    }

    EXPECT_EQ (log.count ("XCTLBUDPOUTCComponent::XprocessControlModule: Tx input holds no byte stream. Skipped!"), 3) << log.text();
    EXPECT_EQ (log.count ("XCTLBUDPIO_CComponent::XprocessControlModule: Tx input holds no byte stream. Skipped!"), 3) << log.text();
}

TEST_F (XCTLUDPBlockTest, TheClientsLabelIsADebugLevelLineOfEveryPass)
{
    LogCapture log;
    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) },
                                                                    { 2, var ((double) pickFreeUdpPort()) } });
    XCTLModuleComponent& module = *client;
    Array<String*> targets;
    StringArray values;
    // The block's points use buffers 2 and 3, so the table needs four entries. All flags are
    // false, so there is no input to send, and the label still has to be logged.
    var table[4];
    var* pointers[4] = { &table[0], &table[1], &table[2], &table[3] };
    bool valid[4] = {}, updated[4] = {};

    {
        // The braces end the changed level before the next check, so each group of passes runs at
        // one level only.
        ScopedLogLevel info (XLogLevelInfo);
        module.XprocessControlModule (pointers, valid, updated, 0, targets, values);
    }
    EXPECT_FALSE (log.contains ("Processing UDP Output  module : ")) << "not above the debug level";

    {
        ScopedLogLevel debug (XLogLevelDebug);
        module.XprocessControlModule (pointers, valid, updated, 0, targets, values);
        module.XprocessControlModule (pointers, valid, updated, 0, targets, values);
    }
    // Two passes at debug level give two lines. The count covers the whole log, so a line from the
    // pass at info level would make it three.
    EXPECT_EQ (log.count ("Processing UDP Output  module : " + std::to_string (client->XgetCompiledDynamicID())), 2) << log.text();
}

TEST_F (XCTLUDPBlockTest, AFailedSendOfTheClientIsLoggedOncePerDatagramAndThePassGoesOn)
{
    LogCapture log;
    const int peerPort = pickFreeUdpPort();
    auto receiver = xpeerReceiver (peerPort);
    ASSERT_NE (receiver, nullptr);
    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) },
                                                                    { 2, var ((double) peerPort) } });
    xstart ({ client });
    ASSERT_TRUE (client->XhasClient());

    // Past the largest datagram the transport refuses the send.
    for (const std::string& stream : { std::string (2049, 'a'), std::string (3000, 'b'), std::string ("c") })
    {
        // 2049 and 3000 bytes are both past the limit of 2048, while "c" shows that the client
        // still sends after two failures.
        driver.XsetValue (C_inBuffer, xbytes (stream));
        driver.XrunPass();
    }

    ASSERT_TRUE (receiver->waitForCount (1, C_faultWaitMs));
    EXPECT_EQ (receiver->datagrams()[0].bytes, "c");
    EXPECT_EQ (log.count ("XCTLBUDPOUTCComponent::XprocessControlModule: Error sending UDP message to remote "
                          + std::string (PeerNetwork::C_peerAddress) + ":" + std::to_string (peerPort)), 2) << log.text();
    // A stream is reported whether or not its send succeeded: three reports, but only one datagram
    // received.
    EXPECT_EQ (driver.XtakeReports().size(), 3u);
}

TEST_F (XCTLUDPBlockTest, ADatagramCrossesACompiledServerToClientChain)
{
    std::unique_ptr<XControlSchematicContainer> schematic (dynamic_cast<XControlSchematicContainer*> (
        XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
    ASSERT_NE (schematic, nullptr);
    // The schematic owns these blocks: the driver lets go of them first, however the test ends.
    struct XStopFirst
    {
        XCTLPassDriver& driver;
        // Declared after the schematic, so it is destroyed before it. TearDown would be too late,
        // because the schematic and its blocks are gone by the time that runs.
        ~XStopFirst()    { driver.Xstop(); }
    } stopFirst { driver };

    const int serverPort = pickFreeUdpPort();
    const int peerPort = pickFreeUdpPort();
    // Unlike xmakeBlock this sets no buffers, because the compile has to assign them. It returns
    // null if the factory makes no such block.
    const auto place = [&] (KorvelObjectID id, std::initializer_list<std::pair<uint8, var>> settings) -> XCTLCompilableComponent*
    {
        auto* block = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
        if (block == nullptr)
            return nullptr;
        block->XsetNumberOfInGroup (1);
        // From here on the schematic owns the block, so it is not put into the fixture's list,
        // which would delete it a second time.
        schematic->XaddChild (block);
        block->XapplyDefaultValueToModule();
        for (auto [parameter, value] : settings)
            EXPECT_TRUE (block->XsetCurrentValue (XCTLModuleComponent::C_settingModuleType, 255, 0, parameter, value));
        return block;
    };

    auto* server = place (C_serverID, { { 1, var ((double) serverPort) } });
    auto* client = place (C_clientID, { { 1, var (PeerNetwork::C_peerAddress) }, { 2, var ((double) peerPort) } });
    ASSERT_TRUE (server != nullptr && client != nullptr);
    auto* output = server->XgetOutputPoint (0);
    ASSERT_NE (output, nullptr);
    // Links output 0 of the server to input 0 of the client. Without the link the compile would
    // have no reason to give the two points the same buffer.
    ASSERT_NE (output->XcreateNewOutputLink (server->XgetComponentID(), 0, client->XgetComponentID(), 0), nullptr);

    const TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    XDeviceIDMap devices, dspDevices;
    XDeviceGenericParameterMap attributes;
    XDeviceDSPTypeMap types;
    String hash, message;
    KorvelResultStatus status = KorvelResultStatusOK;
    ASSERT_TRUE (schematic->XcompileSchematic (folder.getFile().getChildFile ("ProjectControlSchematic.xml").getFullPathName(), devices,
                                               dspDevices, attributes, types, hash, status, message)) << message;
    // One buffer at both ends of the link is how the datagram gets from the server to the client.
    EXPECT_EQ (server->XgetOutputIOBuffer (0), client->XgetInputIOBuffer (0));

    auto receiver = xpeerReceiver (peerPort);
    auto peer = xpeerSender();
    ASSERT_TRUE (receiver != nullptr && peer != nullptr);
    ASSERT_TRUE (driver.Xstart (*schematic));

    ASSERT_TRUE (peer->send (PeerNetwork::C_controllerAddress, serverPort, "through"));
    ASSERT_TRUE (driver.XwaitForPassRequests (1, C_faultWaitMs));
    // A single pass receives and sends, which works only if the compile put the server ahead of
    // the client: the client reads the shared buffer after the server has written it.
    driver.XrunPass();
    ASSERT_TRUE (receiver->waitForCount (1, C_faultWaitMs));
    EXPECT_EQ (receiver->datagrams()[0].bytes, "through");
    // The reports come in the order in which the blocks ran, and both carry the same bytes.
    EXPECT_EQ (driver.XtakeReports(),
               (std::vector<XCTLPassDriver::Report> { { xtarget ("BUDPIN_C", server->XgetComponentID(), 0), xhex ("through") },
                                                      { xtarget ("BUDPOUTC", client->XgetComponentID(), 0), xhex ("through") } }));
}

// The remote address of both sending blocks given as a name, with the namespace's resolver holding
// every query unanswered: each block's start begins the name's lookup, on the lookup's own thread,
// and returns (the start looked nothing up before; a pass's send did, on the driver's thread, for
// the resolver's 10 s). A pass while the lookup runs fails its sends at once, with a line each, and
// does not wait for the resolver (which has not even been asked twice). Once the resolver answers,
// both blocks send to the address found, and the server + client takes what that address sends
// (before, it took nothing from a remote address given as a name).
TEST_F (XCTLUDPBlockTest, ARemoteAddressGivenAsANameIsLookedUpWhenSetAndNoPassWaitsForIt)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    // Has to come before the blocks start, as the start already sends the query. An answer at that
    // point would end the lookup before the pass could meet it.
    resolver.XholdQueries();
    LogCapture log;

    // The top-level name "invalid" is reserved and never resolves in public DNS, so an address for
    // it can come only from the test's own resolver.
    const String name ("udp-block-unit.palvet.invalid");
    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);
    const int localPort = pickFreeUdpPort();
    auto client = xmakeBlock<XCTLBUDPOUTCComponent> (C_clientID, { { 1, var (name) }, { 2, var ((double) receiver.port()) } });
    auto both = xmakeBlock<XCTLBUDPIO_CComponent> (C_serverClientID, { { 2, var (name) },
                                                                        { 3, var ((double) receiver.port()) },
                                                                        { 4, var ((double) localPort) } }, 8);
    // Here the blocks share buffer 2 on purpose: one value makes both of them send in the same
    // pass.
    xstart ({ client, both });
    ASSERT_TRUE (both->XisServerRunning());
    EXPECT_TRUE (waitUntil ([&] { return resolver.queries() > 0; }, C_faultWaitMs)) << "no lookup began when the address was set";

    driver.XsetValue (C_inBuffer, xbytes ("while looking up"));
    driver.XrunPass();
    EXPECT_EQ (resolver.repeatedQueries(), 0) << "the pass waited for the lookup";
    const std::string target = name.toStdString() + ":" + std::to_string (receiver.port());
    // One pass with two sending blocks gives two of these lines. The error lines below then show
    // that each block noticed its own failed send.
    EXPECT_EQ (log.count ("No address of " + name.toStdString() + " yet: its lookup is under way. Datagram to " + target + " not sent."), 2)
        << log.text();
    EXPECT_TRUE (log.contains ("XCTLBUDPOUTCComponent::XprocessControlModule: Error sending UDP message to remote " + target));
    EXPECT_TRUE (log.contains ("XCTLBUDPIO_CComponent::XprocessControlModule: Error sending UDP message to remote " + target));

    // Answered: each pass sends through both blocks until the address is found.
    resolver.XanswerHeld();
    // Tells the two senders apart by source port: the server + client sends from its local port,
    // the client from some other. It goes through all datagrams received so far, so the two may
    // arrive in any order and in different passes.
    const auto fromBoth = [&]
    {
        bool fromClient = false, fromServer = false;
        for (const auto& datagram : receiver.datagrams())
        {
            fromServer = fromServer || (datagram.bytes == "found" && datagram.sourcePort == localPort);
            fromClient = fromClient || (datagram.bytes == "found" && datagram.sourcePort != localPort);
        }
        return fromClient && fromServer;
    };
    EXPECT_TRUE (waitUntil ([&]
    {
        // The value is set again for each try, because an input that was not updated is not sent
        // again.
        driver.XsetValue (C_inBuffer, xbytes ("found"));
        driver.XrunPass();
        return fromBoth();
    }, C_faultWaitMs));

    FakeUdpSender peer;
    ASSERT_TRUE (peer.send ("127.0.0.1", localPort, "answer"));
    ASSERT_TRUE (waitUntil ([&] { return both->XgetQueuedDatagramCount() == 1; }, C_faultWaitMs)) << log.text();
}

// The server + client given a name that the resolver says does not exist when the block starts,
// and then only receiving: while the failure is kept, what the peer sends is dropped and no lookup
// runs for it; once the while is over, a datagram begins the lookup again behind it, and the peer's
// datagrams are taken once the name is found (before, a block that never sent never looked the
// name up again, so it dropped every datagram for as long as it ran).
TEST_F (XCTLUDPBlockTest, AReceivingBlockWhoseNameWasNotFoundWhenSetLooksItUpAgainAndTakesWhatItSends)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    resolver.XanswerAfter (0);
    resolver.XanswerWith (SilentResolver::Answer::noSuchName);
    struct FailureTime
    {
        // The setter returns the value it replaces, and the destructor hands that back. The
        // setting belongs to the lookup and not to this test, so it must not stay changed after an
        // early return.
        explicit FailureTime (int milliseconds) : before (XNameLookup::XsetFailureKeptMs (milliseconds)) {}
        ~FailureTime()   { XNameLookup::XsetFailureKeptMs (before); }
        const int before;
    } const failureTime (120000);
    // Lasts for the whole test, so that the lookup and drop lines checked below are not filtered
    // out by a higher level.
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;

    const String name ("receiving-block-unit.palvet.invalid");
    const int localPort = pickFreeUdpPort();
    const int remotePort = pickFreeUdpPort();
    auto both = xmakeBlock<XCTLBUDPIO_CComponent> (C_serverClientID, { { 2, var (name) },
                                                                        { 3, var ((double) remotePort) },
                                                                        { 4, var ((double) localPort) } });
    xstart ({ both });
    ASSERT_TRUE (both->XisServerRunning());
    // Taken right after the start, as the baseline for showing later that no pass has run, and so
    // that the block cannot have looked the name up by sending.
    const int passesAtStart = driver.XgetPassCount();

    // The lookup that the start began ends: the name does not exist.
    String number;
    // Waits for the lookup already under way and answers false because it found nothing. After
    // this the failure is known to be stored, and the query count read below has settled.
    EXPECT_FALSE (XNameLookup::XfindDatagramAddress (name, remotePort, C_faultWaitMs, "the test", number));
    EXPECT_TRUE (log.contains ("The lookup of " + name.toStdString() + " found no IPv4 address.")) << log.text();
    const int queriesOfTheFailure = resolver.queries();

    // The name is the peer's loopback address from now on.
    resolver.XanswerWith (SilentResolver::Answer::loopback);
    FakeUdpSender peer;
    ASSERT_TRUE (peer.send ("127.0.0.1", localPort, "while failed"));
    // "while failed" has 12 characters, the size named in the line. Once the line is there the
    // datagram has been dealt with, so the two checks after it can't run too early.
    EXPECT_TRUE (log.waitFor ("Datagram of 12 bytes from 127.0.0.1, while the remote address \"" + name.toStdString()
                              + "\" has no IPv4 address known. Dropped!", 1, C_faultWaitMs)) << log.text();
    EXPECT_EQ (resolver.queries(), queriesOfTheFailure) << "a datagram looked the name up while its failure was kept";
    EXPECT_EQ (both->XgetQueuedDatagramCount(), 0);

    // With 0 ms the stored failure is out of date at once, so the test doesn't have to sit out the
    // two minutes set at the top.
    XNameLookup::XsetFailureKeptMs (0);
    EXPECT_TRUE (waitUntil ([&]
    {
        // Sent again on each try: the datagram that starts the new lookup is itself dropped, and
        // only one that arrives after the answer is taken.
        peer.send ("127.0.0.1", localPort, "answer");
        // More than one may be queued by the time this is checked, so it asks for any and not for
        // exactly one.
        return both->XgetQueuedDatagramCount() > 0;
    }, C_faultWaitMs)) << log.text();
    EXPECT_GT (resolver.queries(), queriesOfTheFailure);
    EXPECT_EQ (driver.XgetPassCount(), passesAtStart) << "the block sent nothing: no pass ran";

    // The first pass of the test. It delivers the oldest queued datagram, and "while failed" would
    // show here had it been kept.
    driver.XrunPass();
    EXPECT_EQ (xtext (driver.XgetValue (C_outBuffer)), "answer");
}
