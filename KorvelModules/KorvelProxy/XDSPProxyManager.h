#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorServiceListeners.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyDSPServiceListener.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPServiceListener.h"
#include "KorvelLuaDriver/XLuaDeviceDriverListener.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/XServiceMembership.h"
#include "KorvelUtility/XSharedInstance.h"
#include "KorvelUtility/KorvelValueDataType.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class XDeviceID;
class XDSPParameterID;
class XDSPKorvelParameterID;
class XDSPGenericParameterID;
class XDSP3rdPartyParameterID;

// The bounds and periods of the DSP proxy manager; tests change them before the manager is used.
struct XDSPProxyManagerSettings
{
    // Value proxies that values from the network create without anybody having asked for them
    // (generic and Lua values offered for creation, values read back in bulk), per device. A
    // device that sends values for ever new parameters would otherwise grow the registry without
    // end; past the bound the value is logged and dropped. A processor's whole current-value
    // image stays far below it.
    int maxUnrequestedProxiesPerDevice = 4096;
    // Unsubscriptions of the sweep waiting for their thread, counted in messages (one per run
    // of swept proxies of one device). A unit that takes its writes slowly holds the thread for
    // its write budget; past the bound the withdrawal is logged and dropped, and the unit keeps
    // pushing those values (which find no proxy) until its update connection ends.
    int maxQueuedWithdrawals = 256;
    // How long deleting the manager waits for that thread before leaving it to the thread
    // clean-up.
    int withdrawalStopWaitMs = 2000;
};

/*  The one owner of every value proxy: a registry by device physical ID and then by proxy key,
    so that every control, block or device proxy naming the same parameter of the same device
    shares one proxy. It makes missing proxies through the object factory (310001 Korvel,
    310002 other makers' devices, 310003 generic protocol, 310004 Bellaforte), hands the values
    that the services and the Lua drivers report to the proxies, keeps the per-device lists of
    targets subscribed for pushed Taldor values, and on the network tick deletes the proxies that
    nobody uses and, when switched on, re-reads the values of other makers' devices.

    Locks: the manager lock guards the registry (devices, proxies, subscription lists) only. It is
    never held while calling a service's network operations or its broadcast filter, nor while a
    value is delivered to a proxy: the work is collected under it and done after it is released.
    Operations that run a proxy operation on every proxy of a device (online state, reads, device
    record caches) do that under the lock, so those proxy operations never call back into the
    manager. The value-type cache has a lock of its own. Changes of the Cabrelon broadcast filter
    are made one at a time under the filter lock, each from the registry's state at that moment,
    so a filter change never overtakes a newer one.

    Lifetime: a proxy that leaves the registry is deleted only when no user, no command and no
    delivery holds a reference to it. Deliveries take their reference under the manager lock and
    give it back after the delivery; queued commands hold theirs from queuing to the end. */
class XDSPProxyManager : public XTaldorDSPServiceListener,
                         public XCabrelonDSPServiceListener,
                         public X3rdPartyDSPServiceListener,
                         public XGenericDSPServiceListener,
                         public XLuaDeviceDriverListener,
                         public XDSPKorvelProxyListener,
                         public XNetworkTimerListener
{
public:
    ~XDSPProxyManager() override;

    using Ptr = std::shared_ptr<XDSPProxyManager>;

    // The manager, made on first use (also when two threads ask at once), counted for the caller:
    // keep it for the length of the call (XSharedInstance).
    static Ptr XgetInstance();
    // Forgets the manager (at shut-down, after XstopService): it leaves its services and releases
    // every proxy it owns on the clearing thread, and is deleted by the last caller still inside
    // it. A manager still in a call of a service or the tick after their waits is kept for the
    // rest of the process (logged), never deleted under that call. After the program's end
    // (XAfterClear::noneEver) XgetInstance gives none.
    static void XclearInstance (XAfterClear after = XAfterClear::makeAgain);
    // Managers kept by XclearInstance.
    static int XgetNumberOfKeptInstances();

    //==============================================================================
    // Lifecycle. Start: the periodic re-read off, its countdown set, the value-type cache built,
    // the manager registered with the Taldor, Cabrelon and generic DSP services, the Lua driver
    // manager and the network tick. Stop: removed from the same five, each removal waiting for
    // its call of this manager in progress on another thread; false (logged) when one outlasted
    // its wait.
    void XstartService();
    bool XstopService();

    //==============================================================================
    // The registry.

    // The proxy of the address on the device, made when missing; null when the address is of no
    // known kind or the factory made nothing. The caller adds its own reference when it keeps
    // the proxy. Two callers asking for the same missing key at once get the same proxy.
    XDSPProxy* XgetDSPProxyObject (long long deviceID, XDSPParameterID* address);
    // The same with one user reference already taken for the caller, under the manager lock, so
    // that the next sweep cannot delete it before the caller took its own: for callers off the
    // message thread. The caller gives it back with XremoveReference.
    XDSPProxy* XgetDSPProxyObjectWithReference (long long deviceID, XDSPParameterID* address);

    bool XhasDSPProxy (long long deviceID, XDSPParameterID* address);
    // Never creates.
    XDSPProxy* XgetExistingDSPProxyObject (long long deviceID, XDSPParameterID* address);
    XDSPProxy* XgetExistingDSPProxyObject (long long deviceID, long long proxyKey);

    // Appends the own address of every proxy of the device that has a user and whose address
    // needs periodic queries.
    // The pointers stay valid only while those proxies live, which the sweep may end as soon as
    // the lock is released: a caller that keeps them past that uses the visiting form instead.
    void XgetAllDSPProxyParametersForDevice (long long deviceID, Array<XDSPParameterID*>& out);
    // The same addresses, each shown to `visit` under the manager lock, so that the caller can
    // copy what it needs while the proxy cannot go. `visit` only copies: it takes no lock and
    // calls nothing that could.
    void XvisitAllDSPProxyParametersForDevice (long long deviceID, const std::function<void (const XDSPParameterID&)>& visit);
    // Replaces out with the device's subscription list (the target strings of its Korvel
    // proxies); leaves out unchanged for a device without proxies.
    void XgetAllSubscriptionTargetForDevice (long long deviceID, Array<const String*>& out);
    void XgetAllDSPProxyDeviceID (Array<long long>& out);

    // Per device, under the manager lock: a read queued on every proxy; the online state of
    // every proxy; every proxy's cached device record forgotten.
    void XupdateAllDSPProxyValueFromNetwork (long long deviceID);
    void XupdateDSPProxyOnlineStatus (long long deviceID, bool online);
    void XclearAllProxyObjectDeviceIDCache (long long deviceID);
    // Every generic proxy takes its protocol description again (after a panel reload).
    void XreInitializeGenericProtocolDescription();

    //==============================================================================
    // Values from the devices.

    // Bulk-read values of a DSP device proxy: the proxy of the address on the address's own
    // device, made when missing (as a proxy nobody asked for: bounded per device, and swept at
    // the next tick unless somebody takes it), then the value delivered.
    void XupdateDSPProxyValueFromNetwork (XDSPParameterID* address, String& value);
    void XupdateDSPProxyValueFromNetwork (XDSPParameterID* address, int value);
    // Existing proxies only: a Korvel proxy converts the text by its value type, any other
    // proxy takes the text's integer value.
    void XupdateDSPProxyValueFromNetwork (long long deviceID, long long proxyKey, const String& value);

    void XDSPTaldorDataUpdated (long long deviceID, int64 targetHash, const String& value) override;
    // Appends the texts of the device's subscription list, copied under the lock.
    void XObtainStartupSubscriptionList (long long deviceID, StringArray& targets) override;
    void XDSPCabrelonDataUpdated (unsigned long long deviceID, XDSPKorvelParameterID* parameter, int value) override;
    void XDSPQueryInterestedInDevice (unsigned long long deviceID, bool& interested) override;
    void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* address, MemoryBlock& data) override;
    void XDSPGenericDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override;
    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override;
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* address, var& value) override;
    void XLuaDeviceDriverConsoleLogUpdated (String& text) override;

    // A Korvel proxy announces a subscription (true) or its withdrawal (false) of its target
    // string; the device's list holds the string object itself (compared by address).
    void XDSPSubscriptionStateChangedHandler (unsigned long long deviceID, const String& target, bool subscribed) override;

    //==============================================================================
    // Housekeeping.

    // The network tick: the sweep of unused proxies when the clean-up flag is set, then the
    // countdown of the periodic re-read of other makers' devices.
    void XtimerCallback() override;
    void Xenable3rdPartyProxyPeriodicSync (bool on);
    bool Xis3rdPartyProxyPeriodicSyncEnabled() const    { return periodicSync.load(); }
    // A read queued on every proxy of every device of another maker, except those that have a
    // read queued or running already.
    void XupdateAll3rdParyDSPProxyValueFromNetwork();
    void xdumpProxySubscriptionTable();

    //==============================================================================
    // The value-type cache of module parameters.

    // Rebuilds the cache from the control-logic and DSP module libraries.
    void XconstructParamDataTypeCache();
    // The cached type of the module's parameter; integer (0) when there is none.
    KorvelValueDataType XgetCTLModuleParamDataType (const String& moduleName, unsigned char parameterID) const;
    int XgetParamDataTypeCacheSize() const;

    //==============================================================================
    // Test seams. Production code never sets them.

    // Makes the value proxy of an object ID in place of the object factory (null: the factory).
    using XProxyMaker = std::function<XBaseObject* (KorvelObjectID objectID)>;
    static void XsetTestProxyMaker (XProxyMaker maker);

    // Counts and shapes for tests and diagnostics, each taken under the lock.
    int XgetNumberOfDevices() const;
    int XgetNumberOfProxies (long long deviceID) const;

    static XDSPProxyManagerSettings C_settings;

    // The object IDs of the value proxies by address kind.
    static constexpr KorvelObjectID C_korvelProxyObjectID = 310001;
    static constexpr KorvelObjectID C_3rdPartyProxyObjectID = 310002;
    static constexpr KorvelObjectID C_genericProxyObjectID = 310003;
    static constexpr KorvelObjectID C_bellaforteProxyObjectID = 310004;

    // The countdown's period when the setting gives none.
    static constexpr int C_default3rdPartyReadPeriodMs = 5000;

private:
    XDSPProxyManager();

    // How a proxy came to be asked for: by a user, or by a value from the network.
    enum class XOrigin { user, network };

    using XOwnedProxy = std::unique_ptr<XDSPProxy>;

    struct XProxyEntry
    {
        XOwnedProxy proxy;
        bool unrequested = false;    // made from network input, not asked for by a user yet
    };

    struct XDeviceEntry
    {
        std::map<int64, XProxyEntry> proxies;
        Array<const String*> subscriptions;    // target strings of its Korvel proxies
        int unrequestedCount = 0;
    };

    using XDeviceMap = std::map<long long, std::unique_ptr<XDeviceEntry>>;

    // A reference taken under the manager lock and given back when this ends.
    class XProxyPin
    {
    public:
        XProxyPin() = default;
        explicit XProxyPin (XDSPProxy* pinned) noexcept : proxy (pinned) {}
        XProxyPin (XProxyPin&& other) noexcept : proxy (other.proxy)    { other.proxy = nullptr; }
        XProxyPin& operator= (XProxyPin&& other) noexcept;
        ~XProxyPin();

        XDSPProxy* get() const noexcept                 { return proxy; }
        explicit operator bool() const noexcept         { return proxy != nullptr; }

    private:
        XDSPProxy* proxy = nullptr;
        JUCE_DECLARE_NON_COPYABLE (XProxyPin)
    };

    // The registry's parts. Under the manager lock.
    XDeviceEntry* xfindDevice (long long deviceID) const;
    // Under the manager lock: every address that XgetAllDSPProxyParametersForDevice lists.
    template <typename Visit>
    void xforEachQueriedParameter (long long deviceID, Visit&& visit);
    XDSPProxy* xfindProxy (long long deviceID, int64 key) const;
    XDeviceEntry& xobtainDevice (long long deviceID, bool& created);

    // The proxy of the key, made when missing; pinned when asked. Null (after logging) past the
    // bound for proxies from the network, or when nothing could be made.
    XDSPProxy* xobtainProxy (long long deviceID, XDSPParameterID* address, XOrigin origin, bool pin);
    // The proxy made and set up outside the lock; null for an unknown kind.
    XOwnedProxy xmakeProxy (long long deviceID, XDSPParameterID* address);
    static bool xgetFirstOnlineState (KorvelObjectID objectID, long long deviceID);

    XProxyPin xpinExisting (long long deviceID, int64 key);
    // The value to the proxy: its UI side, online, confirmed.
    static void xdeliver (XDSPProxy* proxy, var value);
    // A value text as the proxy takes it: by a Korvel proxy's value type, else as an integer.
    static var xconvertValueText (XDSPProxy* proxy, const String& text);
    void xgenericValue (XDSPGenericParameterID* address, var& value, bool create, const char* operation);

    // The Cabrelon service's filter for the device, made to match the registry: wanted while the
    // device has an entry.
    void xsyncBroadcastInterest (long long deviceID);

    // The sweep (see XtimerCallback).
    void xsweepUnusedProxies();
    // Hands the unsubscriptions of the swept Korvel proxies to the withdrawal thread, in
    // collection order, one message per run of proxies with the same device record. The device
    // records are looked up here; nothing here waits on the network.
    void xwithdrawSubscriptions (const std::vector<XOwnedProxy>& doomed);
    void xcountDown3rdPartyRead();

    // The thread that sends the sweep's unsubscriptions one after the other (see the .cpp), and
    // what ends it when the manager goes: never killed, left to the thread clean-up when it
    // does not end in time.
    class XWithdrawalSender;
    struct XWithdrawalSenderRetirer
    {
        void operator() (XWithdrawalSender* sender) const;
    };

    static XWithdrawalSender* xmakeWithdrawalSender();
    // A target subscribed again keeps its subscription: its withdrawal that still waits for
    // the thread is dropped.
    void xkeepSubscribed (unsigned long long deviceID, const String& target);

    int xgetReadPeriodMs() const;

    CriticalSection managerLock;
    XDeviceMap devices;

    CriticalSection filterLock;

    mutable CriticalSection cacheLock;
    std::map<std::pair<String, int>, KorvelValueDataType> valueTypeCache;

    std::atomic<bool> periodicSync { false };
    std::atomic<int> readCountdownMs { C_default3rdPartyReadPeriodMs };
    XServiceMembership membership;

    // Declared last, so that it ends before the other members go.
    std::unique_ptr<XWithdrawalSender, XWithdrawalSenderRetirer> withdrawals { xmakeWithdrawalSender() };

    // The proxies out of the registry, each deleted unless it is still held.
    void xreleaseProxies();

    static XSharedInstance<XDSPProxyManager>& xinstance();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPProxyManager)
};
