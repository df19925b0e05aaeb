// Datagrams to a host name, with the namespace's resolver made silent or slow: every sender of
// the transport waits for the name's lookup no longer than its own short wait and its stop, and a
// name that was found is kept for the sends after it.

#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "KorvelUtility/XStopToken.h"
#include "support/SilentResolver.h"

#include <memory>
#include <thread>

using namespace korveltest;

// A namespace of its own: the sources of this program share unity batches.
namespace datagramtoaname
{
    // A name that only the resolver could answer (no hosts file has it).
    const String C_silentDatagramName ("silent-datagram-unit.palvet.invalid");

    // One sender of the transport that sends to a name: a pooled client or a server's own socket.
    struct Sender
    {
        virtual ~Sender() = default;
        virtual bool send (const String& address, int port, const std::string& bytes) = 0;
        // The sender's own stop, for a sender that has one.
        virtual void stop() {}
        // Its stop and, at once, its start again.
        virtual void stopAndStart() {}
    };

    struct ClientSender : Sender
    {
        explicit ClientSender (int lookupWaitMs) : client ([lookupWaitMs]
        {
            XUDPClientSettings settings;
            settings.nameLookupWaitMs = lookupWaitMs;
            return settings;
        }())
        {
            client.XstartClient();
        }

        ~ClientSender() override   { client.XstopClient(); }

        bool send (const String& address, int port, const std::string& bytes) override
        {
            String target (address);
            std::string data (bytes);
            return client.XsendMessage (target, port, data.data(), (unsigned int) data.size());
        }

        void stop() override   { client.XstopClient(); }
        void stopAndStart() override
        {
            client.XstopClient();
            client.XstartClient();
        }

        XUDPClient client;
    };

    struct ServerSender : Sender
    {
        explicit ServerSender (int lookupWaitMs)
        {
            XUDPServerSettings settings;
            settings.nameLookupWaitMs = lookupWaitMs;
            bool ok = false;
            server = std::make_unique<XUDPControllerServer> (0, ok, settings);
            EXPECT_TRUE (ok);
        }

        bool send (const String& address, int port, const std::string& bytes) override
        {
            String target (address);
            std::string data (bytes);
            return server->XsendMessage (target, port, 0, data.data(), (unsigned int) data.size());
        }

        std::unique_ptr<XUDPControllerServer> server;
    };

    enum class Ending { timeOut, workStop, senderStop, senderStopAndStart };

    struct Case
    {
        const char* name;
        bool client;
        int lookupWaitMs;
        Ending ending;
        int port;   // each case its own: a send to the same name and port waits for the lookup under way
    };

    const Case cases[] = {
        { "a client's send, its wait", true, 300, Ending::timeOut, 7001 },
        { "a client's send, the stop of its work", true, 60000, Ending::workStop, 7002 },
        { "a client's send, the client's stop", true, 60000, Ending::senderStop, 7003 },
        // The start that follows the stop at once gives the client's later sends a fresh stop:
        // the send that the stop ended stays ended.
        { "a client's send, the client's stop and start again", true, 60000, Ending::senderStopAndStart, 7006 },
        { "a server's send, its wait", false, 300, Ending::timeOut, 7004 },
        { "a server's send, the stop of its work", false, 60000, Ending::workStop, 7005 },
    };

    // The bound past the wait, or past the stop, within which a send ends.
    constexpr double C_slackMs = 2000.0;

    void sendEndsAtItsWaitOrStop (SilentResolver& resolver, const Case& testCase)
    {
        SCOPED_TRACE (testCase.name);
        LogCapture log;
        std::unique_ptr<Sender> sender;
        if (testCase.client)
            sender = std::make_unique<ClientSender> (testCase.lookupWaitMs);
        else
            sender = std::make_unique<ServerSender> (testCase.lookupWaitMs);

        const int queriesBefore = resolver.queries();
        XStopToken token;
        std::atomic<bool> ended { false }, sent { true };
        std::atomic<double> endedAt { 0.0 };
        const auto started = Time::getMillisecondCounterHiRes();
        std::thread sending ([&]
        {
            const XStopToken::XScope scope (token);
            sent = sender->send (C_silentDatagramName, testCase.port, "to a name");
            endedAt = Time::getMillisecondCounterHiRes();
            ended = true;
        });

        const bool asked = waitUntil ([&] { return resolver.queries() > queriesBefore; }, C_faultWaitMs);
        const auto stoppedAt = Time::getMillisecondCounterHiRes();

        if (testCase.ending == Ending::workStop)
            token.XrequestStop();
        else if (testCase.ending == Ending::senderStop)
            sender->stop();
        else if (testCase.ending == Ending::senderStopAndStart)
            sender->stopAndStart();

        EXPECT_TRUE (waitUntil ([&] { return ended.load(); }, C_faultWaitMs + 15000));
        sending.join();

        EXPECT_TRUE (asked) << "the resolver got no query";
        EXPECT_FALSE (sent.load());

        if (testCase.ending == Ending::timeOut)
        {
            EXPECT_LT (endedAt - started, testCase.lookupWaitMs + C_slackMs);
            EXPECT_TRUE (log.contains ("No address of " + C_silentDatagramName.toStdString() + " yet: its lookup is under way. "
                                       "Datagram to " + C_silentDatagramName.toStdString() + ":" + std::to_string (testCase.port)
                                       + " not sent.")) << log.text();
        }
        else
        {
            EXPECT_LT (endedAt - stoppedAt, C_slackMs);
        }

        if (testCase.ending == Ending::senderStopAndStart)
            EXPECT_TRUE (sender->send ("127.0.0.1", testCase.port, "after the start")) << log.text();
    }
}

using namespace datagramtoaname;

// A datagram to a name whose resolver does not answer: the send ends at its own short wait, at
// the stop of the work that sends (XStopToken), and at its client's stop, for the pooled client
// and for a server's own socket alike (each held its thread 10 s, the resolver's own give-up,
// through the framework's lookup on the calling thread). A number asks the resolver nothing. A
// name the resolver answers is looked up once: the sends after it go to the address kept.
TEST (XDatagramToAName, ASendEndsAtItsWaitAndItsStopAndAFoundNameIsKept)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());

    for (const auto& testCase : cases)
        sendEndsAtItsWaitOrStop (resolver, testCase);

    FakeUdpReceiver receiver (0, "127.0.0.1");
    ASSERT_GT (receiver.port(), 0);

    // A number: sent at once, the resolver asked nothing.
    {
        SCOPED_TRACE ("a number");
        ClientSender sender (60000);
        const int queriesBefore = resolver.queries();
        EXPECT_TRUE (sender.send ("127.0.0.1", receiver.port(), "by number"));
        ASSERT_TRUE (receiver.waitForCount (1, C_faultWaitMs));
        EXPECT_EQ (resolver.queries(), queriesBefore);
    }

    // A name answered after a moment, within the send's wait: looked up once for every send.
    {
        SCOPED_TRACE ("a name answered");
        resolver.XanswerAfter (100);
        ClientSender sender (C_faultWaitMs);
        const int queriesBefore = resolver.queries();
        EXPECT_TRUE (sender.send ("kept-datagram-unit.palvet.invalid", receiver.port(), "first"));
        const int queriesOfTheLookup = resolver.queries();
        EXPECT_GT (queriesOfTheLookup, queriesBefore);

        for (const char* bytes : { "second", "third" })
            EXPECT_TRUE (sender.send ("kept-datagram-unit.palvet.invalid", receiver.port(), bytes));

        ASSERT_TRUE (receiver.waitForCount (4, C_faultWaitMs));
        EXPECT_EQ (receiver.datagrams()[1].bytes, "first");
        EXPECT_EQ (receiver.datagrams()[3].bytes, "third");
        EXPECT_EQ (resolver.queries(), queriesOfTheLookup) << "a kept name was looked up again";
        resolver.XanswerAfter (-1);
    }
}
