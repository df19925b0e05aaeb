#pragma once

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"

/*  The registry entry of a Dante network-audio device that stands on its own (one the registry
    does not pair with a processor). Its bound proxy is the Dante proxy, and every Dante query and
    command is answered by that proxy (the base entry asks an auxiliary Dante proxy, which a
    stand-alone unit never has). Without a bound Dante proxy every answer is the base's default
    and nothing is logged or sent.

    The entry holds no Dante state: what its listeners hear is decoded by the base's action
    handler, which takes the bound Dante proxy as the entry's Dante source. */
class XDantePhysicalDevice : public XPhysicalDevice
{
public:
    // Binds to `proxy` (see XPhysicalDevice); size 250 x 120.
    explicit XDantePhysicalDevice (XDeviceProxy* proxy);
    ~XDantePhysicalDevice() override;

    //==============================================================================
    int XgetNetworkViewGUIObjectID() const override;                   // 410007
    // The Dante vendor text, also when empty; the base's answer without a Dante proxy.
    String XgetDeviceVendor() const override;
    // The logo of a known Dante maker, else the proxy's device image.
    String XgetDeviceImageName() const override;
    // Both the Dante product version.
    String XgetDeviceVersionString() const override;
    String XgetDeviceFullVersionString() const override;

    // Per interface: without a Dante proxy the default, unlogged; with one, interface 0 or 1 is
    // asked and any other number is logged (under the entry's name for the two clock queries,
    // under the Dante unit's for the others) and gives the default.
    int XgetDanteDeviceClockState (int interface) const override;
    String XgetDanteDeviceClockStateName (int interface) const override;
    bool XgetDanteInterfaceOnline (int interface) const override;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceIp (int interface) const override;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceSubnetMask (int interface) const override;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceGateway (int interface) const override;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceDNS (int interface) const override;
    bool XgetDanteDeviceDHCP (int interface) const override;
    std::optional<XDeviceMacAddress> XgetDanteDeviceMac (int interface) const override;
    int XgetDanteInterfaceSpeed (int interface) const override;
    int XgetDanteInterfaceTxUtil (int interface) const override;
    int XgetDanteInterfaceTxError (int interface) const override;
    int XgetDanteInterfaceRxUtil (int interface) const override;
    int XgetDanteInterfaceRxError (int interface) const override;
    uint16 XgetDanteInterfaceFlags (int interface) const override;

    //==============================================================================
    unsigned long long XgetDanteDeviceManufacturerID() const;          // 0
    unsigned long long XgetDanteDeviceModelID() const;                 // 0

    // The logo resource of a known Dante maker; empty text for any other ID (written to the
    // debug output, the maker may deserve a row).
    static String XgetDanteVendorLogoImageName (unsigned long long manufacturerID);

    static constexpr int C_networkViewGUIObjectID = 410007;

protected:
    // Every other Dante query and command is the base's, answered by the bound Dante proxy.
    XDanteDeviceProxy* xgetDanteAnswerer() const override      { return xgetBoundDanteProxy(); }

private:
    template <typename Answer, typename Ask>
    Answer xaskInterface (int interface, const char* prefix, const char* operation, Answer none, Ask&& ask) const
    {
        auto* dante = xgetBoundDanteProxy();
        if (dante == nullptr || ! xcheckInterface (interface, prefix, operation))
            return none;

        return xaskDante (dante, none, std::forward<Ask> (ask), interface);
    }

    static const char* const C_danteLogPrefix;                         // "XDanteDevice->"

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDantePhysicalDevice)
};
