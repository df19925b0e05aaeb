/*
 * Checks how a processor's control list becomes referenced value proxies, how going online and
 * full reads behave when the processor answers, fails or stalls, and how the manager files,
 * renames, replaces, removes and finally ends its device proxies. The managers, the definition
 * library, the service and the settings are shared by the whole process, so a test opens a
 * BellaforteScope first and, where the service is needed, a RunningBellaforteService after it.
 * Tests feed in control lists, reports or announcements and then look at reference counts,
 * listener events, log lines and the requests the fake processor received. Stalled requests are
 * held with a pair of events: one says the request arrived, the other lets it go.
 */
#include "DeviceProxyTestSupport.h"
#include "CabrelonDeviceManagerTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyListener.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelUtility/XUtility.h"
#include "ManagerStopTestSupport.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <thread>

using namespace korveltest;

// The Bellaforte device proxies and their manager against fake processors that announce
// themselves and answer HTTP on port 8000 of their own loopback address.
namespace
{
    // Fills in what a processor's report would carry. The default model is one the embedded
    // definitions know, without which the manager makes no proxy.
    std::unique_ptr<XBellaforteDeviceID> processorRecord (unsigned long long deviceID, const char* address,
                                                          const String& name = {}, const String& model = "BELLAFORTE_DSP")
    {
        auto record = std::make_unique<XBellaforteDeviceID>();
        record->XsetDeviceID (deviceID);
        record->XsetDeviceName (name);
        record->XsetDeviceModelName (model);
        unsigned char bytes[4];
        XUtility::XconvertStringToIPAddress (address, bytes);
        record->XsetDeviceIP (bytes);
        return record;
    }

    // Looks up a value proxy that exists already and gives null when there is none, so a lookup
    // cannot make the very value a test asks about. The key is regenerated last, once the device,
    // module, control and offset are set. The caller does not own the result.
    XDSPProxy* valueProxy (unsigned long long deviceID, const String& module, const String& control, int offset)
    {
        XDSPBellaforteParameterID address;
        address.XsetDevicePhysicalID (deviceID);
        address.XsetAWModuleName (module);
        address.XsetAWHandle (control);
        address.XsetAWOffset (offset);
        address.XregenerateProxyKey();
        return XDSPProxyManager::XgetInstance()->XgetExistingDSPProxyObject ((long long) deviceID, &address);
    }

    // The embedded device definitions, the DSP proxy manager fresh, the settings put back.
    struct BellaforteScope
    {
        // The settings are copied before anything changes them. Clearing both managers keeps
        // proxies of an earlier test out of this one's counts, and the definitions must be loaded
        // before a report arrives, because a model without a definition gets no proxy.
        BellaforteScope() : savedProxy (XBellaforteDSPDeviceProxy::C_settings), savedManager (XBellaforteDeviceProxyManager::C_settings)
        {
            XDSPProxyManager::XclearInstance();
            XBellaforteDeviceProxyManager::XclearInstance();
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeDeviceModel);
            // Keeps the pause between going-online attempts short, as a test that lets them fail
            // goes through several.
            XBellaforteDSPDeviceProxy::C_settings.retryPauseMs = 20;
        }

        ~BellaforteScope()
        {
            // Device proxies go first because they hold references to value proxies, which the
            // other manager files; the definitions go after both, since a device proxy keeps a
            // pointer to its definition. A device proxy on a test's stack is declared after the
            // scope and has therefore gone before this runs.
            XBellaforteDeviceProxyManager::XclearInstance();
            XDSPProxyManager::XclearInstance();
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
            XBellaforteDSPDeviceProxy::C_settings = savedProxy;
            XBellaforteDeviceProxyManager::C_settings = savedManager;
        }

        XBellaforteDeviceProxySettings savedProxy;
        XBellaforteDeviceProxyManagerSettings savedManager;
    };

    // The service started on a discovery port of the test's own, stopped afterwards.
    struct RunningBellaforteService
    {
        // The port is set before the start, so the service listens where the test's announcer
        // sends. A failed start is reported with EXPECT, as the ASSERT macros return from the
        // function and cannot be used in a constructor.
        RunningBellaforteService() : saved (XBellaforteService::C_settings)
        {
            XBellaforteService::C_settings.discoveryPort = pickFreeUdpPort();
            EXPECT_TRUE (XBellaforteService::XgetInstance()->XstartService (&own, false));
        }

        ~RunningBellaforteService()
        {
            // Stopped in the destructor's body, while the record handed over at the start is still
            // alive; the members are destroyed after it.
            XBellaforteService::XgetInstance()->XstopService();
            XBellaforteService::C_settings = saved;
        }

        int port() const   { return XBellaforteService::C_settings.discoveryPort; }

        XBellaforteServiceSettings saved;
        XBellaforteDeviceID own;
    };

    // One module with one control of size 2, which gives the two values Gain1/gain/0 and
    // Gain1/gain/1.
    const String C_gainList = R"([{"mod_name":"Gain1","classID":"7","ID":"1","ctrlList":[{"ctrl_name":"gain","handle":"3","mask":"0","size":"2"}]}])";
}

TEST (XBellaforteDSPDeviceProxy, TheControlListMakesOneValueProxyPerCountedValue)
{
    // Each list: the values it makes (module/control/offset), all referenced once.
    struct Case { const char* what; const char* list; int made; std::vector<std::tuple<const char*, const char*, int>> present; };
    // Sizes are read as hexadecimal digits: "10" is 16 values, so the last offset is 15, and "z1z"
    // is read as 1. The bounds set below are 64 for a control and 50 for a list. In the last row
    // "30" is 48, so control a fits, while b would bring the list to 96 and is left out whole
    // instead of being cut to the two values still free.
    const Case cases[] = {
        { "four values", R"([{"mod_name":"Gain1","ctrlList":[{"ctrl_name":"gain","size":"4"}]}])", 4,
          { { "Gain1", "gain", 0 }, { "Gain1", "gain", 3 } } },
        { "hexadecimal text", R"([{"mod_name":"M","ctrlList":[{"ctrl_name":"c","size":"10"}]}])", 16, { { "M", "c", 15 } } },
        { "a number's text is read as hexadecimal", R"([{"mod_name":"M","ctrlList":[{"ctrl_name":"c","size":10}]}])", 16, { { "M", "c", 15 } } },
        { "characters other than hex digits skipped", R"([{"mod_name":"M","ctrlList":[{"ctrl_name":"c","size":"z1z"}]}])", 1, { { "M", "c", 0 } } },
        { "no size, no values", R"([{"mod_name":"M","ctrlList":[{"ctrl_name":"c"}]}])", 0, {} },
        { "a module without controls only names the module",
          R"([{"mod_name":"A"},{"ctrlList":[{"ctrl_name":"c","size":"1"}]}])", 1, { { "", "c", 0 } } },
        { "not an array", R"({"mod_name":"M","ctrlList":[{"ctrl_name":"c","size":"4"}]})", 0, {} },
        { "a size past the bound is skipped, the next control kept",
          R"([{"mod_name":"M","ctrlList":[{"ctrl_name":"huge","size":"FFFFFFFF"},{"ctrl_name":"c","size":"2"}]}])", 2, { { "M", "c", 1 } } },
        { "the list's bound", R"([{"mod_name":"M","ctrlList":[{"ctrl_name":"a","size":"30"},{"ctrl_name":"b","size":"30"}]}])", 48,
          { { "M", "a", 47 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new scope for each row, so that values made by the row before cannot be found or
        // counted in this one.
        BellaforteScope scope;
        XBellaforteDSPDeviceProxy::C_settings.maxValuesPerControl = 64;
        XBellaforteDSPDeviceProxy::C_settings.maxValuesPerList = 50;
        const auto record = processorRecord (0x1B2C3D4E20ull, "127.0.0.20");
        XBellaforteDSPDeviceProxy proxy (record.get());

        const auto list = JSON::parse (c.list);
        // The result is true for every row, the one that is not an array included, so it does not
        // tell whether values were made; the count below does.
        EXPECT_TRUE (proxy.XinterpretDSPControlList (list));
        EXPECT_EQ (proxy.XgetNumberOfReferencedProxies(), c.made);

        for (const auto& value : c.present)
        {
            auto* made = valueProxy (0x1B2C3D4E20ull, std::get<0> (value), std::get<1> (value), std::get<2> (value));
            ASSERT_NE (made, nullptr) << std::get<1> (value) << " " << std::get<2> (value);
            EXPECT_EQ (made->XgetReferenceCount(), 1);
        }

        // The same list again makes nothing new and takes no further reference.
        EXPECT_TRUE (proxy.XinterpretDSPControlList (list));
        EXPECT_EQ (proxy.XgetNumberOfReferencedProxies(), c.made);
    }
}

// A new control list replaces the one before: the values it still names keep the one reference
// they have, those it no longer names are let go, new ones are made; however many lists came
// before, the proxy holds one list's values, within the list's bound.
TEST (XBellaforteDSPDeviceProxy, ANewControlListLetsGoOfTheValuesItNoLongerNames)
{
    constexpr unsigned long long C_id = 0x1B2C3D4E32ull;
    BellaforteScope scope;
    XBellaforteDSPDeviceProxy::C_settings.maxValuesPerControl = 64;
    XBellaforteDSPDeviceProxy::C_settings.maxValuesPerList = 50;
    const auto record = processorRecord (C_id, "127.0.0.32");
    XBellaforteDSPDeviceProxy proxy (record.get());
    // Gives 0 both for a value that exists without references and for one that is gone, because a
    // released value may be swept before the test looks.
    const auto referencesOf = [] (const char* module, const char* control, int offset)
    {
        auto* value = valueProxy (C_id, module, control, offset);
        return value != nullptr ? value->XgetReferenceCount() : 0;    // a swept one has none either
    };

    EXPECT_TRUE (proxy.XinterpretDSPControlList (JSON::parse (R"([{"mod_name":"A","ctrlList":[{"ctrl_name":"a","size":"4"}]},)"
                                                              R"({"mod_name":"B","ctrlList":[{"ctrl_name":"b","size":"2"}]}])")));
    // Four values of A and two of B.
    EXPECT_EQ (proxy.XgetNumberOfReferencedProxies(), 6);
    EXPECT_TRUE (proxy.XinterpretDSPControlList (JSON::parse (R"([{"mod_name":"B","ctrlList":[{"ctrl_name":"b","size":"2"}]},)"
                                                              R"({"mod_name":"C","ctrlList":[{"ctrl_name":"c","size":"1"}]}])")));
    // A's four are released, B's two stay and C brings one: 6 - 4 + 1 = 3. B's count must stay 1,
    // as a second reference taken for the same value would keep it alive after a later list drops
    // it.
    EXPECT_EQ (proxy.XgetNumberOfReferencedProxies(), 3);

    const struct { const char* module; const char* control; int offset; int references; } values[] = {
        { "A", "a", 0, 0 }, { "A", "a", 3, 0 }, { "B", "b", 0, 1 }, { "B", "b", 1, 1 }, { "C", "c", 0, 1 },
    };

    for (const auto& value : values)
        EXPECT_EQ (referencesOf (value.module, value.control, value.offset), value.references) << value.module << " " << value.offset;

    // Twenty lists of 48 values each, every one naming other values.
    for (int list = 0; list < 20; ++list)
    {
        // Each list brings 0x30 = 48 values under a bound of 50. If the values of the list before
        // still counted, the second list would already be past the bound and its values would be
        // missing.
        const auto module = "M" + String (list);
        EXPECT_TRUE (proxy.XinterpretDSPControlList (JSON::parse (R"([{"mod_name":")" + module + R"(","ctrlList":[{"ctrl_name":"c","size":"30"}]}])")));
    }

    // Without the release this would be up to 20 * 48 = 960. M18 and M19 below are the last two
    // lists, so one has just been let go and the other is held.
    EXPECT_EQ (proxy.XgetNumberOfReferencedProxies(), 48);
    EXPECT_EQ (referencesOf ("M18", "c", 47), 0);
    EXPECT_EQ (referencesOf ("M19", "c", 47), 1);

    // An empty list names nothing: every value is let go.
    EXPECT_TRUE (proxy.XinterpretDSPControlList (JSON::parse ("[]")));
    EXPECT_EQ (proxy.XgetNumberOfReferencedProxies(), 0);
    EXPECT_EQ (referencesOf ("M19", "c", 0), 0);
}

// The same through the unit: each going-online attempt fetches the unit's control list over
// HTTP, and this unit's list names other values each time.
TEST (XBellaforteDSPDeviceProxy, EveryGoingOnlineHoldsOnlyTheValuesOfTheListItFetched)
{
    BellaforteScope scope;
    RunningBellaforteService running;
    // A list of 8 fits under 10 but two lists do not, so values left over from an earlier attempt
    // would show in the count.
    XBellaforteDSPDeviceProxy::C_settings.maxValuesPerList = 10;
    std::atomic<int> lists { 0 };
    FakeHttpServer processor ([&] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        // The number goes up after it is used, so the first fetch names M0 and the sixth M5.
        if (request.target == "/dspmodctrllist/0")
            return { 200, R"([{"mod_name":"M)" + std::to_string (lists++) + R"(","ctrlList":[{"ctrl_name":"c","size":"8"}]}])" };

        // Requests other than the one for the list are answered with a plain value, which lets the
        // read that follows it succeed.
        return { 200, "[1]" };
    }, "127.0.0.33", 8000);
    const auto record = processorRecord (0x1B2C3D4E33ull, "127.0.0.33");
    XBellaforteDSPDeviceProxy proxy (record.get());

    for (int attempt = 0; attempt < 6; ++attempt)
    {
        // Run synchronously, so the list has been fetched and its values exchanged when the call
        // returns and the count can be checked at once.
        EXPECT_TRUE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandDeviceOnline, {}));
        EXPECT_EQ (proxy.XgetNumberOfReferencedProxies(), 8) << "attempt " << attempt;
    }

    // Six attempts made six fetches: none was repeated and none was answered from an earlier list.
    // Offset 7 is the last of M5's eight values.
    EXPECT_EQ (lists.load(), 6);
    auto* last = valueProxy (0x1B2C3D4E33ull, "M5", "c", 7);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->XgetReferenceCount(), 1);
}

TEST (XBellaforteDSPDeviceProxy, GoingOnlineFailsAfterEveryAttemptFailed)
{
    BellaforteScope scope;
    RunningBellaforteService running;
    std::atomic<int> listRequests { 0 };
    FakeHttpServer processor ([&] (const FakeHttpServer::Request&) -> FakeHttpServer::Response
    {
        ++listRequests;
        // The body would be a valid empty list, so it is the status 500 that must make the attempt
        // fail.
        return { 500, "[]" };
    }, "127.0.0.21", 8000);
    const auto record = processorRecord (0x1B2C3D4E21ull, "127.0.0.21");
    XBellaforteDSPDeviceProxy proxy (record.get());
    LogCapture log;

    EXPECT_FALSE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandDeviceOnline, {}));
    // The counter takes in requests of every kind, so 3 means three attempts that each asked for
    // the list and went no further. The log agrees, with one line for each attempt and a single
    // line for giving up.
    EXPECT_EQ (listRequests.load(), 3);
    EXPECT_EQ (log.count ("XBellaforteDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading control list from device.!"), 3);
    EXPECT_EQ (log.count ("XBellaforteDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry."), 1);
    EXPECT_EQ (proxy.XisDeviceReady(), KorvelDeviceReadyStatusNotSet);

    // Offline: the value proxies stay, marked offline; commands with arguments are not handled.
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandDeviceOffline, {}));
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandReadAllValues, { var (1) }));
}

TEST (XBellaforteDSPDeviceProxy, AReadRequestedWhileOneRunsReturnsAtOnce)
{
    BellaforteScope scope;
    RunningBellaforteService running;
    WaitableEvent readArrived, release;
    FakeHttpServer processor ([&] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        // rfind with position 0 looks at the start of the text alone, so this asks whether the
        // target begins with the value-read path.
        if (request.target.rfind ("/dspcName/", 0) == 0)
        {
            readArrived.signal();
            release.wait (C_faultWaitMs);
        }

        return { 200, "[1]" };
    }, "127.0.0.22", 8000);
    const auto record = processorRecord (0x1B2C3D4E22ull, "127.0.0.22");
    XBellaforteDSPDeviceProxy proxy (record.get());
    // The list is handed over directly instead of being fetched. With its single value a full read
    // sends one request, which is what makes the count of 1 below exact.
    proxy.XinterpretDSPControlList (JSON::parse (R"([{"mod_name":"M","ctrlList":[{"ctrl_name":"c","size":"1"}]}])"));

    std::thread first ([&] { proxy.XupdateAllDSPValueFromNetwork(); });
    // From here on the first read is known to be inside its request, so the second one surely
    // overlaps it.
    ASSERT_TRUE (readArrived.wait (C_faultWaitMs));
    EXPECT_TRUE (proxy.XisFullReadInProgress());

    // The second read does not wait for the first: it answers while the first is held.
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandReadAllValues, {}));
    // Checked before the release: the second command returned true but sent nothing of its own.
    EXPECT_EQ (processor.requests().size(), 1u);
    release.signal();
    first.join();
    EXPECT_FALSE (proxy.XisFullReadInProgress());
}

TEST (XBellaforteDeviceProxyManager, AnAnnouncedProcessorBecomesAReadyProxyWithItsValuesRead)
{
    BellaforteScope scope;
    RunningBellaforteService running;
    FakeHttpServer processor ([] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        if (request.target == "/dspmodctrllist/0")
            return { 200, C_gainList.toStdString() };

        // The value of offset n is n + 7.
        const auto offset = String (request.target).fromLastOccurrenceOf ("/gain/", false, false).getIntValue();
        // For the target "/dspcName/0/Gain1/gain/1/1" the text after "/gain/" is "1/1", whose
        // leading number is 1, so the answer is "[8]".
        return { 200, "[" + std::to_string (offset + 7) + "]" };
    }, "127.0.0.23", 8000);

    auto manager = XBellaforteDeviceProxyManager::XgetInstance().get();
    cabrelonmanager::RecordingProxyListener events;
    // Registered before the service starts, so that the added event cannot be missed.
    manager->XaddBellaforteProxyAddedListener (&events);
    manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead);

    constexpr unsigned long long C_id = 0x1B2C3D4E23ull;
    // The address in the announced name, 00:1B:2C:3D:4E:23, holds the same digits as C_id, and the
    // proxy is expected under that ID.
    FakeServiceAnnouncer announcer ("_http._tcp.", "BELLAFORTE_DSP-00:1B:2C:3D:4E:23", "127.0.0.23", running.port());
    // The pin lasts for one check and keeps the proxy from being deleted while its status is read.
    // The values are read further down without another wait, so the ready status must not come
    // before the full read has stored them.
    ASSERT_TRUE (pumpUntil ([&]
    {
        auto pin = manager->XgetPinnedBellaforteDeviceProxy ((int64) C_id);
        return pin && pin->XisDeviceReady() == KorvelDeviceReadyStatusReady;
    }, 8000));

    auto* proxy = dynamic_cast<XBellaforteDSPDeviceProxy*> (manager->XgetBellaforteDeviceProxy ((int64) C_id));
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_NE (proxy->XgetDeviceDefinitionCache(), nullptr);
    EXPECT_EQ (events.events(), (std::vector<std::string> { "added " + std::to_string (C_id) }));
    EXPECT_EQ (manager->XgetBellaforteDeviceIDObj ((int64) C_id)->XgetDeviceIP()[3], 23);

    const auto schematic = proxy->XgetDeviceSchematicBuffer();
    // The buffer must hold the control list's text just as the processor sent it.
    EXPECT_EQ (schematic.toString(), C_gainList);

    for (int offset = 0; offset < 2; ++offset)
    {
        auto* value = valueProxy (C_id, "Gain1", "gain", offset);
        ASSERT_NE (value, nullptr);
        EXPECT_EQ ((int) value->XgetProxyDSPValue(), offset + 7);
    }

    // A set, because the order of the requests and possible repeats do not matter here, only that
    // the expected read was among them.
    std::set<std::string> targets;
    for (const auto& request : processor.requests())
        targets.insert (request.method + " " + request.target);
    EXPECT_EQ (targets.count ("GET /dspcName/0/Gain1/gain/1/1"), 1u) << *targets.begin() << " of " << targets.size();

    manager->XstopService();
    manager->XremoveBellaforteProxyAddedListener (&events);
}

TEST (XBellaforteDeviceProxyManager, ReportsFileUpdateRenameAndReplaceProxies)
{
    BellaforteScope scope;
    LogCapture log;
    auto manager = XBellaforteDeviceProxyManager::XgetInstance().get();
    cabrelonmanager::RecordingProxyListener events;
    manager->XaddBellaforteProxyAddedListener (&events);
    manager->XaddBellaforteProxyRemovedListener (&events);
    constexpr int64 C_id = 0x1B2C3D4E24;

    // A model without a definition: nothing made, each report tries again.
    auto unknown = processorRecord ((uint64) C_id, "127.0.0.24", "Rack", "NO_SUCH_MODEL");
    // The same report twice: a failed creation leaves nothing behind, so the second one fails in
    // the same way and logs its own line.
    manager->XDeviceInfoReceived ((uint64) C_id, unknown.get(), false);
    manager->XDeviceInfoReceived ((uint64) C_id, unknown.get(), false);
    EXPECT_EQ (log.count ("XBellaforteDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\"Rack\" device Model \"NO_SUCH_MODEL\""), 2);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 0);

    bool isNew = false;
    manager->XDeviceHeartBeatReceived ((uint64) C_id, isNew);
    EXPECT_TRUE (isNew);

    // Two reports: one proxy, added then updated; a new name refiles it.
    auto record = processorRecord ((uint64) C_id, "127.0.0.24", "Rack");
    manager->XDeviceInfoReceived ((uint64) C_id, record.get(), false);
    record->XsetDeviceName ("Stage rack");
    // The ID is unchanged, so the proxy filed by the first report is updated. Its old name must
    // stop finding it, which leaves one entry by name and not two.
    manager->XDeviceInfoReceived ((uint64) C_id, record.get(), false);
    auto* proxy = manager->XgetBellaforteDeviceProxy (C_id);
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (manager->XgetBellaforteDeviceProxy ("Stage rack"), proxy);
    EXPECT_EQ (manager->XgetBellaforteDeviceProxy ("Rack"), nullptr);
    EXPECT_EQ (manager->XgetNumberOfNamedProxies(), 1);
    const auto added = "added " + std::to_string (C_id), updated = "updated " + std::to_string (C_id);
    EXPECT_EQ (events.events(), (std::vector<std::string> { added, updated }));

    isNew = false;
    // The flag is cleared first and must stay so, as a proxy is now filed under this ID; the same
    // heartbeat set it before there was one.
    manager->XDeviceHeartBeatReceived ((uint64) C_id, isNew);
    EXPECT_FALSE (isNew);

    // An offline proxy whose device reports another model is replaced.
    auto otherModel = processorRecord ((uint64) C_id, "127.0.0.24", "Stage rack", "BELLAFORTE_1");
    manager->XDeviceInfoReceived ((uint64) C_id, otherModel.get(), false);
    // The removal is told before the new proxy's addition, so a listener does not have two proxies
    // for one ID at a time.
    EXPECT_EQ (events.events(), (std::vector<std::string> { added, updated, "removed " + std::to_string (C_id), added }));
    EXPECT_EQ (manager->XgetBellaforteDeviceProxy (C_id)->XgetDeviceModelName(), "BELLAFORTE_1");
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);

    // A heartbeat without a model makes nothing; stored processors get no proxy.
    manager->XNewDeviceHeartBeatReceived (0x1B2C3D4E25, "", "127.0.0.25", "", "", true);
    manager->XcreateOfflineDeviceProxy (0x1B2C3D4E26, record.get());
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);

    // Past the bound nothing more is filed.
    XBellaforteDeviceProxyManager::C_settings.maxDeviceProxies = 1;
    // The model is a known one, so the bound is what stops this heartbeat: with one proxy filed
    // and a limit of 1 it is refused and logged.
    manager->XNewDeviceHeartBeatReceived (0x1B2C3D4E27, "BELLAFORTE_DSP", "127.0.0.27", "bad", "255.255.255.0", true);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);
    EXPECT_TRUE (log.contains ("1 device proxies filed already"));

    manager->XremoveBellaforteProxyAddedListener (&events);
    manager->XremoveBellaforteProxyRemovedListener (&events);
}

// Reports on a network thread that leave a filed proxy under no key (a processor whose ID is
// past the signed range is filed by name only) let it go as the Cabrelon and Taldor managers
// let theirs go: the removed-listeners are told, and the unpinned proxy deleted, while that
// thread holds the message-thread lock.
TEST (XBellaforteDeviceProxyManager, AProxyLeftUnderNoKeyByAReportOnANetworkThreadGoesUnderTheMessageThreadLock)
{
    // The top bit is set, so the value is negative as a signed 64-bit number and the proxy is
    // filed by its name alone. Once another processor takes that name, no key leads to the proxy.
    constexpr unsigned long long C_byNameOnly = 0x8000001B2C3D4E30ull;
    constexpr unsigned long long C_other = 0x1B2C3D4E31ull;
    // In the first row one report takes the name at once. In the second the other processor is
    // filed as "Desk" and takes "Rack" with a later report; a null last name means there is no
    // later report.
    struct Case { const char* what; const char* firstName; const char* otherName; const char* otherNameLater; };
    const Case cases[] = {
        { "another processor reports the name", "Rack", "Rack", nullptr },
        { "another processor is renamed to it", "Rack", "Desk", "Rack" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BellaforteScope scope;
        auto manager = XBellaforteDeviceProxyManager::XgetInstance().get();
        RemovalLockWatch told;
        manager->XaddBellaforteProxyRemovedListener (&told);

        auto first = processorRecord (C_byNameOnly, "127.0.0.30", c.firstName);
        manager->XDeviceInfoReceived (C_byNameOnly, first.get(), false);
        ASSERT_NE (manager->XgetBellaforteDeviceProxy (c.firstName), nullptr);

        auto other = processorRecord (C_other, "127.0.0.31", c.otherName);
        // The test's thread pumps messages while the reports run elsewhere. The reporting thread
        // needs the message-thread lock, which it gets only while the message loop is turning.
        runOnAnotherThreadPumping ([&]
        {
            manager->XDeviceInfoReceived (C_other, other.get(), false);

            if (c.otherNameLater != nullptr)
            {
                other->XsetDeviceName (c.otherNameLater);
                manager->XDeviceInfoReceived (C_other, other.get(), false);
            }
        });

        EXPECT_EQ (manager->XgetNumberOfProxies(), 1);
        // Name and ID lead to the same proxy, the other processor's, so the one filed first is the
        // one that went.
        EXPECT_EQ (manager->XgetBellaforteDeviceProxy (c.firstName), manager->XgetBellaforteDeviceProxy ((int64) C_other));
        EXPECT_EQ (told.held.load(), 1);
        EXPECT_EQ (told.notHeld.load(), 0) << "let go on the network thread without the message-thread lock";
        EXPECT_EQ (manager->XgetNumberOfRetiredProxies(), 0) << "nothing pinned it: deleted while the lock was held";
        manager->XremoveBellaforteProxyRemovedListener (&told);
    }
}

TEST (XBellaforteDeviceProxyManager, AStaleProxyIsRemovedWithoutTheManagerLockHeld)
{
    // The report comes on a network thread, which takes the message-thread lock to remove the
    // stale proxy. While the removed-listener runs there, another thread (as the message thread
    // does in the program) must still be able to look the manager up.
    BellaforteScope scope;
    auto manager = XBellaforteDeviceProxyManager::XgetInstance().get();
    constexpr int64 C_id = 0x1B2C3D4E28;
    auto record = processorRecord ((uint64) C_id, "127.0.0.28", "Rack");
    manager->XDeviceInfoReceived ((uint64) C_id, record.get(), false);

    // Runs the lookup from inside the removal callback and notes whether it came back in time.
    struct LookupWhileRemoved : public XProxyListener
    {
        void XproxyAddedHandler (XBaseProxy*) override {}
        void XproxyUpdatedHandler (XBaseProxy*) override {}
        void XproxyRemovedHandler (XBaseProxy*) override
        {
            // The lookup needs a thread of its own: on the callback's thread it could pass even
            // with the manager's lock held, if that lock lets its owner in again.
            helper = std::thread ([this] { XBellaforteDeviceProxyManager::XgetInstance()->XgetBellaforteDeviceProxy (C_id); lookedUp = true; });
            // Bounded, so a lookup that is blocked makes the test fail and not hang.
            const auto end = Time::getMillisecondCounter() + 2000;
            while (! lookedUp && Time::getMillisecondCounter() < end)
                Thread::sleep (5);
            // Noted now, because a blocked lookup would finish once the removal is over and
            // lookedUp would then be true as well.
            lookedUpInTime = lookedUp.load();
        }

        std::thread helper;
        std::atomic<bool> lookedUp { false }, lookedUpInTime { false };
    } listener;

    manager->XaddBellaforteProxyRemovedListener (&listener);
    auto otherModel = processorRecord ((uint64) C_id, "127.0.0.28", "Rack", "BELLAFORTE_1");
    std::atomic<bool> done { false };
    std::thread network ([&] { manager->XDeviceInfoReceived ((uint64) C_id, otherModel.get(), false); done = true; });
    // Pumping lets the network thread have the message-thread lock; a plain join here would leave
    // both threads waiting for each other.
    EXPECT_TRUE (pumpUntil ([&] { return done.load(); }, C_faultWaitMs));
    network.join();

    // A std::thread must be joined before it is destroyed. It was never started if the removal
    // callback did not run, hence the check.
    if (listener.helper.joinable())
        listener.helper.join();

    EXPECT_TRUE (listener.lookedUpInTime);
    EXPECT_EQ (manager->XgetBellaforteDeviceProxy (C_id)->XgetDeviceModelName(), "BELLAFORTE_1");
    manager->XremoveBellaforteProxyRemovedListener (&listener);
}

TEST (XBellaforteDeviceProxyManager, AProxyRemovedWhileAWorkerRunsItsCommandGoesOnceItsStopEndedTheCommand)
{
    BellaforteScope scope;
    RunningBellaforteService running;
    WaitableEvent listAsked, release;
    FakeHttpServer processor ([&] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        if (request.target == "/dspmodctrllist/0")
        {
            listAsked.signal();
            release.wait (C_faultWaitMs);
        }

        return { 200, "[]" };
    }, "127.0.0.29", 8000);

    auto manager = XBellaforteDeviceProxyManager::XgetInstance().get();
    constexpr int64 C_id = 0x1B2C3D4E29;
    auto record = processorRecord ((uint64) C_id, "127.0.0.29", "Rack");
    manager->XDeviceInfoReceived ((uint64) C_id, record.get(), false);
    manager->XupdateDeviceOnlineCount ((uint64) C_id, 0);   // online: command 6 on a worker
    // Waits until the worker is inside the list request; otherwise the removal could come before
    // the command had begun.
    ASSERT_TRUE (listAsked.wait (C_faultWaitMs));

    // Marked offline first, as the removal that follows is the one for offline proxies. It
    // succeeds although the command is still running: the lookup finds nothing from then on, while
    // the proxy itself waits among the retired ones.
    manager->XsetDeviceProxyOffline ((uint64) C_id);
    EXPECT_TRUE (manager->XremoveOfflineProxy ((uint64) C_id));
    EXPECT_EQ (manager->XgetBellaforteDeviceProxy (C_id), nullptr);

    // The removal stops the proxy: its request is cut off without the processor's answer, the
    // command ends, and the proxy is deleted once it has, long before the processor answers.
    EXPECT_TRUE (pumpUntil ([&] { manager->XsweepRetiredProxies(); return manager->XgetNumberOfRetiredProxies() == 0; },
                            (int) managerstop::C_stopBoundMs));
    // Released only after the proxy is gone, which shows that its end did not depend on the
    // answer, and lets the fake processor's handler finish.
    release.signal();
}

// A processor that holds its going-online check's HTTP request (the URL client would wait up to a
// minute for it): the proxy's stop cuts the request off, so the manager's end takes a moment
// whether the manager is stopped first or the worker pool ends before it, no proxy is left alive
// and no worker still runs the check.
TEST (XBellaforteDeviceProxyManager, ItsEndCutsOffAGoingOnlineCheckHeldInItsRequest)
{
    // Each row is one way of ending things, run with its own scope, service, address and device
    // ID.
    const auto rows = managerstop::endRows<XBellaforteDeviceProxyManager>();

    for (size_t index = 0; index < rows.size(); ++index)
    {
        SCOPED_TRACE (rows[index].what);
        BellaforteScope scope;
        RunningBellaforteService running;
        // Made with manual reset, so one signal stays set and lets through a handler that waits
        // now as well as one that comes later.
        WaitableEvent listAsked, release (true);
        const std::string address = "127.0.0." + std::to_string (40 + index);
        FakeHttpServer processor ([&] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
        {
            if (request.target == "/dspmodctrllist/0")
            {
                listAsked.signal();
                release.wait (C_faultWaitMs);
            }

            return { 200, "[]" };
        }, address, 8000);

        auto manager = XBellaforteDeviceProxyManager::XgetInstance().get();
        manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead);
        const int64 id = 0x1B2C3D4E40 + (int64) index;
        auto record = processorRecord ((uint64) id, address.c_str(), "Rack");
        manager->XDeviceInfoReceived ((uint64) id, record.get(), false);
        manager->XupdateDeviceOnlineCount ((uint64) id, 0);   // online: command 6 on a worker
        // The end is timed only once the check is known to be held in its request.
        ASSERT_TRUE (listAsked.wait (C_faultWaitMs));

        // Timed while the processor still holds the answer, so a stop that waited for the request
        // would run past the bound. The release comes afterwards and frees the handler before the
        // fake processor is destroyed.
        const auto end = managerstop::timeEnd (rows[index].end);
        release.signal();
        EXPECT_LT (end.ms, managerstop::C_stopBoundMs) << end.log;
        EXPECT_EQ (end.leftAlive, 0) << end.log;
        // The pool is asked for again at each try, because ending it may leave none for a while; a
        // null pool counts as not yet done.
        EXPECT_TRUE (pumpUntil ([] { auto* pool = XProxyProcessorPool::XgetInstance(); return pool != nullptr && pool->XgetRunningWorkerCount() == 0; },
                                C_faultWaitMs));
    }
}
