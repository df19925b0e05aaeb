#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XLogger.h"

XIP232DeviceProxyManagerSettings XIP232DeviceProxyManager::C_settings;

XIP232DeviceProxyManager::XIP232DeviceProxyManager() : XDeviceRecordManager ("XIP232DeviceProxyManager")
{
}

XIP232DeviceProxyManager::~XIP232DeviceProxyManager()
{
    XstopService();
}

void XIP232DeviceProxyManager::XstartService()
{
    filing.XjoinService (membership, [this] { XIP232Service::XgetInstance()->XaddDeviceServiceListener (this); });
}

bool XIP232DeviceProxyManager::XstopService()
{
    return filing.XleaveService (membership, [this] { return XIP232Service::XgetInstance()->XremoveDeviceServiceListener (this); });
}

XIP232DeviceProxy* XIP232DeviceProxyManager::XgetIP232DeviceProxy (int64 deviceID) const
{
    return static_cast<XIP232DeviceProxy*> (filing.XfindByID (deviceID));
}

std::shared_ptr<XDeviceID> XIP232DeviceProxyManager::XgetIP232DeviceIDObj (int64 deviceID) const
{
    const auto pin = filing.XpinByID (deviceID);
    return pin ? pin->XgetDeviceIDObj() : nullptr;
}

void XIP232DeviceProxyManager::XIP232DeviceInfoReceived (unsigned long long deviceID, XIP232DeviceID* record, bool online)
{
    if (record == nullptr)
        return;

    const auto id = (int64) deviceID;

    if (id < 0)
    {
        XLogger::Xlog (XLogLevelWarning, "XIP232DeviceProxyManager::XIP232DeviceInfoReceived: device ID " + String (id) + " cannot be filed. Skipped");
        return;
    }

    XDeviceProxyFiling::XFiled filed;
    auto pin = filing.XfindOrFile (id, {}, C_settings.maxDeviceProxies, [record]
    {
        // The proxy keeps its own copy of the whole report.
        XIP232DeviceID copy;
        copy.XcopyFromIDObject (record, false);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_proxyObjectID, nullptr, &copy));
        std::unique_ptr<XDeviceProxy> proxy (dynamic_cast<XIP232DeviceProxy*> (object.get()));

        if (proxy != nullptr)
            object.release();
        else
            XLogger::Xlog (XLogLevelError, "XIP232DeviceProxyManager::XIP232DeviceInfoReceived: no adapter proxy made, object ID "
                                           + String (C_proxyObjectID));

        return proxy;
    }, filed);

    if (! pin)
        return;

    if (filed.newByID)
        filing.XtellAddedOrUpdated (pin.get(), true);
    else
        pin->XcheckAndUpdateDeviceID (record);

    static_cast<XIP232DeviceProxy*> (pin.get())->XreportTaken();

    pin->XsetDeviceOnlineStatus (online);
    pin->XsetDeviceReadyStatus (online ? KorvelDeviceReadyStatusReady : KorvelDeviceReadyStatusNotSet);
    pin.reset();
    filing.XsweepRetired();
}

bool XIP232DeviceProxyManager::xremoveDeviceProxy (int64 deviceID)
{
    return filing.XremoveDeviceProxy (deviceID, "XIP232DeviceProxyManager::xremoveDeviceProxy: Cannot find IP232 Device Proxy to delete");
}
