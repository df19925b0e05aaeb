#include "NetworkTestSupport.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeGenericPeers.h"
#include "support/MessageDispatch.h"
#include "support/PeerNetwork.h"
#include "support/RunningGenericService.h"
#include "support/ServiceAtItsEnd.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"
#include "support/ThreadState.h"

#include <future>
#include <mutex>
#include <set>
#include <thread>

using namespace korveltest;

// The generic-protocol service end to end: registrations of devices in the peer namespace, their
// start-up, periodic and command messages on the wire, and the values of what they send reaching
// the real DSP proxy manager.
namespace
{
    const String C_peer (PeerNetwork::C_peerAddress);

    // Every value the service reports: key attribute 0 (or 1 for Qelt), the value, the create flag.
    struct Report
    {
        int key = -1;
        var value;
        bool create = false;
    };

    struct RecordingListener : public XGenericDSPServiceListener
    {
        explicit RecordingListener (unsigned int keyIndexToRecord = 0) : keyIndex (keyIndexToRecord) {}

        void XDSPGenericDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override
        {
            unsigned char key = 0;
            Report report;
            report.key = address->XreadKeyAttr (keyIndex, key) ? (int) key : -1;
            report.value = value;
            report.create = create;
            const std::lock_guard<std::mutex> guard (lock);
            reports.push_back (report);
        }

        std::vector<Report> taken() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return reports;
        }

        size_t count() const   { return taken().size(); }

        const unsigned int keyIndex;
        mutable std::mutex lock;
        std::vector<Report> reports;
    };

    // The service running for one test with the real DSP proxy manager and a recording listener.
    struct ServiceSession
    {
        explicit ServiceSession (bool withClients = true, unsigned int keyIndex = 0)
            : running (withClients), listener (keyIndex)
        {
            XDSPProxyManager::XgetInstance()->XstartService();
            running.service.XaddDSPServiceListener (&listener);
        }

        ~ServiceSession()
        {
            running.service.XremoveDSPServiceListener (&listener);
            running.service.XstopService();
            XDSPProxyManager::XgetInstance()->XstopService();
            XDSPProxyManager::XclearInstance();
        }

        bool reg (const String& ip, const XGenericProtocolDescription& description, String& message)
        {
            return running.service.XregisterGenericProtocolProcessing (ip, &description, nullptr, message);
        }

        bool reg (const String& ip, const XGenericProtocolDescription& description)
        {
            String message;
            const bool done = reg (ip, description, message);
            EXPECT_TRUE (message.isEmpty()) << message;
            return done;
        }

        RunningGenericService running;
        XGenericDSPService& service = running.service;
        RecordingListener listener;
    };

    // The level protocol of the fake devices. Messages:
    //  1 command:  'S', key 0 (uint8), value (int16), sequence number (uint8)
    //  2 report:   'R' (checked), key 0 (uint8), value (int16); makes the proxy when missing
    //  3 to 5:     'A', 'B', 'C' then the sequence number: the start-up messages, gaps between
    //  6, 7:       'P' and 'Q' then the sequence number: periodic messages
    //  8 UDP port: 'U' then the dynamic UDP port (uint16)
    String levelProtocol (int transport, int remotePort, const String& attributes = {}, const String& children = {})
    {
        const auto hardCoded = [] (int id, int byte)
        {
            return "<FIELD ID=\"" + String (id) + "\" FIELD_D_TYPE=\"10\" DEFINED_V=\"" + String (byte) + "\" VALIDATE=\"TRUE\"/>";
        };
        const String key ("<FIELD ID=\"1\" FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>");
        const auto sequence = [] (int id) { return "<FIELD ID=\"" + String (id) + "\" FIELD_D_TYPE=\"10\" IS_SEQUENCE_NUMBER=\"TRUE\"/>"; };
        const auto simple = [&] (int id, int marker)
        {
            return "<MSG ID=\"" + String (id) + "\" NAME=\"M" + String (id) + "\">" + hardCoded (0, marker) + sequence (1) + "</MSG>";
        };

        return "<DEFINITION TRANSPORT=\"" + String (transport) + "\" REMOTE_PORT=\"" + String (remotePort)
               + "\" FRAME_TYPE=\"4\" PROCESS_MESSAGE_ID_LIST=\"2\" " + attributes + ">"
               "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"0\"/>"
               "<MSG ID=\"1\" NAME=\"Set\">" + hardCoded (0, 'S') + key
               + "<FIELD ID=\"2\" FIELD_D_TYPE=\"15\" IS_VALUE=\"TRUE\"/>" + sequence (3) + "</MSG>"
               "<MSG ID=\"2\" NAME=\"Level\" IN_OUT=\"1\">" + hardCoded (0, 'R') + key
               + "<FIELD ID=\"2\" FIELD_D_TYPE=\"15\"/>"
               "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1\" VALUE_FIELD=\"2\" CREATE_PROXY_IF_NEEDED=\"TRUE\"/></MSG>"
               + simple (3, 'A') + simple (4, 'B') + simple (5, 'C') + simple (6, 'P') + simple (7, 'Q')
               + "<MSG ID=\"8\" NAME=\"Port\">" + hardCoded (0, 'U') + "<FIELD ID=\"1\" FIELD_D_TYPE=\"11\" IS_DYNAMIC_UDP_PORT=\"TRUE\"/></MSG>"
               + children + "</DEFINITION>";
    }

    const String C_startup ("<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"3\" MSG_SEND_GAP=\"30\"/>"
                            "<OUT_MESSAGE MESSAGE_ID=\"4\" MSG_SEND_GAP=\"30\"/><OUT_MESSAGE MESSAGE_ID=\"5\"/></TCP_START_MESSAGE>");

    std::unique_ptr<XDSPGenericParameterID> levelAddress (const String& ip, unsigned char channel)
    {
        auto address = std::make_unique<XDSPGenericParameterID>();
        address->XsetDeviceIPString (ip);
        address->XaddKeyAttr (channel);
        address->XregenerateProxyKey();
        return address;
    }

    bool sendTCP (XGenericDSPService& service, const XGenericProtocolDescription& description, unsigned int messageID,
                  unsigned int replyID, XDSPGenericParameterID& address, int value)
    {
        return service.XsendDSPTCPCommand (&description, description.XgetMessageDefinition (messageID),
                                           replyID != 0 ? description.XgetMessageDefinition (replyID) : nullptr, &address,
                                           nullptr, var (value));
    }

    std::string bytesOf (std::initializer_list<int> values)
    {
        std::string bytes;
        for (const int value : values)
            bytes.push_back ((char) value);
        return bytes;
    }

    // A TCP port nothing listens on at the peer address.
    int freePeerTcpPort()
    {
        int port = 0;
        EXPECT_TRUE (PeerNetwork::run ([&] { port = pickFreeTcpPort (PeerNetwork::C_peerAddress); }));
        EXPECT_GT (port, 0);
        return port;
    }

    // Runs the message loop (and with it the network tick) until the condition holds.
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;
        while (! condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;
            korveltest::dispatchMessages (50);
        }
        return true;
    }

    // The device answers a command whose value is 1 with a report of key 7 and value 42, and one
    // whose value is 2 with bytes that are no report.
    Segments answerCommands (const std::string& chunk)
    {
        if (chunk.size() == 5 && chunk[0] == 'S' && chunk[3] == 1)
            return { { bytesOf ({ 'R', 7, 0, 42 }) } };
        if (chunk.size() == 5 && chunk[0] == 'S' && chunk[3] == 2)
            return { { bytesOf ({ 'X', 7, 0, 42 }) } };
        return {};
    }
}

//==============================================================================
TEST (XGenericDSPService, FailedRegistrationsComeBackWithTheUsersMessage)
{
    ASSERT_TRUE (PeerNetwork::available());
    ServiceSession session;
    LogCapture log;

    // 236: another description on a TCP endpoint, whatever the first one was.
    const auto first = readGenericProtocol (levelProtocol (0, 4500));
    const auto second = readGenericProtocol (levelProtocol (0, 4500));
    String message;
    session.reg ("10.0.0.9", *first, message);   // no such device: only what is filed matters here
    message.clear();
    EXPECT_FALSE (session.reg ("10.0.0.9", *second, message));
    EXPECT_EQ (message, XLiteral::XgetString (236) + "10.0.0.9");
    EXPECT_TRUE (message.startsWith ("Another control protocol has been registered to the same IP address."));
    EXPECT_TRUE (log.contains ("XGenericDSPService::XregisterGenericProtocolProcessing: *** multiple TCP protocol registered to same IP address:10.0.0.9:4500"));

    // 239: a second server for the same device and fixed server port, also for the same description.
    const int serverPort = pickFreeUdpPort();
    const auto withServer = readGenericProtocol (levelProtocol (1, 4501, "NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"" + String (serverPort) + "\""));
    EXPECT_TRUE (session.reg (C_peer, *withServer));
    message.clear();
    EXPECT_FALSE (session.reg (C_peer, *withServer, message));
    EXPECT_EQ (message, "Cannot start UDP server at IP port:" + C_peer + ":" + String (serverPort));
    EXPECT_TRUE (log.contains ("XGenericDSPService::xstartUDPServer: *** UDP port already used" + std::to_string (serverPort)));

    // 237 and 238: a device that does not take the connection, also without start-up messages.
    const int closedPort = freePeerTcpPort();
    const auto unreachable = readGenericProtocol (levelProtocol (0, closedPort));
    message.clear();
    EXPECT_FALSE (session.reg (C_peer, *unreachable, message));
    EXPECT_EQ (message, "Cannot connect to the device at " + C_peer + ":" + String (closedPort) + XLiteral::XgetString (238));
    EXPECT_TRUE (message.endsWith ("Please exit any other control applications and retry."));
    EXPECT_TRUE (log.contains ("XGenericDSPService->XregisterGenericProtocolProcessing: Error sending TCP Startup message! Skipping"));
}

TEST (XGenericDSPService, StartupMessagesGoOnceInOrderAndCommandsCarryTheNextSequenceNumbers)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ASSERT_TRUE (device.isListening());
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"", C_startup));

    ASSERT_TRUE (session.reg (C_peer, *description));
    ASSERT_TRUE (device.waitForBytes (6, C_faultWaitMs));
    EXPECT_EQ (device.received(), bytesOf ({ 'A', 0, 'B', 1, 'C', 2 }));

    // The same description again: nothing more is done.
    EXPECT_TRUE (session.reg (C_peer, *description));

    auto address = levelAddress (C_peer, 1);
    EXPECT_TRUE (sendTCP (session.service, *description, 1, 0, *address, 10));
    EXPECT_TRUE (sendTCP (session.service, *description, 1, 0, *address, 11));
    ASSERT_TRUE (device.waitForBytes (16, C_faultWaitMs));
    EXPECT_EQ (device.received(), bytesOf ({ 'A', 0, 'B', 1, 'C', 2, 'S', 1, 0, 10, 3, 'S', 1, 0, 11, 4 }));
    EXPECT_EQ (device.acceptedCount(), 1);
}

TEST (XGenericDSPService, ARepliedValueReachesItsProxyAndAMismatchedReplyNothing)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device (answerCommands);
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\""));
    ASSERT_TRUE (session.reg (C_peer, *description));

    auto replied = levelAddress (C_peer, 7);
    auto* proxy = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((long long) replied->XgetDevicePhysicalID(), replied.get());
    ASSERT_NE (proxy, nullptr);
    proxy->XaddReference();

    LogCapture log;
    auto command = levelAddress (C_peer, 7);
    EXPECT_FALSE (sendTCP (session.service, *description, 1, 2, *command, 2));
    EXPECT_TRUE (log.contains ("XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!"));
    EXPECT_EQ (session.listener.count(), 0u);
    EXPECT_NE (proxy->XgetProxyDSPValue(), var (42));

    EXPECT_TRUE (sendTCP (session.service, *description, 1, 2, *command, 1));
    // The connection applies the reply in its place among the device's messages, after the
    // command has returned.
    EXPECT_TRUE (waitUntil ([&] { return session.listener.count() == 1; }, C_faultWaitMs));
    const auto reports = session.listener.taken();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].key, 7);
    EXPECT_EQ (reports[0].value, var (42));
    EXPECT_FALSE (reports[0].create);
    EXPECT_TRUE (waitUntil ([&] { return proxy->XgetProxyDSPValue() == var (42); }, C_faultWaitMs));

    unsigned char key = 0;
    ASSERT_TRUE (command->XreadKeyAttr (0, key));
    EXPECT_EQ (key, 7) << "the command's own address is left as it was";
    proxy->XremoveReference();
}

// The device reports two parameters unasked, one in another form than the command's reply and
// one in the reply's own form, and they are on the connection (read by its thread, or waiting in
// the socket) when a command goes out: both reach the listeners as the reports they are, first
// and in order, and the command gets its own answer.
TEST (XGenericDSPService, ReportsWaitingWhenACommandGoesOutAreHandedOnFirstAndTheCommandGetsItsOwnAnswer)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device (answerCommands);
    ServiceSession session (false);
    session.service.XstartClient();
    const String volume ("<MSG ID=\"9\" NAME=\"Volume\" IN_OUT=\"1\"><FIELD ID=\"0\" FIELD_D_TYPE=\"10\" DEFINED_V=\"86\" VALIDATE=\"TRUE\"/>"
                         "<FIELD ID=\"1\" FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/><FIELD ID=\"2\" FIELD_D_TYPE=\"15\"/>"
                         "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1\" VALUE_FIELD=\"2\" CREATE_PROXY_IF_NEEDED=\"TRUE\"/></MSG>");
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"", volume)
                                                      .replace ("PROCESS_MESSAGE_ID_LIST=\"2\"", "PROCESS_MESSAGE_ID_LIST=\"2 9\"")
                                                      // Messages of four bytes: the two reports wait together.
                                                      .replace ("FRAME_TYPE=\"4\"", "FRAME_TYPE=\"3\" FIXED_LENGTH=\"4\""));
    ASSERT_TRUE (session.reg (C_peer, *description));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));

    device.push ({ { bytesOf ({ 'V', 3, 0, 9 }) }, { bytesOf ({ 'R', 5, 0, 11 }) } });
    auto command = levelAddress (C_peer, 7);
    EXPECT_TRUE (sendTCP (session.service, *description, 1, 2, *command, 1));

    EXPECT_TRUE (waitUntil ([&] { return session.listener.count() >= 3; }, C_faultWaitMs));
    const auto reports = session.listener.taken();
    ASSERT_EQ (reports.size(), 3u);
    EXPECT_EQ (reports[0].key, 3);
    EXPECT_EQ (reports[0].value, var (9));
    EXPECT_TRUE (reports[0].create) << "a report";
    EXPECT_EQ (reports[1].key, 5);
    EXPECT_EQ (reports[1].value, var (11));
    EXPECT_TRUE (reports[1].create) << "a report, not the command's answer";
    EXPECT_EQ (reports[2].key, 7);
    EXPECT_EQ (reports[2].value, var (42));
    EXPECT_FALSE (reports[2].create) << "the command's answer";
}

// A command's answer is applied by its connection after the report the device sent before it;
// when the service stops (a panel reload) while that report is still being handled, the answer goes
// with the registration, as the device's later reports do: the command has returned long before.
TEST (XGenericDSPService, ACommandsAnswerStillWaitingWhenTheServiceStopsIsDropped)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device (answerCommands);
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\""));
    ASSERT_TRUE (session.reg (C_peer, *description));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));

    // Called before the recording listener: it holds the report of key 3.
    struct Holding : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, var&, bool) override
        {
            entered = true;
            released.wait (C_faultWaitMs);
        }

        std::atomic<bool> entered { false };
        WaitableEvent released { true };
    } holding;

    session.service.XaddDSPServiceListener (&holding);
    device.push ({ { bytesOf ({ 'R', 3, 0, 5 }) } });
    ASSERT_TRUE (waitUntil ([&] { return holding.entered.load(); }, C_faultWaitMs));

    std::atomic<bool> returned { false }, sent { false };
    std::thread command ([&]
    {
        auto address = levelAddress (C_peer, 7);
        sent = sendTCP (session.service, *description, 1, 2, *address, 1);
        returned = true;
    });

    const bool returnedWhileHeld = waitUntil ([&] { return returned.load(); }, C_faultWaitMs);
    session.service.XstopService();
    holding.released.signal();
    command.join();
    EXPECT_TRUE (returnedWhileHeld) << "the command waited for the report before its answer";
    EXPECT_TRUE (sent.load());

    EXPECT_TRUE (waitUntil ([&] { return session.listener.count() == 1; }, C_faultWaitMs)) << "the held report";
    // A wait that must run out: the answer is not applied after the stop.
    EXPECT_FALSE (waitUntil ([&] { return session.listener.count() > 1; }, 300));
    const auto reports = session.listener.taken();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].key, 3);
    session.service.XremoveDSPServiceListener (&holding);
}

// A panel load stops the service's clients on the message thread while a connection's thread may
// be inside a call of the service's listeners that does not return: the stop waits for no such
// call, and the message of that call reaches no listener after it.
TEST (XGenericDSPService, StoppingItsClientsWaitsForNoListenerCallOfAConnectionsThread)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\""));
    ASSERT_TRUE (session.reg (C_peer, *description));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));

    // Called before the recording listener: it holds the report until the test lets it go.
    struct Holding : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID* address, var&, bool) override
        {
            entered = true;
            released.wait (C_faultWaitMs);
            // Read only now: an address freed under the call would show (ASan).
            heldFrom = address->XgetDeviceIPString();
            stillHeld = false;
        }

        std::atomic<bool> entered { false }, stillHeld { true };
        WaitableEvent released { true };
        String heldFrom;
    } holding;

    session.service.XaddDSPServiceListener (&holding);
    device.push ({ { bytesOf ({ 'R', 3, 0, 5 }) } });
    ASSERT_TRUE (waitUntil ([&] { return holding.entered.load(); }, C_faultWaitMs));

    {
        const OnTheMessageThread panelLoad;
        EXPECT_TRUE (session.service.XstopClient());
    }

    const bool heldAtTheStop = holding.stillHeld;
    holding.released.signal();
    EXPECT_TRUE (heldAtTheStop) << "the stop waited for the listener's call";
    ASSERT_TRUE (waitUntil ([&] { return ! holding.stillHeld.load(); }, C_faultWaitMs));
    EXPECT_EQ (holding.heldFrom, C_peer);
    // A wait that must run out: the report goes to no listener after the stop.
    EXPECT_FALSE (waitUntil ([&] { return session.listener.count() > 0; }, 300));
    session.service.XremoveDSPServiceListener (&holding);
}

TEST (XGenericDSPService, CommandsToAnUnregisteredEndpointSendNothing)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port()));
    auto address = levelAddress (C_peer, 1);
    LogCapture log;

    EXPECT_FALSE (sendTCP (session.service, *description, 1, 0, *address, 5));
    EXPECT_TRUE (log.contains ("XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet, skipping TCP out message!"));
    EXPECT_EQ (device.acceptedCount(), 0);

    session.service.XstopClient();
    EXPECT_FALSE (sendTCP (session.service, *description, 1, 0, *address, 5));
    EXPECT_TRUE (log.contains ("XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!"));
    EXPECT_FALSE (session.service.XsendDSPTCPCommand (description.get(), nullptr, nullptr, nullptr, nullptr, var()));
    EXPECT_TRUE (log.contains ("XGenericDSPService->XsendDSPTCPCommand: Error sending DSP command. Null param ID Send Aborted!"));
}

TEST (XGenericDSPService, AnUnaskedMessageCreatesItsProxy)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\""));
    ASSERT_TRUE (session.reg (C_peer, *description));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));

    // A message no description recognises is dropped; the report creates the proxy of key 9.
    device.push ({ { bytesOf ({ 'Z', 9, 0, 5 }) }, { bytesOf ({ 'R', 9, 0, 5 }), 100 } });
    ASSERT_TRUE (waitUntil ([&] { return session.listener.count() == 1; }, C_faultWaitMs));
    const auto report = session.listener.taken()[0];
    EXPECT_EQ (report.key, 9);
    EXPECT_EQ (report.value, var (5));
    EXPECT_TRUE (report.create);

    // The proxy manager is told on the same thread, after or before the test's listener.
    auto address = levelAddress (C_peer, 9);
    EXPECT_TRUE (waitUntil ([&] { return XDSPProxyManager::XgetInstance()->XhasDSPProxy ((long long) address->XgetDevicePhysicalID(),
                                                                                         address.get()); }, 3000));
}

TEST (XGenericDSPService, AUDPProtocolWithASystemChosenServerPortSendsFromThatPort)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericUdpDevice device;
    ASSERT_TRUE (device.isReady());
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (1, device.port(), "NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\" LOCAL_UDP_PORT=\"0\"",
                                                                 "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"8\" PERIODIC_TIME=\"1000\"/></UDP_PERIODIC_MESSAGE>"));
    ASSERT_TRUE (session.reg (C_peer, *description));

    // The command carries 0 as its port; the periodic message the server's port.
    auto address = levelAddress (C_peer, 1);
    ASSERT_TRUE (session.service.XsendDSPUDPCommand (description.get(), description->XgetMessageDefinition (8u), address.get(),
                                                     nullptr, var()));
    ASSERT_TRUE (device.waitForDatagrams (1, C_faultWaitMs));
    session.service.XrunCycle();
    ASSERT_TRUE (device.waitForDatagrams (2, C_faultWaitMs));

    const auto datagrams = device.datagrams();
    const int serverPort = datagrams[1].sourcePort;
    EXPECT_GT (serverPort, 0);
    EXPECT_EQ (datagrams[0].sourcePort, serverPort);
    EXPECT_EQ (datagrams[0].bytes, bytesOf ({ 'U', 0, 0 }));
    EXPECT_EQ (datagrams[1].bytes, bytesOf ({ 'U', (serverPort >> 8) & 0xFF, serverPort & 0xFF }));

    // What the device sends to that port is heard.
    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, serverPort, { { bytesOf ({ 'R', 5, 0, 7 }) } }));
    ASSERT_TRUE (waitUntil ([&] { return session.listener.count() == 1; }, C_faultWaitMs));
    EXPECT_EQ (session.listener.taken()[0].key, 5);
    EXPECT_EQ (session.listener.taken()[0].value, var (7));
}

// A list's send gap holds that list alone: the cycle returns once the list's first message went,
// and a clear inside the gap drops the rest of it (the list is not in use in its gap, so it goes
// with the clear's clean-up, and its next message never goes).
TEST (XGenericDSPService, AClearInsideAListsGapDropsTheRestOfTheList)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"",
        "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"6\" PERIODIC_TIME=\"1000\" MSG_SEND_GAP=\"1500\"/>"
        "<OUT_MESSAGE MESSAGE_ID=\"7\" PERIODIC_TIME=\"1000\"/></TCP_PERIODIC_MESSAGE>"));
    ASSERT_TRUE (session.reg (C_peer, *description));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));
    EXPECT_EQ (session.service.XgetNumberOfProcessingLists(), 3);

    const auto started = Time::getMillisecondCounterHiRes();
    session.service.XrunCycle();
    const auto cycleMs = Time::getMillisecondCounterHiRes() - started;
    EXPECT_LT (cycleMs, 1000.0) << "the cycle waited in the list's gap";
    ASSERT_TRUE (device.waitForBytes (2, C_faultWaitMs));

    session.service.XclearAllGenericProtocolProcessing();
    EXPECT_EQ (session.service.XgetNumberOfProcessingLists(), 0);

    Thread::sleep (1600);
    session.service.XrunCycle();
    EXPECT_EQ (device.received(), bytesOf ({ 'P', 0 }));
}

//==============================================================================
// Qelt value messages.
namespace
{
    String qeltProtocol (int remotePort, const String& keys)
    {
        return "<DEFINITION TRANSPORT=\"0\" REMOTE_PORT=\"" + String (remotePort) + "\" FRAME_TYPE=\"4\" QELT_SPECIAL_HANDLE=\"TRUE\">"
               + keys + "</DEFINITION>";
    }

    const String C_qeltKeys ("<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Target\" DEFAULT=\"00 00 00 00\"/>"
                             "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"A\" DEFAULT=\"0\"/>"
                             "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"2\" NAME=\"B\" DEFAULT=\"0\"/>"
                             "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"2\" NAME=\"C\" DEFAULT=\"0\"/>"
                             "<KEY_PARAM_ID ID=\"4\" PARAM_ID_D_TYPE=\"2\" NAME=\"D\" DEFAULT=\"0\"/>");
}

TEST (XGenericDSPService, QeltValueMessagesReportEachValueTheyName)
{
    // Handed to the service as the TCP client would hand them; no connection is needed for that.
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<std::pair<int, int>> reports;   // key attribute 1, value
    };

    const uint32 allDigits = [] { uint32 v = 0; for (int i = 0; i < 9; ++i) v = v * 96u + 95u; return v; }();
    const Case cases[] = {
        { "the worked message", "01 00 00 0B 21 10 25 1F 02", { { 1, 5 } } },
        { "two reports in one message", "01 00 00 0B 21 10 25 1F 0B 22 11 21 21 1F 02", { { 1, 5 }, { 2, 97 } } },
        { "no end item: the end of the bytes", "01 00 00 10 25 1F", { { 0, 5 } } },
        { "first byte not 01", "02 00 00 10 25 1F", {} },
        { "items after the end item are not read", "01 00 00 10 25 02 1F", {} },
        // An item whose operands run past the end ends the decoding: the 1F inside the cut key
        // bytes is never taken for an item.
        { "a cut key ends the decoding", "01 00 00 10 25 03 AA 1F", {} },
        { "a cut number ends the decoding", "01 00 00 10 25 13 21 1F", {} },
        // Nine digits of 95 run past 32 bits: they wrap, as unsigned numbers do.
        { "base 96 wraps", "01 00 00 18 7F 7F 7F 7F 7F 7F 7F 7F 7F 1F", { { 0, (int) allDigits } } },
        { "skipped codes", "01 00 00 08 55 20 0B 23 10 21 1F", { { 3, 1 } } },
    };

    ServiceSession session (false, 1);
    const auto description = readGenericProtocol (qeltProtocol (4600, C_qeltKeys));
    ASSERT_TRUE (session.reg ("10.0.0.11", *description));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        session.listener.reports.clear();
        auto bytes = hexBytes (c.bytes);
        String ip ("10.0.0.11");
        session.service.XgenericMessageHandler (KorvelControlTransportTCP, ip, 4600, bytes.data(), (unsigned int) bytes.size());

        const auto reports = session.listener.taken();
        ASSERT_EQ (reports.size(), c.reports.size());
        for (size_t index = 0; index < reports.size(); ++index)
        {
            EXPECT_EQ (reports[index].key, c.reports[index].first);
            EXPECT_EQ (reports[index].value, var (c.reports[index].second));
            EXPECT_FALSE (reports[index].create);
        }
    }

    // From another endpoint nothing is taken.
    session.listener.reports.clear();
    auto bytes = hexBytes ("01 00 00 10 25 1F");
    String other ("10.0.0.12");
    session.service.XgenericMessageHandler (KorvelControlTransportTCP, other, 4600, bytes.data(), (unsigned int) bytes.size());
    EXPECT_EQ (session.listener.count(), 0u);
}

//==============================================================================
// Mended faults.

// Two endpoints whose address texts have the same 32-bit hash are two endpoints.
TEST (XGenericDSPService, EndpointsAreToldApartByTheirAddressText)
{
    ASSERT_EQ (String ("10.0.196.9:127").hashCode(), String ("10.0.205.9:27420").hashCode());
    ServiceSession session (false);
    const auto first = readGenericProtocol (levelProtocol (0, 127));
    const auto second = readGenericProtocol (levelProtocol (0, 27420));
    EXPECT_TRUE (session.reg ("10.0.196.9", *first));
    EXPECT_TRUE (session.reg ("10.0.205.9", *second));
}

// UDP protocols without a server of their own each get their periodic messages.
TEST (XGenericDSPService, EveryUDPDeviceWithoutAServerGetsItsPeriodicMessages)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericUdpDevice one, two;
    ServiceSession session;
    const String periodic ("<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"6\" PERIODIC_TIME=\"1000\"/></UDP_PERIODIC_MESSAGE>");
    const auto first = readGenericProtocol (levelProtocol (1, one.port(), {}, periodic));
    const auto second = readGenericProtocol (levelProtocol (1, two.port(), {}, periodic));
    ASSERT_TRUE (session.reg (C_peer, *first));
    ASSERT_TRUE (session.reg (C_peer, *second));

    session.service.XrunCycle();
    EXPECT_TRUE (one.waitForDatagrams (1, C_faultWaitMs));
    EXPECT_TRUE (two.waitForDatagrams (1, C_faultWaitMs));

    // Unregistered, the device gets no more.
    EXPECT_TRUE (session.service.XunregisterGenericProtocolProcessing (C_peer, first.get()));
    for (int cycle = 0; cycle < 5; ++cycle)
        session.service.XrunCycle();
    EXPECT_TRUE (two.waitForDatagrams (2, C_faultWaitMs));
    EXPECT_EQ (one.datagrams().size(), 1u);
}

// Unregistration also stops a server on a port the system chose, so the device can be registered again.
TEST (XGenericDSPService, UnregistrationStopsAServerOnASystemChosenPort)
{
    ServiceSession session (false);
    const auto description = readGenericProtocol (levelProtocol (1, 4700, "NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\""));
    ASSERT_TRUE (session.reg ("10.0.0.13", *description));
    EXPECT_EQ (session.service.XgetNumberOfProcessingLists(), 2);

    EXPECT_TRUE (session.service.XunregisterGenericProtocolProcessing ("10.0.0.13", description.get()));
    session.service.XclearAllGenericProtocolProcessing();
    EXPECT_EQ (session.service.XgetNumberOfProcessingLists(), 0);
    EXPECT_TRUE (session.reg ("10.0.0.13", *description));
}

// A registration refused for its TCP side takes back the UDP server it started.
TEST (XGenericDSPService, ARefusedRegistrationLeavesNoUDPServerBehind)
{
    ServiceSession session (false);
    const int serverPort = pickFreeUdpPort();
    const String server ("NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"" + String (serverPort) + "\"");
    const auto first = readGenericProtocol (levelProtocol (0, 4800));
    const auto refused = readGenericProtocol (levelProtocol (0, 4800, server));
    const auto later = readGenericProtocol (levelProtocol (0, 4801, server));
    ASSERT_TRUE (session.reg ("10.0.0.14", *first));

    String message;
    EXPECT_FALSE (session.reg ("10.0.0.14", *refused, message));
    EXPECT_TRUE (message.startsWith (XLiteral::XgetString (236)));
    EXPECT_TRUE (session.reg ("10.0.0.14", *later));
}

// A TCP registration whose device was not there stays: the next command connects and sends the
// start-up messages first.
TEST (XGenericDSPService, ARegistrationWhoseDeviceWasAwayConnectsWithTheNextCommand)
{
    ASSERT_TRUE (PeerNetwork::available());
    XGenericDSPService::C_settings.tcpClient.failedConnectBlockTicks = 1;
    ServiceSession session;
    const int port = freePeerTcpPort();
    const auto description = readGenericProtocol (levelProtocol (0, port, "TCP_KEEP=\"TRUE\"", C_startup));
    String message;
    LogCapture log;
    ASSERT_FALSE (session.reg (C_peer, *description, message));

    FakeGenericTcpDevice device ({}, port);
    ASSERT_TRUE (device.isListening());
    auto address = levelAddress (C_peer, 3);

    // The address that failed is blocked until the next network tick.
    const bool sent = pumpUntil ([&] { return sendTCP (session.service, *description, 1, 0, *address, 9); }, C_faultWaitMs);
    ASSERT_TRUE (sent);
    ASSERT_TRUE (device.waitForBytes (11, C_faultWaitMs));
    EXPECT_EQ (device.received().substr (0, 10), bytesOf ({ 'A', 0, 'B', 1, 'C', 2, 'S', 3, 0, 9 }));
}

// Commands to one endpoint from several threads at once never share a sequence number.
TEST (XGenericDSPService, ConcurrentCommandsTakeDistinctSequenceNumbers)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\""));
    ASSERT_TRUE (session.reg (C_peer, *description));

    constexpr int perThread = 60;
    std::vector<std::thread> threads;
    std::atomic<int> failures { 0 };
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back ([&, thread]
        {
            auto address = levelAddress (C_peer, (unsigned char) thread);
            for (int index = 0; index < perThread; ++index)
                if (! sendTCP (session.service, *description, 1, 0, *address, index))
                    ++failures;
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failures.load(), 0);
    ASSERT_TRUE (device.waitForBytes (4 * perThread * 5, C_faultWaitMs));
    const auto bytes = device.received();
    std::set<int> numbers;
    for (size_t at = 4; at < bytes.size(); at += 5)
        numbers.insert ((unsigned char) bytes[at]);
    EXPECT_EQ (numbers.size(), (size_t) (4 * perThread));
}

// Suspending the service while a command waits for its reply leaves that command its client.
TEST (XGenericDSPService, SuspendDuringACommandNeverDeletesTheClientUnderIt)
{
    ASSERT_TRUE (PeerNetwork::available());
    XGenericDSPService::C_settings.tcpClient.stopBudgetMs = 300;
    std::promise<void> replyGate;
    auto released = replyGate.get_future().share();
    FakeGenericTcpDevice device ([released] (const std::string& chunk) -> Segments
    {
        if (chunk.empty() || chunk[0] != 'S')
            return {};
        released.wait_for (std::chrono::seconds (5));
        return { { bytesOf ({ 'R', 7, 0, 42 }) } };
    });
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\""));
    ASSERT_TRUE (session.reg (C_peer, *description));

    std::atomic<bool> done { false };
    std::thread command ([&]
    {
        auto address = levelAddress (C_peer, 7);
        sendTCP (session.service, *description, 1, 2, *address, 1);
        done = true;
    });

    ASSERT_TRUE (device.waitForBytes (5, C_faultWaitMs));
    EXPECT_TRUE (session.service.XsuspendService());
    replyGate.set_value();
    command.join();
    EXPECT_TRUE (done.load());

    // Resumed, the service works with new clients.
    EXPECT_TRUE (session.service.XresumeServie());
    auto address = levelAddress (C_peer, 1);
    EXPECT_TRUE (sendTCP (session.service, *description, 1, 0, *address, 3));
}

namespace
{
    // A Qelt device whose values come to a UDP server of the service on serverPort.
    String qeltServerProtocol (int remotePort, int serverPort)
    {
        return "<DEFINITION TRANSPORT=\"1\" REMOTE_PORT=\"" + String (remotePort)
               + "\" FRAME_TYPE=\"4\" NEED_UDP_SERVER=\"TRUE\" QELT_SPECIAL_HANDLE=\"TRUE\" UDP_SERVER_PORT=\""
               + String (serverPort) + "\"/>";
    }
}

// Stopping a UDP server while its thread is handling a message: the service's lock is not held
// meanwhile, so the other messages, commands and cycles go on.
TEST (XGenericDSPService, AServerIsStoppedWithoutTheServiceLockHeld)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericUdpDevice device;
    ServiceSession session (false);
    const int serverPort = pickFreeUdpPort();
    const auto description = readGenericProtocol (qeltServerProtocol (device.port(), serverPort));
    ASSERT_TRUE (session.reg (C_peer, *description));

    struct HeldListener : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, var&, bool) override
        {
            thread = currentThreadTid();
            entered = true;
            released.wait_for (std::chrono::seconds (5));
            gaveUp = ! releasedByTest;
        }

        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> entered { false }, releasedByTest { false }, gaveUp { false };
        std::atomic<pid_t> thread { 0 };
    } held;

    session.service.XaddDSPServiceListener (&held);
    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, serverPort, { { hexBytes ("01 00 00 10 25 1F 02") } }));
    ASSERT_TRUE (waitUntil ([&] { return held.entered.load(); }, C_faultWaitMs));

    std::atomic<bool> clearing { false };
    std::thread clear ([&] { clearing = true; session.service.XclearAllGenericProtocolProcessing(); });
    ASSERT_TRUE (waitUntil ([&] { return clearing.load(); }, C_faultWaitMs));
    Thread::sleep (100);   // the clearing is inside the server's stop now (or about to be)

    // The service's lock is free: this returns while the message is still held.
    EXPECT_GE (session.service.XgetNumberOfProcessingLists(), 0);
    held.releasedByTest = true;
    held.release.set_value();
    clear.join();
    session.service.XremoveDSPServiceListener (&held);

    EXPECT_FALSE (held.gaveUp.load()) << "the lock was held while the server's message was waited for";
    // The list the message was working on stays until its work has ended; the clear waited for
    // no call, so the next clean-up frees it.
    ASSERT_TRUE (waitUntil ([&] { return ! File ("/proc/self/task/" + String (held.thread.load())).exists(); }, C_faultWaitMs));
    EXPECT_TRUE (session.service.XclearAllGenericProtocolProcessing());
    EXPECT_EQ (session.service.XgetNumberOfProcessingLists(), 0);
}

// The service stops its UDP servers on the message thread (a panel load clears the
// registrations) while a server's thread may be inside a listener's call: the stop waits for no
// such call. It returns with the call still held, the listeners after the one in the call are not
// called, nothing the device sends later is handed on, what the call uses stays alive until it
// returns, and the thread then ends on its own.
TEST (XGenericDSPService, AServerStopWaitsForNoListenerCallAndNothingIsHandedOnAfterIt)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericUdpDevice device;
    ServiceSession session (false);
    // Longer than the call is held: a stop that waits for the call returns only after it.
    XGenericDSPService::C_settings.udpServer.server.stopWaitMs = 3 * C_faultWaitMs;
    XGenericDSPService::C_settings.udpServerStopWaitMs = 3 * C_faultWaitMs;
    const int serverPort = pickFreeUdpPort();
    const auto description = readGenericProtocol (qeltServerProtocol (device.port(), serverPort));
    ASSERT_TRUE (session.reg (C_peer, *description));

    struct Calls : public XGenericDSPServiceListener
    {
        explicit Calls (bool holds) : holding (holds) {}

        void XDSPGenericDataUpdated (XDSPGenericParameterID*, var& value, bool) override
        {
            if (holding && ! entered.exchange (true))
            {
                thread = currentThreadTid();
                latch.wait (C_faultWaitMs);
            }

            // Read only after the hold: a value freed under the call would show (ASan).
            const std::lock_guard<std::mutex> guard (lock);
            values.push_back (value.toString());
            stillHeld = false;
        }

        std::vector<String> all() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return values;
        }

        const bool holding;
        WaitableEvent latch { true };
        std::atomic<bool> entered { false }, stillHeld { true };
        std::atomic<pid_t> thread { 0 };
        mutable std::mutex lock;
        std::vector<String> values;   // guarded by lock
    } later (false), held (true);

    // The one added last is called first.
    session.service.XaddDSPServiceListener (&later);
    session.service.XaddDSPServiceListener (&held);
    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, serverPort, { { hexBytes ("01 00 00 10 25 1F 02") } }));
    ASSERT_TRUE (waitUntil ([&] { return held.entered.load(); }, C_faultWaitMs));
    LogCapture log;

    {
        const OnTheMessageThread panelLoad;
        EXPECT_TRUE (session.service.XclearAllGenericProtocolProcessing());
    }

    const bool heldAtTheStop = held.stillHeld;
    ASSERT_TRUE (device.push (PeerNetwork::C_controllerAddress, serverPort, { { hexBytes ("01 00 00 10 25 1F 03") } }));
    held.latch.signal();
    EXPECT_TRUE (heldAtTheStop) << "the stop waited for the listener's call";
    EXPECT_TRUE (log.contains (("XGenericDSPService->xstopUDPServer: The thread of the UDP server on port " + String (serverPort)
                               + " is still in a listener call. Left to end on its own.").toStdString())) << log.text();

    ASSERT_TRUE (waitUntil ([&] { return ! held.stillHeld.load(); }, C_faultWaitMs));
    EXPECT_TRUE (waitUntil ([&] { return ! File ("/proc/self/task/" + String (held.thread.load())).exists(); }, C_faultWaitMs))
        << "the thread did not end";
    // A wait that must run out: nothing is handed on after the stop.
    EXPECT_FALSE (waitUntil ([&] { return held.all().size() > 1 || ! later.all().empty(); }, 300));
    EXPECT_EQ (held.all().size(), (size_t) 1);
    EXPECT_TRUE (later.all().empty()) << "a listener was called after the stop";
    session.service.XremoveDSPServiceListener (&held);
    session.service.XremoveDSPServiceListener (&later);
}

//==============================================================================
// The service's thread and the waits in it.
namespace
{
    // A test's own bound of the gaps a protocol file may give, put back after it.
    struct GapBound
    {
        explicit GapBound (int milliseconds)   { XGenericOutgoingMessageDescription::C_settings.maxSendGapMs = milliseconds; }
        ~GapBound()                            { XGenericOutgoingMessageDescription::C_settings = saved; }
        XGenericOutgoingMessageSettings saved = XGenericOutgoingMessageDescription::C_settings;
    };

    // Periodic 'P' then 'Q' every second, with the gap between them.
    String gapPeriodic (const char* tag, int gapMs)
    {
        return "<" + String (tag) + "><OUT_MESSAGE MESSAGE_ID=\"6\" PERIODIC_TIME=\"1000\" MSG_SEND_GAP=\"" + String (gapMs) + "\"/>"
               "<OUT_MESSAGE MESSAGE_ID=\"7\" PERIODIC_TIME=\"1000\"/></" + String (tag) + ">";
    }

    // An address of the test subnet that nobody holds: a connect to it waits for its time-out.
    const String C_silentUnit ("10.77.0.5");
}

// One device's gap never holds another: a device whose protocol file gives the longest gap
// (10 s) between its periodic messages waits in it alone, while one with messages every 100 ms
// keeps its period through that gap, and one with a short gap gets its second message after it.
TEST (XGenericDSPService, ADevicesSendGapHoldsOnlyThatDevice)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericUdpDevice gapped, brief, steady;
    ServiceSession session;
    XGenericDSPService::C_settings.cycleMs = 20;
    const auto longGap = readGenericProtocol (levelProtocol (1, gapped.port(), {}, gapPeriodic ("UDP_PERIODIC_MESSAGE", 10000)));
    const auto shortGap = readGenericProtocol (levelProtocol (1, brief.port(), {}, gapPeriodic ("UDP_PERIODIC_MESSAGE", 300)));
    const auto regular = readGenericProtocol (levelProtocol (1, steady.port(), {},
        "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"7\" PERIODIC_TIME=\"100\"/></UDP_PERIODIC_MESSAGE>"));
    ASSERT_TRUE (session.reg (C_peer, *longGap));
    ASSERT_TRUE (session.reg (C_peer, *shortGap));
    ASSERT_TRUE (session.reg (C_peer, *regular));
    ASSERT_TRUE (session.service.XstartServiceThread());

    // 'P' went to the first device, which is now in its 10 s gap before 'Q'.
    ASSERT_TRUE (gapped.waitForDatagrams (1, C_faultWaitMs));
    // About a second, as long as the sleep really lasted: a loaded machine may stretch it.
    const auto before = steady.datagrams().size();
    const auto from = Time::getMillisecondCounterHiRes();
    Thread::sleep (1000);
    const auto during = steady.datagrams().size() - before;
    const auto windowMs = Time::getMillisecondCounterHiRes() - from;

    EXPECT_GE (during, 6u) << "the 100 ms device lost its period in the other device's gap";
    EXPECT_LE ((double) during, windowMs / 100.0 + 1.0) << "in " << windowMs << " ms";
    ASSERT_EQ (gapped.datagrams().size(), 1u) << "the gap did not hold its own device";
    EXPECT_EQ (gapped.datagrams()[0].bytes, bytesOf ({ 'P', 0 }));

    // The short gap ends within the second, and its device gets 'Q' after 'P'.
    ASSERT_TRUE (brief.waitForDatagrams (2, C_faultWaitMs));
    EXPECT_EQ (brief.datagrams()[0].bytes, bytesOf ({ 'P', 0 }));
    EXPECT_EQ (brief.datagrams()[1].bytes, bytesOf ({ 'Q', 0 }));
}

// A gap of a protocol file far above the cycle (here ten minutes; the file's own bound is lifted
// for it) is waited so that a stop ends it: the thread told to end ends within its wait, and
// starts again; a stop of the service ends the cycle inside its gap, and the next registration's
// periodic messages go out again.
TEST (XGenericDSPService, AStopInsideAHugeGapEndsTheThreadAndItStartsAgain)
{
    ASSERT_TRUE (PeerNetwork::available());
    const GapBound bound (600000);
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"",
                                                                 gapPeriodic ("TCP_PERIODIC_MESSAGE", 600000)));
    ASSERT_TRUE (session.reg (C_peer, *description));
    ASSERT_TRUE (device.waitForConnections (1, 10000));
    ASSERT_TRUE (session.service.XstartServiceThread());

    // 'P' went, and the thread is inside the gap before 'Q'.
    ASSERT_TRUE (device.waitForBytes (2, 10000));
    EXPECT_EQ (device.received(), bytesOf ({ 'P', 0 }));

    LogCapture log;
    EXPECT_TRUE (XNetworkIO::XstopThread (&session.service, 10000)) << "the gap was not ended by the stop";
    EXPECT_FALSE (session.service.isThreadRunning());
    EXPECT_TRUE (session.service.XstartServiceThread());
    EXPECT_TRUE (session.service.isThreadRunning());
    EXPECT_TRUE (session.service.XstartServiceThread()) << "a running thread goes on";
    EXPECT_FALSE (log.contains ("XGenericDSPService->XstartServiceThread"));

    // The new thread sends 'P' again when its period is due and waits in the gap; a stop of the
    // service ends that cycle, not the thread.
    ASSERT_TRUE (device.waitForBytes (4, 10000));
    session.service.XstopClient();
    session.service.XstopService();
    EXPECT_TRUE (session.service.isThreadRunning());

    // Started again as a panel load does, with a short gap, the same thread sends the messages of
    // the new registration.
    session.service.XstartClient();
    session.service.XstartService();
    const auto again = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"",
                                                           gapPeriodic ("TCP_PERIODIC_MESSAGE", 10)));
    ASSERT_TRUE (session.reg (C_peer, *again));
    ASSERT_TRUE (device.waitForBytes (8, 10000));
    EXPECT_EQ (device.received().substr (4, 4), bytesOf ({ 'P', 0, 'Q', 0 }));
}

// The gap between start-up messages ends at a stop too: a registration inside it is left there.
TEST (XGenericDSPService, AStopInsideAStartupGapEndsTheRegistration)
{
    ASSERT_TRUE (PeerNetwork::available());
    const GapBound bound (600000);
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"",
        "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"3\" MSG_SEND_GAP=\"600000\"/><OUT_MESSAGE MESSAGE_ID=\"4\"/></TCP_START_MESSAGE>"));

    std::atomic<bool> registered { true }, done { false };
    std::thread registration ([&]
    {
        String message;
        registered = session.service.XregisterGenericProtocolProcessing (C_peer, description.get(), nullptr, message);
        done = true;
    });

    ASSERT_TRUE (device.waitForBytes (2, 10000));
    session.service.XclearAllGenericProtocolProcessing();
    const bool ended = waitUntil ([&] { return done.load(); }, 10000);
    registration.join();
    EXPECT_TRUE (ended) << "the start-up gap was not ended by the clear";
    EXPECT_FALSE (registered.load());
    EXPECT_EQ (device.received(), bytesOf ({ 'A', 0 }));
}

// A registration queued from the message thread returns before its device is tried; the service's
// thread connects the devices one after another, and the batch reports, once all are tried, the
// user message of the one that could not be reached.
TEST (XGenericDSPService, AQueuedRegistrationReturnsBeforeItsSilentUnitIsTried)
{
    ASSERT_TRUE (PeerNetwork::available());
    ASSERT_TRUE (MessageManager::getInstance()->isThisTheMessageThread());
    FakeGenericTcpDevice device;
    ServiceSession session;
    ASSERT_TRUE (session.service.XstartServiceThread());
    const auto silent = readGenericProtocol (levelProtocol (0, 4900, "TCP_KEEP=\"TRUE\"", C_startup));
    const auto answering = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"", C_startup));

    struct Reported
    {
        std::mutex lock;
        bool done = false;
        StringArray failures;
    };
    auto reported = std::make_shared<Reported>();
    auto batch = std::make_shared<XGenericRegistrationBatch> ([reported] (const StringArray& failures)
    {
        const std::lock_guard<std::mutex> guard (reported->lock);
        reported->done = true;
        reported->failures = failures;
    });
    const auto isDone = [reported] { const std::lock_guard<std::mutex> guard (reported->lock); return reported->done; };

    LogCapture log;
    String message;
    EXPECT_TRUE (session.service.XqueueGenericProtocolProcessing (C_silentUnit, silent.get(), nullptr, message, {}, batch));
    EXPECT_TRUE (session.service.XqueueGenericProtocolProcessing (C_peer, answering.get(), nullptr, message, {}, batch));
    EXPECT_TRUE (message.isEmpty()) << message;
    batch.reset();

    // Back on the message thread before the silent unit's connect has ended.
    EXPECT_FALSE (isDone());
    EXPECT_FALSE (log.contains ("Error sending TCP Startup message"));

    ASSERT_TRUE (waitUntil (isDone, 20000));
    EXPECT_EQ (reported->failures, StringArray ("Cannot connect to the device at " + C_silentUnit + ":4900" + XLiteral::XgetString (238)));
    EXPECT_TRUE (log.contains (("XGenericDSPService->run: Registration of the device at " + C_silentUnit + ":4900 failed: Cannot connect").toStdString()));
    EXPECT_TRUE (device.waitForBytes (6, 10000));
    EXPECT_EQ (device.received(), bytesOf ({ 'A', 0, 'B', 1, 'C', 2 }));

    // What is refused at once comes back at once, as from the registration that connects.
    const auto other = readGenericProtocol (levelProtocol (0, device.port()));
    message.clear();
    EXPECT_FALSE (session.service.XqueueGenericProtocolProcessing (C_peer, other.get(), nullptr, message, {}, nullptr));
    EXPECT_EQ (message, XLiteral::XgetString (236) + C_peer);
}

// A clear drops the registrations still queued: their devices are never tried, and their batch
// goes with no failure.
TEST (XGenericDSPService, AClearDropsTheQueuedRegistrations)
{
    ASSERT_TRUE (PeerNetwork::available());
    FakeGenericTcpDevice device;
    ServiceSession session;
    const auto description = readGenericProtocol (levelProtocol (0, device.port(), "TCP_KEEP=\"TRUE\"", C_startup));

    std::atomic<int> reports { 0 }, failures { 0 };
    auto batch = std::make_shared<XGenericRegistrationBatch> ([&] (const StringArray& failed) { ++reports; failures += failed.size(); });
    String message;
    EXPECT_TRUE (session.service.XqueueGenericProtocolProcessing (C_peer, description.get(), nullptr, message, {}, batch));
    batch.reset();
    EXPECT_EQ (reports.load(), 0) << "the thread is not started: the registration waits";

    session.service.XclearAllGenericProtocolProcessing();
    EXPECT_EQ (reports.load(), 1);
    EXPECT_EQ (failures.load(), 0);

    // The queue is taken in order: once a later registration's device is connected, a dropped
    // one would have been tried before it.
    FakeGenericTcpDevice later;
    const auto laterDescription = readGenericProtocol (levelProtocol (0, later.port(), "TCP_KEEP=\"TRUE\""));
    EXPECT_TRUE (session.service.XqueueGenericProtocolProcessing (C_peer, laterDescription.get(), nullptr, message, {}, nullptr));
    ASSERT_TRUE (session.service.XstartServiceThread());
    EXPECT_TRUE (later.waitForConnections (1, 10000));
    EXPECT_EQ (device.acceptedCount(), 0);
}

namespace
{
    // The real service under a subclass that holds the first message a list hands it before the
    // service's own handler (ServiceEndWatch).
    class ServiceOfItsOwn : public XGenericDSPService
    {
    public:
        explicit ServiceOfItsOwn (ServiceEndWatch& watching) : watch (watching) {}
        ~ServiceOfItsOwn() override     { watch.destroyed = true; }

        void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                     void* data, unsigned int length) override
        {
            auto& seen = watch;

            if (! seen.holdFirstCall())
                return;

            XGenericDSPService::XgenericMessageHandler (transport, address, port, data, length);
            seen.handled = true;
        }

        // The end the program's end gives its service.
        static void end (ServiceOfItsOwn* service)     { xend (service); }

    private:
        ServiceEndWatch& watch;
    };
}

// At the program's end the service leaves its clients' and servers' lists without waiting and is
// deleted once no call into it runs. A call that a list has begun (it chose the service and let
// go of its lock) but that has not reached the service yet is counted all the same: the end
// keeps the service rather than delete it under that call, the call goes on into the live
// service, and once it has returned the service can go.
TEST (XGenericDSPService, ItsEndKeepsItForACallAListHasBegunButThatHasNotReachedIt)
{
    ASSERT_TRUE (PeerNetwork::available());

    struct Row
    {
        const char* name;
        bool tcp;   // else a UDP server of the service's own
    };

    const Row rows[] = { { "a TCP connection's thread", true }, { "a UDP server's thread", false } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto saved = XGenericDSPService::C_settings;
        XGenericDSPService::C_settings.replyTimeoutMs = 1000;
        DescriptionsSetAside::get().serviceStarted();

        FakeGenericTcpDevice tcpDevice;
        FakeGenericUdpDevice udpDevice;
        const int serverPort = pickFreeUdpPort();
        const auto description = readGenericProtocol (row.tcp ? levelProtocol (0, tcpDevice.port(), "TCP_KEEP=\"TRUE\"")
                                                              : qeltServerProtocol (udpDevice.port(), serverPort));
        ServiceEndWatch watch;
        auto* service = new ServiceOfItsOwn (watch);
        service->XstartService();
        service->XstartClient();

        String message;
        ASSERT_TRUE (service->XregisterGenericProtocolProcessing (C_peer, description.get(), nullptr, message)) << message;

        if (row.tcp)
        {
            ASSERT_TRUE (tcpDevice.waitForConnections (1, C_faultWaitMs));
            tcpDevice.push ({ { bytesOf ({ 'R', 3, 0, 5 }) } });
        }
        else
        {
            ASSERT_TRUE (udpDevice.push (PeerNetwork::C_controllerAddress, serverPort, { { hexBytes ("01 00 00 10 25 1F 02") } }));
        }

        // The program's shut-down: the service stops, its clients stop, and its end comes.
        ASSERT_TRUE (waitUntil ([&] { return watch.entered.load(); }, C_faultWaitMs));
        service->XstopService();
        service->XstopClient();
        watch.checkTheEnd ([service] (int waitMs)
        {
            XGenericDSPService::C_settings.threadStopWaitMs = waitMs;
            ServiceOfItsOwn::end (service);
        });

        XGenericDSPService::C_settings = saved;
        DescriptionsSetAside::get().serviceStopped();
    }
}
