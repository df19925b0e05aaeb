#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"

#include <array>

const char* const XDantePhysicalDevice::C_danteLogPrefix = "XDanteDevice->";

namespace
{
    // The Dante makers whose logo the network view shows. Each ID is the eight bytes a device
    // reports, least significant first; some makers report their name backwards.
    struct XDanteVendorLogo
    {
        std::array<unsigned char, 8> id;
        const char* logo;
    };

    const XDanteVendorLogo C_danteKnownVendors[] = {
        { { 0x4B, 0x6F, 0x72, 0x76, 0x65, 0x6C, 0x00, 0x00 }, "device_korvel_png" },
        { { 0x00, 0x00, 0x00, 0x79, 0x6C, 0x68, 0x73, 0x41 }, "device_ashley_png" },
        { { 0x59, 0x61, 0x6D, 0x61, 0x68, 0x61, 0x00, 0x00 }, "device_yamaha_png" },
        { { 0x00, 0x00, 0x00, 0x00, 0x65, 0x73, 0x6F, 0x42 }, "device_bose_png" },
        { { 0x52, 0x44, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x00 }, "device_rdl_png" },
        { { 0x41, 0x73, 0x68, 0x6C, 0x79, 0x00, 0x00, 0x00 }, "device_ashley_png" },
        { { 0x50, 0x6F, 0x77, 0x65, 0x72, 0x73, 0x66, 0x74 }, "device_powersoft_png" },
        { { 0x41, 0x74, 0x74, 0x65, 0x72, 0x6F, 0x54, 0x00 }, "device_atterotech_png" },
        { { 0x00, 0x00, 0x79, 0x61, 0x72, 0x72, 0x41, 0x4B }, "device_karray_png" },
    };

    unsigned long long xvendorID (const std::array<unsigned char, 8>& bytes)
    {
        unsigned long long id = 0;
        for (int i = 7; i >= 0; --i)
            id = (id << 8) | bytes[(size_t) i];

        return id;
    }
}

//==============================================================================
XDantePhysicalDevice::XDantePhysicalDevice (XDeviceProxy* boundProxy)
    : XPhysicalDevice (boundProxy)
{
    XsetComponentSize (250, 120);
}

XDantePhysicalDevice::~XDantePhysicalDevice() = default;

String XDantePhysicalDevice::XgetDanteVendorLogoImageName (unsigned long long manufacturerID)
{
    for (const auto& vendor : C_danteKnownVendors)
        if (xvendorID (vendor.id) == manufacturerID)
            return vendor.logo;

    Logger::outputDebugString ("***  Detected unknown Dante manufacturer ID:0x" + String::toHexString ((int64) manufacturerID));
    return {};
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
