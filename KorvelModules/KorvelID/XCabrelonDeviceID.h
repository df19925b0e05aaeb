#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XDeviceDantePort.h"

// The identity and last-known state of one Cabrelon-family unit: the base record plus what its
// device-information reply reports (password, boot ID, board infos, status codes, Dante ports,
// console application, upgrade support) and what this program keeps about it (local password,
// DNS, NTP, time zone, netlist and schematic sizes and hashes, upgrading flag).
class XCabrelonDeviceID : public XDeviceID
{
public:
    XCabrelonDeviceID() = default;
    ~XCabrelonDeviceID() override = default;

    // A new record equal to this one in every field.
    std::unique_ptr<XDeviceID> XcloneDeviceID() const override;

    // The byte forms keep at most the first 8 bytes of the field (up to a 0x00 or 0xFF byte).
    const String& XgetDeviceLocalPassword() const                 { return localPassword; }
    void XsetDeviceLocalPassword (const String& text)             { localPassword = text; }
    void XsetDeviceLocalPassword (const char* bytes, int fieldWidth = C_passwordLimit);
    const String& XgetDevicePassword() const                      { return devicePassword; }
    void XsetDevicePassword (const String& text)                  { devicePassword = text; }
    void XsetDevicePassword (const char* bytes, int fieldWidth = C_passwordLimit);

    unsigned short XgetDeviceBootID() const                       { return bootID; }
    void XsetDeviceBootID (unsigned short id)                     { bootID = id; }
    const unsigned char* XgetDeviceAnalogInfo() const             { return analogInfo; }
    void XsetDeviceAnalogInfo (const unsigned char* info)         { xcopyBytes (analogInfo, info, sizeof (analogInfo)); }
    const unsigned char* XgetDeviceFrontPanelInfo() const         { return frontPanelInfo; }
    void XsetDeviceFrontPanelInfo (const unsigned char* info)     { xcopyBytes (frontPanelInfo, info, sizeof (frontPanelInfo)); }
    unsigned char XgetDeviceUpgradeError() const                  { return upgradeError; }
    void XsetDeviceUpgradeError (unsigned char code)              { upgradeError = code; }
    unsigned char XgetDeviceDSPStatus() const                     { return dspStatus; }
    void XsetDeviceDSPStatus (unsigned char code)                 { dspStatus = code; }
    unsigned char XgetDeviceLastRecalledPreset() const            { return lastRecalledPreset; }
    void XsetDeviceLastRecalledPreset (unsigned char preset)      { lastRecalledPreset = preset; }
    unsigned char XgetDeviceUninitializedFlag() const             { return uninitializedFlag; }
    void XsetDeviceUninitializedFlag (unsigned char flag)         { uninitializedFlag = flag; }

    KORVEL_DANTE_PORT_ADDRESS_ACCESSORS (1, dantePorts[0])
    KORVEL_DANTE_PORT_ADDRESS_ACCESSORS (2, dantePorts[1])

    const unsigned char* XgetDeviceDNSIP() const                  { return dnsIP; }
    void XsetDeviceDNSIP (const unsigned char* address)           { xcopyBytes (dnsIP, address, sizeof (dnsIP)); }
    bool XgetDeviceNTPEnabled() const                             { return ntpEnabled; }
    void XsetDeviceNTPEnabled (bool on)                           { ntpEnabled = on; }
    const String& XgetDeviceTimeZone() const                      { return timeZone; }
    void XsetDeviceTimeZone (const String& text)                  { timeZone = text; }
    KorvelConsoleAppFlag XgetDeviceConsoleApplication() const     { return consoleApplication; }
    void XsetDeviceConsoleApplication (KorvelConsoleAppFlag code) { consoleApplication = code; }
    unsigned int XgetDeviceNetlistSize() const                    { return netlistSize; }
    void XsetDeviceNetlistSize (unsigned int size)                { netlistSize = size; }
    const String& XgetDeviceNetlistHash() const                   { return netlistHash; }
    void XsetDeviceNetlistHash (const String& hash)               { netlistHash = hash; }
    unsigned int XgetDeviceSchematicSize() const                  { return schematicSize; }
    void XsetDeviceSchematicSize (unsigned int size)              { schematicSize = size; }
    const String& XgetDeviceSchematicHash() const                 { return schematicHash; }
    void XsetDeviceSchematicHash (const String& hash)             { schematicHash = hash; }
    bool XgetDeviceSupportFWUpgrade() const                       { return supportFWUpgrade; }
    void XsetDeviceSupportFWUpgrade (bool on)                     { supportFWUpgrade = on; }
    bool XgetDeviceUpgrading() const                              { return upgrading; }
    void XsetDeviceUpgrading (bool on)                            { upgrading = on; }

    // Not compared: the local password, upgrade error, DSP status, last recalled preset,
    // uninitialised flag and the netlist and schematic data. With keepPresetHashes the copy
    // also leaves the local password alone.
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes) override;
    bool XisTheSameFirmwareUpgradeStatus (const XCabrelonDeviceID* other) const;

    // Element DEVICE_CABRELON.
    bool XloadDeviceIDXMLAttribute (const XmlElement* element) override;
    bool XupdateDeviceIDXML (FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (FileOutputStream* stream) override;

    static constexpr int C_passwordLimit = 8;
    static const String C_elementName;  // "DEVICE_CABRELON"

private:
    String localPassword;
    String devicePassword;
    unsigned short bootID = 0;
    unsigned char analogInfo[2] = {};
    unsigned char frontPanelInfo[2] = {};
    unsigned char upgradeError = 255;
    unsigned char dspStatus = 1;
    unsigned char lastRecalledPreset = 0;
    unsigned char uninitializedFlag = 0;
    XDeviceDantePort dantePorts[2];
    unsigned char dnsIP[4] = {};
    bool ntpEnabled = false;
    String timeZone;
    KorvelConsoleAppFlag consoleApplication = KorvelConsoleAppNone;
    unsigned int netlistSize = 0;
    String netlistHash;
    unsigned int schematicSize = 0;
    String schematicHash;
    bool supportFWUpgrade = false;
    bool upgrading = false;

    // The whole record, for XcloneDeviceID.
    XCabrelonDeviceID (const XCabrelonDeviceID&) = default;
    XCabrelonDeviceID& operator= (const XCabrelonDeviceID&) = delete;

    JUCE_LEAK_DETECTOR (XCabrelonDeviceID)
};
