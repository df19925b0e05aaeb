/*
 * Sends announcement datagrams from loopback senders to a discovery list on a port of its own and
 * checks which services it then holds, in what order, and how often it tells of a change.
 * Datagrams arrive in their own time, so the tests first wait until the list or the log shows the
 * effect, then drain the message queue before they read the change count. The clock is moved by
 * hand, which makes ages exact. The last test gives text straight to the parser, without a socket.
 */
#include "NetworkTestSupport.h"
#include "support/MessageQueue.h"
#include "KorvelNetwork/KorvelNetworkService/XServiceDiscoveryList.h"
#include "support/TestWaits.h"

using namespace korveltest;

namespace
{
    const std::string serviceType = "_http._tcp.";

    // The values go in unescaped, so callers must pass text without quotes, ampersands or angle
    // brackets. The default address belongs to none of the senders, so a list that believed the
    // datagram would fail the address checks.
    std::string announcement (const std::string& id, const std::string& name, const std::string& claimedAddress = "10.9.9.9",
                              int port = 8000)
    {
        return "<" + serviceType + " id=\"" + id + "\" name=\"" + name + "\" address=\"" + claimedAddress + "\" port=\""
               + std::to_string (port) + "\"/>";
    }

    // A list on a port of its own, with a clock the test moves and a count of its change calls.
    struct ListUnderTest
    {
        explicit ListUnderTest (int maxServices = 256)
            : list (String (serviceType), 0, [this, maxServices]
              {
                  XServiceDiscoverySettings settings;
                  settings.maxServices = maxServices;
                  settings.clock = [this] { return now.load(); };
                  return settings;
              }())
        {
            list.onChange = [this] { ++changes; };
        }

        // Polls for exactly this count: a list that has grown past it makes the wait run out and
        // return false.
        bool waitForServices (size_t count)
        {
            return waitUntil ([&] { return list.XgetServices().size() == count; }, C_faultWaitMs);
        }

        // Declared before the list, as is the change count: members are built in this order and
        // destroyed in reverse, so the list's two callbacks find both for as long as the list
        // exists.
        std::atomic<int64> now { 1000000 };
        int changes = 0;  // message thread only
        XServiceDiscoveryList list;
    };

    std::vector<std::string> idsOf (const std::vector<NetworkServiceDiscovery::Service>& services)
    {
        std::vector<std::string> ids;
        for (const auto& service : services)
            ids.push_back (service.instanceID.toStdString());
        return ids;
    }
}

TEST (XServiceDiscoveryList, AnnouncementsAreListedByInstanceWithTheSendersAddress)
{
    ListUnderTest under;
    ASSERT_GT (under.list.XgetPort(), 0);

    FakeUdpSender second (0, false, "127.0.0.12");
    FakeUdpSender first (0, false, "127.0.0.11");
    // "b" is sent before "a", so finding "a" first shows that the order follows the id and not the
    // arrival.
    ASSERT_TRUE (second.send ("127.0.0.1", under.list.XgetPort(), announcement ("b", "second", "10.9.9.9", 8001)));
    ASSERT_TRUE (first.send ("127.0.0.1", under.list.XgetPort(), announcement ("a", "first", "", 8000)));
    ASSERT_TRUE (under.waitForServices (2));

    const auto services = under.list.XgetServices();
    EXPECT_EQ (idsOf (services), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ (services[0].address.toString(), "127.0.0.11");
    EXPECT_EQ (services[1].address.toString(), "127.0.0.12") << "what the datagram claims is not taken";
    EXPECT_EQ (services[0].description, "first");
    EXPECT_EQ (services[1].port, 8001);
    EXPECT_EQ (services[1].lastSeen.toMilliseconds(), under.now.load());
    drainMessageQueue();
    EXPECT_GE (under.changes, 1);

    // Heard again unchanged: only the time moves and no change is told; a new description is a change.
    under.changes = 0;
    under.now += 100;
    ASSERT_TRUE (second.send ("127.0.0.1", under.list.XgetPort(), announcement ("b", "second", "10.9.9.9", 8001)));
    // The count stays at 2 here, so the wait looks at the time instead: it has moved from 1000000
    // to 1000100 once the repeated datagram is in.
    ASSERT_TRUE (waitUntil ([&] { return under.list.XgetServices()[1].lastSeen.toMilliseconds() == under.now.load(); }, C_faultWaitMs));
    drainMessageQueue();
    EXPECT_EQ (under.changes, 0);

    ASSERT_TRUE (second.send ("127.0.0.1", under.list.XgetPort(), announcement ("b", "renamed", "10.9.9.9", 8001)));
    ASSERT_TRUE (waitUntil ([&] { return under.list.XgetServices()[1].description == "renamed"; }, C_faultWaitMs));
    drainMessageQueue();
    EXPECT_EQ (under.changes, 1);
}

TEST (XServiceDiscoveryList, ServicesNotHeardForTheTimeOutAreDropped)
{
    ListUnderTest under;
    FakeUdpSender early (0, false, "127.0.0.13");
    FakeUdpSender late (0, false, "127.0.0.14");
    ASSERT_TRUE (early.send ("127.0.0.1", under.list.XgetPort(), announcement ("early", "x")));
    ASSERT_TRUE (under.waitForServices (1));
    under.now += 1000;
    ASSERT_TRUE (late.send ("127.0.0.1", under.list.XgetPort(), announcement ("late", "y")));
    ASSERT_TRUE (under.waitForServices (2));
    drainMessageQueue();
    under.changes = 0;

    // Exactly the time-out is still in time; one millisecond more is not.
    under.now += XServiceDiscoverySettings().serviceTimeoutMs - 1000;
    // Called directly, so the check needs no real timer to fire. With "early" heard at 1000000 and
    // "late" at 1001000, the clock now makes their ages the time-out itself and the time-out less
    // 1000.
    under.list.XtimerCallback();
    EXPECT_EQ (idsOf (under.list.XgetServices()), (std::vector<std::string> { "early", "late" }));

    under.now += 1;
    under.list.XtimerCallback();
    EXPECT_EQ (idsOf (under.list.XgetServices()), (std::vector<std::string> { "late" }));
    drainMessageQueue();
    EXPECT_EQ (under.changes, 1);
}

TEST (XServiceDiscoveryList, ServicesBeyondTheBoundAreDroppedWithALogLine)
{
    ScopedLogLevel warnings (XLogLevelWarning);
    LogCapture log;
    ListUnderTest under (2);
    FakeUdpSender sender (0, false, "127.0.0.15");

    for (const char* id : { "1", "2" })
        ASSERT_TRUE (sender.send ("127.0.0.1", under.list.XgetPort(), announcement (id, "x")));
    ASSERT_TRUE (under.waitForServices (2));

    ASSERT_TRUE (sender.send ("127.0.0.1", under.list.XgetPort(), announcement ("3", "x")));
    // A dropped announcement leaves the count at 2, so the log line is the sign that it was
    // handled. The list is read only after that.
    ASSERT_TRUE (log.waitFor ("2 _http._tcp. services known. Announcement from 127.0.0.15 dropped.", 1, C_faultWaitMs));
    EXPECT_EQ (idsOf (under.list.XgetServices()), (std::vector<std::string> { "1", "2" }));
}

TEST (XServiceDiscoveryList, ParserReadsTheFrameworksFormat)
{
    // As the framework's advertiser writes it.
    XmlElement element { String (serviceType) };
    element.setAttribute ("id", "{c0ffee}");
    element.setAttribute ("name", CharPointer_UTF8 ("Proz\xc3\xa9ssor & <1>"));
    element.setAttribute ("address", "192.168.1.20");
    element.setAttribute ("port", 8000);
    // Writing the element escapes the ampersand and the brackets in the name, so the equal
    // description below shows that the parser undoes it.
    const auto text = element.toString (XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();

    NetworkServiceDiscovery::Service service;
    String error;
    ASSERT_EQ (XServiceDiscoveryList::XparseAnnouncement (text.data(), text.size(), String (serviceType), "127.0.0.9", service, error),
               XServiceDiscoveryList::XAnnouncement::service) << error;
    EXPECT_EQ (service.instanceID, "{c0ffee}");
    EXPECT_EQ (service.description, String (CharPointer_UTF8 ("Proz\xc3\xa9ssor & <1>")));
    EXPECT_EQ (service.address.toString(), "127.0.0.9");
    EXPECT_EQ (service.port, 8000);

    // Well formed but of another type, which has a result of its own. The service still holds the
    // values of the first parse, so only the result is checked.
    const std::string other = "<_osc._udp. id=\"x\" name=\"y\" port=\"1\"/>";
    EXPECT_EQ (XServiceDiscoveryList::XparseAnnouncement (other.data(), other.size(), String (serviceType), "127.0.0.9", service, error),
               XServiceDiscoveryList::XAnnouncement::otherType);
}
