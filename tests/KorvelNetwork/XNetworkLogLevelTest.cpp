#include "NetworkTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "support/TestWaits.h"

using namespace korveltest;

namespace
{
    // The lines of the captured log that carry the error level.
    StringArray errorLinesOf (XLogCapture& log)
    {
        StringArray errors;
        for (const auto& line : StringArray::fromLines (log.XgetText()))
            if (line.contains ("*ERROR  * "))
                errors.add (line);
        return errors;
    }
}

// Routine events of the transport go to the debug level: a server that starts and stops, a
// connection accepted, served and retired, a datagram dropped. With every level shown, none of
// their lines is an error line.
TEST (XNetworkLogLevels, AcceptedConnectionsAndDroppedDatagramsWriteNoErrorLine)
{
    ScopedLogLevel everything (XLogLevelDebug);
    RecordingServerListener listener ([] (const std::string& request, MemoryBlock& reply, unsigned int& length)
    {
        writeReply (reply, length, "pong:" + request);
    });

    XLogCapture log;
    {
        bool ok = false;
        XTCPServer server (0, XNetworkProtocolController, ok);
        ASSERT_TRUE (ok);
        server.XaddServerListener (&listener);
        server.startThread();

        for (int round = 0; round < 2; ++round)
        {
            FakeTcpClient client ("127.0.0.1", server.XgetPort());
            ASSERT_TRUE (client.send ("ping"));
            EXPECT_EQ (client.receive (9, 2000), "pong:ping");
        }

        tick (server);
        stopServer (server);

        bool udpOk = false;
        XUDPControllerServer udp (0, udpOk);
        ASSERT_TRUE (udpOk);
        udp.XaddServerListener (&listener);
        udp.startThread();
        FakeUdpSender sender;
        ASSERT_TRUE (sender.send ("127.0.0.1", udp.XgetLocalServerPort(), std::string (3000, 'z')));  // past the bound: dropped
        ASSERT_TRUE (sender.send ("127.0.0.1", udp.XgetLocalServerPort(), "after"));
        // Read in order: once the second has arrived, the first was dropped.
        EXPECT_TRUE (waitUntil ([&] { return listener.receivedCount() == 1; }, C_faultWaitMs));
        stopServer (udp);
    }

    const auto& text = log.XgetText();
    EXPECT_TRUE (text.contains ("XTCPServer->run: detected new connection from port ")) << text;
    EXPECT_TRUE (text.contains ("larger than 2048 bytes. Dropped!")) << text;
    EXPECT_EQ (errorLinesOf (log).joinIntoString ("\n"), String()) << "routine events are no errors";
}

// A reply that breaks off is dumped to the log; the bytes that its kind holds secret (a password
// field) show masked.
TEST (XNetworkLogLevels, DumpedReplyMasksTheSecretRangeOfItsKind)
{
    const std::string password = "Qx9!hush";
    // A reply that states its size in its first two bytes (here 64) and breaks off after the
    // password, which sits at bytes 6 to 13.
    const std::string partialReply = std::string ("\x00\x40" "PASS", 6) + password + "tail";
    FakeTcpServer device ([&] (const std::string&) -> FakeTcpServer::Reply { return { partialReply, false }; });

    // The reply never completes, so the client always waits out this budget; it is long enough
    // for the partial reply to have arrived on a loaded machine.
    XTCPClientSettings settings;
    settings.replyBudgetMs = 1500;
    XTCPClient client (settings);
    client.XstartClient();

    const XSizedReply sizing { 2, [] (const unsigned char* header) { return (int64) ((header[0] << 8) | header[1]); } };
    const XSecretRange replySecret { 6, (unsigned int) password.size() };
    String address ("127.0.0.1");
    std::string request ("GET PASSWORD");
    char reply[128] = {};

    ScopedLogLevel everything (XLogLevelDebug);
    XLogCapture log;
    const int count = client.XsendMessageAndGetSizedReply (address, device.port(), true, request.data(), (unsigned int) request.size(),
                                                           reply, sizeof (reply), sizing, {}, replySecret);
    client.XstopClient();

    String hexOfPassword;
    for (unsigned char c : password)
        hexOfPassword << String::toHexString ((int) c).paddedLeft ('0', 2) << " ";

    const auto& text = log.XgetText();
    EXPECT_EQ (count, (int) partialReply.size()) << "the bytes that came are given back";
    EXPECT_TRUE (text.contains ("Byte Read :")) << text;
    EXPECT_TRUE (text.contains ("50 41 53 53 " + String::repeatedString ("** ", (int) password.size()) + "74 61 69 6c")) << text;
    EXPECT_FALSE (text.contains (hexOfPassword.trimEnd())) << text;
    EXPECT_FALSE (text.contains (password)) << text;
}
