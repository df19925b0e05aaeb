#pragma once

#include "KorvelJuceCoreHeader.h"

// The network settings of one of the two Dante ports that Taldor, Cabrelon and Bellaforte units
// report beside their own: MAC (not kept by the Cabrelon record), address, gateway, mask and
// the DHCP byte (0 static, any other value DHCP; 1 in a new record).
struct XDeviceDantePort
{
    unsigned char mac[6] = {};
    unsigned char ip[4] = {};
    unsigned char gateway[4] = {};
    unsigned char subnetMask[4] = {};
    unsigned char dhcp = 1;

    // Byte-for-byte equality of the address fields (the MAC only when `withMac`) and of the
    // DHCP byte.
    bool XisSame (const XDeviceDantePort& other, bool withMac) const;

    // DANTE_MAC_n (when `withMac`), DANTE_IP_n, DANTE_GATEWAY_n, DANTE_SUBNET_n and
    // DANTE_DHCP_n (the DHCP byte in decimal), n being `number`.
    bool XupdateXMLAttribute (FileOutputStream* stream, int number, bool withMac) const;

    // Reads the same attributes; missing or malformed addresses give zero bytes and a missing
    // DHCP attribute gives 0 (static), unlike a new record.
    void XloadXMLAttribute (const XmlElement* element, int number, bool withMac);
};

// The accessors of Dante port N (1 or 2) held in `port`, as the Taldor, Cabrelon and Bellaforte
// records name them. The address setters copy from the given bytes and ignore a null pointer.
#define KORVEL_DANTE_PORT_ADDRESS_ACCESSORS(N, port)                                                              \
    const unsigned char* XgetDeviceDante##N##IP() const { return port.ip; }                                        \
    void XsetDeviceDante##N##IP (const unsigned char* bytes) { if (bytes != nullptr) std::memcpy (port.ip, bytes, 4); } \
    const unsigned char* XgetDeviceDante##N##Gateway() const { return port.gateway; }                              \
    void XsetDeviceDante##N##Gateway (const unsigned char* bytes) { if (bytes != nullptr) std::memcpy (port.gateway, bytes, 4); } \
    const unsigned char* XgetDeviceDante##N##SubnetMask() const { return port.subnetMask; }                        \
    void XsetDeviceDante##N##SubnetMask (const unsigned char* bytes) { if (bytes != nullptr) std::memcpy (port.subnetMask, bytes, 4); } \
    bool XgetDeviceDante##N##DHCPEnabled() const { return port.dhcp != 0; }                                        \
    void XsetDeviceDante##N##DHCPEnabled (bool enabled) { port.dhcp = enabled ? 1 : 0; }

#define KORVEL_DANTE_PORT_ACCESSORS(N, port)                                                                      \
    KORVEL_DANTE_PORT_ADDRESS_ACCESSORS (N, port)                                                                 \
    const unsigned char* XgetDeviceDante##N##Mac() const { return port.mac; }                                      \
    void XsetDeviceDante##N##Mac (const unsigned char* bytes) { if (bytes != nullptr) std::memcpy (port.mac, bytes, 6); }
