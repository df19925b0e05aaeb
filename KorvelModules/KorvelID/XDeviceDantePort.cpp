/*
 * Compares the settings of one Dante port and converts them to and from numbered XML attributes.
 * The writer and the reader share the attribute names and the suffix, so a rename has to be made
 * in both or saved values no longer load.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceDantePort.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

bool XDeviceDantePort::XisSame (const XDeviceDantePort& other, bool withMac) const
{
    // Without `withMac` the MAC comparison is skipped, so ports that differ in nothing else count
    // as the same.
    return (! withMac || std::memcmp (mac, other.mac, sizeof (mac)) == 0)
        && std::memcmp (ip, other.ip, sizeof (ip)) == 0
        && std::memcmp (gateway, other.gateway, sizeof (gateway)) == 0
        && std::memcmp (subnetMask, other.subnetMask, sizeof (subnetMask)) == 0
        && dhcp == other.dhcp;
}

bool XDeviceDantePort::XupdateXMLAttribute (FileOutputStream* stream, int number, bool withMac) const
{
    const String suffix = "_" + String (number);
    const auto append = [stream, &suffix] (const char* name, const String& value)
    {
        return XXMLUtility::XappendAttribute (stream, name + suffix, value);
    };

    // The chain stops at the first append that fails; attributes appended before it stay in the
    // stream. With `number` 2 the address goes out as DANTE_IP_2.
    return (! withMac || append ("DANTE_MAC", XUtility::XconvertMacAddressToString (mac)))
        && append ("DANTE_IP", XUtility::XconvertIpAddressToString (ip))
        && append ("DANTE_GATEWAY", XUtility::XconvertIpAddressToString (gateway))
        && append ("DANTE_SUBNET", XUtility::XconvertIpAddressToString (subnetMask))
        && append ("DANTE_DHCP", String ((int) dhcp));
}

void XDeviceDantePort::XloadXMLAttribute (const XmlElement* element, int number, bool withMac)
{
    const String suffix = "_" + String (number);

    if (withMac)
        XUtility::XconvertStringToMacAddress (element->getStringAttribute ("DANTE_MAC" + suffix), mac);
    XUtility::XconvertStringToIPAddress (element->getStringAttribute ("DANTE_IP" + suffix), ip);
    XUtility::XconvertStringToIPAddress (element->getStringAttribute ("DANTE_GATEWAY" + suffix), gateway);
    XUtility::XconvertStringToIPAddress (element->getStringAttribute ("DANTE_SUBNET" + suffix), subnetMask);
    // The mask keeps the low byte: -1 becomes 255, which counts as DHCP.
    dhcp = (unsigned char) (element->getIntAttribute ("DANTE_DHCP" + suffix, 0) & 0xff);
}
