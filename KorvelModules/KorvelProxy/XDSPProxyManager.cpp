#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

XDSPProxyManagerSettings XDSPProxyManager::C_settings;

namespace
{
    XDSPProxyManager::XProxyMaker& xtestProxyMaker()
    {
        static XDSPProxyManager::XProxyMaker maker;
        return maker;
    }
}

//==============================================================================
XDSPProxyManager::XProxyPin& XDSPProxyManager::XProxyPin::operator= (XProxyPin&& other) noexcept
{
    std::swap (proxy, other.proxy);
    return *this;
}

XDSPProxyManager::XProxyPin::~XProxyPin()
{
    if (proxy != nullptr)
        proxy->XremoveReference();
}

//==============================================================================
XDSPProxyManager::XDSPProxyManager()
{
    readCountdownMs = xgetReadPeriodMs();
}

XDSPProxyManager::~XDSPProxyManager()
{
    // After the clearing's end nothing is left here: the destructor may run on the thread of a
    // caller that was still inside the manager.
    XstopService();
    xreleaseProxies();
}

void XDSPProxyManager::xreleaseProxies()
{
    XDeviceMap doomed;
    {
        const ScopedLock guard (managerLock);
        doomed.swap (devices);
    }

    // A proxy still held (a command still running, a user not yet released) is left alive rather
    // than deleted under its holder, and no longer tells this manager of its subscriptions.
    for (auto& device : doomed)
        for (auto& entry : device.second->proxies)
        {
            if (auto* korvel = dynamic_cast<XDSPKorvelProxy*> (entry.second.proxy.get()))
                korvel->XremoteSubscriptionListener (this);

            if (entry.second.proxy->XisProxyHasReference())
            {
                XLogger::Xlog (XLogLevelError, "XDSPProxyManager::~XDSPProxyManager: proxy still in use on device "
                                                   + String (device.first) + ", left alive");
                entry.second.proxy.release();
            }
        }
}

XSharedInstance<XDSPProxyManager>& XDSPProxyManager::xinstance()
{
    static auto* slot = new XSharedInstance<XDSPProxyManager>();
    return *slot;
}

XDSPProxyManager::Ptr XDSPProxyManager::XgetInstance()
{
    return xinstance().XgetOrMake ([] { return new XDSPProxyManager(); });
}

void XDSPProxyManager::XclearInstance (XAfterClear after)
{
    // The services are left and the proxies released on the clearing thread.
    xinstance().Xclear ([] (XDSPProxyManager& manager)
    {
        if (! manager.XstopService())
        {
            XLogger::Xlog (XLogLevelError, "XDSPProxyManager::XclearInstance: a call of the manager did not end in time; the manager is kept");
            return false;
        }

        manager.xreleaseProxies();
        return true;
    }, after);
}

int XDSPProxyManager::XgetNumberOfKeptInstances()
{
    return xinstance().XgetNumberOfKept();
}

void XDSPProxyManager::XsetTestProxyMaker (XProxyMaker maker)
{
    xtestProxyMaker() = std::move (maker);
}

int XDSPProxyManager::xgetReadPeriodMs() const
{
    const int seconds = XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ;
    return seconds > 0 ? seconds * 1000 : C_default3rdPartyReadPeriodMs;
}

//==============================================================================
void XDSPProxyManager::XstartService()
{
    periodicSync = false;
    readCountdownMs = xgetReadPeriodMs();
    XconstructParamDataTypeCache();

    membership.Xjoin ([this]
    {
        XTaldorService::XgetInstance()->XaddDSPServiceListener (this);
        XCabrelonService::XgetInstance()->XaddDSPServiceListener (this);
        XGenericDSPService::XgetInstance()->XaddDSPServiceListener (this);
        if (const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance())
            luaDrivers->XaddDataUpdatedListener (this);

        if (const auto timer = XNetworkTimerManager::XgetInstance())
            timer->XaddTimerListener (this);
    });
}

bool XDSPProxyManager::XstopService()
{
    return membership.Xleave ([this]
    {
        bool quiet = XTaldorService::XgetInstance()->XremoveDSPServiceListener (this);
        quiet = XCabrelonService::XgetInstance()->XremoveDSPServiceListener (this) && quiet;
        quiet = XGenericDSPService::XgetInstance()->XremoveDSPServiceListener (this) && quiet;
        if (const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance())
            quiet = luaDrivers->XremoveDataUpdatedListener (this) && quiet;

        if (const auto timer = XNetworkTimerManager::XgetInstance())
            quiet = timer->XremoveTimerListener (this) && quiet;

        return quiet;
    });
}

//==============================================================================
// The registry's parts, under the manager lock.

XDSPProxyManager::XDeviceEntry* XDSPProxyManager::xfindDevice (long long deviceID) const
{
    const auto found = devices.find (deviceID);
    return found != devices.end() ? found->second.get() : nullptr;
}

XDSPProxy* XDSPProxyManager::xfindProxy (long long deviceID, int64 key) const
{
    if (const auto* device = xfindDevice (deviceID))
    {
        const auto found = device->proxies.find (key);

        if (found != device->proxies.end())
            return found->second.proxy.get();
    }

    return nullptr;
}

XDSPProxyManager::XDeviceEntry& XDSPProxyManager::xobtainDevice (long long deviceID, bool& created)
{
    auto& slot = devices[deviceID];
    created = (slot == nullptr);

    if (created)
        slot = std::make_unique<XDeviceEntry>();

    return *slot;
}

XDSPProxyManager::XProxyPin XDSPProxyManager::xpinExisting (long long deviceID, int64 key)
{
    const ScopedLock guard (managerLock);

    if (auto* proxy = xfindProxy (deviceID, key))
        return XProxyPin (proxy->XaddReference());

    return {};
}

//==============================================================================
// Creation.

bool XDSPProxyManager::xgetFirstOnlineState (KorvelObjectID objectID, long long deviceID)
{
    switch (objectID)
    {
        case C_korvelProxyObjectID:
        {
            const auto cabrelon = XCabrelonDeviceProxyManager::XgetInstance();

            if (cabrelon != nullptr && cabrelon->XhasDevice (deviceID))
                return cabrelon->XgetCabrelonDeviceOnlineStatus (deviceID);

            const auto taldor = XTaldorDeviceProxyManager::XgetInstance();
            return taldor != nullptr && taldor->XgetTaldorDeviceOnlineStatus (deviceID);
        }

        case C_3rdPartyProxyObjectID:
        case C_genericProxyObjectID:
            return true;

        case C_bellaforteProxyObjectID:
        {
            const auto bellaforte = XBellaforteDeviceProxyManager::XgetInstance();
            return bellaforte != nullptr && bellaforte->XgetBellaforteDeviceOnlineStatus (deviceID);
        }

        default:
            return false;
    }
}

XDSPProxyManager::XOwnedProxy XDSPProxyManager::xmakeProxy (long long deviceID, XDSPParameterID* address)
{
    KorvelObjectID objectID;

    if (dynamic_cast<XDSPKorvelParameterID*> (address) != nullptr)
        objectID = C_korvelProxyObjectID;
    else if (dynamic_cast<XDSP3rdPartyParameterID*> (address) != nullptr)
        objectID = C_3rdPartyProxyObjectID;
    else if (dynamic_cast<XDSPGenericParameterID*> (address) != nullptr)
        objectID = C_genericProxyObjectID;
    else if (dynamic_cast<XDSPBellaforteParameterID*> (address) != nullptr)
        objectID = C_bellaforteProxyObjectID;
    else
        return {};

    std::unique_ptr<XBaseObject> object;

    if (const auto& maker = xtestProxyMaker())
    {
        object.reset (maker (objectID));

        if (object != nullptr)
            object->XobjectInitialize();
    }
    else
    {
        object.reset (XBaseObject::XcreateObject (objectID, nullptr, nullptr));
    }

    XOwnedProxy proxy (dynamic_cast<XDSPProxy*> (object.get()));

    if (proxy == nullptr)
        return {};

    object.release();
    proxy->XsetProxyOnlineStatus (xgetFirstOnlineState (objectID, deviceID));
    proxy->XinitializeDSPProxyObject (address);
    return proxy;
}

XDSPProxy* XDSPProxyManager::xobtainProxy (long long deviceID, XDSPParameterID* address, XOrigin origin, bool pin)
{
    if (address == nullptr)
        return nullptr;

    const int64 key = address->XgenerateProxyKey();
    const auto* korvelAddress = dynamic_cast<const XDSPKorvelParameterID*> (address);
    const bool cabrelon = korvelAddress != nullptr && korvelAddress->XgetDSPDeviceType() == KorvelDSPTypeCabrelon;

    const auto overBound = [origin] (const XDeviceEntry& device)
    {
        return origin == XOrigin::network && device.unrequestedCount >= C_settings.maxUnrequestedProxiesPerDevice;
    };

    const auto logOverBound = [deviceID]
    {
        XLogger::Xlog (XLogLevelError, "XDSPProxyManager->XgetDSPProxyObject: device " + String (deviceID)
                                           + " has too many proxies nobody asked for; value dropped");
    };

    // The proxy of the key, taken under the lock; a user's request makes it a requested one.
    const auto take = [origin, pin] (XDeviceEntry& device, XProxyEntry& entry)
    {
        if (origin == XOrigin::user && entry.unrequested)
        {
            entry.unrequested = false;
            --device.unrequestedCount;
        }

        if (pin)
            entry.proxy->XaddReference();

        return entry.proxy.get();
    };

    bool newDevice = false;
    {
        const ScopedLock guard (managerLock);
        auto& device = xobtainDevice (deviceID, newDevice);
        const auto found = device.proxies.find (key);

        if (found != device.proxies.end())
            return take (device, found->second);

        if (overBound (device))
        {
            logOverBound();
            return nullptr;
        }
    }

    if (newDevice && cabrelon)
        xsyncBroadcastInterest (deviceID);

    // Made without the lock: the factory and the proxy's initialisation ask other managers.
    auto made = xmakeProxy (deviceID, address);

    if (made == nullptr)
        return nullptr;

    XOwnedProxy loser;
    XDSPProxy* result = nullptr;
    bool deviceAgain = false;
    {
        const ScopedLock guard (managerLock);
        // Looked up again: the sweep may have removed the device meanwhile, and another caller
        // may have registered the key first. Then its proxy is the one, and ours is dropped.
        auto& device = xobtainDevice (deviceID, deviceAgain);
        const auto found = device.proxies.find (key);

        if (found != device.proxies.end())
        {
            loser = std::move (made);
            result = take (device, found->second);
        }
        else if (overBound (device))
        {
            loser = std::move (made);
            logOverBound();
        }
        else
        {
            auto& entry = device.proxies[key];
            entry.proxy = std::move (made);
            result = entry.proxy.get();

            if (origin == XOrigin::network)
            {
                entry.unrequested = true;
                ++device.unrequestedCount;
            }

            if (auto* korvel = dynamic_cast<XDSPKorvelProxy*> (result))
                if (korvel->XsupportUpdateSubscription())
                    korvel->XaddSubscriptionListener (this);

            if (pin)
                result->XaddReference();

            // Nobody uses a proxy made for a value from the network: the next sweep takes it
            // unless somebody asks for it first.
            if (origin == XOrigin::network)
                XDSPProxy::C_needDSPProxyCleanup = true;
        }
    }

    if (deviceAgain && cabrelon)
        xsyncBroadcastInterest (deviceID);

    return result;
}

void XDSPProxyManager::xsyncBroadcastInterest (long long deviceID)
{
    const ScopedLock filterGuard (filterLock);
    bool wanted;
    {
        const ScopedLock guard (managerLock);
        wanted = xfindDevice (deviceID) != nullptr;
    }

    auto* cabrelon = XCabrelonService::XgetInstance();

    if (wanted)
        cabrelon->XaddInterestedDSPBroadcastDeviceID (deviceID);
    else
        cabrelon->XremoveInterestedDSPBroadcastDeviceID (deviceID);
}

//==============================================================================
// Look-ups.

XDSPProxy* XDSPProxyManager::XgetDSPProxyObject (long long deviceID, XDSPParameterID* address)
{
    return xobtainProxy (deviceID, address, XOrigin::user, false);
}

XDSPProxy* XDSPProxyManager::XgetDSPProxyObjectWithReference (long long deviceID, XDSPParameterID* address)
{
    return xobtainProxy (deviceID, address, XOrigin::user, true);
}

bool XDSPProxyManager::XhasDSPProxy (long long deviceID, XDSPParameterID* address)
{
    return XgetExistingDSPProxyObject (deviceID, address) != nullptr;
}

XDSPProxy* XDSPProxyManager::XgetExistingDSPProxyObject (long long deviceID, XDSPParameterID* address)
{
    if (address == nullptr)
        return nullptr;

    return XgetExistingDSPProxyObject (deviceID, (long long) address->XgenerateProxyKey());
}

XDSPProxy* XDSPProxyManager::XgetExistingDSPProxyObject (long long deviceID, long long proxyKey)
{
    const ScopedLock guard (managerLock);
    return xfindProxy (deviceID, proxyKey);
}

template <typename Visit>
void XDSPProxyManager::xforEachQueriedParameter (long long deviceID, Visit&& visit)
{
    if (const auto* device = xfindDevice (deviceID))
        for (const auto& entry : device->proxies)
        {
            auto* address = entry.second.proxy->XgetProxyDSPParameter();

            if (entry.second.proxy->XisProxyHasReference() && address != nullptr && address->XneedPeriodicQueryFromNetwork())
                visit (*address);
        }
}

void XDSPProxyManager::XgetAllDSPProxyParametersForDevice (long long deviceID, Array<XDSPParameterID*>& out)
{
    const ScopedLock guard (managerLock);
    xforEachQueriedParameter (deviceID, [&out] (XDSPParameterID& address) { out.add (&address); });
}

void XDSPProxyManager::XvisitAllDSPProxyParametersForDevice (long long deviceID,
                                                             const std::function<void (const XDSPParameterID&)>& visit)
{
    const ScopedLock guard (managerLock);
    xforEachQueriedParameter (deviceID, [&visit] (XDSPParameterID& address) { visit (address); });
}


void XDSPProxyManager::XgetAllSubscriptionTargetForDevice (long long deviceID, Array<const String*>& out)
{
    const ScopedLock guard (managerLock);

    if (const auto* device = xfindDevice (deviceID))
        out = device->subscriptions;
}

void XDSPProxyManager::XgetAllDSPProxyDeviceID (Array<long long>& out)
{
    const ScopedLock guard (managerLock);

    for (const auto& device : devices)
        out.add (device.first);
}

void XDSPProxyManager::XupdateAllDSPProxyValueFromNetwork (long long deviceID)
{
    const ScopedLock guard (managerLock);

    if (const auto* device = xfindDevice (deviceID))
        for (const auto& entry : device->proxies)
            entry.second.proxy->XreadProxyDSPValueFromNetwork();
}

void XDSPProxyManager::XupdateDSPProxyOnlineStatus (long long deviceID, bool online)
{
    const ScopedLock guard (managerLock);

    if (const auto* device = xfindDevice (deviceID))
        for (const auto& entry : device->proxies)
            entry.second.proxy->XsetProxyOnlineStatus (online);
}

void XDSPProxyManager::XclearAllProxyObjectDeviceIDCache (long long deviceID)
{
    const ScopedLock guard (managerLock);

    if (const auto* device = xfindDevice (deviceID))
        for (const auto& entry : device->proxies)
            entry.second.proxy->XclearDeviceIDCache();
}

int XDSPProxyManager::XgetNumberOfDevices() const
{
    const ScopedLock guard (managerLock);
    return (int) devices.size();
}

int XDSPProxyManager::XgetNumberOfProxies (long long deviceID) const
{
    const ScopedLock guard (managerLock);
    const auto* device = xfindDevice (deviceID);
    return device != nullptr ? (int) device->proxies.size() : 0;
}

void XDSPProxyManager::XreInitializeGenericProtocolDescription()
{
    // Pinned under the lock, re-initialised after it: the look-ups go to the definition libraries.
    std::vector<XProxyPin> generic;
    {
        const ScopedLock guard (managerLock);

        for (const auto& device : devices)
            for (const auto& entry : device.second->proxies)
                if (dynamic_cast<XDSPGenericProxy*> (entry.second.proxy.get()) != nullptr)
                    generic.emplace_back (entry.second.proxy->XaddReference());
    }

    for (const auto& pin : generic)
        static_cast<XDSPGenericProxy*> (pin.get())->XreInitializeGenericProtocolDescription();
}
