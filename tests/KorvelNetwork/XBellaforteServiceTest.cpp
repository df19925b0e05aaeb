#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XUtility.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"

#include <set>

using namespace korveltest;

namespace
{
    // Device events in the order they came, as text.
    struct RecordingDeviceListener : public XBellaforteDeviceServiceListener
    {
        void XDeviceHeartBeatReceived (unsigned long long deviceID, bool& isNew) override
        {
            isNew = isNew || known.count (deviceID) == 0;
            events.push_back ("beat " + String::toHexString ((int64) deviceID).toStdString());
        }

        void XNewDeviceHeartBeatReceived (unsigned long long deviceID, const String& model, const String& ipAddress,
                                          const String& gateway, const String& subnetMask, bool) override
        {
            known.insert (deviceID);
            events.push_back ("new " + String::toHexString ((int64) deviceID).toStdString() + " " + model.toStdString() + " "
                              + ipAddress.toStdString() + " [" + gateway.toStdString() + "][" + subnetMask.toStdString() + "]");
        }

        void XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int status) override
        {
            events.push_back ("online " + String::toHexString ((int64) deviceID).toStdString() + " " + std::to_string (status));
        }

        void XDeviceInfoReceived (unsigned long long, XBellaforteDeviceID*, bool) override
        {
            events.push_back ("info");
        }

        // Called on the message thread only.
        std::set<unsigned long long> known;
        std::vector<std::string> events;
    };

    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        while (! condition() && Time::getMillisecondCounter() < end)
            korveltest::dispatchMessages (20);

        return condition();
    }

    // The service started for one test on a discovery port of the test's own, stopped afterwards.
    struct RunningBellaforteService
    {
        RunningBellaforteService()
            : saved (XBellaforteService::C_settings)
        {
            XBellaforteService::C_settings.discoveryPort = pickFreeUdpPort();
            service = XBellaforteService::XgetInstance();
            service->XaddDeviceServiceListener (&listener);
            EXPECT_TRUE (service->XstartService (&ownDevice, false));
        }

        ~RunningBellaforteService()
        {
            service->XstopService();
            service->XremoveDeviceServiceListener (&listener);
            XBellaforteService::C_settings = saved;
        }

        int discoveryPort() const   { return XBellaforteService::C_settings.discoveryPort; }

        XBellaforteServiceSettings saved;
        XBellaforteService* service = nullptr;
        RecordingDeviceListener listener;
        XBellaforteDeviceID ownDevice;
    };

    // A processor record at an address of the loopback network; each test has its own address,
    // since the processors all answer HTTP on port 8000.
    std::unique_ptr<XBellaforteDeviceID> processorAt (const char* address)
    {
        auto record = std::make_unique<XBellaforteDeviceID>();
        unsigned char bytes[4];
        XUtility::XconvertStringToIPAddress (address, bytes);
        record->XsetDeviceIP (bytes);
        return record;
    }

    const std::string serviceType = "_http._tcp.";
}

TEST (XBellaforteService, AnnouncedProcessorIsDiscoveredAndWrittenWithPut)
{
    FakeHttpServer processor ([] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { 200, "[]" }; },
                              "127.0.0.2", 8000);
    RunningBellaforteService running;

    FakeServiceAnnouncer announcer (serviceType, "BELLAFORTE_DSP-00:1B:2C:3D:4E:5F", "127.0.0.2", running.discoveryPort());
    ASSERT_TRUE (pumpUntil ([&] { return running.listener.events.size() >= 3; }, C_faultWaitMs));
    EXPECT_EQ (running.listener.events, (std::vector<std::string> {
        "beat 1b2c3d4e5f", "new 1b2c3d4e5f BELLAFORTE_DSP 127.0.0.2 [][]", "online 1b2c3d4e5f 0" }));

    // A second processor changes the list: the known one is only seen again, the new one is new.
    running.listener.events.clear();
    FakeServiceAnnouncer other (serviceType, "BELLAFORTE_DSP-00-1B-2C-3D-4E-60", "127.0.0.3", running.discoveryPort());
    ASSERT_TRUE (pumpUntil ([&] { return running.listener.events.size() >= 5; }, C_faultWaitMs));
    const std::set<std::string> events (running.listener.events.begin(), running.listener.events.end());
    EXPECT_EQ (events, (std::set<std::string> { "beat 1b2c3d4e5f", "online 1b2c3d4e5f 0", "beat 1b2c3d4e60",
                                                "new 1b2c3d4e60 BELLAFORTE_DSP 127.0.0.3 [][]", "online 1b2c3d4e60 0" }));

    auto device = processorAt ("127.0.0.2");
    String path ("/dspcName/1/Gain/level/0/1");
    EXPECT_TRUE (running.service->XsendDSPWrite (device.get(), path, -20));

    ASSERT_EQ (processor.requests().size(), 1u);
    const auto request = processor.requests()[0];
    EXPECT_EQ (request.method, "PUT");
    EXPECT_EQ (request.target, "/dspcName/1/Gain/level/0/1");
    EXPECT_EQ (request.body, "[-20]");
    EXPECT_NE (request.headers.find ("Content-Type: application/json"), std::string::npos);
}

TEST (XBellaforteService, AnnouncementsThatDoNotParseAreSkipped)
{
    ScopedLogLevel warnings (XLogLevelWarning);
    LogCapture log;
    RunningBellaforteService running;

    FakeServiceAnnouncer badMac (serviceType, "BELLAFORTE_DSP-zz:1B:2C:3D:4E:5F", "127.0.0.4", running.discoveryPort());
    FakeServiceAnnouncer otherKind (serviceType, "SOMETHING-00:1B:2C:3D:4E:5F", "127.0.0.4", running.discoveryPort());
    ASSERT_TRUE (pumpUntil ([&] { return log.count ("Skipping announcement that does not parse") >= 2; }, C_faultWaitMs));
    EXPECT_TRUE (running.listener.events.empty()) << "no device with the ID 0 or of another kind";

    FakeServiceAnnouncer good (serviceType, "BELLAFORTE_DSP-00:1B:2C:3D:4E:61", "127.0.0.4", running.discoveryPort());
    ASSERT_TRUE (pumpUntil ([&] { return running.listener.events.size() >= 3; }, C_faultWaitMs));
    EXPECT_EQ (running.listener.events.front(), "beat 1b2c3d4e61");
}

TEST (XBellaforteService, AnnouncedProcessorIsAtTheAddressItSentFrom)
{
    RunningBellaforteService running;
    FakeUdpSender processor (0, false, "127.0.0.21");
    const std::string datagram = "<_http._tcp. id=\"p21\" name=\"BELLAFORTE_DSP-00:1B:2C:3D:4E:70\" address=\"10.9.9.9\" port=\"8000\"/>";

    ASSERT_TRUE (processor.send ("127.0.0.1", running.discoveryPort(), datagram));
    ASSERT_TRUE (pumpUntil ([&] { return running.listener.events.size() >= 3; }, C_faultWaitMs));
    EXPECT_EQ (running.listener.events[1], "new 1b2c3d4e70 BELLAFORTE_DSP 127.0.0.21 [][]");
}

TEST (XBellaforteService, MalformedAnnouncementsAreDroppedWithALogLine)
{
    ScopedLogLevel warnings (XLogLevelWarning);
    LogCapture log;
    RunningBellaforteService running;
    FakeUdpSender processor (0, false, "127.0.0.22");

    const std::vector<std::string> malformed {
        std::string ("<_htxp._tcp. id=\"r1\x17 name=\xC1", 27),  // a control byte, then a cut character
        "<_http._tcp. id=\"r2\" name=\"BELLAFORTE_DSP-00:1B:2C:3D:4E:71\" port=\"8000\">",
        "BELLAFORTE_DSP-00:1B:2C:3D:4E:72 is here",
        "<_http._tcp. id=\"r4\" name=\"BELLAFORTE_DSP-\xE2\x82\" port=\"8000\"/>",
        "<x id=1/>",
        "<_http._tcp. name=\"BELLAFORTE_DSP-00:1B:2C:3D:4E:73\" port=\"8000\"/>",
        "<_http._tcp. id=\"  \" name=\"BELLAFORTE_DSP-00:1B:2C:3D:4E:74\" port=\"8000\"/>",
        "<_http._tcp. id=\"r8\" name=\"&undefined;\" port=\"8000\"/>",
        "<_http._tcp. id=\"r9\" name=\"BELLAFORTE_DSP-00:1B:2C:3D:4E:75\" port=\"8000\"/><more/>",
        "<_http._tcp. id=\"r10\" name=\"BELLAFORTE_DSP-00:1B:2C:3D:4E:76" + std::string (1000, ' ') + "\" port=\"8000\"/>",
    };

    // One at a time, so that no datagram finds the receiver's processors all busy.
    for (size_t index = 0; index < malformed.size(); ++index)
    {
        ASSERT_TRUE (processor.send ("127.0.0.1", running.discoveryPort(), malformed[index]));
        ASSERT_TRUE (log.waitFor ("XServiceDiscoveryList: Dropped announcement of ", (int) index + 1, C_faultWaitMs)) << index;
    }

    EXPECT_TRUE (log.contains ("Dropped announcement of 27 bytes from 127.0.0.22 : line 1, column"));

    // Still listening: the next good announcement is the only device.
    ASSERT_TRUE (processor.send ("127.0.0.1", running.discoveryPort(),
                                 "<_http._tcp. id=\"ok\" name=\"BELLAFORTE_DSP-00:1B:2C:3D:4E:77\" port=\"8000\"/>"));
    ASSERT_TRUE (pumpUntil ([&] { return running.listener.events.size() >= 3; }, C_faultWaitMs));
    EXPECT_EQ (running.listener.events, (std::vector<std::string> {
        "beat 1b2c3d4e77", "new 1b2c3d4e77 BELLAFORTE_DSP 127.0.0.22 [][]", "online 1b2c3d4e77 0" }));
    EXPECT_EQ (log.count ("XServiceDiscoveryList: Dropped announcement of "), (int) malformed.size());
}

TEST (XBellaforteService, WriteReportsTrueOnlyForASuccessStatus)
{
    std::atomic<int> status { 200 };
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { status, "[]" }; },
                              "127.0.0.5", 8000);
    RunningBellaforteService running;
    auto device = processorAt ("127.0.0.5");
    String path ("/dspcName/2/Mute/state/0/1");

    struct Case { int status; bool written; };
    for (auto testCase : { Case { 200, true }, Case { 201, true }, Case { 404, false }, Case { 500, false } })
    {
        status = testCase.status;
        EXPECT_EQ (running.service->XsendDSPWrite (device.get(), path, 1), testCase.written) << testCase.status;
    }

    // Nobody at the address: no status at all.
    auto absent = processorAt ("127.0.0.250");
    EXPECT_FALSE (running.service->XsendDSPWrite (absent.get(), path, 1));
}

TEST (XBellaforteService, ReadTakesTheFirstElementOfAnArrayReply)
{
    std::string body = "[3.5]";
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { 200, body }; },
                              "127.0.0.6", 8000);
    RunningBellaforteService running;
    auto device = processorAt ("127.0.0.6");
    String path ("/dspcName/1/Gain/level/0/1");
    String value ("unchanged");

    EXPECT_TRUE (running.service->XsendDSPRead (device.get(), path, value));
    EXPECT_EQ (value, "3.5");
    EXPECT_EQ (processor.requests().back().method, "GET");

    body = R"({"level":[3.5]})";
    value = "unchanged";
    EXPECT_FALSE (running.service->XsendDSPRead (device.get(), path, value));
    EXPECT_EQ (value, "unchanged");
}

TEST (XBellaforteService, ReadTakesAValueFromASuccessReplyOnly)
{
    std::atomic<int> status { 200 };
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { status, "[4.5]" }; },
                              "127.0.0.9", 8000);
    RunningBellaforteService running;
    auto device = processorAt ("127.0.0.9");
    String path ("/dspcName/1/Gain/level/0/1");

    // An error page may carry an array too; it is no value.
    struct Case { int status; bool read; };
    for (auto testCase : { Case { 200, true }, Case { 201, true }, Case { 404, false }, Case { 500, false } })
    {
        status = testCase.status;
        String value ("unchanged");
        EXPECT_EQ (running.service->XsendDSPRead (device.get(), path, value), testCase.read) << testCase.status;
        EXPECT_EQ (value, testCase.read ? "4.5" : "unchanged") << testCase.status;
    }
}

TEST (XBellaforteService, ControlListNeedsASuccessfulJsonReply)
{
    std::atomic<int> status { 200 };
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response
    {
        return { status, status == 200 ? R"({"modules":[1,2]})" : R"({"error":["busy"]})" };
    }, "127.0.0.7", 8000);
    RunningBellaforteService running;
    auto device = processorAt ("127.0.0.7");
    String reply;
    var controlList;

    EXPECT_TRUE (running.service->XgetDeviceControlList (device.get(), reply, controlList));
    EXPECT_EQ (processor.requests().back().target, "/dspmodctrllist/0");
    EXPECT_EQ (controlList["modules"].size(), 2);

    status = 500;
    EXPECT_FALSE (running.service->XgetDeviceControlList (device.get(), reply, controlList));
    EXPECT_EQ (reply, R"({"error":["busy"]})");
}

// A processor that answers with text nested past the JSON reader's bound (it ran the parser off
// the stack) gives neither a value nor a control list, and the log says why.
TEST (XBellaforteService, ReplyNestedTooDeeplyIsRefusedWithALogLine)
{
    LogCapture log;
    const std::string deep (1 << 20, '[');
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { 200, deep }; },
                              "127.0.0.10", 8000);
    RunningBellaforteService running;
    auto device = processorAt ("127.0.0.10");
    String path ("/dspcName/1/Gain/level/0/1");
    String value ("unchanged");
    String reply;
    var controlList;

    EXPECT_FALSE (running.service->XsendDSPRead (device.get(), path, value));
    EXPECT_EQ (value, "unchanged");
    EXPECT_FALSE (running.service->XgetDeviceControlList (device.get(), reply, controlList));
    EXPECT_TRUE (controlList.isVoid());
    EXPECT_TRUE (log.contains ("XBellaforteService::XsendDSPRead: Reply of http://127.0.0.10:8000/dspcName/1/Gain/level/0/1 "
                               "is no JSON: line 1, column 65: nested deeper than 64")) << log.text();
}

TEST (XBellaforteService, DevicePathMustBeginWithASlashAndIsEncoded)
{
    LogCapture log;
    FakeHttpServer processor ([] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { 200, "[1]" }; },
                              "127.0.0.8", 8000);
    RunningBellaforteService running;
    auto device = processorAt ("127.0.0.8");
    String value;

    String relative ("dspcName/1/Gain");
    EXPECT_FALSE (running.service->XsendDSPWrite (device.get(), relative, 1));
    EXPECT_FALSE (running.service->XsendDSPRead (device.get(), relative, value));
    EXPECT_TRUE (processor.requests().empty());
    EXPECT_TRUE (log.contains ("Refused device path that does not begin with \"/\" : dspcName/1/Gain"));

    String unusual (CharPointer_UTF8 ("/dsp name/a?b#c/\xc3\xbc"));
    EXPECT_TRUE (running.service->XsendDSPWrite (device.get(), unusual, 1));
    ASSERT_EQ (processor.requests().size(), 1u);
    EXPECT_EQ (processor.requests()[0].target, "/dsp%20name/a%3Fb%23c/%C3%BC");
}

TEST (XBellaforteService, ServesOnlyBellaforteRecords)
{
    RunningBellaforteService running;
    XIP232DeviceID adapter;
    String path ("/x");
    String value;
    String reply;
    var list;

    EXPECT_FALSE (running.service->XsendDSPWrite (&adapter, path, 1));
    EXPECT_FALSE (running.service->XsendDSPRead (nullptr, path, value));
    EXPECT_FALSE (running.service->XgetDeviceControlList (&adapter, reply, list));
    EXPECT_FALSE (running.service->XstartService (nullptr, false));
}

TEST (XBellaforteService, ServiceStillStartedAtTheProgramsEndFreesItsListAndConnection)
{
    // A child that ends with the service started: the singleton's destructor frees the
    // discovery list and the connection (LeakSanitizer fails the child otherwise).
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT ({
        XBellaforteService::C_settings.discoveryPort = pickFreeUdpPort();
        XBellaforteDeviceID own;
        const bool started = XBellaforteService::XgetInstance()->XstartService (&own, false);
        std::fflush (nullptr);
        std::exit (started ? 0 : 1);
    }, ::testing::ExitedWithCode (0), "");
}
