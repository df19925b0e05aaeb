#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"
#include <cstdlib>

const String XDeviceID::C_elementName ("DEVICE");

XDeviceID::XDeviceID()
    : deviceBroadcastString (XUtility::C_ipBroadcastAddress)
{
}

XDeviceID::XDeviceID (const XDeviceID& other)
    : deviceID (other.deviceID),
      deviceName (other.deviceName),
      deviceModelName (other.deviceModelName),
      deviceVersion (other.deviceVersion),
      deviceIPString (other.deviceIPString),
      deviceBroadcastString (other.deviceBroadcastString),
      deviceDHCPEnabled (other.deviceDHCPEnabled),
      deviceStatusFlag (other.deviceStatusFlag.load()),
      deviceLocalStatusFlag (other.deviceLocalStatusFlag),
      progressName (other.progressName),
      progressValue (other.progressValue)
{
    xcopyBytes (deviceMac, other.deviceMac, sizeof (deviceMac));
    xcopyBytes (deviceIP, other.deviceIP, sizeof (deviceIP));
    xcopyBytes (deviceGateway, other.deviceGateway, sizeof (deviceGateway));
    xcopyBytes (deviceSubnetMask, other.deviceSubnetMask, sizeof (deviceSubnetMask));
    xcopyBytes (deviceBroadcast, other.deviceBroadcast, sizeof (deviceBroadcast));

    for (HashMap<int, String>::Iterator entry (other.presetHashes); entry.next();)
        presetHashes.set (entry.getKey(), entry.getValue());
}

std::unique_ptr<XDeviceID> XDeviceID::XcloneDeviceID() const
{
    return std::unique_ptr<XDeviceID> (new XDeviceID (*this));
}

//==============================================================================
void XDeviceID::XsetDeviceName (const char* bytes, int fieldWidth)
{
    deviceName = xtextFromField (bytes, fieldWidth, C_nameLimit);
}

void XDeviceID::XsetDeviceModelName (const char* bytes, int fieldWidth)
{
    deviceModelName = xtextFromField (bytes, fieldWidth, C_nameLimit);
}

void XDeviceID::XsetDeviceVersion (const char* bytes, int fieldWidth)
{
    deviceVersion = xtextFromField (bytes, fieldWidth, C_versionLimit);
}

void XDeviceID::XsetDeviceMac (const unsigned char* mac)
{
    xcopyBytes (deviceMac, mac, sizeof (deviceMac));
}

void XDeviceID::XsetDeviceIP (const unsigned char* ip)
{
    xcopyBytes (deviceIP, ip, sizeof (deviceIP));
    deviceIPString = XUtility::XconvertIpAddressToString (deviceIP);
    xcomputeBroadcast();
}

void XDeviceID::XsetDeviceGateway (const unsigned char* gateway)
{
    xcopyBytes (deviceGateway, gateway, sizeof (deviceGateway));
}

void XDeviceID::XsetDeviceSubnetMask (const unsigned char* mask)
{
    xcopyBytes (deviceSubnetMask, mask, sizeof (deviceSubnetMask));
    xcomputeBroadcast();
}

void XDeviceID::xcomputeBroadcast()
{
    for (size_t index = 0; index < sizeof (deviceBroadcast); ++index)
        deviceBroadcast[index] = (unsigned char) ((deviceIP[index] & deviceSubnetMask[index]) | (unsigned char) ~deviceSubnetMask[index]);

    deviceBroadcastString = XUtility::XconvertIpAddressToString (deviceBroadcast);
}

//==============================================================================
bool XDeviceID::XupdateDeviceStatus (KorvelDeviceStatusFlag flag, bool set)
{
    // One compare-and-swap per attempt, so that a concurrent change of another bit is never lost.
    unsigned int current = deviceStatusFlag.load();
    for (;;)
    {
        const bool anySet = (current & flag) != 0;
        if (set == anySet)
            return false;

        const unsigned int wanted = set ? (current | flag) : (current & ~(unsigned int) flag);
        if (deviceStatusFlag.compare_exchange_weak (current, wanted))
            return true;
    }
}

bool XDeviceID::XupdateDeviceLocalStatus (KorvelDeviceLocalStatusFlag flag, bool set)
{
    const bool anySet = (deviceLocalStatusFlag & flag) != 0;
    if (set == anySet)
        return false;

    if (set)
        deviceLocalStatusFlag |= flag;
    else
        deviceLocalStatusFlag &= ~(unsigned int) flag;
    return true;
}

bool XDeviceID::XisDeviceActionInProgress() const
{
    return (deviceLocalStatusFlag & KorvelDeviceLocalStatusActionInProgress) != 0;
}

bool XDeviceID::XisDeviceRTCError (bool& clockAhead) const
{
    clockAhead = (deviceLocalStatusFlag & KorvelDeviceLocalStatusRTCAhead) != 0;
    return (deviceLocalStatusFlag & KorvelDeviceLocalStatusRTCError) != 0;
}

void XDeviceID::XupdateDeviceCurrentProgress (double value, const String& name)
{
    deviceLocalStatusFlag |= KorvelDeviceLocalStatusActionInProgress;
    progressName = name;
    progressValue = value;
}

void XDeviceID::XclearDeviceCurrentProgress()
{
    deviceLocalStatusFlag &= ~(unsigned int) KorvelDeviceLocalStatusActionInProgress;
    progressValue = 0.0;
    progressName = XUtility::C_stringEmpty;
}

//==============================================================================
void XDeviceID::XsetDevicePresetHash (unsigned short index, const String& hash)
{
    if (index < C_presetHashCount)
        presetHashes.set ((int) index, hash);
}

String XDeviceID::XgetDevicePresetHash (unsigned short index) const
{
    if (index < C_presetHashCount && presetHashes.contains ((int) index))
        return presetHashes[(int) index];
    return XUtility::C_stringEmpty;
}

void XDeviceID::XclearAllPresetHash()
{
    presetHashes.clear();
}

//==============================================================================
bool XDeviceID::XisTheSameDeviceIDNumber (const XDeviceID* other) const
{
    return other != nullptr && deviceID == other->deviceID;
}

bool XDeviceID::XisTheSameName (const XDeviceID* other) const
{
    return other != nullptr && deviceName == other->deviceName;
}

bool XDeviceID::XisTheSameDeviceModelName (const XDeviceID* other) const
{
    return other != nullptr && deviceModelName == other->deviceModelName;
}

bool XDeviceID::XisTheSameEthernetConfig (const String& ip, const String& gateway, const String& mask, bool dhcp) const
{
    return deviceIPString == ip
        && XUtility::XconvertIpAddressToString (deviceGateway) == gateway
        && XUtility::XconvertIpAddressToString (deviceSubnetMask) == mask
        && deviceDHCPEnabled == dhcp;
}

bool XDeviceID::XisTheSameID (const XDeviceID* other) const
{
    return other != nullptr
        && deviceID == other->deviceID
        && deviceName == other->deviceName
        && deviceModelName == other->deviceModelName
        && deviceVersion == other->deviceVersion
        && std::memcmp (deviceMac, other->deviceMac, sizeof (deviceMac)) == 0
        && std::memcmp (deviceIP, other->deviceIP, sizeof (deviceIP)) == 0
        && std::memcmp (deviceGateway, other->deviceGateway, sizeof (deviceGateway)) == 0
        && std::memcmp (deviceSubnetMask, other->deviceSubnetMask, sizeof (deviceSubnetMask)) == 0
        && deviceDHCPEnabled == other->deviceDHCPEnabled;
}

void XDeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    if (other == nullptr || other == this)
        return;

    deviceID = other->deviceID;
    deviceName = other->deviceName;
    deviceModelName = other->deviceModelName;
    deviceVersion = other->deviceVersion;
    deviceIPString = other->deviceIPString;
    deviceBroadcastString = other->deviceBroadcastString;
    std::memcpy (deviceMac, other->deviceMac, sizeof (deviceMac));
    std::memcpy (deviceIP, other->deviceIP, sizeof (deviceIP));
    std::memcpy (deviceGateway, other->deviceGateway, sizeof (deviceGateway));
    std::memcpy (deviceSubnetMask, other->deviceSubnetMask, sizeof (deviceSubnetMask));
    std::memcpy (deviceBroadcast, other->deviceBroadcast, sizeof (deviceBroadcast));
    deviceDHCPEnabled = other->deviceDHCPEnabled;

    if (! keepPresetHashes)
    {
        presetHashes.clear();
        for (HashMap<int, String>::Iterator entry (other->presetHashes); entry.next();)
            presetHashes.set (entry.getKey(), entry.getValue());
    }
}

//==============================================================================
bool XDeviceID::XloadDeviceIDXML (const XmlElement* element)
{
    return XloadDeviceIDXMLAttribute (element);
}

bool XDeviceID::XloadDeviceIDXMLAttribute (const XmlElement* element)
{
    if (element == nullptr)
        return false;

    deviceID = xreadUnsigned64Attribute (element, "ID");
    deviceName = element->getStringAttribute ("NAME");
    deviceModelName = element->getStringAttribute ("MODEL_NAME");
    deviceVersion = element->getStringAttribute ("VERSION");
    xreadMacAttribute (element, "MAC", deviceMac);
    xreadAddressAttribute (element, "IP", deviceIP);
    xreadAddressAttribute (element, "GATEWAY", deviceGateway);
    xreadAddressAttribute (element, "SUBNET_MASK", deviceSubnetMask);
    deviceDHCPEnabled = (element->getIntAttribute ("DHCP", 0) & 0xff) != 0;
    deviceIPString = XUtility::XconvertIpAddressToString (deviceIP);

    for (int index = 0; index < C_presetHashCount; ++index)
    {
        const String hash = element->getStringAttribute ("PRESET_HASH_" + String (index));
        if (hash.isEmpty())
            presetHashes.remove (index);
        else
            presetHashes.set (index, hash);
    }

    xcomputeBroadcast();
    return true;
}

bool XDeviceID::XupdateDeviceIDXML (FileOutputStream* stream)
{
    return xupdateDeviceIDXMLElement (stream, C_elementName);
}

bool XDeviceID::XupdateDeviceIDXMLAttribute (FileOutputStream* stream)
{
    if (! xappendAttribute (stream, "ID", String ((uint64) deviceID)))
        return false;
    if (deviceName.isNotEmpty() && ! xappendTextAttribute (stream, "NAME", deviceName))
        return false;
    if (deviceModelName.isNotEmpty() && ! xappendTextAttribute (stream, "MODEL_NAME", deviceModelName))
        return false;
    if (deviceVersion.isNotEmpty() && ! xappendTextAttribute (stream, "VERSION", deviceVersion))
        return false;

    if (! (xappendMacAttribute (stream, "MAC", deviceMac)
           && xappendAddressAttribute (stream, "IP", deviceIP)
           && xappendAddressAttribute (stream, "GATEWAY", deviceGateway)
           && xappendAddressAttribute (stream, "SUBNET_MASK", deviceSubnetMask)
           && xappendAttribute (stream, "DHCP", deviceDHCPEnabled ? XUtility::C_string1 : XUtility::C_string0)))
        return false;

    // Hashes come from the devices: escaped like every other text, which leaves ordinary hash
    // texts as they are.
    for (int index = 0; index < C_presetHashCount; ++index)
        if (presetHashes.contains (index)
            && ! xappendTextAttribute (stream, "PRESET_HASH_" + String (index), presetHashes[index]))
            return false;

    return true;
}

bool XDeviceID::xupdateDeviceIDXMLElement (FileOutputStream* stream, const String& tag)
{
    return XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + tag)
        && XupdateDeviceIDXMLAttribute (stream)
        && XXMLUtility::XappendText (stream, XXMLUtility::C_sgt + XXMLUtility::C_snewline + XXMLUtility::C_scloselt
                                                 + tag + XXMLUtility::C_sgt);
}

//==============================================================================
bool XDeviceID::xappendAttribute (FileOutputStream* stream, const String& name, const String& value)
{
    return XXMLUtility::XappendAttribute (stream, name, value);
}

bool XDeviceID::xappendTextAttribute (FileOutputStream* stream, const String& name, const String& value)
{
    return xappendAttribute (stream, name, XXMLUtility::XconvertTextForXML (value));
}

bool XDeviceID::xappendFlagAttribute (FileOutputStream* stream, const String& name, bool value)
{
    return xappendAttribute (stream, name, value ? XXMLUtility::C_strue : XXMLUtility::C_sfalse);
}

bool XDeviceID::xappendAddressAttribute (FileOutputStream* stream, const String& name, const unsigned char* address)
{
    return xappendAttribute (stream, name, XUtility::XconvertIpAddressToString (address));
}

bool XDeviceID::xappendMacAttribute (FileOutputStream* stream, const String& name, const unsigned char* mac)
{
    return xappendAttribute (stream, name, XUtility::XconvertMacAddressToString (mac));
}

void XDeviceID::xreadAddressAttribute (const XmlElement* element, const String& name, unsigned char* address)
{
    // A failed parse leaves the four bytes zero.
    XUtility::XconvertStringToIPAddress (element->getStringAttribute (name), address);
}

void XDeviceID::xreadMacAttribute (const XmlElement* element, const String& name, unsigned char* mac)
{
    XUtility::XconvertStringToMacAddress (element->getStringAttribute (name), mac);
}

bool XDeviceID::xreadFlagAttribute (const XmlElement* element, const String& name)
{
    return element->getStringAttribute (name) == XXMLUtility::C_strue;
}

unsigned long long XDeviceID::xreadUnsigned64Attribute (const XmlElement* element, const String& name)
{
    const String text = element->getStringAttribute (name);
    if (text.isEmpty())
        return 0;
    return std::strtoull (text.toRawUTF8(), nullptr, 10);
}

unsigned int XDeviceID::xreadUnsigned32Attribute (const XmlElement* element, const String& name)
{
    return (unsigned int) (XNumberParser::XparseInteger (element->getStringAttribute (name)) & 0xffffffff);
}

String XDeviceID::xtextFromField (const char* bytes, int fieldWidth, int limit)
{
    const int width = jmin (fieldWidth, limit);
    if (bytes == nullptr || width <= 0)
        return XUtility::C_stringEmpty;
    return XUtility::XcreateStringFromCharArray (bytes, width);
}

void XDeviceID::xcopyBytes (unsigned char* target, const unsigned char* source, size_t count)
{
    if (source != nullptr)
        std::memcpy (target, source, count);
}
