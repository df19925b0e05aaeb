#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelUtility/XLogger.h"

#include <cstring>

const String XIP232DeviceProxy::C_defaultIP232DeviceImageName ("device_ip232_png");

XIP232DeviceProxy::XIP232DeviceProxy (const XDeviceID* record) : XDeviceProxy (record)
{
    XsetDeviceSpecialOnlineDetectionDelay (C_extraOnlineTicks);
}

XIP232DeviceProxy::~XIP232DeviceProxy() = default;

bool XIP232DeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    if ((int) command != XIP232DeviceCommandConfigure)
        return XDeviceProxy::XperformRemoteCommand (command, arguments);

    auto* configuration = dynamic_cast<XIP232DeviceID*> (arguments[0].getObject());

    if (arguments.XgetCount() != 1 || configuration == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XIP232DeviceProxy->XperformRemoteCommand: command 22 without an adapter configuration. Skipped");
        return false;
    }

    return XconfigIP232Device (configuration);
}

bool XIP232DeviceProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XDeviceProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionMessage (XProxyActionIP232Online);
    return true;
}

bool XIP232DeviceProxy::XconfigIP232Device (XIP232DeviceID* configuration)
{
    if (configuration == nullptr)
        return false;

    return XIP232Service::XgetInstance()->XsendIP232Config (configuration);
}

void XIP232DeviceProxy::XreportTaken() noexcept
{
    // Published after the record: whoever sees the number sees the report's settings.
    lastReport.store (C_reportsTaken.fetch_add (1) + 1, std::memory_order_release);
}

//==============================================================================
XDeviceIPv4Address XIP232DeviceProxy::XgetDeviceTargetIP() const
{
    return xfromRecord<XIP232DeviceID> (XDeviceIPv4Address {}, [] (const XIP232DeviceID& r)
    {
        XDeviceIPv4Address address {};
        std::memcpy (address.data(), r.XgetTargetIP(), address.size());
        return address;
    });
}

String XIP232DeviceProxy::XgetDeviceTargetIPString() const
{
    return xfromRecord<XIP232DeviceID> (XIP232DeviceID::C_defaultIPAddressString, [] (const XIP232DeviceID& r) { return r.XgetTargetIPString(); });
}

unsigned char XIP232DeviceProxy::XgetIP232VersionStatus() const
{
    return xfromRecord<XIP232DeviceID> ((unsigned char) 0, [] (const XIP232DeviceID& r) { return r.XgetVersionStatus(); });
}

unsigned short XIP232DeviceProxy::XgetDevicePort() const
{
    return xfromRecord<XIP232DeviceID> ((unsigned short) 0, [] (const XIP232DeviceID& r) { return r.XgetDevicePort(); });
}

unsigned short XIP232DeviceProxy::XgetDeviceTargetPort() const
{
    return xfromRecord<XIP232DeviceID> ((unsigned short) 0, [] (const XIP232DeviceID& r) { return r.XgetTargetPort(); });
}

unsigned char XIP232DeviceProxy::XgetDeviceOperatingMode() const
{
    return xfromRecord<XIP232DeviceID> (C_noRecordMode, [] (const XIP232DeviceID& r) { return r.XgetMode(); });
}

unsigned int XIP232DeviceProxy::XgetDeviceBaudRate() const
{
    return xfromRecord<XIP232DeviceID> (C_noRecordBaudRate, [] (const XIP232DeviceID& r) { return r.XgetBaudRate(); });
}

unsigned char XIP232DeviceProxy::XgetDeviceCommParam() const
{
    return xfromRecord<XIP232DeviceID> (C_noRecordCommParam, [] (const XIP232DeviceID& r) { return r.XgetCommParam(); });
}
