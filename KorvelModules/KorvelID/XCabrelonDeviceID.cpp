#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XCabrelonDeviceID.h"

const String XCabrelonDeviceID::C_elementName ("DEVICE_CABRELON");

void XCabrelonDeviceID::XsetDeviceLocalPassword (const char* bytes, int fieldWidth)
{
    localPassword = xtextFromField (bytes, fieldWidth, C_passwordLimit);
}

void XCabrelonDeviceID::XsetDevicePassword (const char* bytes, int fieldWidth)
{
    devicePassword = xtextFromField (bytes, fieldWidth, C_passwordLimit);
}

//==============================================================================
bool XCabrelonDeviceID::XisTheSameID (const XDeviceID* other) const
{
    const auto* cabrelon = dynamic_cast<const XCabrelonDeviceID*> (other);

    return cabrelon != nullptr
        && XDeviceID::XisTheSameID (other)
        && devicePassword == cabrelon->devicePassword
        && bootID == cabrelon->bootID
        && std::memcmp (analogInfo, cabrelon->analogInfo, sizeof (analogInfo)) == 0
        && std::memcmp (frontPanelInfo, cabrelon->frontPanelInfo, sizeof (frontPanelInfo)) == 0
        && dantePorts[0].XisSame (cabrelon->dantePorts[0], false)
        && dantePorts[1].XisSame (cabrelon->dantePorts[1], false)
        && std::memcmp (dnsIP, cabrelon->dnsIP, sizeof (dnsIP)) == 0
        && ntpEnabled == cabrelon->ntpEnabled
        && timeZone == cabrelon->timeZone
        && consoleApplication == cabrelon->consoleApplication
        && supportFWUpgrade == cabrelon->supportFWUpgrade
        && upgrading == cabrelon->upgrading;
}

bool XCabrelonDeviceID::XisTheSameFirmwareUpgradeStatus (const XCabrelonDeviceID* other) const
{
    return other != nullptr && upgrading == other->upgrading;
}

void XCabrelonDeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    XDeviceID::XcopyFromIDObject (other, keepPresetHashes);

    const auto* cabrelon = dynamic_cast<const XCabrelonDeviceID*> (other);
    if (cabrelon == nullptr || cabrelon == this)
        return;

    // What the user entered on this side survives a fresh device-information reply.
    if (! keepPresetHashes)
        localPassword = cabrelon->localPassword;

    devicePassword = cabrelon->devicePassword;
    bootID = cabrelon->bootID;
    std::memcpy (analogInfo, cabrelon->analogInfo, sizeof (analogInfo));
    std::memcpy (frontPanelInfo, cabrelon->frontPanelInfo, sizeof (frontPanelInfo));
    upgradeError = cabrelon->upgradeError;
    dspStatus = cabrelon->dspStatus;
    lastRecalledPreset = cabrelon->lastRecalledPreset;
    uninitializedFlag = cabrelon->uninitializedFlag;
    dantePorts[0] = cabrelon->dantePorts[0];
    dantePorts[1] = cabrelon->dantePorts[1];
    std::memcpy (dnsIP, cabrelon->dnsIP, sizeof (dnsIP));
    ntpEnabled = cabrelon->ntpEnabled;
    timeZone = cabrelon->timeZone;
    consoleApplication = cabrelon->consoleApplication;
    netlistSize = cabrelon->netlistSize;
    netlistHash = cabrelon->netlistHash;
    schematicSize = cabrelon->schematicSize;
    schematicHash = cabrelon->schematicHash;
    supportFWUpgrade = cabrelon->supportFWUpgrade;
    upgrading = cabrelon->upgrading;
}

//==============================================================================
bool XCabrelonDeviceID::XloadDeviceIDXMLAttribute (const XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    localPassword = element->getStringAttribute ("LOCAL_PASS");
    devicePassword = element->getStringAttribute ("PASSWORD0");
    bootID = (unsigned short) (element->getIntAttribute ("BOOT_ID", 0) & 0xffff);
    analogInfo[0] = (unsigned char) (element->getIntAttribute ("ANALOG_ID", 0) & 0xff);
    analogInfo[1] = (unsigned char) (element->getIntAttribute ("ANALOG_VERSION", 0) & 0xff);
    frontPanelInfo[0] = (unsigned char) (element->getIntAttribute ("PANEL_ID", 0) & 0xff);
    frontPanelInfo[1] = (unsigned char) (element->getIntAttribute ("PANEL_VERSION", 0) & 0xff);
    lastRecalledPreset = (unsigned char) (element->getIntAttribute ("LAST_RECALLED_PRESET", 0) & 0xff);
    uninitializedFlag = (unsigned char) (element->getIntAttribute ("UNINIT", 0) & 0xff);
    dantePorts[0].XloadXMLAttribute (element, 1, false);
    dantePorts[1].XloadXMLAttribute (element, 2, false);
    xreadAddressAttribute (element, "DNS_IP", dnsIP);
    ntpEnabled = xreadFlagAttribute (element, "NTP");
    timeZone = element->getStringAttribute ("TIMEZONE");
    consoleApplication = (KorvelConsoleAppFlag) element->getIntAttribute ("CONSOLE_APP", 0);
    netlistSize = xreadUnsigned32Attribute (element, "NETLIST_SIZE");
    netlistHash = element->getStringAttribute ("NETLIST_HASH");
    schematicSize = xreadUnsigned32Attribute (element, "SCHEMATIC_SIZE");
    schematicHash = element->getStringAttribute ("SCHEMATIC_HASH");
    supportFWUpgrade = xreadFlagAttribute (element, "FW_UPGRADE");
    upgrading = xreadFlagAttribute (element, "UPGRADING");
    return true;
}

bool XCabrelonDeviceID::XupdateDeviceIDXML (FileOutputStream* stream)
{
    return xupdateDeviceIDXMLElement (stream, C_elementName);
}

bool XCabrelonDeviceID::XupdateDeviceIDXMLAttribute (FileOutputStream* stream)
{
    const auto number = [] (int value) { return String (value); };

    return XDeviceID::XupdateDeviceIDXMLAttribute (stream)
        && (localPassword.isEmpty() || xappendTextAttribute (stream, "LOCAL_PASS", localPassword))
        && (devicePassword.isEmpty() || xappendTextAttribute (stream, "PASSWORD0", devicePassword))
        && xappendAttribute (stream, "BOOT_ID", number (bootID))
        && xappendAttribute (stream, "ANALOG_ID", number (analogInfo[0]))
        && xappendAttribute (stream, "ANALOG_VERSION", number (analogInfo[1]))
        && xappendAttribute (stream, "PANEL_ID", number (frontPanelInfo[0]))
        && xappendAttribute (stream, "PANEL_VERSION", number (frontPanelInfo[1]))
        && xappendAttribute (stream, "LAST_RECALLED_PRESET", number (lastRecalledPreset))
        && xappendAttribute (stream, "UNINIT", number (uninitializedFlag))
        && dantePorts[0].XupdateXMLAttribute (stream, 1, false)
        && dantePorts[1].XupdateXMLAttribute (stream, 2, false)
        && xappendAddressAttribute (stream, "DNS_IP", dnsIP)
        && xappendFlagAttribute (stream, "NTP", ntpEnabled)
        && (timeZone.isEmpty() || xappendTextAttribute (stream, "TIMEZONE", timeZone))
        && xappendAttribute (stream, "CONSOLE_APP", number ((int) consoleApplication))
        && xappendAttribute (stream, "NETLIST_SIZE", String ((uint64) netlistSize))
        && xappendTextAttribute (stream, "NETLIST_HASH", netlistHash)
        && xappendAttribute (stream, "SCHEMATIC_SIZE", String ((uint64) schematicSize))
        && xappendTextAttribute (stream, "SCHEMATIC_HASH", schematicHash)
        && (! supportFWUpgrade || xappendFlagAttribute (stream, "FW_UPGRADE", true))
        && (! upgrading || xappendFlagAttribute (stream, "UPGRADING", true));
}

std::unique_ptr<XDeviceID> XCabrelonDeviceID::XcloneDeviceID() const
{
    return std::unique_ptr<XDeviceID> (new XCabrelonDeviceID (*this));
}
