#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"

const char* const XDantePhysicalDevice::C_danteLogPrefix = "XDanteDevice->";

//==============================================================================
XDantePhysicalDevice::XDantePhysicalDevice (XDeviceProxy* boundProxy)
    : XPhysicalDevice (boundProxy)
{
    XsetComponentSize (250, 120);
}

XDantePhysicalDevice::~XDantePhysicalDevice() = default;

String XDantePhysicalDevice::XgetDanteVendorLogoImageName (unsigned long long manufacturerID)
{
    // The table of known makers belongs to the Dante device of the model.
    return XDanteDevice::XgetDanteVendorLogoImageName (manufacturerID);
}

//==============================================================================
int XDantePhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

String XDantePhysicalDevice::XgetDeviceVendor() const
{
    if (auto* dante = xgetBoundDanteProxy())
        return dante->XgetDanteDeviceVendor();

    return XPhysicalDevice::XgetDeviceVendor();
}

String XDantePhysicalDevice::XgetDeviceImageName() const
{
    if (const auto manufacturer = XgetDanteDeviceManufacturerID(); manufacturer != 0)
        if (auto logo = XgetDanteVendorLogoImageName (manufacturer); logo.isNotEmpty())
            return logo;

    return XPhysicalDevice::XgetDeviceImageName();
}

String XDantePhysicalDevice::XgetDeviceVersionString() const
{
    return XgetDanteDeviceProductVersion();
}

String XDantePhysicalDevice::XgetDeviceFullVersionString() const
{
    return XgetDanteDeviceProductVersion();
}

unsigned long long XDantePhysicalDevice::XgetDanteDeviceManufacturerID() const
{
    return xaskDante (xgetBoundDanteProxy(), 0ull, &XDanteDeviceProxy::XgetDanteDeviceManufacturerID);
}

unsigned long long XDantePhysicalDevice::XgetDanteDeviceModelID() const
{
    return xaskDante (xgetBoundDanteProxy(), 0ull, &XDanteDeviceProxy::XgetDanteDeviceModelID);
}

//==============================================================================
// Per interface. The clock queries log under the registry entry's name, the others under the
// Dante unit's: the names the logs have always carried.
int XDantePhysicalDevice::XgetDanteDeviceClockState (int interface) const
{
    return xaskInterface (interface, C_logPrefix, "XgetDanteDeviceClockState", 0, &XDanteDeviceProxy::XgetDanteDeviceClockState);
}

String XDantePhysicalDevice::XgetDanteDeviceClockStateName (int interface) const
{
    return xaskInterface (interface, C_logPrefix, "XgetDanteDeviceClockStateName", String(), &XDanteDeviceProxy::XgetDanteDeviceClockStateName);
}

bool XDantePhysicalDevice::XgetDanteInterfaceOnline (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteInterfaceOnline", false, &XDanteDeviceProxy::XgetDanteInterfaceOnline);
}

std::optional<XDeviceIPv4Address> XDantePhysicalDevice::XgetDanteDeviceIp (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteDeviceIp", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceIp);
}

std::optional<XDeviceIPv4Address> XDantePhysicalDevice::XgetDanteDeviceSubnetMask (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteDeviceSubnetMask", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceSubnetMask);
}

std::optional<XDeviceIPv4Address> XDantePhysicalDevice::XgetDanteDeviceGateway (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteDeviceGateway", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceGateway);
}

std::optional<XDeviceIPv4Address> XDantePhysicalDevice::XgetDanteDeviceDNS (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteDeviceDNS", std::optional<XDeviceIPv4Address>(), &XDanteDeviceProxy::XgetDanteDeviceDNS);
}

bool XDantePhysicalDevice::XgetDanteDeviceDHCP (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteDeviceDHCP", false, &XDanteDeviceProxy::XgetDanteDeviceDHCP);
}

std::optional<XDeviceMacAddress> XDantePhysicalDevice::XgetDanteDeviceMac (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteDeviceMac", std::optional<XDeviceMacAddress>(), &XDanteDeviceProxy::XgetDanteDeviceMac);
}

int XDantePhysicalDevice::XgetDanteInterfaceSpeed (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteInterfaceSpeed", 0, &XDanteDeviceProxy::XgetDanteInterfaceSpeed);
}

int XDantePhysicalDevice::XgetDanteInterfaceTxUtil (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteInterfaceTxUtil", 0, &XDanteDeviceProxy::XgetDanteIfstatTxUtilitization);
}

int XDantePhysicalDevice::XgetDanteInterfaceTxError (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteInterfaceTxError", 0, &XDanteDeviceProxy::XgetDanteIfstatTxErrorCount);
}

int XDantePhysicalDevice::XgetDanteInterfaceRxUtil (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteInterfaceRxUtil", 0, &XDanteDeviceProxy::XgetDanteIfstatRxUtilitization);
}

int XDantePhysicalDevice::XgetDanteInterfaceRxError (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteInterfaceRxError", 0, &XDanteDeviceProxy::XgetDanteIfstatRxErrorCount);
}

uint16 XDantePhysicalDevice::XgetDanteInterfaceFlags (int interface) const
{
    return xaskInterface (interface, C_danteLogPrefix, "XgetDanteInterfaceFlags", (uint16) 0, &XDanteDeviceProxy::XgetDanteIfstatFlags);
}
