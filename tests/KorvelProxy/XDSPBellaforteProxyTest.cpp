/*
 * Drives the proxy through the real service and checks the requests that a fake HTTP processor
 * receives. The proxy finds its processor by the device record registered with the device proxy
 * manager, so server, service and record are set up before the proxy and torn down after it. Write
 * and read calls only queue work, so outcomes are awaited in the request list, the log or the idle
 * state. Each test has a loopback address of its own, which keeps the fixed port 8000 apart
 * between tests.
 */
#include "ValueProxyTestSupport.h"
#include "KorvelProxy/XDSPBellaforteProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelUtility/XUtility.h"
#include "support/TestWaits.h"

using namespace korveltest;

// The Bellaforte value proxy against a fake processor that answers HTTP on port 8000 of its own
// loopback address, through the Bellaforte service.
namespace
{
    // The service started on a discovery port of the test's own, stopped afterwards.
    struct RunningBellaforteService
    {
        RunningBellaforteService() : saved (XBellaforteService::C_settings)
        {
            // Changed before the start, once the saved member already holds the old settings.
            XBellaforteService::C_settings.discoveryPort = pickFreeUdpPort();
            // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor
            // does not allow. A failed start is reported and the test runs on.
            EXPECT_TRUE (XBellaforteService::XgetInstance()->XstartService (&own, false));
        }

        // Stops the service before its settings are put back. The own ID, handed over by pointer,
        // is a member and so outlives this body.
        ~RunningBellaforteService()
        {
            XBellaforteService::XgetInstance()->XstopService();
            XBellaforteService::C_settings = saved;
        }

        XBellaforteServiceSettings saved;
        XBellaforteDeviceID own;
    };

    // A processor known to the Bellaforte device proxy manager while the test runs.
    struct KnownProcessor
    {
        KnownProcessor (unsigned long long id, const char* address) : deviceID (id)
        {
            auto made = std::make_shared<XBellaforteDeviceID>();
            unsigned char bytes[4];
            XUtility::XconvertStringToIPAddress (address, bytes);
            made->XsetDeviceIP (bytes);
            made->XsetDeviceID (id);
            record = made;
            // Registered only after address and ID are set, since the ID is what the record is
            // found and removed by.
            XBellaforteDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (made, true);
        }

        ~KnownProcessor()   { XBellaforteDeviceProxyManager::XgetInstance()->XremoveDeviceIDObj ((int64) deviceID); }

        unsigned long long deviceID;
        // Keeps the record alive on the test's side, so its pointer can be compared with the one
        // the proxy caches.
        std::shared_ptr<XDeviceID> record;
    };

    void fillAddress (XDSPBellaforteParameterID& address, unsigned long long deviceID)
    {
        address.XsetDevicePhysicalID (deviceID);
        address.XsetAWModuleName ("Gain1");
        address.XsetAWHandle ("level");
        address.XsetAWOffset (2);
        // The key is made from the fields above, so it is renewed after the last of them is set.
        address.XregenerateProxyKey();
    }
}

TEST (XDSPBellaforteProxy, WriteIsAPutOfTheValueAndReadDeliversTheReplyAsText)
{
    std::atomic<int> status { 200 };
    FakeHttpServer processor ([&] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        return { status, request.method == "GET" ? "[-12.25]" : "[]" };
    }, "127.0.1.21", 8000);
    RunningBellaforteService service;
    KnownProcessor known (0x001b2c3d4e01ull, "127.0.1.21");
    ScopedProxyTiming timing (20);

    XDSPBellaforteParameterID address;
    fillAddress (address, known.deviceID);
    auto proxy = makeValueProxy<XDSPBellaforteProxy> (XDSPProxyManager::C_bellaforteProxyObjectID, &address, false);
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceIDCache(), known.record.get());
    EXPECT_EQ (proxy->XgetProtocolControlString(), address.XgetProtocolTargetString());
    ChangeCounter changes (*proxy);

    var value (-20);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (waitUntil ([&] { return processor.requests().size() == 1; }, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    const auto put = processor.requests()[0];
    EXPECT_EQ (put.method, "PUT");
    EXPECT_EQ (String (put.target), address.XgetProtocolTargetString());
    // A value travels as a list of one, so -20 is sent as [-20]. A read unwraps the same form:
    // [-12.25] becomes -12.25.
    EXPECT_EQ (put.body, "[-20]");
    EXPECT_TRUE (pumpUntil ([&] { return changes.count > 0; }, C_faultWaitMs));

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    // The worker stores the value first and then marks it online and confirmed: wait for all
    // three, as a control does when it follows the change message sent after them.
    ASSERT_TRUE (pumpUntil ([&] { return proxy->XgetProxyDSPValue() == var ("-12.25")
                                         && proxy->XgetProxyOnlineStatus()
                                         && proxy->XgetProxyValueValidatedState(); }, 5000));
    // A var compares numbers and text loosely, so the number -12.25 would also have passed the
    // comparison above; this pins the type to text.
    EXPECT_TRUE (proxy->XgetProxyDSPValue().isString());
    EXPECT_EQ (processor.requests().back().method, "GET");
    EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
}

TEST (XDSPBellaforteProxy, RefusedWriteAndReadLeaveTheValueAndTheStateAlone)
{
    LogCapture log;
    // Refuses with 500 but sends a well-formed value, so a read that went by the body alone would
    // confirm the proxy and fail the last check.
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { 500, "[1]" }; },
                              "127.0.1.22", 8000);
    RunningBellaforteService service;
    KnownProcessor known (0x001b2c3d4e02ull, "127.0.1.22");
    ScopedProxyTiming timing (20);
    XDSPBellaforteParameterID address;
    fillAddress (address, known.deviceID);
    auto proxy = makeValueProxy<XDSPBellaforteProxy> (XDSPProxyManager::C_bellaforteProxyObjectID, &address);
    ASSERT_NE (proxy, nullptr);

    var value (4);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (log.waitFor ("XDSPBellaforteProxy->xDSPWrite: Error sending Bellaforte DSP write command", 1, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs)) << "a refused write goes back to idle";

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (log.waitFor ("XDSPBellaforteProxy->xDSPRead: Error sending Bellaforte DSP read command", 1, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_FALSE (proxy->XgetProxyValueValidatedState());
}

TEST (XDSPBellaforteProxy, WithoutARecordOrAnAddressNothingIsSent)
{
    LogCapture log;
    // Would answer any request with 200, so an empty request list at the end means that nothing
    // was sent.
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response { return { 200, "[1]" }; },
                              "127.0.1.23", 8000);
    RunningBellaforteService service;
    ScopedProxyTiming timing (20);

    // A processor nobody has registered.
    XDSPBellaforteParameterID unknown;
    fillAddress (unknown, 0x001b2c3d4e03ull);
    auto orphan = makeValueProxy<XDSPBellaforteProxy> (XDSPProxyManager::C_bellaforteProxyObjectID, &unknown, false);
    ASSERT_NE (orphan, nullptr);
    var value (1);
    ASSERT_TRUE (orphan->XupdateNetwork (value, false));
    ASSERT_TRUE (log.waitFor ("XDSPBellaforteProxy->xDSPWrite: Null device ID object or Null parameter ID.", 1, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*orphan, C_faultWaitMs));
    ASSERT_TRUE (orphan->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (log.waitFor ("XDSPBellaforteProxy->xDSPRead: Null device ID object or Null parameter ID.", 1, C_faultWaitMs));

    // Starts with text in it, so the empty result proves that the method clears its output. It is
    // called directly and logs before it returns, so contains() is enough.
    String text ("unchanged");
    orphan->XobtainDSPWriteCommandString (var (1), text);
    EXPECT_TRUE (text.isEmpty());
    EXPECT_TRUE (log.contains ("XDSPBellaforteProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID."));

    // An address of another kind.
    XDSPKorvelParameterID korvel;
    auto wrongKind = makeValueProxy<XDSPBellaforteProxy> (XDSPProxyManager::C_bellaforteProxyObjectID, &korvel);
    ASSERT_NE (wrongKind, nullptr);
    EXPECT_TRUE (log.contains ("XDSPBellaforteProxy->XinitializeDSPProxyObject: Invalid DSP Parameter."));
    EXPECT_TRUE (wrongKind->XgetProtocolControlString().isEmpty());

    // The orphan's read is the last work queued, so the request list is final only when this proxy
    // is idle.
    EXPECT_TRUE (waitUntilSettled (*orphan, C_faultWaitMs));
    EXPECT_TRUE (processor.requests().empty());
}
