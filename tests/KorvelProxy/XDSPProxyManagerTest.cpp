/*
 * Drives the DSP proxy manager directly, without real devices: parameter addresses go in through
 * the request calls, values through the service and driver callbacks, and the tests read back the
 * proxies, lists and log lines that result. A proxy lives while it has users; a user count
 * dropping to zero raises the process-wide flag C_needDSPProxyCleanup, and the next XtimerCallback
 * sweeps unused proxies. Tests that steer a proxy from inside call scriptProxies before asking for
 * it, then set hooks on script. The device managers, definition libraries and system settings are
 * shared singletons, so tests use fresh device IDs or undo what they filed.
 */
#include "DSPProxyManagerTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/XDSPBellaforteProxy.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/TestWaits.h"

#include <chrono>
#include <future>
#include <thread>

using namespace korveltest;
using namespace korveltest::proxymanager;

namespace
{
    // Tests reach devices that are not registered by adding small offsets to this ID, such as + 1,
    // + 7 or + 100 + round, so a new constant near this value could collide with them.
    constexpr unsigned long long C_taldorDevice = 0x0211AA000001ull;
    constexpr unsigned long long C_cabrelonDevice = 0x001C2B000002ull;

    const std::string C_gain = "/DSP/Gain/3/1/0/0/1";     // module type 1: pushed to subscribers
    // The second number is 1 here as well, so this target is of the pushed kind like C_gain. Name
    // and numbers differ, which gives it a proxy key of its own on the same device.
    const std::string C_level = "/DSP/Level/4/1/0/0/2";
    const std::string C_delay = "/DSP/Delay/5/2/0/0/3";   // module type 2: never subscribed
}

//==============================================================================
// The registry.

TEST_F (ProxyManagerTest, ControlsNamingOneParameterShareOneProxy)
{
    // The first two addresses are separate objects with equal content. That makes the test prove
    // that proxies are shared by key and not by the address object handed in.
    auto first = taldorAddress (C_taldorDevice, C_gain);
    auto second = taldorAddress (C_taldorDevice, C_gain);
    auto other = taldorAddress (C_taldorDevice, C_level);

    auto* proxy = use (C_taldorDevice, *first);
    ASSERT_NE (proxy, nullptr);
    EXPECT_NE (dynamic_cast<XDSPKorvelProxy*> (proxy), nullptr) << "a Korvel address makes a Korvel proxy";
    EXPECT_EQ (manager->XgetDSPProxyObject (C_taldorDevice, second.get()), proxy);
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 1);
    EXPECT_NE (manager->XgetDSPProxyObject (C_taldorDevice, other.get()), proxy);
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 2);

    EXPECT_TRUE (manager->XhasDSPProxy (C_taldorDevice, second.get()));
    // The look-up has two forms, one taking the key and one taking the address, and both must find
    // the same proxy. Asking the neighbouring ID gives null, and the device count after it shows
    // that the miss left no empty device entry behind.
    EXPECT_EQ (manager->XgetExistingDSPProxyObject (C_taldorDevice, (long long) first->XgenerateProxyKey()), proxy);
    EXPECT_EQ (manager->XgetExistingDSPProxyObject (C_taldorDevice + 1, second.get()), nullptr);
    EXPECT_EQ (manager->XgetNumberOfDevices(), 1) << "look-ups of existing proxies create nothing";
}

TEST_F (ProxyManagerTest, AKorvelProxyStartsWithTheOnlineStateOfItsDevice)
{
    // Cabrelon first, then Taldor; offline when neither knows the device.
    struct Row { bool cabrelonKnown; bool cabrelonOnline; bool taldorKnown; bool taldorOnline; bool expected; };
    // The third row decides the precedence: the Cabrelon manager knows the device as offline and
    // the Taldor manager as online, and the result is offline. The Taldor state counts only when
    // Cabrelon has no record, as in the fourth row.
    const Row rows[] = {
        { false, false, false, false, false },
        { true, true, false, false, true },
        { true, false, true, true, false },
        { false, false, true, true, true },
    };

    unsigned long long device = C_taldorDevice;

    for (const auto& row : rows)
    {
        // Records filed for one row stay in the singleton managers, so a repeated ID would carry a
        // known state into the next row. The four rows use C_taldorDevice + 1 to + 4.
        ++device;
        const auto record = [device]
        {
            // A new record is made per call, so a row known to both managers files two objects and
            // neither manager's state can leak to the other through a shared record.
            auto made = std::make_shared<XTaldorDeviceID>();
            made->XsetDeviceID (device);
            return made;
        };

        if (row.cabrelonKnown)
            XCabrelonDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record(), row.cabrelonOnline);
        if (row.taldorKnown)
            XTaldorDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record(), row.taldorOnline);

        auto address = taldorAddress (device, C_gain);
        auto* proxy = use ((long long) device, *address);
        ASSERT_NE (proxy, nullptr);
        EXPECT_EQ (proxy->XgetProxyOnlineStatus(), row.expected) << "row " << (&row - rows);
    }
}

TEST_F (ProxyManagerTest, ProxiesOfOtherMakersAndGenericDevicesStartOnline)
{
    scriptProxies();
    // No record is filed for either device. A Korvel proxy in that position starts offline, as the
    // first row of the previous test shows, so the online state here comes from the kind of proxy
    // alone.
    auto third = thirdPartyAddress (5000, 1);
    auto generic = genericAddress ("10.0.0.5", 1);

    auto* thirdProxy = use ((long long) third->XgetDevicePhysicalID(), *third);
    auto* genericProxy = use ((long long) generic->XgetDevicePhysicalID(), *generic);
    ASSERT_NE (thirdProxy, nullptr);
    ASSERT_NE (genericProxy, nullptr);
    EXPECT_TRUE (thirdProxy->XgetProxyOnlineStatus());
    EXPECT_TRUE (genericProxy->XgetProxyOnlineStatus());
}

TEST_F (ProxyManagerTest, ABellaforteProxyStartsWithTheOnlineStateOfItsProcessor)
{
    constexpr unsigned long long processor = 0x0090AA000010ull;
    auto record = std::make_shared<XTaldorDeviceID>();
    record->XsetDeviceID (processor);

    // The same record is registered again with the other state, so the second round changes what
    // the manager knows about one processor and does not add a second one.
    for (const bool online : { false, true })
    {
        XBellaforteDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record, online);
        XDSPBellaforteParameterID address;
        address.XsetDevicePhysicalID (processor);
        // The module name differs per round so that the second request misses the registry and
        // makes a new proxy. With one name it would get back the proxy made while the processor
        // was offline, and the starting state would not be tested.
        address.XsetAWModuleName (online ? "Mixer" : "Gate");
        address.XsetAWHandle ("gain");
        // The key has to follow the last setter: the registry files the proxy under it, and a key
        // from before the names were set would not tell Mixer from Gate.
        address.XregenerateProxyKey();

        auto* proxy = use ((long long) processor, address);
        ASSERT_NE (dynamic_cast<XDSPBellaforteProxy*> (proxy), nullptr);
        EXPECT_EQ (proxy->XgetProxyOnlineStatus(), online);
    }

    // Drops the singleton with the processor's record, so later tests do not find this device
    // online.
    XBellaforteDeviceProxyManager::XclearInstance();
}

// After a panel reload every generic proxy takes its protocol again and counts as confirmed.
TEST_F (ProxyManagerTest, AReloadReachesEveryGenericProxy)
{
    std::vector<std::unique_ptr<XDSPGenericParameterID>> addresses;
    std::vector<XDSPProxy*> proxies;

    for (const auto* ip : { "10.0.1.1", "10.0.1.2" })
    {
        addresses.push_back (genericAddress (ip, 1));
        proxies.push_back (use ((long long) addresses.back()->XgetDevicePhysicalID(), *addresses.back()));
        ASSERT_NE (dynamic_cast<XDSPGenericProxy*> (proxies.back()), nullptr);
        // Going offline also withdraws the confirmation, as the next check shows. The confirmed
        // state seen after the reload can therefore only have come from the reload.
        proxies.back()->XsetProxyOnlineStatus (false);
        EXPECT_FALSE (proxies.back()->XgetProxyValueValidatedState());
    }

    manager->XreInitializeGenericProtocolDescription();

    for (auto* proxy : proxies)
        EXPECT_TRUE (proxy->XgetProxyValueValidatedState());
}

// Two threads asking for the same missing key end with one registered proxy that both receive.
// Making a proxy asks the device managers and the type cache; here it also takes a little
// longer, as it does on a loaded machine, so that the two requests overlap.
TEST_F (ProxyManagerTest, TwoThreadsAskingForOneMissingKeyGetOneProxy)
{
    constexpr int rounds = 200;
    int split = 0;
    XDSPProxyManager::XsetTestProxyMaker ([] (KorvelObjectID) -> XBaseObject*
    {
        std::this_thread::sleep_for (std::chrono::microseconds (200));
        return new XDSPKorvelProxy();
    });

    for (int round = 0; round < rounds; ++round)
    {
        // A device not used before in each round, C_taldorDevice + 100 to + 299, so the key is
        // missing every time and both threads really compete to make the proxy.
        const long long device = (long long) C_taldorDevice + 100 + round;
        auto first = taldorAddress ((unsigned long long) device, C_gain);
        auto second = taldorAddress ((unsigned long long) device, C_gain);
        std::atomic<int> ready { 0 };
        XDSPProxy* got[2] = {};

        const auto ask = [&] (int which, XDSPParameterID* address)
        {
            // A spin barrier: each thread reports in and waits for the other, because starting a
            // thread can take longer than the whole request. Without it the first thread could be
            // finished before the second began, and nothing would overlap.
            ++ready;
            while (ready.load() < 2) {}
            got[which] = manager->XgetDSPProxyObject (device, address);
        };

        std::thread one (ask, 0, first.get());
        std::thread two (ask, 1, second.get());
        one.join();
        two.join();

        // The checks wait until both threads are joined. ASSERT leaves the function on failure,
        // and destroying a std::thread that is still joinable ends the process.
        ASSERT_NE (got[0], nullptr);
        // Differing results are counted and not asserted on the spot, so a failure reports how
        // many of the 200 rounds went wrong, which tells a rare race from a constant one.
        if (got[0] != got[1])
            ++split;
        // Equal pointers are not enough: the registry must also hold just one proxy, and it must
        // be the one the callers received, or later values would go to a proxy nobody listens to.
        EXPECT_EQ (manager->XgetNumberOfProxies (device), 1);
        EXPECT_EQ (manager->XgetExistingDSPProxyObject (device, first.get()), got[0]);
    }

    EXPECT_EQ (split, 0) << "rounds in which the two callers received different proxies";
}

TEST_F (ProxyManagerTest, PerDeviceListsLeaveOutWhatTheyDoNotHold)
{
    auto used = taldorAddress (C_taldorDevice, C_delay);
    auto unused = taldorAddress (C_taldorDevice, "/DSP/Delay/5/2/0/0/4");
    auto pushed = taldorAddress (C_taldorDevice, C_gain);   // pushed by the device: never queried
    use (C_taldorDevice, *used);
    use (C_taldorDevice, *pushed);
    // Requested without a user, since XgetDSPProxyObject alone adds no reference. Of the three
    // proxies, this one is left out for want of a user and the C_gain one because it is pushed,
    // which leaves C_delay.
    ASSERT_NE (manager->XgetDSPProxyObject (C_taldorDevice, unused.get()), nullptr);

    Array<XDSPParameterID*> parameters;
    manager->XgetAllDSPProxyParametersForDevice (C_taldorDevice, parameters);
    ASSERT_EQ (parameters.size(), 1) << "proxies without users or without periodic queries are left out";
    EXPECT_TRUE (parameters[0]->XisTheSame (used.get()));

    // The array starts with one entry to show that the call appends and never clears. Callers that
    // want a fresh list must empty the array first.
    Array<const String*> targets { &XDSPKorvelParameterID::C_emptyProtocolString };
    manager->XgetAllSubscriptionTargetForDevice (C_taldorDevice + 7, targets);
    EXPECT_EQ (targets.size(), 1) << "a device without proxies leaves the caller's array as it was";

    Array<long long> devices;
    manager->XgetAllDSPProxyDeviceID (devices);
    EXPECT_EQ (devices, Array<long long> ((long long) C_taldorDevice));
}

//==============================================================================
// Subscriptions.

TEST_F (ProxyManagerTest, SubscriptionListsHoldEachTargetObjectOnce)
{
    auto address = taldorAddress (C_taldorDevice, C_gain);
    auto twin = taldorAddress (C_taldorDevice, C_gain);
    // The proxy comes first because a device gets its subscription list along with its proxies. A
    // state change for a device without one is refused with an error, as C_taldorDevice + 1 shows
    // further down.
    use (C_taldorDevice, *address);
    const String sameText (C_gain);

    // The list holds pointers to the String objects, not copies of the text. Reporting sameText
    // twice therefore leaves one entry, while otherObject, with equal text at another address,
    // adds a second. A listed String must stay alive as long as its entry.
    manager->XDSPSubscriptionStateChangedHandler (C_taldorDevice, sameText, true);
    manager->XDSPSubscriptionStateChangedHandler (C_taldorDevice, sameText, true);
    const String otherObject (C_gain);
    manager->XDSPSubscriptionStateChangedHandler (C_taldorDevice, otherObject, true);

    Array<const String*> targets;
    manager->XgetAllSubscriptionTargetForDevice (C_taldorDevice, targets);
    EXPECT_EQ (targets, (Array<const String*> { &sameText, &otherObject })) << "compared by the text object";

    // The start-up list carries texts instead of pointers and is appended to what the caller has:
    // "kept" stays in front, and C_gain follows twice, once per listed object.
    StringArray startup { "kept" };
    manager->XObtainStartupSubscriptionList (C_taldorDevice, startup);
    EXPECT_EQ (startup, StringArray ("kept", C_gain.c_str(), C_gain.c_str()));

    // Of the next three calls the first names a target that was never listed, the second a device
    // without a list, and the third is a valid removal. So each error is expected exactly once.
    XLogCapture log;
    const String never ("/DSP/None/1/1/0/0/1");
    manager->XDSPSubscriptionStateChangedHandler (C_taldorDevice, never, false);
    manager->XDSPSubscriptionStateChangedHandler (C_taldorDevice + 1, sameText, true);
    manager->XDSPSubscriptionStateChangedHandler (C_taldorDevice, sameText, false);
    EXPECT_EQ (log.XcountErrorLines ("XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list"), 1);

    targets.clear();
    manager->XgetAllSubscriptionTargetForDevice (C_taldorDevice, targets);
    EXPECT_EQ (targets, Array<const String*> (&otherObject));
}

//==============================================================================
// Values from the devices.

TEST_F (ProxyManagerTest, ServiceValuesReachOnlyProxiesThatExist)
{
    auto address = taldorAddress (C_taldorDevice, C_gain);
    auto* proxy = use (C_taldorDevice, *address);
    ASSERT_NE (proxy, nullptr);
    ChangeCounter changes (*proxy);

    // The value and both states are set before this call returns, so they are checked at once. The
    // listeners hear of it later through the message thread, which is why the change counter needs
    // pumpUntil.
    manager->XDSPTaldorDataUpdated (C_taldorDevice, address->XgenerateProxyKey(), "-7");
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (-7));
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_TRUE (proxy->XgetProxyValueValidatedState());
    EXPECT_TRUE (pumpUntil ([&] { return changes.count.load() > 0; }, C_faultWaitMs));

    // Nobody asked for these: dropped, nothing created.
    auto missing = taldorAddress (C_taldorDevice, C_level);
    manager->XDSPTaldorDataUpdated (C_taldorDevice, missing->XgenerateProxyKey(), "3");
    auto cabrelon = cabrelonAddress (C_cabrelonDevice, "Gain", 12, 3, 1, 7);
    manager->XDSPCabrelonDataUpdated (C_cabrelonDevice, cabrelon.get(), 5);
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 1);
    EXPECT_EQ (manager->XgetNumberOfDevices(), 1);

    // Set to the opposite of the expected answer, so an untouched variable fails the check. The
    // second query then starts from false and must turn it to true.
    bool interested = true;
    manager->XDSPQueryInterestedInDevice (C_cabrelonDevice, interested);
    EXPECT_FALSE (interested);
    manager->XDSPQueryInterestedInDevice (C_taldorDevice, interested);
    EXPECT_TRUE (interested);

    XLogCapture log;
    // A null address is refused with one logged error, before any proxy is looked for.
    manager->XDSPCabrelonDataUpdated (C_cabrelonDevice, nullptr, 5);
    EXPECT_EQ (log.XcountErrorLines ("XDSPProxyManager->XDSPCabrelonDataUpdated: Parameter ID not valid"), 1);
}

TEST_F (ProxyManagerTest, ValueTextsAreConvertedByTheProxysKind)
{
    // A control-logic parameter whose value type is floating point.
    auto module = new XDSPModuleDefinition();
    XmlElement element ("CTL_MODULE");
    element.setAttribute ("ID", 7100001);
    element.setAttribute ("NAME", "Lvl");
    auto* parameter = element.createNewChildElement ("CTL_PARAMETER");
    parameter->setAttribute ("ID", 3);
    parameter->setAttribute ("VT", (int) KorvelValueDataTypeDouble);
    const auto id = module->XloadXML (&element);
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    ASSERT_TRUE (libraries->XreplaceDefinition (KorvelDefintionLibraryControlLogic, id, module));
    // The build reads the definitions in the libraries, so it must follow XreplaceDefinition and
    // come before the value. Without an entry the type counts as integer, and "1.5" would arrive
    // as 1.
    manager->XconstructParamDataTypeCache();

    // The path has to match the definition above: Lvl is its NAME and the last number, 3, is its
    // parameter ID. Those two select the cached type.
    auto ctl = taldorAddress (C_taldorDevice, "/CTL/Lvl/1/9/0/0/3");
    auto* korvel = use (C_taldorDevice, *ctl);
    scriptProxies();
    auto generic = genericAddress ("10.0.0.9", 4);
    const auto genericDevice = (long long) generic->XgetDevicePhysicalID();
    auto* other = use (genericDevice, *generic);

    manager->XupdateDSPProxyValueFromNetwork ((long long) C_taldorDevice, (long long) ctl->XgenerateProxyKey(), "1.5");
    manager->XupdateDSPProxyValueFromNetwork (genericDevice, (long long) generic->XgenerateProxyKey(), "1.5");
    libraries->XcleanupLibraries();

    const auto korvelValue = korvel->XgetProxyDSPValue();
    EXPECT_TRUE (korvelValue.isDouble());
    EXPECT_EQ ((double) korvelValue, 1.5);
    EXPECT_EQ (other->XgetProxyDSPValue(), var (1)) << "any other proxy takes the integer value";
}

TEST_F (ProxyManagerTest, ABulkReadValueMakesItsProxyForTheNextSweep)
{
    auto address = taldorAddress (C_taldorDevice, C_gain);
    String text ("12");
    // Unlike the service callbacks, this form creates a missing proxy. A bulk read can bring in
    // values before a control asks for them, and the sweep removes what nobody takes.
    manager->XupdateDSPProxyValueFromNetwork (address.get(), text);

    auto* proxy = manager->XgetExistingDSPProxyObject (C_taldorDevice, address.get());
    ASSERT_NE (proxy, nullptr);
    // The delivery's own hold on the proxy has been given back, so the count is zero and the next
    // tick may delete it.
    EXPECT_EQ (proxy->XgetReferenceCount(), 0);
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (12));
    EXPECT_TRUE (proxy->XgetProxyValueValidatedState());
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load()) << "made from network input: swept unless somebody takes it";

    manager->XupdateDSPProxyValueFromNetwork (address.get(), 13);
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (13));
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 1);

    // A single tick is enough, because the creation already raised the clean-up flag. The device
    // entry goes with its last proxy, so the device count falls to zero too.
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 0);
    EXPECT_EQ (manager->XgetNumberOfDevices(), 0);
}

// Proxies that network input makes without a user are bounded per device; proxies that a user
// asked for do not count.
TEST_F (ProxyManagerTest, ProxiesNobodyAskedForAreBoundedPerDevice)
{
    scriptProxies();
    XDSPProxyManager::C_settings.maxUnrequestedProxiesPerDevice = 3;
    const String ip ("10.0.0.7");
    const auto device = (long long) genericAddress (ip, 0)->XgetDevicePhysicalID();

    auto requested = genericAddress (ip, 100);
    // This proxy has a user and so does not use up one of the three places. The totals below are
    // written as 1 + n for that reason.
    use (device, *requested);

    XLogCapture log;
    std::vector<std::unique_ptr<XDSPGenericParameterID>> addresses;

    // Even parameters come in as generic values and odd ones as driver values, and both draw on
    // the same bound. Parameters 0, 1 and 2 get proxies, while 3 and 4 find three unrequested ones
    // and are refused, which gives 1 + 3.
    for (int parameter = 0; parameter < 5; ++parameter)
    {
        addresses.push_back (genericAddress (ip, parameter));
        var value (parameter);
        if (parameter % 2 == 0)
            manager->XDSPGenericDataUpdated (addresses.back().get(), value, true);
        else
            manager->XLuaDeviceDriverDataUpdated (addresses.back().get(), value, true);
    }

    EXPECT_EQ (manager->XgetNumberOfProxies (device), 1 + 3);
    EXPECT_EQ (log.XgetText().contains ("has too many proxies nobody asked for"), true);
    EXPECT_TRUE (manager->XgetExistingDSPProxyObject (device, addresses[0].get())->XgetProxyValueValidatedState());

    // A user taking one of them frees its place; the sweep frees the others.
    use (device, *addresses[1]);
    var value (9);
    // Parameter 4 was refused before. With parameter 1 now in use, only 0 and 2 count against the
    // bound of 3, so this time the proxy is made and the total is 5.
    manager->XDSPGenericDataUpdated (addresses[4].get(), value, true);
    EXPECT_EQ (manager->XgetNumberOfProxies (device), 1 + 4);

    // The tick deletes the proxies of parameters 0, 2 and 4. Parameter 100 and parameter 1 have
    // users and stay.
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumberOfProxies (device), 2) << "the two with users stay";
}

TEST_F (ProxyManagerTest, GenericAndLuaValuesWithoutCreateChangeOnlyExistingProxies)
{
    scriptProxies();
    auto address = genericAddress ("10.0.0.8", 1);
    const auto device = (long long) address->XgetDevicePhysicalID();
    var value (4);

    // With the create argument false and no proxy present, the value is dropped, and not even a
    // device entry is made.
    manager->XDSPGenericDataUpdated (address.get(), value, false);
    manager->XLuaDeviceDriverDataUpdated (address.get(), value, false);
    EXPECT_EQ (manager->XgetNumberOfDevices(), 0);

    auto* proxy = use (device, *address);
    proxy->XsetProxyOnlineStatus (false);
    // A leftover text, so that the empty result has to be written by the call. Setting the proxy
    // offline just before took away its confirmation, and an unconfirmed value must not be handed
    // to a driver.
    var asked ("stale");
    manager->XLuaDeviceDriverDataGetState (address.get(), asked);
    EXPECT_EQ (asked, var (String())) << "never confirmed: the empty text";

    manager->XLuaDeviceDriverDataUpdated (address.get(), value, false);
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (4));
    EXPECT_TRUE (proxy->XgetProxyValueValidatedState());
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus()) << "a driver's value leaves the online state alone";

    manager->XLuaDeviceDriverDataGetState (address.get(), asked);
    EXPECT_EQ (asked, var (4));

    XLogCapture log;
    manager->XDSPGenericDataUpdated (nullptr, value, true);
    manager->XLuaDeviceDriverDataUpdated (nullptr, value, true);
    manager->XLuaDeviceDriverDataGetState (nullptr, asked);
    EXPECT_EQ (log.XcountErrorLines ("XDSPProxyManager->XDSPGenericDataUpdated: Generic Parameter Parameter ID not valid"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDSPProxyManager->XLuaDeviceDriverDataUpdated: Generic Parameter Parameter ID not valid"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDSPProxyManager->XLuaDeviceDriverDataGetState: Generic Parameter Parameter ID not valid"), 1);
}

// A proxy is pinned from the moment a value is delivered until the delivery is done: a sweep
// that runs meanwhile (the tick on the message thread, the delivery on a service thread) leaves
// it alone, and deletes it at the next tick once the delivery is over.
TEST_F (ProxyManagerTest, ADeliveryKeepsItsProxyAliveAgainstTheSweep)
{
    scriptProxies();
    auto address = taldorAddress (C_taldorDevice, C_gain);
    ASSERT_NE (manager->XgetDSPProxyObject (C_taldorDevice, address.get()), nullptr);

    std::atomic<int> countDuringDelivery { -1 };
    script.onDeliver = [&] (XDSPProxy& proxy)
    {
        XDSPProxy::C_needDSPProxyCleanup = true;
        // The sweep runs to its end on another thread while the delivery stands still in this
        // hook, so the overlap does not depend on timing. A delivery that kept the manager lock
        // during the hook would hang here.
        std::async (std::launch::async, [&] { manager->XtimerCallback(); }).wait();
        countDuringDelivery = proxy.XgetReferenceCount();
    };

    std::thread service ([&] { manager->XDSPTaldorDataUpdated (C_taldorDevice, address->XgenerateProxyKey(), "5"); });
    service.join();
    script.onDeliver = nullptr;

    // The proxy has no user, so the one reference seen during the sweep is the delivery's own pin.
    EXPECT_EQ (countDuringDelivery.load(), 1);
    auto* proxy = manager->XgetExistingDSPProxyObject (C_taldorDevice, address.get());
    ASSERT_NE (proxy, nullptr) << "swept in the middle of its delivery";
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (5));
    // The sweep inside the hook cleared the flag that the hook had set. Finding it set now means
    // that releasing the pin raised it again; otherwise the unused proxy would stay until some
    // other release.
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load()) << "the end of the delivery leaves it to the next sweep";

    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetExistingDSPProxyObject (C_taldorDevice, address.get()), nullptr);
}

//==============================================================================
// The device record a proxy caches.

// A record replaced while a proxy looks it up: the replacement tells the proxies to forget their
// records before the look-up returns, so what the look-up found must not be cached. A proxy that
// the replacement could not reach (not in the registry yet) does not keep the old record either.
TEST_F (ProxyManagerTest, ARecordReplacedDuringOrAfterItsLookUpIsNotKept)
{
    scriptProxies();
    auto records = XTaldorDeviceProxyManager::XgetInstance();
    // Files a new record under the same device ID. From the second call on it replaces the earlier
    // one, so pointer comparison tells which record a proxy holds.
    const auto fileRecord = [&]
    {
        auto record = std::make_shared<XTaldorDeviceID>();
        record->XsetDeviceID (C_taldorDevice);
        EXPECT_TRUE (records->XregisterDeviceIDObj (record, true));
        return record;
    };

    const auto first = fileRecord();
    auto address = taldorAddress (C_taldorDevice, C_gain);
    auto* proxy = use (C_taldorDevice, *address);
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDeviceIDRecord().get(), first.get());

    std::shared_ptr<XDeviceID> second;
    std::atomic<int> lookUps { 0 };
    script.onLookUp = [&]
    {
        // The order matters: the old record is fetched first and replaced afterwards, so the hook
        // returns a record that is already outdated. The counter goes up before the filing, so the
        // replacement happens once.
        auto found = records->XgetTaldorDeviceIDObj ((int64) C_taldorDevice);

        if (lookUps++ == 0)
            second = fileRecord();

        return found;
    };

    // The first record is still cached, and without this the hook would not run. Look-up 1 returns
    // the old record, the replacement during it forces look-up 2, and that one finds the new
    // record. The read after it comes from the cache, so the counter stays at 2.
    proxy->XclearDeviceIDCache();
    const auto looked = proxy->XgetDeviceIDRecord();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (looked.get(), second.get());
    EXPECT_EQ (proxy->XgetDeviceIDRecord().get(), second.get());
    EXPECT_EQ (lookUps.load(), 2) << "looked up again once, then cached";

    // Outside the registry the replacement's clearing does not reach the proxy.
    script.onLookUp = {};
    // Built directly and never given to the manager, so nobody tells it about a replacement. It
    // caches the second record, and after the third is filed it must find out on its own that its
    // copy is outdated.
    ScriptedKorvelProxy outside (script);
    outside.XinitializeDSPProxyObject (address.get());
    EXPECT_EQ (outside.XgetDeviceIDRecord().get(), second.get());
    const auto third = fileRecord();
    const auto after = outside.XgetDeviceIDRecord();
    EXPECT_EQ (after.get(), third.get());
}

//==============================================================================
// The sweep.

TEST_F (ProxyManagerTest, TheSweepDeletesUnusedProxiesOnlyWhenTheFlagIsSet)
{
    auto kept = taldorAddress (C_taldorDevice, C_gain);
    auto unused = taldorAddress (C_taldorDevice, C_level);
    auto dropped = taldorAddress (C_taldorDevice, C_delay);
    use (C_taldorDevice, *kept);
    ASSERT_NE (manager->XgetDSPProxyObject (C_taldorDevice, unused.get()), nullptr);
    auto* droppedProxy = use (C_taldorDevice, *dropped);

    // An unused proxy exists already, yet this tick deletes nothing: requesting a proxy without
    // taking it does not raise the flag, only losing the last user does.
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 3) << "flag clear: nothing deleted";

    release (droppedProxy);
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
    manager->XtimerCallback();
    EXPECT_FALSE (XDSPProxy::C_needDSPProxyCleanup.load());
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 1);
    EXPECT_NE (manager->XgetExistingDSPProxyObject (C_taldorDevice, kept.get()), nullptr);
}

TEST_F (ProxyManagerTest, TheLastProxyOfACabrelonDeviceTakesItOutOfTheBroadcastFilter)
{
    auto* cabrelon = XCabrelonService::XgetInstance();
    // The service and its filter outlive a single test. Both IDs are taken out first, so that an
    // entry seen below comes from the requests made here.
    cabrelon->XremoveInterestedDSPBroadcastDeviceID (C_cabrelonDevice);
    cabrelon->XremoveInterestedDSPBroadcastDeviceID (C_taldorDevice);
    auto first = cabrelonAddress (C_cabrelonDevice, "Gain", 12, 3, 1, 7);
    auto taldor = taldorAddress (C_taldorDevice, C_gain);

    auto* proxy = use (C_cabrelonDevice, *first);
    EXPECT_TRUE (cabrelon->XisInterestedDSPBroadcastDeviceID (C_cabrelonDevice));
    use (C_taldorDevice, *taldor);
    EXPECT_FALSE (cabrelon->XisInterestedDSPBroadcastDeviceID (C_taldorDevice)) << "a Taldor parameter does not ask for broadcasts";

    release (proxy);
    // The release only marks the proxy; the filter entry goes when the sweep deletes it. The
    // pointer must not be used after this tick.
    manager->XtimerCallback();
    EXPECT_FALSE (cabrelon->XisInterestedDSPBroadcastDeviceID (C_cabrelonDevice));
    EXPECT_EQ (manager->XgetNumberOfDevices(), 1);

    // A later request starts the device again.
    auto again = cabrelonAddress (C_cabrelonDevice, "Gain", 12, 3, 1, 8);
    use (C_cabrelonDevice, *again);
    EXPECT_TRUE (cabrelon->XisInterestedDSPBroadcastDeviceID (C_cabrelonDevice));
    cabrelon->XremoveInterestedDSPBroadcastDeviceID (C_cabrelonDevice);
    cabrelon->XremoveInterestedDSPBroadcastDeviceID (C_taldorDevice);
}

// A user count that drops to 0 while a sweep runs sets the flag again for the next tick. The
// drop is made from inside the sweep's withdrawal phase (the device-record look-up of a doomed
// proxy), where a control released on another thread could drop it.
TEST_F (ProxyManagerTest, ADropDuringTheSweepIsSweptAtTheNextTick)
{
    scriptProxies();
    auto doomedAddress = taldorAddress (C_taldorDevice, C_gain);
    auto laterAddress = taldorAddress (C_taldorDevice, C_level);
    ASSERT_NE (manager->XgetDSPProxyObject (C_taldorDevice, doomedAddress.get()), nullptr);
    auto* later = manager->XgetDSPProxyObject (C_taldorDevice, laterAddress.get());
    later->XaddReference();

    std::atomic<int> lookUps { 0 };
    script.onLookUp = [&]
    {
        // Drops the last user of the other proxy on the first look-up only, a point where the
        // sweep has already chosen what to delete. The empty record returned below gives the
        // doomed proxy no device to contact.
        if (lookUps++ == 0)
            later->XremoveReference();
        return std::shared_ptr<XDeviceID>();
    };

    XDSPProxy::C_needDSPProxyCleanup = true;
    manager->XtimerCallback();
    EXPECT_EQ (lookUps.load(), 1);
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 1) << "still in use when collected";
    // This holds only if the sweep clears the flag before it collects. Clearing it at the end
    // would wipe out the drop made meanwhile, and the proxy would stay in the registry unused.
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load()) << "the drop during the sweep was lost";

    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumberOfProxies (C_taldorDevice), 0);
}

// The sweep's calls out (device records, unsubscriptions, the broadcast filter) run without the
// manager lock: a service thread that needs the lock meanwhile is not held up.
TEST_F (ProxyManagerTest, TheSweepCallsOutWithoutTheManagerLock)
{
    scriptProxies();
    auto address = taldorAddress (C_taldorDevice, C_gain);
    ASSERT_NE (manager->XgetDSPProxyObject (C_taldorDevice, address.get()), nullptr);

    // Declared outside the hook because the future of std::async waits for its thread when
    // destroyed. Inside the hook, a thread blocked on a lock held by the sweep would keep the hook
    // from returning, and the test would hang instead of failing.
    std::future<bool> serviceThread;
    bool answeredInTime = false;
    script.onLookUp = [&]
    {
        serviceThread = std::async (std::launch::async, [&]
        {
            bool interested = false;
            manager->XDSPQueryInterestedInDevice (C_taldorDevice, interested);
            return interested;
        });
        answeredInTime = serviceThread.wait_for (std::chrono::seconds (2)) == std::future_status::ready;
        return std::shared_ptr<XDeviceID>();
    };

    XDSPProxy::C_needDSPProxyCleanup = true;
    manager->XtimerCallback();
    ASSERT_TRUE (serviceThread.valid());
    EXPECT_TRUE (answeredInTime) << "the service thread waited for the sweep's lock";
    // The answer was formed during the sweep's calls out, so the deleted proxy must have left the
    // registry before they began.
    EXPECT_FALSE (serviceThread.get()) << "the swept device is no longer of interest";
}

//==============================================================================
// The periodic re-read of other makers' devices.

TEST_F (ProxyManagerTest, OtherMakersValuesAreReReadEveryPeriodOfTicks)
{
    scriptProxies();
    auto third = thirdPartyAddress (5001, 1);
    auto generic = genericAddress ("10.0.0.6", 1);   // not another maker's device: never re-read
    auto* proxy = use ((long long) third->XgetDevicePhysicalID(), *third);
    use ((long long) generic->XgetDevicePhysicalID(), *generic);

    struct Row { int seconds; int ticks; int reads; };
    // One tick counts as one second: 9 ticks at a period of 3 give 3 reads, and 2 ticks do not
    // complete a period. Zero and negative periods switch the re-read off.
    const Row rows[] = { { 3, 9, 3 }, { 3, 2, 0 }, { 0, 9, 0 }, { -2, 9, 0 }, { 1, 4, 4 } };

    for (const auto& row : rows)
    {
        XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ = row.seconds;
        manager->Xenable3rdPartyProxyPeriodicSync (true);
        script.reads = 0;

        for (int tick = 0; tick < row.ticks; ++tick)
        {
            manager->XtimerCallback();
            // Each read has to finish before the next tick, because a proxy whose read is still
            // queued is passed over. Without the wait, a slow worker would make the count fall
            // short.
            ASSERT_TRUE (pumpUntil ([&] { return ! proxy->XisProxyReadQueued(); }, C_faultWaitMs));
        }

        EXPECT_EQ (script.reads.load(), row.reads) << row.seconds << " s, " << row.ticks << " ticks";
    }

    // Switched off: no re-read at all.
    XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ = 1;
    // The period is 1, which would give a read on every tick, so the zero below is due to the
    // switch alone.
    manager->Xenable3rdPartyProxyPeriodicSync (false);
    script.reads = 0;
    for (int tick = 0; tick < 3; ++tick)
        manager->XtimerCallback();
    EXPECT_EQ (script.reads.load(), 0);
}

// A device that does not answer keeps its read running; the next periods queue no second one.
TEST_F (ProxyManagerTest, TheReReadQueuesNothingForAProxyWhoseReadStillWaits)
{
    scriptProxies();
    auto third = thirdPartyAddress (5002, 1);
    auto* proxy = use ((long long) third->XgetDevicePhysicalID(), *third);

    std::promise<void> answer;
    // Shared because script.onRead must be copyable, which a plain std::future is not, and because
    // more than one read could wait on it if they did pile up.
    auto answered = answer.get_future().share();
    script.onRead = [answered] { answered.wait_for (std::chrono::seconds (10)); };

    XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ = 1;
    manager->Xenable3rdPartyProxyPeriodicSync (true);

    // Five ticks at a period of 1 would be five reads. The first one blocks in the hook, so the
    // other four periods must find it waiting and add nothing.
    for (int tick = 0; tick < 5; ++tick)
        manager->XtimerCallback();

    EXPECT_TRUE (proxy->XisProxyReadQueued());
    answer.set_value();
    ASSERT_TRUE (pumpUntil ([&] { return ! proxy->XisProxyReadQueued(); }, C_faultWaitMs));
    EXPECT_EQ (script.reads.load(), 1) << "reads piled up behind the one that waited";
}

//==============================================================================
// The value-type cache.

TEST_F (ProxyManagerTest, TheTypeCacheKeepsModuleNameAndParameterApart)
{
    struct Row { const char* name; int id; int parameter; KorvelValueDataType type; bool controlLogic; };
    // The first two rows clash if name and number are simply joined: "Mix1" with 2 and "Mix" with
    // 12 both read "Mix12". Their types differ, so a mixed-up key shows as a wrong type.
    const Row rows[] = {
        { "Mix1", 7100011, 2, KorvelValueDataTypeDouble, true },
        { "Mix", 7100012, 12, KorvelValueDataTypeString, true },
        { "Gate", 7100013, 1, KorvelValueDataTypeBoolean, false },
        { "Gate", 7100013, 2, KorvelValueDataTypeInteger, false },   // integer DSP parameters are not kept
    };

    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    std::map<int, XmlElement> elements;

    for (const auto& row : rows)
    {
        // emplace leaves an existing element alone and returns it, so the two Gate rows with ID
        // 7100013 add their parameters to one module. Two separate modules under that ID would
        // replace each other in the library.
        auto& element = elements.emplace (row.id, XmlElement (row.controlLogic ? "CTL_MODULE" : "DSP_MODULE")).first->second;
        element.setAttribute ("ID", row.id);
        element.setAttribute ("NAME", row.name);
        auto* parameter = element.createNewChildElement (row.controlLogic ? "CTL_PARAMETER" : "DSP_PARAMETER");
        parameter->setAttribute ("ID", row.parameter);
        parameter->setAttribute ("VT", (int) row.type);
    }

    for (auto& [id, element] : elements)
    {
        auto* module = new XDSPModuleDefinition();
        module->XloadXML (&element);
        const bool controlLogic = element.hasTagName ("CTL_MODULE");
        ASSERT_TRUE (libraries->XreplaceDefinition (controlLogic ? KorvelDefintionLibraryControlLogic : KorvelDefintionLibraryDSP,
                                                    (unsigned int) id, module));
    }

    XLogCapture log;
    manager->XconstructParamDataTypeCache();
    // The libraries are emptied before the look-ups, which shows that the cache does not depend on
    // the definitions it was built from.
    libraries->XcleanupLibraries();

    for (const auto& row : rows)
        EXPECT_EQ (manager->XgetCTLModuleParamDataType (row.name, (unsigned char) row.parameter), row.type)
            << row.name << " " << row.parameter;

    EXPECT_EQ (manager->XgetCTLModuleParamDataType ("Mix", 2), KorvelValueDataTypeInteger) << "no entry: integer";
    // Four rows give three entries. The integer DSP parameter is not stored, and its look-up still
    // succeeds because a missing entry reads as integer.
    EXPECT_EQ (manager->XgetParamDataTypeCacheSize(), 3);
    EXPECT_FALSE (log.XgetText().contains ("duplicate parameter ID"));
}

// The controller's own tables: the processor hardware block stands under one name in the DSP and
// the control-logic tables, and its serial parameters are typed once, so a start logs no error.
TEST_F (ProxyManagerTest, TheEmbeddedTablesBuildTheTypeCacheWithoutAnError)
{
    auto* libraries = XDefinitionLibraryManager::XgetInstance();
    // Emptied first, so that definitions left by another test cannot mix with the embedded tables
    // and cause errors of their own.
    libraries->XcleanupLibraries();
    ASSERT_TRUE (libraries->XinitLibraries (KorvelLibraryModeController));

    XLogCapture log;
    manager->XconstructParamDataTypeCache();
    // The text is copied before the clean-up, so the failure message shows what the cache build
    // logged.
    const auto text = log.XgetText();
    libraries->XcleanupLibraries();

    EXPECT_EQ (log.XcountLinesContaining ("*ERROR  *"), 0) << text;
    for (int serial = 3; serial <= 6; ++serial)
        EXPECT_EQ (manager->XgetCTLModuleParamDataType ("VKRHW__0", (unsigned char) serial), KorvelValueDataTypeBinary) << serial;
    // The block's microphone gain is an integer of the DSP table: no entry.
    EXPECT_EQ (manager->XgetCTLModuleParamDataType ("VKRHW__0", 0), KorvelValueDataTypeInteger);
}

//==============================================================================
// Shut-down: a proxy that is still held is left alive (logged), and it no longer calls the
// manager that is gone.
TEST_F (ProxyManagerTest, AProxyStillHeldAtShutDownOutlivesTheManager)
{
    auto address = taldorAddress (C_taldorDevice, C_gain);
    auto* held = dynamic_cast<XDSPKorvelProxy*> (manager->XgetDSPProxyObject (C_taldorDevice, address.get()));
    ASSERT_NE (held, nullptr);
    held->XaddReference();
    auto unused = taldorAddress (C_taldorDevice, C_level);
    ASSERT_NE (manager->XgetDSPProxyObject (C_taldorDevice, unused.get()), nullptr);

    {
        XLogCapture log;
        XDSPProxyManager::XclearInstance();
        EXPECT_EQ (log.XgetText().contains ("proxy still in use on device"), true);
    }

    // The manager leaves a held proxy undeleted, so the test takes over ownership here. It was
    // made on the heap, and nobody else would free it.
    std::unique_ptr<XDSPKorvelProxy> owned (held);
    owned->XsubscribeDSPNetworkUpdate (true);   // tells its listeners: none any more
    EXPECT_EQ (owned->XgetSubscriptionCount(), 1);
    owned->XsubscribeDSPNetworkUpdate (false);
    // Gives back the reference taken at the start of the test. After it, the proxy can still be
    // held by workers that announce the two subscription changes, and these must finish before the
    // owner deletes it.
    owned->XremoveReference();
    // The announcements' workers are done with the proxy before it goes.
    ASSERT_TRUE (pumpUntil ([&] { return ! owned->XisProxyHasReference(); }, 10000));
    // The fixture's pointer still names the destroyed manager. It is set to a newly obtained
    // instance, so that whatever uses the fixture after this test finds a living one.
    manager = XDSPProxyManager::XgetInstance().get();
}
