#include "NetworkTestSupport.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "support/FakeTaldorPeers.h"
#include "support/TestWaits.h"

#include <functional>
#include <memory>

using namespace korveltest;

// A unit that restarts closes its end of every connection and listens again on the same port. The
// command a client sends next (a fader move, a preset recall) must reach the unit on a new
// connection, not go onto the dead one or fail until the next tick.
namespace
{
    const String localhost ("127.0.0.1");

    // One client of a kind, started, that sends one command to a port of this host.
    struct ClientUnderTest
    {
        virtual ~ClientUnderTest() = default;
        virtual bool send (int port, const std::string& command) = 0;
    };

    struct TaldorClient : ClientUnderTest
    {
        TaldorClient (bool asynchronous, bool withReply) : client (settings()), withReply (withReply)
        {
            client.XstartClient (asynchronous, nullptr, 0);
        }

        ~TaldorClient() override   { client.XstopClient(); }

        static XTCPTaldorClientSettings settings()
        {
            XTCPTaldorClientSettings settings;
            settings.connectTimeoutMs = 1000;
            settings.replyBudgetMs = 2000;
            return settings;
        }

        bool send (int port, const std::string& command) override
        {
            if (! withReply)
                return client.XsendMessage (7, localhost, port, false, command.data(), (uint32) command.size());

            MemoryBlock reply (1024);
            uint32 length = 0;
            return client.XsendMessageAndGetReply (7, localhost, port, false, command.data(), (uint32) command.size(),
                                                   reply, length) > 0
                     && toString (reply, length) == command;
        }

        XTCPTaldorClient client;
        const bool withReply;
    };

    struct ControllerClient : ClientUnderTest
    {
        ControllerClient()             { client.XstartClient(); }
        ~ControllerClient() override   { client.XstopClient(); }

        bool send (int port, const std::string& command) override
        {
            String target (localhost);
            std::string data (command);
            bool created = false;
            return client.XsendMessage (target, port, false, data.data(), (unsigned int) data.size(), created);
        }

        XTCPControllerClient client;
    };

    struct GenericClient : ClientUnderTest
    {
        explicit GenericClient (bool withReply) : withReply (withReply)
        {
            XmlElement element ("DEFINITION");
            element.setAttribute ("FRAME_TYPE", "2");
            element.setAttribute ("STOP_BYTES", "0d");
            description.XloadXML (&element);
            client.XstartClient();
        }

        ~GenericClient() override   { client.XstopClient(); }

        bool send (int port, const std::string& command) override
        {
            String target (localhost);
            std::string data (command);

            if (! withReply)
                return client.XsendMessage (target, port, &description, false, data.data(), (unsigned int) data.size());

            char reply[64] = {};
            const int length = client.XsendMessageAndGetReply (target, port, &description, false, data.data(),
                                                               (unsigned int) data.size(), reply, sizeof (reply));
            return length > 0 && std::string (reply, (size_t) length) == command;
        }

        XGenericProtocolDescription description;
        XTCPGenericClient client;
        const bool withReply;
    };

    struct LuaClient : ClientUnderTest
    {
        bool send (int port, const std::string& command) override
        {
            if (client == nullptr)
            {
                String target (localhost);
                client = std::make_unique<XTCPLuaClient> (target, port);
                client->XstartClient();
            }

            std::string data (command);
            bool created = false;
            return client->XsendMessage (data.data(), (unsigned int) data.size(), created);
        }

        ~LuaClient() override
        {
            if (client != nullptr)
                client->XstopClient();
        }

        std::unique_ptr<XTCPLuaClient> client;
    };

    // The pool of the Cabrelon and 3rd-party services.
    struct PlainClient : ClientUnderTest
    {
        explicit PlainClient (bool withReply) : withReply (withReply)   { client.XstartClient(); }
        ~PlainClient() override                                       { client.XstopClient(); }

        bool send (int port, const std::string& command) override
        {
            String target (localhost);
            std::string data (command);

            if (! withReply)
                return client.XsendMessage (target, port, false, data.data(), (unsigned int) data.size());

            char reply[64] = {};
            const int length = client.XsendMessageAndGetReply (target, port, false, data.data(), (unsigned int) data.size(),
                                                               reply, sizeof (reply), false, true, 13);
            return length > 0 && std::string (reply, (size_t) length) == command;
        }

        XTCPClient client;
        const bool withReply;
    };

    struct RestartCase
    {
        const char* name;
        std::function<std::unique_ptr<ClientUnderTest>()> make;
        bool taldorFrames;  // the client reads its peer's bytes as Taldor messages
    };

    void PrintTo (const RestartCase& row, std::ostream* stream)   { *stream << row.name; }

    const RestartCase C_restartCases[] = {
        { "TaldorSynchronousSend",      [] { return std::make_unique<TaldorClient> (false, false); }, true },
        { "TaldorSynchronousRequest",   [] { return std::make_unique<TaldorClient> (false, true); },  true },
        { "TaldorAsynchronousSend",     [] { return std::make_unique<TaldorClient> (true, false); },  true },
        { "ControllerSend",             [] { return std::make_unique<ControllerClient>(); },          false },
        { "GenericSend",                [] { return std::make_unique<GenericClient> (false); },       false },
        { "GenericRequest",             [] { return std::make_unique<GenericClient> (true); },        false },
        { "LuaSend",                    [] { return std::make_unique<LuaClient>(); },                 false },
        { "CabrelonAnd3rdPartySend",    [] { return std::make_unique<PlainClient> (false); },         false },
        { "CabrelonAnd3rdPartyRequest", [] { return std::make_unique<PlainClient> (true); },          false },
    };

    std::string command (const RestartCase& row, int number)
    {
        if (row.taldorFrames)
            return TaldorWire::frame ("Set", { { "/Dev/Flash", std::to_string (number) } });

        return "cmd" + std::to_string (number) + "\r";
    }

    // A client of the row's kind that has sent its first command to a unit on a free port.
    class XTCPPeerRestart : public ::testing::TestWithParam<RestartCase>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (client->send (port, command (row, 1)));
            ASSERT_TRUE (waitUntil ([&] { return unit->received() == command (row, 1); }, C_faultWaitMs));
        }

        const RestartCase& row = GetParam();
        std::unique_ptr<FakeTcpServer> unit = std::make_unique<FakeTcpServer> (&FakeTcpServer::echo, "127.0.0.1", 0);
        const int port = unit->port();
        const std::unique_ptr<ClientUnderTest> client = row.make();
        LogCapture log;
    };
}

TEST_P (XTCPPeerRestart, TheNextCommandReachesTheUnitListeningAgainAndNoneIsLost)
{
    // The unit restarts: its end of the connection closes, and it listens again on its port.
    unit.reset();
    unit = std::make_unique<FakeTcpServer> (&FakeTcpServer::echo, "127.0.0.1", port);

    EXPECT_TRUE (client->send (port, command (row, 2)));
    EXPECT_TRUE (client->send (port, command (row, 3)));
    const auto expected = command (row, 2) + command (row, 3);
    EXPECT_TRUE (waitUntil ([&] { return unit->received() == expected; }, C_faultWaitMs)) << unit->received();
    EXPECT_EQ (unit->acceptedCount(), 1) << "one new connection carries every later command";
    EXPECT_FALSE (log.contains ("Failed to get connection"));
}

TEST_P (XTCPPeerRestart, AUnitThatDoesNotListenAgainFailsTheSendAfterOneConnectAttempt)
{
    const std::string refused = "Cannot form connection to remore host 127.0.0.1:" + std::to_string (port);
    unit.reset();

    EXPECT_FALSE (client->send (port, command (row, 2)));
    EXPECT_EQ (log.count (refused), 1) << "one fresh connect per send";
    EXPECT_TRUE (log.contains ("Failed to get connection"));

    // The refused port is not tried again by the next send.
    EXPECT_FALSE (client->send (port, command (row, 3)));
    EXPECT_EQ (log.count (refused), 1);
}

INSTANTIATE_TEST_SUITE_P (XTCPClientPools, XTCPPeerRestart, ::testing::ValuesIn (C_restartCases),
                          [] (const ::testing::TestParamInfo<RestartCase>& info) { return std::string (info.param.name); });
