#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XURLClientConnection.h"
#include "KorvelUtility/XStopToken.h"
#include "support/TestWaits.h"

#include <set>
#include <thread>

using namespace korveltest;

namespace
{
    struct Completion
    {
        int clientID;
        std::string url;
        bool isGet;
        int status;
        bool parsedOK;
        std::string reply;
    };

    struct RecordingURLListener : public XURLConnectionListener
    {
        void XURLCompleted (int clientID, String url, bool isGet, int statusCode, bool& parsedOK, String reply) override
        {
            if (connection != nullptr)
                connection->XgetJSONIntegerAttribute ("n", true, backgroundValueInCall);

            std::lock_guard<std::mutex> guard (lock);
            completions.push_back ({ clientID, url.toStdString(), isGet, statusCode, parsedOK, reply.toStdString() });
        }

        std::vector<Completion> all() const   { std::lock_guard<std::mutex> guard (lock); return completions; }

        XURLClientConnection* connection = nullptr;
        int backgroundValueInCall = -1;
        mutable std::mutex lock;
        std::vector<Completion> completions;
    };

    std::string longBody()
    {
        return R"({"n":[11],"pad":")" + std::string (20000, 'p') + R"("})";
    }

    // Answers by path: a table of canned replies, some slow.
    FakeHttpServer::Response route (const FakeHttpServer::Request& request)
    {
        const auto& target = request.target;

        if (target == "/values")
            return { 200, R"({"name":["abc"],"n":[7],"x":[2.5],"y":3})" };
        if (target == "/other")
            return { 200, R"({"n":[42]})" };
        if (target == "/nolength")
            return { 200, longBody(), false };
        if (target == "/huge")
            return { 200, std::string (5000, ' ') + "[1]", false };
        if (target == "/quoted")
            return { 200, R"("{\"n\":[5]}")" };
        if (target == "/number")
            return { 200, "3" };
        if (target == "/missing")
            return { 404, R"({"error":["none"]})" };
        if (target == "/slow")
        {
            Thread::sleep (400);
            return { 200, R"({"n":[1]})" };
        }
        if (target == "/echo")
            return { 200, "[\"" + request.method + "\"]" };
        if (target == "/deep")
            return { 200, std::string (1 << 20, '[') };
        if (target == "/trickle")
        {
            // 200 bytes/s: never the stall the HTTP stack's own time-out looks for; 10 s in all.
            FakeHttpServer::Response response { 200, R"({"n":[)" + std::string (2000, ' ') + "9]}" };
            response.trickleGapMs = 100;
            response.trickleBytes = 20;
            return response;
        }

        return { 500, "{}" };
    }
}

TEST (XURLClientConnection, SynchronousRequestsKeepTheirJsonForTheGetters)
{
    FakeHttpServer server (route);
    XURLClientConnection connection;
    int status = 0;
    bool parsedOK = false;

    const auto reply = connection.XsendURLGetRequest (server.baseUrl() + "/values", status, parsedOK);
    EXPECT_EQ (status, 200);
    EXPECT_TRUE (parsedOK);
    EXPECT_EQ (reply, R"({"name":["abc"],"n":[7],"x":[2.5],"y":3})");

    String text;
    int integer = -1;
    double number = -1.0;
    EXPECT_TRUE (connection.XgetJSONStringAttribute ("name", false, text));
    EXPECT_EQ (text, "abc");
    EXPECT_TRUE (connection.XgetJSONIntegerAttribute ("n", false, integer));
    EXPECT_EQ (integer, 7);
    EXPECT_TRUE (connection.XgetJSONDoubleAttribute ("x", false, number));
    EXPECT_DOUBLE_EQ (number, 2.5);

    // A value must be the first element of an array and of the getter's type.
    EXPECT_FALSE (connection.XgetJSONDoubleAttribute ("n", false, number));
    EXPECT_EQ (number, 0.0);
    EXPECT_FALSE (connection.XgetJSONIntegerAttribute ("y", false, integer));
    EXPECT_EQ (integer, 0);
    EXPECT_FALSE (connection.XgetJSONStringAttribute ("y", false, text));
    EXPECT_TRUE (text.isEmpty());
    EXPECT_FALSE (connection.XgetJSONStringAttribute ("absent", false, text));
    EXPECT_FALSE (connection.XgetJSONIntegerAttribute ("n", true, integer)) << "the background reply is still empty";
}

TEST (XURLClientConnection, RequestWithMethodHeadersAndBodyReachesTheServer)
{
    FakeHttpServer server (route);
    XURLClientConnection connection;
    int status = 0;
    bool parsedOK = false;

    const auto reply = connection.XsendURLRequest (server.baseUrl() + "/echo", "PUT", "Content-Type: application/json",
                                                   "[-20]", status, parsedOK);
    EXPECT_EQ (status, 200);
    EXPECT_EQ (reply, "[\"PUT\"]");
    EXPECT_TRUE (parsedOK);

    ASSERT_EQ (server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ (request.method, "PUT");
    EXPECT_EQ (request.body, "[-20]");
    EXPECT_NE (request.headers.find ("Content-Type: application/json"), std::string::npos);

    EXPECT_EQ (connection.XcallURL (server.baseUrl() + "/echo", false, status, parsedOK), "[\"POST\"]");
    EXPECT_EQ (connection.XcallURL (server.baseUrl() + "/echo", true, status, parsedOK), "[\"GET\"]");
}

TEST (XURLClientConnection, ReplyWithoutLengthIsReadToTheEndUpToTheCap)
{
    LogCapture log;
    FakeHttpServer server (route);
    XURLClientSettings settings;
    settings.maxReplyBytes = 30000;
    XURLClientConnection connection (settings);
    int status = 0;
    bool parsedOK = false;
    int value = 0;

    const auto reply = connection.XsendURLGetRequest (server.baseUrl() + "/nolength", status, parsedOK);
    EXPECT_EQ (reply.toStdString(), longBody());
    EXPECT_TRUE (parsedOK);
    EXPECT_TRUE (connection.XgetJSONIntegerAttribute ("n", false, value));
    EXPECT_EQ (value, 11);

    settings.maxReplyBytes = 1000;
    XURLClientConnection capped (settings);
    EXPECT_EQ (capped.XsendURLGetRequest (server.baseUrl() + "/huge", status, parsedOK), "");
    EXPECT_FALSE (parsedOK);
    EXPECT_TRUE (log.contains ("/huge longer than 1000 bytes. Dropped!"));
}

TEST (XURLClientConnection, FailuresLeaveTheKeptReplyAsItWas)
{
    FakeHttpServer server (route);
    XURLClientConnection connection;
    int status = 0;
    bool parsedOK = false;
    int value = 0;

    connection.XsendURLGetRequest (server.baseUrl() + "/other", status, parsedOK);
    ASSERT_TRUE (parsedOK);

    // Nobody listens there: no status, no body, nothing parsed.
    const auto refused = "http://127.0.0.1:" + std::to_string (pickFreeTcpPort()) + "/values";
    EXPECT_EQ (connection.XsendURLGetRequest (refused, status, parsedOK), "");
    EXPECT_EQ (status, 0);
    EXPECT_FALSE (parsedOK);
    EXPECT_TRUE (connection.XgetJSONIntegerAttribute ("n", false, value));
    EXPECT_EQ (value, 42);

    // An error status with a body still hands the body over.
    EXPECT_EQ (connection.XsendURLGetRequest (server.baseUrl() + "/missing", status, parsedOK), R"({"error":["none"]})");
    EXPECT_EQ (status, 404);

    // Only an object or an array parses; the kept reply then holds nothing.
    EXPECT_EQ (connection.XsendURLGetRequest (server.baseUrl() + "/number", status, parsedOK), "3");
    EXPECT_FALSE (parsedOK);
}

TEST (XURLClientConnection, QuotedJsonIsUnquotedForParsingButReturnedAsRead)
{
    FakeHttpServer server (route);
    XURLClientConnection connection;
    int status = 0;
    bool parsedOK = false;
    int value = 0;

    EXPECT_EQ (connection.XsendURLGetRequest (server.baseUrl() + "/quoted", status, parsedOK), R"("{\"n\":[5]}")");
    EXPECT_TRUE (parsedOK);
    EXPECT_TRUE (connection.XgetJSONIntegerAttribute ("n", false, value));
    EXPECT_EQ (value, 5);
}

TEST (XURLClientConnection, InvalidUtf8InARepliesBodyIsReplacedWithinTheBody)
{
    std::mutex lock;
    std::string body;
    FakeHttpServer server ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response
    {
        std::lock_guard<std::mutex> guard (lock);
        return { 200, body };
    });
    XURLClientConnection connection;

    // Each invalid part becomes one U+FFFD; nothing past the body's last byte is read.
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case { const char* name; std::string body; std::string text; std::string jsonName; };
    const Case cases[] = {
        { "lead byte that can begin nothing", "\xC1", replacement, "" },
        { "character cut at the end", "ab\xE2\x82", "ab" + replacement, "" },
        { "four-byte character cut at the end", "[1]\xF0\x9F\x98", "[1]" + replacement, "" },
        { "surrogate", "\xED\xA0\x80x", replacement + replacement + replacement + "x", "" },
        { "valid text", "caf\xC3\xA9", "caf\xC3\xA9", "" },
        { "cut character inside a JSON string", "{\"name\":[\"x\xE2\x82\"]}", "{\"name\":[\"x" + replacement + "\"]}",
          "x" + replacement },
    };

    for (const auto& c : cases)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            body = c.body;
        }

        int status = 0;
        bool parsedOK = false;
        const auto reply = connection.XsendURLGetRequest (server.baseUrl() + "/any", status, parsedOK);
        EXPECT_EQ (status, 200) << c.name;
        EXPECT_EQ (reply.toStdString(), c.text) << c.name;

        if (! c.jsonName.empty())
        {
            String name;
            EXPECT_TRUE (connection.XgetJSONStringAttribute ("name", false, name)) << c.name;
            EXPECT_EQ (name.toStdString(), c.jsonName) << c.name;
        }
    }
}

TEST (XURLClientConnection, BackgroundRequestsReportToListenersAndKeepTheirOwnReply)
{
    FakeHttpServer server (route);
    XURLClientConnection connection;
    RecordingURLListener listener;
    listener.connection = &connection;
    connection.XaddURLListener (&listener);
    connection.XaddURLListener (&listener);
    connection.XsetClientId (17);

    int status = 0;
    bool parsedOK = false;
    connection.XsendURLGetRequest (server.baseUrl() + "/other", status, parsedOK);

    // While the thread is busy with the slow request, the same URL cannot be queued twice.
    const auto slow = server.baseUrl() + "/slow";
    const auto values = server.baseUrl() + "/values";
    EXPECT_TRUE (connection.XaddAsyncURLGetRequest (slow));
    ASSERT_TRUE (waitUntil ([&] { return server.requests().size() == 2; }, C_faultWaitMs));
    EXPECT_TRUE (connection.XaddAsyncURLRequest (values, "POST", "Content-Type: application/json", "{}"));
    EXPECT_FALSE (connection.XaddAsyncURLCall (values, true));

    ASSERT_TRUE (waitUntil ([&] { return listener.all().size() == 2; }, C_faultWaitMs));
    const auto completions = listener.all();
    EXPECT_EQ (completions[0].url, slow);
    EXPECT_TRUE (completions[0].isGet);
    EXPECT_EQ (completions[1].url, values);
    EXPECT_FALSE (completions[1].isGet);
    for (auto& completion : completions)
    {
        EXPECT_EQ (completion.clientID, 17);
        EXPECT_EQ (completion.status, 200);
        EXPECT_TRUE (completion.parsedOK);
    }
    EXPECT_EQ (listener.backgroundValueInCall, 7) << "read from within the completion";

    // The two kept replies are separate.
    int foreground = 0, background = 0;
    EXPECT_TRUE (connection.XgetJSONIntegerAttribute ("n", false, foreground));
    EXPECT_TRUE (connection.XgetJSONIntegerAttribute ("n", true, background));
    EXPECT_EQ (foreground, 42);
    EXPECT_EQ (background, 7);

    // Once taken, the URL can be queued again; the thread comes back for it.
    ASSERT_TRUE (waitUntil ([&] { return ! connection.XisRequestThreadRunning(); }, C_faultWaitMs));
    EXPECT_TRUE (connection.XaddAsyncURLCall (values, true));
    EXPECT_TRUE (waitUntil ([&] { return listener.all().size() == 3; }, C_faultWaitMs));

    connection.XstopClient();
    connection.XremoveURLListener (&listener);
}

TEST (XURLClientConnection, BackgroundReplyWithoutBodyReportsEmptyAndKeepsTheOldReply)
{
    FakeHttpServer server ([] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        if (request.target == "/first")
            return { 200, R"({"n":[3]})" };
        return { 200, "" };
    });

    XURLClientConnection connection;
    RecordingURLListener listener;
    connection.XaddURLListener (&listener);

    EXPECT_TRUE (connection.XaddAsyncURLGetRequest (server.baseUrl() + "/first"));
    ASSERT_TRUE (waitUntil ([&] { return listener.all().size() == 1; }, C_faultWaitMs));
    EXPECT_TRUE (connection.XaddAsyncURLGetRequest (server.baseUrl() + "/empty"));
    ASSERT_TRUE (waitUntil ([&] { return listener.all().size() == 2; }, C_faultWaitMs));

    const auto empty = listener.all()[1];
    EXPECT_EQ (empty.reply, "");
    EXPECT_FALSE (empty.parsedOK);
    int value = 0;
    EXPECT_TRUE (connection.XgetJSONIntegerAttribute ("n", true, value));
    EXPECT_EQ (value, 3);

    connection.XstopClient();
    connection.XremoveURLListener (&listener);
}

TEST (XURLClientConnection, UrlsWhose64BitHashesCollideAreBothQueuedAndServed)
{
    FakeHttpServer server ([] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        if (request.target == "/slow")
            Thread::sleep (300);
        return { 200, R"({"n":[1]})" };
    });

    // The 64-bit text hash multiplies by 101 per character: "B" then U+00A6 and "C" then "A"
    // give 101 * 66 + 166 == 101 * 67 + 65, so the two URLs hash alike.
    const String first = String (server.baseUrl() + "/B") + String::charToString ((juce_wchar) 0xa6);
    const String second = String (server.baseUrl() + "/CA");
    ASSERT_EQ (first.hashCode64(), second.hashCode64());

    XURLClientConnection connection;
    RecordingURLListener listener;
    connection.XaddURLListener (&listener);

    // Both wait in the queue behind the slow request.
    EXPECT_TRUE (connection.XaddAsyncURLGetRequest (server.baseUrl() + "/slow"));
    ASSERT_TRUE (waitUntil ([&] { return server.requests().size() == 1; }, C_faultWaitMs));
    EXPECT_TRUE (connection.XaddAsyncURLGetRequest (first));
    EXPECT_TRUE (connection.XaddAsyncURLGetRequest (second));
    EXPECT_FALSE (connection.XaddAsyncURLGetRequest (second)) << "the same text is queued once";

    ASSERT_TRUE (waitUntil ([&] { return listener.all().size() == 3; }, C_faultWaitMs));
    std::set<std::string> served;
    for (auto& completion : listener.all())
        served.insert (completion.url);
    EXPECT_EQ (served.count (first.toStdString()), 1u);
    EXPECT_EQ (served.count (second.toStdString()), 1u);

    connection.XstopClient();
    connection.XremoveURLListener (&listener);
}

TEST (XURLClientConnection, EndingWhileAServerHoldsTheRequestReturnsWithinTheBudget)
{
    LogCapture log;
    std::atomic<bool> held { false };
    FakeHttpServer server ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response
    {
        held = true;
        Thread::sleep (1500);
        return { 200, R"({"n":[1]})" };
    });

    RecordingURLListener listener;
    XURLClientSettings settings;
    settings.stopBudgetMs = 200;
    auto connection = std::make_unique<XURLClientConnection> (settings);
    connection->XaddURLListener (&listener);
    EXPECT_TRUE (connection->XaddAsyncURLGetRequest (server.baseUrl() + "/held"));
    ASSERT_TRUE (waitUntil ([&] { return held.load(); }, C_faultWaitMs));

    const auto start = Time::getMillisecondCounter();
    connection.reset();
    EXPECT_LT (Time::getMillisecondCounter() - start, 1000u) << "the end does not wait for the held request";
    EXPECT_TRUE (log.contains ("XURLClientConnection: Request thread still in a request after 200ms. Handed to clean-up."));

    // The request ends after its connection is gone, on the state it shares, and tells nobody.
    Thread::sleep (1800);
    EXPECT_TRUE (listener.all().empty());
}

// A megabyte of '[' ran the JSON parser off the stack: now the reply is handed over as text,
// nothing parsed, and the log says why.
TEST (XURLClientConnection, ReplyNestedTooDeeplyIsTextWithoutJson)
{
    LogCapture log;
    FakeHttpServer server (route);
    XURLClientConnection connection;
    int status = 0;
    bool parsedOK = true;

    EXPECT_EQ (connection.XsendURLGetRequest (server.baseUrl() + "/deep", status, parsedOK).length(), 1 << 20);
    EXPECT_EQ (status, 200);
    EXPECT_FALSE (parsedOK);
    EXPECT_TRUE (log.contains ("XURLClientConnection: Reply of " + server.baseUrl() + "/deep refused: line 1, column 65: "
                               "nested deeper than 64")) << log.text();
}

// A request of stopped work (a proxy's command whose manager left its service) that a device
// holds ends at the stop, not when the HTTP stack next looks at its sockets: a stop just after the
// request went out waited most of a second for that.
TEST (XURLClientConnection, AHeldRequestOfStoppedWorkEndsAtTheStop)
{
    WaitableEvent release (true);
    std::atomic<bool> held { false };
    FakeHttpServer server ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response
    {
        held = true;
        release.wait (C_faultWaitMs);
        return { 200, "[1]" };
    });

    XURLClientConnection connection;
    XStopToken stop;
    std::atomic<double> endedAt { 0 };
    std::string reply ("-");
    std::thread work ([&]
    {
        const XStopToken::XScope scope (stop);
        int status = 0;
        bool parsedOK = true;
        reply = connection.XsendURLGetRequest (server.baseUrl() + "/held", status, parsedOK).toStdString();
        endedAt = Time::getMillisecondCounterHiRes();
    });
    const ScopeGuard joined { [&] { release.signal(); if (work.joinable()) work.join(); } };
    ASSERT_TRUE (waitUntil ([&] { return held.load(); }, C_faultWaitMs));

    // The stop comes once the stack has looked at its sockets after sending (about 200 ms on), so
    // that its next look is most of a second away; it stands for the end of the program.
    Thread::sleep (250);
    const auto stoppedAt = Time::getMillisecondCounterHiRes();
    stop.XrequestStop();
    ASSERT_TRUE (waitUntil ([&] { return endedAt.load() > 0; }, C_faultWaitMs));
    EXPECT_LT (endedAt.load() - stoppedAt, 400.0);
    release.signal();
    work.join();
    EXPECT_EQ (reply, "");
}

// A device that trickles its reply is cut off at the request's whole time, synchronous (by the
// caller's time or the settings') or in the background.
TEST (XURLClientConnection, TricklingReplyIsCutOffAtTheRequestsDeadline)
{
    LogCapture log;
    FakeHttpServer server (route);
    XURLClientSettings settings;
    settings.requestTimeoutMs = 600;
    XURLClientConnection connection (settings);
    int status = 0;
    bool parsedOK = true;
    const auto url = server.baseUrl() + "/trickle";

    EXPECT_EQ (connection.XsendURLGetRequest (url, status, parsedOK, 300), "");
    EXPECT_FALSE (parsedOK);
    EXPECT_TRUE (log.contains ("XURLClientConnection: Request of " + url + " cut off at its deadline of 300 ms")) << log.text();

    EXPECT_EQ (connection.XsendURLRequest (url, "PUT", {}, "[1]", status, parsedOK), "");
    EXPECT_TRUE (log.contains ("XURLClientConnection: Request of " + url + " cut off at its deadline of 600 ms")) << log.text();

    RecordingURLListener listener;
    connection.XaddURLListener (&listener);
    ASSERT_TRUE (connection.XaddAsyncURLGetRequest (url));
    ASSERT_TRUE (waitUntil ([&] { return ! listener.all().empty(); }, 10000));
    EXPECT_EQ (listener.all()[0].reply, "");
    EXPECT_FALSE (listener.all()[0].parsedOK);
    EXPECT_EQ (log.count ("cut off at its deadline of 600 ms"), 2) << log.text();
    connection.XremoveURLListener (&listener);
}
