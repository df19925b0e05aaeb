#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XLogger.h"

XIP232PhysicalDevice::XIP232PhysicalDevice (XDeviceProxy* boundProxy)
    : XPhysicalDevice (boundProxy)
{
    XsetComponentSize (250, 120);
}

XIP232PhysicalDevice::~XIP232PhysicalDevice() = default;

XIP232DeviceProxy* XIP232PhysicalDevice::xgetGateway() const
{
    return dynamic_cast<XIP232DeviceProxy*> (XgetDeviceProxy());
}

int XIP232PhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

String XIP232PhysicalDevice::XgetDeviceVendor() const
{
    return XIP232DeviceID::C_defaultManufacture;
}

//==============================================================================
// The gateway proxy's settings. Its defaults without a record are the entry's without a proxy.
XDeviceIPv4Address XIP232PhysicalDevice::XgetDeviceTargetIP() const
{
    return xask (XDeviceIPv4Address {}, &XIP232DeviceProxy::XgetDeviceTargetIP);
}

String XIP232PhysicalDevice::XgetDeviceTargetIPString() const
{
    return xask (XIP232DeviceID::C_defaultIPAddressString, &XIP232DeviceProxy::XgetDeviceTargetIPString);
}

unsigned char XIP232PhysicalDevice::XgetIP232VersionStatus() const
{
    return xask ((unsigned char) 0, &XIP232DeviceProxy::XgetIP232VersionStatus);
}

unsigned short XIP232PhysicalDevice::XgetDevicePort() const
{
    return xask ((unsigned short) 0, &XIP232DeviceProxy::XgetDevicePort);
}

unsigned short XIP232PhysicalDevice::XgetDeviceTargetPort() const
{
    return xask ((unsigned short) 0, &XIP232DeviceProxy::XgetDeviceTargetPort);
}

unsigned char XIP232PhysicalDevice::XgetDeviceOperatingMode() const
{
    return xask (XIP232DeviceProxy::C_noRecordMode, &XIP232DeviceProxy::XgetDeviceOperatingMode);
}

unsigned int XIP232PhysicalDevice::XgetDeviceBaudRate() const
{
    return xask (XIP232DeviceProxy::C_noRecordBaudRate, &XIP232DeviceProxy::XgetDeviceBaudRate);
}

unsigned char XIP232PhysicalDevice::XgetDeviceCommParam() const
{
    return xask (XIP232DeviceProxy::C_noRecordCommParam, &XIP232DeviceProxy::XgetDeviceCommParam);
}

uint64 XIP232PhysicalDevice::XgetLastReportNumber() const
{
    return xask ((uint64) 0, &XIP232DeviceProxy::XgetLastReportNumber);
}

//==============================================================================
bool XIP232PhysicalDevice::XconfigIP232Device (const XIP232DeviceID* configuration)
{
    auto* gateway = xgetGateway();
    if (gateway == nullptr)
        return false;

    // A missing configuration is refused here: queued, it would fail on the worker while the
    // caller was told the configuration was on its way.
    if (configuration == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XIP232PhysicalDevice->XconfigIP232Device: no configuration to send");
        return false;
    }

    // The variant keeps a counted reference to what it holds; a caller's record that nobody
    // counts (on the stack, or owned plainly) would be deleted by it, so the command gets a copy.
    auto clone = configuration->XcloneDeviceID();
    XIP232DeviceID::Ptr copy (dynamic_cast<XIP232DeviceID*> (clone.get()));
    if (copy == nullptr)
        return false;

    clone.release();
    return gateway->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XIP232DeviceCommandConfigure,
                                           { var (copy.get()) });
}
