#pragma once

#include "KorvelJuceCoreHeader.h"

// The network settings to apply to one Taldor or Cabrelon device: its own address, mask,
// gateway, DHCP flag and DNS server, and those of its two Dante ports. Shared by counted
// reference (also inside a var) between the physical device that fills it on the message thread
// and the proxy worker that sends it; nothing writes it after it has been handed on. A new
// record has every address 0.0.0.0 and every flag off. Addresses are in the order of the dotted
// text.
class XKorvelNetworkConfig : public ReferenceCountedObject
{
public:
    XKorvelNetworkConfig() = default;
    ~XKorvelNetworkConfig() override = default;

    using Ptr = ReferenceCountedObjectPtr<XKorvelNetworkConfig>;

    unsigned char ip[4] = {};
    unsigned char subnetMask[4] = {};
    unsigned char gateway[4] = {};
    unsigned char dhcp = 0;
    unsigned char dns[4] = {};
    unsigned char danteIP[2][4] = {};
    unsigned char danteSubnetMask[2][4] = {};
    unsigned char danteGateway[2][4] = {};
    unsigned char danteDHCP[2] = {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XKorvelNetworkConfig)
};
