/*
 * Holds what is known about a Dante network-audio unit on top of the base device record, and
 * compares, copies, saves and loads it. Each of these four runs the base class's part and then
 * handles the Dante fields itself, so a new field has to be added to each of them, while the clone
 * takes it over through the copy constructor. Loading and saving are tied together only by their
 * attribute names. The per-interface accessors go through xinterface, which checks the number, and
 * the whole-record methods loop up to xinterfacesInUse.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <cstdlib>

const String XDanteDeviceID::C_elementName ("DEVICE_DANTE");

namespace
{
    // Numbers separated by single blanks; empty for an empty list.
    String xjoinNumbers (const Array<unsigned long long>& list)
    {
        StringArray texts;
        for (auto value : list)
            texts.add (String ((uint64) value));
        return texts.joinIntoString (" ");
    }

    // Tokens split at blanks, tabs and line ends; a token that is not a number gives 0.
    Array<unsigned long long> xsplitNumbers (const String& text)
    {
        StringArray tokens;
        tokens.addTokens (text, " \t\r\n", "");
        // Two blanks in a row give an empty token, which would otherwise be read as 0: "48000
        // 96000" must give two numbers, not three.
        tokens.removeEmptyStrings();

        Array<unsigned long long> list;
        // strtoull stops at the first character that is not a digit, so "96k" gives 96; a number
        // too large for 64 bits gives the largest value.
        for (const auto& token : tokens)
            list.add (std::strtoull (token.toRawUTF8(), nullptr, 10));
        return list;
    }
}

//==============================================================================
void XDanteDeviceID::XsetDanteDeviceVendor (const char* bytes, int fieldWidth)
{
    vendor = xtextFromField (bytes, fieldWidth, C_nameLimit);
}

void XDanteDeviceID::XsetDanteDeviceProductType (const char* bytes, int fieldWidth)
{
    productType = xtextFromField (bytes, fieldWidth, C_nameLimit);
}

void XDanteDeviceID::XsetDanteDeviceModelName (const char* bytes, int fieldWidth)
{
    danteModelName = xtextFromField (bytes, fieldWidth, C_nameLimit);
}

//==============================================================================
const XDanteDeviceID::Interface* XDanteDeviceID::xinterface (int number, const char* operation) const
{
    // The check is against the array size, not interfaceCount, so an interface's settings can be
    // stored before the count is known.
    if (number >= 0 && number < C_maxInterfaces)
        return &interfaces[number];

    XLogger::Xlog (XLogLevelError, "XDanteDeviceID->" + String (operation) + ": Invalid interface Number " + String (number));
    return nullptr;
}

XDanteDeviceID::Interface* XDanteDeviceID::xinterface (int number, const char* operation)
{
    // Shares the check and the log line of the const overload; the cast only takes back the const
    // added here.
    return const_cast<Interface*> (static_cast<const XDanteDeviceID*> (this)->xinterface (number, operation));
}

int XDanteDeviceID::xinterfacesInUse() const
{
    // The count comes unchecked from the setter or the XML, so it is limited here: 5 gives 2 and
    // -1 gives 0. Loops over the interfaces must use this, while interfaceCount itself is kept,
    // compared and saved as given.
    return jlimit (0, (int) C_maxInterfaces, interfaceCount);
}

const unsigned char* XDanteDeviceID::XgetDanteDeviceMac (int number) const
{
    // Like the other address getters, this returns a pointer into the record: it shows later
    // changes and is valid only as long as the record lives, so callers that need the bytes longer
    // must copy them.
    const auto* port = xinterface (number, "XgetDanteDeviceMac");
    return port != nullptr ? port->mac : nullptr;
}

void XDanteDeviceID::XsetDanteDeviceMac (int number, const unsigned char* mac)
{
    if (auto* port = xinterface (number, "XsetDanteDeviceMac"))
        xcopyBytes (port->mac, mac, sizeof (port->mac));
}

const unsigned char* XDanteDeviceID::XgetDanteDeviceIP (int number) const
{
    const auto* port = xinterface (number, "XgetDanteDeviceIP");
    return port != nullptr ? port->ip : nullptr;
}

void XDanteDeviceID::XsetDanteDeviceIP (int number, const unsigned char* address)
{
    if (auto* port = xinterface (number, "XsetDanteDeviceIP"))
        xcopyBytes (port->ip, address, sizeof (port->ip));
}

const unsigned char* XDanteDeviceID::XgetDanteDeviceSubnetMask (int number) const
{
    const auto* port = xinterface (number, "XgetDanteDeviceSubnetMask");
    return port != nullptr ? port->subnetMask : nullptr;
}

void XDanteDeviceID::XsetDanteDeviceSubnetMask (int number, const unsigned char* address)
{
    if (auto* port = xinterface (number, "XsetDanteDeviceSubnetMask"))
        xcopyBytes (port->subnetMask, address, sizeof (port->subnetMask));
}

const unsigned char* XDanteDeviceID::XgetDanteDeviceGateway (int number) const
{
    const auto* port = xinterface (number, "XgetDanteDeviceGateway");
    return port != nullptr ? port->gateway : nullptr;
}

void XDanteDeviceID::XsetDanteDeviceGateway (int number, const unsigned char* address)
{
    if (auto* port = xinterface (number, "XsetDanteDeviceGateway"))
        xcopyBytes (port->gateway, address, sizeof (port->gateway));
}

const unsigned char* XDanteDeviceID::XgetDanteDeviceDNS (int number) const
{
    const auto* port = xinterface (number, "XgetDanteDeviceDNS");
    return port != nullptr ? port->dns : nullptr;
}

void XDanteDeviceID::XsetDanteDeviceDNS (int number, const unsigned char* address)
{
    if (auto* port = xinterface (number, "XsetDanteDeviceDNS"))
        xcopyBytes (port->dns, address, sizeof (port->dns));
}

bool XDanteDeviceID::XgetDanteDeviceDHCP (int number) const
{
    const auto* port = xinterface (number, "XgetDanteDeviceDHCP");
    // False can mean DHCP off or a refused number; only the log tells them apart.
    return port != nullptr && port->dhcp;
}

void XDanteDeviceID::XsetDanteDeviceDHCP (int number, bool on)
{
    if (auto* port = xinterface (number, "XsetDanteDeviceDHCP"))
        port->dhcp = on;
}

//==============================================================================
bool XDanteDeviceID::Interface::isSame (const Interface& other) const
{
    // memcmp compares the full width and goes on past zero bytes, which are ordinary values in an
    // address; a string comparison would stop there.
    return std::memcmp (mac, other.mac, sizeof (mac)) == 0
        && std::memcmp (ip, other.ip, sizeof (ip)) == 0
        && std::memcmp (subnetMask, other.subnetMask, sizeof (subnetMask)) == 0
        && std::memcmp (gateway, other.gateway, sizeof (gateway)) == 0
        && std::memcmp (dns, other.dns, sizeof (dns)) == 0
        && dhcp == other.dhcp;
}

bool XDanteDeviceID::XisTheSameID (const XDeviceID* other) const
{
    // A null pointer or a record of another type gives null here and so compares as different.
    const auto* dante = dynamic_cast<const XDanteDeviceID*> (other);
    if (dante == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;

    // interfaceCount takes part as the raw number, so records with counts 2 and 3 differ although
    // both use two interfaces. Once the counts are equal, the loop below covers the same
    // interfaces in both records.
    if (! (inputCount == dante->inputCount
           && outputCount == dante->outputCount
           && interfaceCount == dante->interfaceCount
           && vendor == dante->vendor
           && productType == dante->productType
           && productVersion == dante->productVersion
           && danteModelName == dante->danteModelName
           && softwareVersion == dante->softwareVersion
           && firmwareVersion == dante->firmwareVersion
           && sampleRate == dante->sampleRate
           && encoding == dante->encoding
           && capabilityMask == dante->capabilityMask
           && preferredMaster == dante->preferredMaster
           && slaveOnly == dante->slaveOnly))
        return false;

    // Entries beyond the count are ignored: with a count of 1, differences in interface 1 do not
    // matter.
    for (int number = 0; number < xinterfacesInUse(); ++number)
        if (! interfaces[number].isSame (dante->interfaces[number]))
            return false;

    return true;
}

void XDanteDeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    // The base class's copy runs for whatever source is given; the Dante part follows only when
    // the source is another Dante record.
    XDeviceID::XcopyFromIDObject (other, keepPresetHashes);

    const auto* dante = dynamic_cast<const XDanteDeviceID*> (other);
    if (dante == nullptr || dante == this)
        return;

    vendor = dante->vendor;
    inputCount = dante->inputCount;
    outputCount = dante->outputCount;
    // Must be copied before the loop at the end, which takes its limit from it: with an old count
    // of 1 and a new one of 2, interface 1 would otherwise be left out.
    interfaceCount = dante->interfaceCount;
    productType = dante->productType;
    productVersion = dante->productVersion;
    danteModelName = dante->danteModelName;
    softwareVersion = dante->softwareVersion;
    firmwareVersion = dante->firmwareVersion;
    sampleRate = dante->sampleRate;
    availableSampleRates = dante->availableSampleRates;
    encoding = dante->encoding;
    availableEncodings = dante->availableEncodings;
    capabilityMask = dante->capabilityMask;
    preferredMaster = dante->preferredMaster;
    slaveOnly = dante->slaveOnly;

    // Entries beyond the copied count keep their old contents.
    for (int number = 0; number < xinterfacesInUse(); ++number)
        interfaces[number] = dante->interfaces[number];
}

//==============================================================================
bool XDanteDeviceID::XloadDeviceIDXMLAttribute (const XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    manufacturerID = xreadUnsigned64Attribute (element, "DANTE_MANUFACTURER_ID");
    modelID = xreadUnsigned64Attribute (element, "DANTE_MODEL_ID");
    // A missing text attribute gives an empty text, which matches the saving side, where empty
    // texts are left out.
    vendor = element->getStringAttribute ("DANTE_VENDOR_NAME");
    productType = element->getStringAttribute ("DANTE_PRODUCT_TYPE");
    productVersion = element->getStringAttribute ("DANTE_PRODUCT_VERSION");
    danteModelName = element->getStringAttribute ("DANTE_MODEL_NAME");
    softwareVersion = element->getStringAttribute ("DANTE_SW_VERSION");
    firmwareVersion = element->getStringAttribute ("DANTE_FW_VERSION");
    sampleRate = xreadUnsigned64Attribute (element, "DANTE_SRATE");
    availableSampleRates = xsplitNumbers (element->getStringAttribute ("DANTE_AVAIL_SRATE"));
    encoding = xreadUnsigned64Attribute (element, "DANTE_ENC");
    availableEncodings = xsplitNumbers (element->getStringAttribute ("DANTE_AVAIL_ENC"));
    capabilityMask = xreadUnsigned32Attribute (element, "DANTE_CAP_MASK");
    preferredMaster = xreadFlagAttribute (element, "DANTE_CLOCK_PREFERRED_MASTER");
    slaveOnly = xreadFlagAttribute (element, "DANTE_CLOCK_SLAVE_ONLY");
    inputCount = element->getIntAttribute ("DANTE_NUM_IN", 0);
    outputCount = element->getIntAttribute ("DANTE_NUM_OUT", 0);
    // Read before the loop, which it limits; without the attribute the count is 0 and the
    // interface entries keep what they held.
    interfaceCount = element->getIntAttribute ("DANTE_NUM_INTERFACE", 0);

    for (int number = 0; number < xinterfacesInUse(); ++number)
    {
        auto& port = interfaces[number];
        // Interface 0 reads DANTE_IP_ADDRESS_0 and interface 1 DANTE_IP_ADDRESS_1; the saving loop
        // builds the same names.
        const String suffix = "_" + String (number);
        xreadMacAttribute (element, "DANTE_MAC_ADDRESS" + suffix, port.mac);
        xreadAddressAttribute (element, "DANTE_IP_ADDRESS" + suffix, port.ip);
        xreadAddressAttribute (element, "DANTE_SUBNET" + suffix, port.subnetMask);
        xreadAddressAttribute (element, "DANTE_GATEWAY" + suffix, port.gateway);
        xreadAddressAttribute (element, "DANTE_DNS" + suffix, port.dns);
        port.dhcp = xreadFlagAttribute (element, "DANTE_DHCP" + suffix);
    }

    return true;
}

bool XDanteDeviceID::XupdateDeviceIDXML (FileOutputStream* stream)
{
    return xupdateDeviceIDXMLElement (stream, C_elementName);
}

bool XDanteDeviceID::XupdateDeviceIDXMLAttribute (FileOutputStream* stream)
{
    // A false return can leave attributes already written in the stream, as nothing here takes
    // them back.
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream))
        return false;

    // Leaving out an unset value counts as success, so that the chain of conditions below goes on;
    // only a failed write stops it.
    const auto appendIDIfSet = [stream] (const char* name, unsigned long long value)
    {
        return value == 0 || xappendAttribute (stream, name, String ((uint64) value));
    };
    const auto appendTextIfSet = [stream] (const char* name, const String& value)
    {
        return value.isEmpty() || xappendTextAttribute (stream, name, value);
    };
    const auto appendTrueIfSet = [stream] (const char* name, bool value)
    {
        return ! value || xappendFlagAttribute (stream, name, true);
    };

    // Rates, encoding, mask and counts are written even when 0. The conditions are evaluated from
    // left to right, so the attributes come out in this order and the first failure ends the
    // writing.
    if (! (appendIDIfSet ("DANTE_MANUFACTURER_ID", manufacturerID)
           && appendIDIfSet ("DANTE_MODEL_ID", modelID)
           && appendTextIfSet ("DANTE_VENDOR_NAME", vendor)
           && appendTextIfSet ("DANTE_PRODUCT_TYPE", productType)
           && appendTextIfSet ("DANTE_PRODUCT_VERSION", productVersion)
           && appendTextIfSet ("DANTE_MODEL_NAME", danteModelName)
           && appendTextIfSet ("DANTE_SW_VERSION", softwareVersion)
           && appendTextIfSet ("DANTE_FW_VERSION", firmwareVersion)
           && xappendAttribute (stream, "DANTE_SRATE", String ((uint64) sampleRate))
           && xappendAttribute (stream, "DANTE_ENC", String ((uint64) encoding))
           && xappendAttribute (stream, "DANTE_CAP_MASK", String ((uint64) capabilityMask))
           && appendTrueIfSet ("DANTE_CLOCK_PREFERRED_MASTER", preferredMaster)
           && appendTrueIfSet ("DANTE_CLOCK_SLAVE_ONLY", slaveOnly)
           && xappendAttribute (stream, "DANTE_NUM_IN", String (inputCount))
           && xappendAttribute (stream, "DANTE_NUM_OUT", String (outputCount))
           && xappendAttribute (stream, "DANTE_NUM_INTERFACE", String (interfaceCount))))
        return false;

    // With a stored count of 5, DANTE_NUM_INTERFACE says 5 but only the attributes of interfaces 0
    // and 1 follow; loading applies the same limit.
    for (int number = 0; number < xinterfacesInUse(); ++number)
    {
        const auto& port = interfaces[number];
        const String suffix = "_" + String (number);
        if (! (xappendMacAttribute (stream, "DANTE_MAC_ADDRESS" + suffix, port.mac)
               && xappendAddressAttribute (stream, "DANTE_IP_ADDRESS" + suffix, port.ip)
               && xappendAddressAttribute (stream, "DANTE_SUBNET" + suffix, port.subnetMask)
               && xappendAddressAttribute (stream, "DANTE_GATEWAY" + suffix, port.gateway)
               && xappendAddressAttribute (stream, "DANTE_DNS" + suffix, port.dns)
               && xappendFlagAttribute (stream, "DANTE_DHCP" + suffix, port.dhcp)))
            return false;
    }

    // Loading finds attributes by name, so their place at the end has no effect. An empty list is
    // written as an empty text, which xsplitNumbers turns back into an empty list.
    return xappendAttribute (stream, "DANTE_AVAIL_SRATE", xjoinNumbers (availableSampleRates))
        && xappendAttribute (stream, "DANTE_AVAIL_ENC", xjoinNumbers (availableEncodings));
}

std::unique_ptr<XDeviceID> XDanteDeviceID::XcloneDeviceID() const
{
    // The copy constructor is private, so std::make_unique could not call it. This copy also takes
    // the two IDs and the unused interface entries, which XcopyFromIDObject leaves alone.
    return std::unique_ptr<XDeviceID> (new XDanteDeviceID (*this));
}
