#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XUtility.h"

const String XIP232DeviceID::C_elementName ("DEVICE_IP232");
const String XIP232DeviceID::C_defaultManufacture ("Korvel");
const String XIP232DeviceID::C_defaultIPAddressString ("0.0.0.0");

XIP232DeviceID::XIP232DeviceID()
{
    XsetDeviceName (String ("NET-232"));
    XsetDeviceModelName (String ("NET-232"));
    XsetDeviceDHCPEnabled (false);
}

void XIP232DeviceID::XsetVersionStatus (unsigned char version)
{
    versionStatus = version;
    versionString = String ((int) (version >> 4)) + "." + String ((int) (version & 0x0f));
}

void XIP232DeviceID::XsetTargetIP (const unsigned char* ip)
{
    xcopyBytes (targetIP, ip, sizeof (targetIP));
    targetIPString = XUtility::XconvertIpAddressToString (targetIP);
}

//==============================================================================
bool XIP232DeviceID::XisTheSameID (const XDeviceID* other) const
{
    const auto* adapter = dynamic_cast<const XIP232DeviceID*> (other);

    return adapter != nullptr
        && XDeviceID::XisTheSameID (other)
        && versionStatus == adapter->versionStatus
        && std::memcmp (targetIP, adapter->targetIP, sizeof (targetIP)) == 0
        && targetPort == adapter->targetPort
        && devicePort == adapter->devicePort
        && mode == adapter->mode
        && baudRate == adapter->baudRate
        && commParam == adapter->commParam
        && id == adapter->id
        && idType == adapter->idType;
}

void XIP232DeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    XDeviceID::XcopyFromIDObject (other, keepPresetHashes);

    const auto* adapter = dynamic_cast<const XIP232DeviceID*> (other);
    if (adapter == nullptr || adapter == this)
        return;

    versionStatus = adapter->versionStatus;
    versionString = adapter->versionString;
    std::memcpy (targetIP, adapter->targetIP, sizeof (targetIP));
    targetPort = adapter->targetPort;
    targetIPString = adapter->targetIPString;
    devicePort = adapter->devicePort;
    mode = adapter->mode;
    baudRate = adapter->baudRate;
    commParam = adapter->commParam;
    id = adapter->id;
    idType = adapter->idType;
}

//==============================================================================
bool XIP232DeviceID::XloadDeviceIDXMLAttribute (const XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    XsetVersionStatus ((unsigned char) (element->getIntAttribute ("IP232_VER", 0) & 0xff));
    xreadAddressAttribute (element, "TARGET_IP", targetIP);
    targetPort = (unsigned short) (element->getIntAttribute ("TARGET_PORT", 0) & 0xffff);
    devicePort = (unsigned short) (element->getIntAttribute ("DEVICE_PORT", 0) & 0xffff);
    mode = (unsigned char) (element->getIntAttribute ("IP232_MODE", 0) & 0xff);
    baudRate = xreadUnsigned32Attribute (element, "BAUDRATE");
    commParam = (unsigned char) (element->getIntAttribute ("IP232_PARAM", 0) & 0xff);
    id = (unsigned short) (element->getIntAttribute ("IP232_ID", 0) & 0xffff);
    idType = (unsigned char) (element->getIntAttribute ("IP232_IDTYPE", 0) & 0xff);
    targetIPString = XUtility::XconvertIpAddressToString (targetIP);
    return true;
}

bool XIP232DeviceID::XupdateDeviceIDXML (FileOutputStream* stream)
{
    return xupdateDeviceIDXMLElement (stream, C_elementName);
}

bool XIP232DeviceID::XupdateDeviceIDXMLAttribute (FileOutputStream* stream)
{
    // The ports go out as signed 16-bit numbers (40000 as -25536); the reader keeps the low 16
    // bits, which gives the port back.
    return XDeviceID::XupdateDeviceIDXMLAttribute (stream)
        && xappendAttribute (stream, "IP232_VER", String ((int) versionStatus))
        && xappendAddressAttribute (stream, "TARGET_IP", targetIP)
        && xappendAttribute (stream, "TARGET_PORT", String ((int) (short) targetPort))
        && xappendAttribute (stream, "DEVICE_PORT", String ((int) (short) devicePort))
        && xappendAttribute (stream, "IP232_MODE", String ((int) mode))
        && xappendAttribute (stream, "BAUDRATE", String ((uint64) baudRate))
        && xappendAttribute (stream, "IP232_PARAM", String ((int) commParam))
        && xappendAttribute (stream, "IP232_ID", String ((int) id))
        && xappendAttribute (stream, "IP232_IDTYPE", String ((int) idType));
}

std::unique_ptr<XDeviceID> XIP232DeviceID::XcloneDeviceID() const
{
    return std::unique_ptr<XDeviceID> (new XIP232DeviceID (*this));
}
