#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

// The registry's operations on the value proxies join this file with the proxy classes; until
// then the manager holds no proxy and answers every look-up with none.

XDSPProxyManagerSettings XDSPProxyManager::C_settings;
std::atomic<XDSPProxyManager*> XDSPProxyManager::C_Singleton { nullptr };
CriticalSection XDSPProxyManager::C_createLock;

void XDSPProxyManager::XProxyDeleter::operator() (XDSPProxy* proxy) const noexcept
{
    jassert (proxy == nullptr);
    ignoreUnused (proxy);
}

XDSPProxyManager::XProxyPin& XDSPProxyManager::XProxyPin::operator= (XProxyPin&& other) noexcept
{
    std::swap (proxy, other.proxy);
    return *this;
}

XDSPProxyManager::XProxyPin::~XProxyPin() = default;

XDSPProxyManager::XDSPProxyManager()
{
    readCountdownMs = xgetReadPeriodMs();
}

XDSPProxyManager::~XDSPProxyManager()
{
    XstopService();
}

XDSPProxyManager* XDSPProxyManager::XgetInstance()
{
    if (auto* manager = C_Singleton.load())
        return manager;

    const ScopedLock guard (C_createLock);

    if (C_Singleton.load() == nullptr)
        C_Singleton = new XDSPProxyManager();

    return C_Singleton.load();
}

void XDSPProxyManager::XclearInstance()
{
    const ScopedLock guard (C_createLock);
    delete C_Singleton.exchange (nullptr);
}

int XDSPProxyManager::xgetReadPeriodMs() const
{
    const int seconds = XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ;
    return seconds > 0 ? seconds * 1000 : C_default3rdPartyReadPeriodMs;
}

void XDSPProxyManager::XstartService()
{
    periodicSync = false;
    readCountdownMs = xgetReadPeriodMs();
    XconstructParamDataTypeCache();

    if (! listening)
    {
        XTaldorService::XgetInstance()->XaddDSPServiceListener (this);
        XCabrelonService::XgetInstance()->XaddDSPServiceListener (this);

        if (auto* timer = XNetworkTimerManager::XgetInstance())
            timer->XaddTimerListener (this);

        listening = true;
    }
}

void XDSPProxyManager::XstopService()
{
    if (! listening)
        return;

    XTaldorService::XgetInstance()->XremoveDSPServiceListener (this);
    XCabrelonService::XgetInstance()->XremoveDSPServiceListener (this);

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    listening = false;
}

XDSPProxy* XDSPProxyManager::XgetDSPProxyObject (long long, XDSPParameterID*)                { return nullptr; }
XDSPProxy* XDSPProxyManager::XgetDSPProxyObjectWithReference (long long, XDSPParameterID*)   { return nullptr; }
bool XDSPProxyManager::XhasDSPProxy (long long, XDSPParameterID*)                            { return false; }
XDSPProxy* XDSPProxyManager::XgetExistingDSPProxyObject (long long, XDSPParameterID*)        { return nullptr; }
XDSPProxy* XDSPProxyManager::XgetExistingDSPProxyObject (long long, long long)               { return nullptr; }
void XDSPProxyManager::XgetAllDSPProxyParametersForDevice (long long, Array<XDSPParameterID*>&) {}
void XDSPProxyManager::XgetAllSubscriptionTargetForDevice (long long, Array<String*>&)        {}
void XDSPProxyManager::XgetAllSubscriptionTargetForDevice (long long, StringArray&)           {}
void XDSPProxyManager::XgetAllDSPProxyDeviceID (Array<long long>&)                           {}
void XDSPProxyManager::XupdateAllDSPProxyValueFromNetwork (long long)                        {}
void XDSPProxyManager::XupdateDSPProxyOnlineStatus (long long, bool)                         {}
void XDSPProxyManager::XclearAllProxyObjectDeviceIDCache (long long)                         {}
void XDSPProxyManager::XreInitializeGenericProtocolDescription()                             {}
void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID*, String&)           {}
void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID*, int)               {}
void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (long long, long long, const String&) {}
void XDSPProxyManager::XDSPTaldorDataUpdated (long long, int64, const String&)               {}
void XDSPProxyManager::XObtainStartupSubscriptionList (long long, StringArray&)              {}
void XDSPProxyManager::XDSPCabrelonDataUpdated (unsigned long long, XDSPKorvelParameterID*, int) {}
void XDSPProxyManager::XDSPQueryInterestedInDevice (unsigned long long, bool& interested)    { interested = false; }
void XDSPProxyManager::XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID*, MemoryBlock&)      {}
void XDSPProxyManager::XDSPGenericDataUpdated (XDSPGenericParameterID*, var&, bool)          {}
void XDSPProxyManager::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID*, var&, bool)     {}
void XDSPProxyManager::XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, var& value)    { value = String(); }
void XDSPProxyManager::XLuaDeviceDriverConsoleLogUpdated (String&)                           {}
void XDSPProxyManager::XDSPSubscriptionStateChangedHandler (unsigned long long, String&, bool) {}
void XDSPProxyManager::XtimerCallback()                                                      {}
void XDSPProxyManager::Xenable3rdPartyProxyPeriodicSync (bool on)                            { periodicSync = on; }
void XDSPProxyManager::XupdateAll3rdParyDSPProxyValueFromNetwork()                           {}
void XDSPProxyManager::xdumpProxySubscriptionTable()                                         {}
void XDSPProxyManager::XsetTestProxyMaker (XProxyMaker)                                      {}
void XDSPProxyManager::XsetTestDeviceOnlineQuery (XDeviceOnlineQuery)                        {}
int XDSPProxyManager::XgetNumberOfDevices() const                                            { return 0; }
int XDSPProxyManager::XgetNumberOfProxies (long long) const                                  { return 0; }
