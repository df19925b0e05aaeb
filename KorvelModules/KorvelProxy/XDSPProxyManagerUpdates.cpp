#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"

/*  The road back from the devices: values that the services, the Lua drivers and the DSP device
    proxies' bulk reads report reach the proxies here. Each handler finds the proxy under the
    manager lock and takes a reference on it there; the delivery runs after the lock is released
    and the reference is given back after it, so the sweep never deletes a proxy in the middle of
    a delivery. */

void XDSPProxyManager::xdeliver (XDSPProxy* proxy, var value)
{
    proxy->XupdateUIObject (value);
    proxy->XsetProxyOnlineStatus (true);
    proxy->XsetProxyValueValidated();
}

var XDSPProxyManager::xconvertValueText (XDSPProxy* proxy, const String& text)
{
    if (auto* korvel = dynamic_cast<XDSPKorvelProxy*> (proxy))
    {
        var converted;
        XUtility::XconvertStringToVarDataValue (converted, korvel->XgetProxyValueType(), text);
        return converted;
    }

    return XNumberParser::XparseInt (text);
}

//==============================================================================
// Bulk reads of the DSP device proxies.

void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID* address, String& value)
{
    if (address == nullptr)
        return;

    if (auto* proxy = xobtainProxy ((long long) address->XgetDevicePhysicalID(), address, XOrigin::network, true))
    {
        const XProxyPin pin (proxy);
        xdeliver (proxy, xconvertValueText (proxy, value));
    }
}

void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID* address, int value)
{
    if (address == nullptr)
        return;

    if (auto* proxy = xobtainProxy ((long long) address->XgetDevicePhysicalID(), address, XOrigin::network, true))
    {
        const XProxyPin pin (proxy);
        xdeliver (proxy, value);
    }
}

void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (long long deviceID, long long proxyKey, const String& value)
{
    if (const auto pin = xpinExisting (deviceID, proxyKey))
        xdeliver (pin.get(), xconvertValueText (pin.get(), value));
}

//==============================================================================
// The Taldor service.

void XDSPProxyManager::XDSPTaldorDataUpdated (long long deviceID, int64 targetHash, const String& value)
{
    XupdateDSPProxyValueFromNetwork (deviceID, (long long) targetHash, value);
}

void XDSPProxyManager::XObtainStartupSubscriptionList (long long deviceID, StringArray& targets)
{
    const ScopedLock guard (managerLock);

    if (const auto* device = xfindDevice (deviceID))
        for (const auto* target : device->subscriptions)
            targets.add (*target);
}

//==============================================================================
// The Cabrelon service.

void XDSPProxyManager::XDSPCabrelonDataUpdated (unsigned long long deviceID, XDSPKorvelParameterID* parameter, int value)
{
    if (parameter == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPProxyManager->XDSPCabrelonDataUpdated: Parameter ID not valid");
        return;
    }

    if (const auto pin = xpinExisting ((long long) deviceID, parameter->XgenerateProxyKey()))
        xdeliver (pin.get(), value);
}

void XDSPProxyManager::XDSPQueryInterestedInDevice (unsigned long long deviceID, bool& interested)
{
    const ScopedLock guard (managerLock);
    const auto* device = xfindDevice ((long long) deviceID);
    interested = device != nullptr && ! device->proxies.empty();
}

//==============================================================================
// Other makers' devices: their values reach the proxies through the proxies' own reads.

void XDSPProxyManager::XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* address, MemoryBlock& data)
{
    ignoreUnused (data);

    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPProxyManager->XDSP3rdPartyDataUpdated: 3rd Parameter Parameter ID not valid");
        return;
    }

    if (const auto pin = xpinExisting ((long long) address->XgetDevicePhysicalID(), address->XgenerateProxyKey()))
        pin.get()->XsetProxyValueValidated();
}

//==============================================================================
// Generic-protocol devices and Lua drivers.

void XDSPProxyManager::xgenericValue (XDSPGenericParameterID* address, var& value, bool create, const char* operation)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String ("XDSPProxyManager->") + operation + ": Generic Parameter Parameter ID not valid");
        return;
    }

    const auto deviceID = (long long) address->XgetDevicePhysicalID();

    if (const auto pin = xpinExisting (deviceID, address->XgenerateProxyKey()))
    {
        // The online state stays as it is: the value came through a driver, not from a reply.
        pin.get()->XupdateUIObject (value);
        pin.get()->XsetProxyValueValidated();
        return;
    }

    if (! create)
        return;

    if (String (operation) == "XDSPGenericDataUpdated")
        XLogger::XdebugOutput ("Creating proxy for data :" + (value.isDouble() ? String ((double) value) : value.toString()));

    // The new proxy holds what its own initialisation gives it; the value only confirms it.
    if (auto* proxy = xobtainProxy (deviceID, address, XOrigin::network, true))
    {
        const XProxyPin pin (proxy);
        proxy->XsetProxyValueValidated();
    }
}

void XDSPProxyManager::XDSPGenericDataUpdated (XDSPGenericParameterID* address, var& value, bool create)
{
    xgenericValue (address, value, create, "XDSPGenericDataUpdated");
}

void XDSPProxyManager::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create)
{
    xgenericValue (address, value, create, "XLuaDeviceDriverDataUpdated");
}

void XDSPProxyManager::XLuaDeviceDriverDataGetState (XDSPGenericParameterID* address, var& value)
{
    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPProxyManager->XLuaDeviceDriverDataGetState: Generic Parameter Parameter ID not valid");
        return;
    }

    if (const auto pin = xpinExisting ((long long) address->XgetDevicePhysicalID(), address->XgenerateProxyKey()))
    {
        if (pin.get()->XgetProxyValueValidatedState())
        {
            value = pin.get()->XgetProxyDSPValue();
            return;
        }
    }

    value = String();
}

void XDSPProxyManager::XLuaDeviceDriverConsoleLogUpdated (String& text)
{
    ignoreUnused (text);
}

//==============================================================================
// Subscriptions announced by the Korvel proxies.

void XDSPProxyManager::XDSPSubscriptionStateChangedHandler (unsigned long long deviceID, const String& target, bool subscribed)
{
    // The sweep's withdrawal of the same target, if it has not gone out yet, would undo this.
    if (subscribed)
        xkeepSubscribed (deviceID, target);

    const ScopedLock guard (managerLock);
    auto* device = xfindDevice ((long long) deviceID);

    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list");
        return;
    }

    // By the text object, not its contents: two proxies whose targets read the same are two entries.
    if (subscribed)
        device->subscriptions.addIfNotAlreadyThere (&target);
    else if (device->subscriptions.contains (&target))
        device->subscriptions.removeAllInstancesOf (&target);
    else
        XLogger::Xlog (XLogLevelError, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe");
}
