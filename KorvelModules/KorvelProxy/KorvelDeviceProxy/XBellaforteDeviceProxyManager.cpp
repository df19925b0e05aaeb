#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XBellaforteDeviceProxyManagerSettings XBellaforteDeviceProxyManager::C_settings;

namespace
{
    String xquoted (const String& text)    { return "\"" + text + "\""; }
}

XBellaforteDeviceProxyManager::XBellaforteDeviceProxyManager() : XDeviceRecordManager ("XBellaforteDeviceProxyManager")
{
}

XBellaforteDeviceProxyManager::~XBellaforteDeviceProxyManager()
{
    XstopService();
}

void XBellaforteDeviceProxyManager::XstartService (KorvelDSPDeviceProxyBehaviour)
{
    filing.XjoinService (membership, [this] { XBellaforteService::XgetInstance()->XaddDeviceServiceListener (this); });
}

bool XBellaforteDeviceProxyManager::XstopService()
{
    return filing.XleaveService (membership, [this] { return XBellaforteService::XgetInstance()->XremoveDeviceServiceListener (this); });
}

XBellaforteDeviceProxy* XBellaforteDeviceProxyManager::XgetBellaforteDeviceProxy (int64 deviceID) const
{
    return static_cast<XBellaforteDeviceProxy*> (filing.XfindByID (deviceID));
}

XBellaforteDeviceProxy* XBellaforteDeviceProxyManager::XgetBellaforteDeviceProxy (const String& name) const
{
    return static_cast<XBellaforteDeviceProxy*> (filing.XfindByName (name));
}

void XBellaforteDeviceProxyManager::XsynchAllRemoteDSPDeviceData()
{
    std::vector<XDeviceProxyPin> pins;
    {
        const ScopedLock lock (filing.XgetLock());
        pins = filing.xpinAll();
    }

    for (auto& pin : pins)
        if (! pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {}))
            XLogger::Xlog (XLogLevelError, "XBellaforteDeviceProxyManager::XsynchAllRemoteDSPDeviceData: Error queueing the read of device "
                                           + String (pin->XgetDeviceID()));
}

//==============================================================================
void XBellaforteDeviceProxyManager::XDeviceHeartBeatReceived (unsigned long long deviceID, bool& isNew)
{
    // Other listeners of the service share the flag.
    if (filing.XfindByID ((int64) deviceID) == nullptr)
        isNew = true;
}

void XBellaforteDeviceProxyManager::XNewDeviceHeartBeatReceived (unsigned long long deviceID, const String& model, const String& ipAddress,
                                                                 const String& gateway, const String& subnetMask, bool dhcp)
{
    if (model.isEmpty())
        return;

    XBellaforteDeviceID record;
    XDeviceProxyFiling::XfillFromHeartbeat (record, deviceID, model, ipAddress, gateway, subnetMask, dhcp);
    XDeviceInfoReceived (deviceID, &record, false);
}

void XBellaforteDeviceProxyManager::XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int status)
{
    if (auto pin = filing.XpinByID ((int64) deviceID))
    {
        pin->XsetDeviceOnlineStatus (true);
        pin->XsetDeviceIDStatusFlag (status);
    }
}

std::unique_ptr<XDeviceProxy> XBellaforteDeviceProxyManager::xmakeProxy (const XDeviceID& record)
{
    // The proxy keeps its own copy of the whole report.
    XBellaforteDeviceID copy;
    copy.XcopyFromIDObject (&record, false);
    return XDeviceProxyFiling::XmakeProxyOfModel<XBellaforteDeviceProxy> ("XBellaforteDeviceProxyManager", record, copy);
}

void XBellaforteDeviceProxyManager::XDeviceInfoReceived (unsigned long long deviceID, XBellaforteDeviceID* record, bool online)
{
    if (record == nullptr)
        return;

    const auto id = (int64) deviceID;

    // An offline proxy of another model goes first, under the message-thread lock.
    if (! filing.XremoveStaleProxy (id, *record))
    {
        XLogger::Xlog (XLogLevelWarning, "XBellaforteDeviceProxyManager::XDeviceInfoReceived: Message thread lock not gained, device "
                                         + String (id) + " skipped");
        return;
    }

    const auto name = record->XgetDeviceName();
    XDeviceProxyFiling::XFiled filed;
    auto pin = filing.XfindOrFile (id, name, C_settings.maxDeviceProxies, [record] { return xmakeProxy (*record); }, filed);

    if (! pin)
        return;

    if (filed.duplicateName)
        XLogger::Xlog (XLogLevelError, "XBellaforteDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name "
                                       + xquoted (String (id)) + " device Name " + xquoted (name));

    if (! filed.newByID)
    {
        const auto oldName = pin->XgetDeviceName();

        // A renamed processor is found under its new name from now on.
        if (pin->XcheckAndUpdateDeviceID (record) && pin->XgetDeviceName() != oldName && pin->XgetDeviceName().isNotEmpty())
        {
            XDeviceProxyFiling::XOrphans unnamed;
            bool duplicateName = false;
            {
                const ScopedLock lock (filing.XgetLock());
                duplicateName = filing.xrefileName (pin.get(), pin->XgetDeviceName(), unnamed);
            }

            if (duplicateName)
                XLogger::Xlog (XLogLevelError, "XBellaforteDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name "
                                               + xquoted (String (id)) + " device Name " + xquoted (pin->XgetDeviceName()));

            // A proxy whose name was taken and that is filed under no other key goes; the
            // message thread may hold it from a plain look-up, so it goes under its lock.
            filing.XletGoUnderMessageLock (std::move (unnamed));
        }
    }

    filing.XtellAddedOrUpdated (pin.get(), filed.newByID);
    pin->XsetDeviceOnlineStatus (online);
    pin.reset();
    filing.XsweepRetired();
}

bool XBellaforteDeviceProxyManager::xremoveDeviceProxy (int64 deviceID)
{
    return filing.XremoveDeviceProxy (deviceID, "XBellaforteDeviceProxyManager::xremoveDeviceProxy: Cannot find Bellaforte Device Proxy to delete");
}
