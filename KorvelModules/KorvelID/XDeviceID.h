#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/KorvelDeviceIDTypes.h"
#include <atomic>
#include <memory>

// The identity and last-known state of one networked unit as this program knows it: device ID
// (from the MAC), name, model, version, addresses, the two status words, the progress of a
// running action and the preset hashes. Each device family derives its own record and its own
// XML element; records are owned and deleted through this base.
//
// A record is a plain value object: its owner keeps readers out while it changes it. The one
// exception is the device status word, which is changed bit by bit with atomic operations, so
// that the controller's own record can be marked from one thread while heartbeats read it on
// another.
class XDeviceID
{
public:
    XDeviceID();
    virtual ~XDeviceID() = default;

    // A new record of the same family, equal to this one in every field (status words, progress
    // and preset hashes included). Each family gives its own.
    virtual std::unique_ptr<XDeviceID> XcloneDeviceID() const;

    //==============================================================================
    // XML: the element has no children; its attributes are the base attributes followed by the
    // family's. The reader sets every field it reads, missing attributes included.
    bool XloadDeviceIDXML (const XmlElement* element);
    virtual bool XloadDeviceIDXMLAttribute (const XmlElement* element);
    virtual bool XupdateDeviceIDXML (FileOutputStream* stream);
    virtual bool XupdateDeviceIDXMLAttribute (FileOutputStream* stream);

    // Fresh information about a unit is compared and merged with these. The status words and
    // the progress are never compared or copied; keepPresetHashes leaves this record's preset
    // hashes (and the local passwords of the families) as they are.
    virtual bool XisTheSameID (const XDeviceID* other) const;
    virtual void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes);

    bool XisTheSameDeviceIDNumber (const XDeviceID* other) const;
    bool XisTheSameName (const XDeviceID* other) const;
    bool XisTheSameDeviceModelName (const XDeviceID* other) const;
    bool XisTheSameEthernetConfig (const String& ip, const String& gateway, const String& mask, bool dhcp) const;

    //==============================================================================
    unsigned long long XgetDeviceID() const                 { return deviceID; }
    void XsetDeviceID (unsigned long long id)               { deviceID = id; }

    // The text setters store the text unchanged. The byte setters take a text cut from a
    // device's fixed-width field: they read at most the field's width and at most the limit
    // (32 bytes for name and model, 16 for the version), up to the first 0x00 or 0xFF byte.
    const String& XgetDeviceName() const                    { return deviceName; }
    void XsetDeviceName (const String& name)                { deviceName = name; }
    void XsetDeviceName (const char* bytes, int fieldWidth = C_nameLimit);
    const String& XgetDeviceModelName() const               { return deviceModelName; }
    void XsetDeviceModelName (const String& name)           { deviceModelName = name; }
    void XsetDeviceModelName (const char* bytes, int fieldWidth = C_nameLimit);
    virtual const String& XgetDeviceVersion() const         { return deviceVersion; }
    void XsetDeviceVersion (const String& version)          { deviceVersion = version; }
    void XsetDeviceVersion (const char* bytes, int fieldWidth = C_versionLimit);

    const String& XgetDeviceIPString() const                { return deviceIPString; }
    const String& XgetDeviceBroadcastIPString() const       { return deviceBroadcastString; }

    // Addresses are the bytes inside the record, first byte = first number of the text form.
    // Setting the IP address or the mask recomputes the broadcast address.
    const unsigned char* XgetDeviceMac() const              { return deviceMac; }
    unsigned char* XgetDeviceMac()                          { return deviceMac; }
    void XsetDeviceMac (const unsigned char* mac);
    const unsigned char* XgetDeviceIP() const               { return deviceIP; }
    unsigned char* XgetDeviceIP()                           { return deviceIP; }
    void XsetDeviceIP (const unsigned char* ip);
    const unsigned char* XgetDeviceGateway() const          { return deviceGateway; }
    unsigned char* XgetDeviceGateway()                      { return deviceGateway; }
    void XsetDeviceGateway (const unsigned char* gateway);
    const unsigned char* XgetDeviceSubnetMask() const       { return deviceSubnetMask; }
    unsigned char* XgetDeviceSubnetMask()                   { return deviceSubnetMask; }
    void XsetDeviceSubnetMask (const unsigned char* mask);
    bool XgetDeviceDHCPEnabled() const                      { return deviceDHCPEnabled; }
    void XsetDeviceDHCPEnabled (bool enabled)               { deviceDHCPEnabled = enabled; }

    //==============================================================================
    // The status word the unit reports.
    unsigned int XgetDeviceStatusFlag() const               { return deviceStatusFlag.load(); }
    void XsetDeviceStatusFlag (unsigned int flag)           { deviceStatusFlag.store (flag); }
    // Setting: true when none of the bits was set, and then all are set. Clearing: true when
    // any of them was set, and then all are cleared. Otherwise false and nothing changes.
    bool XupdateDeviceStatus (KorvelDeviceStatusFlag flag, bool set);

    bool XisDeviceBusy() const                  { return xhasStatus (KorvelDeviceStatusBusy); }
    bool XisDeviceFlashing() const              { return xhasStatus (KorvelDeviceStatusFlashing); }
    bool XisDeviceMute() const                  { return xhasStatus (KorvelDeviceStatusMute); }
    bool XisDeviceOverheat() const              { return xhasStatus (KorvelDeviceStatusOverheat); }
    bool XisDeviceDSPError() const              { return xhasStatus (KorvelDeviceStatusDSPError); }
    bool XisDeviceLoadingNetlist() const        { return xhasStatus (KorvelDeviceStatusLoadingNetlist); }
    bool XisDeviceUpgradingFW() const           { return xhasStatus (KorvelDeviceStatusUpgradingFW); }
    bool XisDeviceUpdatingConfig() const        { return xhasStatus (KorvelDeviceStatusUpdatingConfig); }
    bool XisDeviceInfoUpdated() const           { return xhasStatus (KorvelDeviceStatusInfoUpdated); }
    bool XisDeviceDSPCore1Overload() const      { return xhasStatus (KorvelDeviceStatusDSPCore1Overload); }
    bool XisDeviceDSPCore2Overload() const      { return xhasStatus (KorvelDeviceStatusDSPCore2Overload); }
    bool XisDeviceRecoveryInProgress() const    { return xhasStatus (KorvelDeviceStatusRecoveryInProgress); }
    bool XisDeviceSamplingRateMismatch() const  { return xhasStatus (KorvelDeviceStatusSamplingRateMismatch); }
    bool XisDeviceFirmwareUpgradeError() const  { return xhasStatus (KorvelDeviceStatusFirmwareUpgradeError); }
    bool XisDeviceFaultDCVoltage() const        { return xhasStatus (KorvelDeviceStatusFaultDCVoltage); }
    bool XisDeviceFaultOverCurrent() const      { return xhasStatus (KorvelDeviceStatusFaultOverCurrent); }
    bool XisDeviceFaultOverVoltage() const      { return xhasStatus (KorvelDeviceStatusFaultOverVoltage); }
    bool XisDeviceFaultUnderVoltage() const     { return xhasStatus (KorvelDeviceStatusFaultUnderVoltage); }
    bool XisDeviceFaultOverTempShutdown() const { return xhasStatus (KorvelDeviceStatusFaultOverTempShutdown); }
    bool XisDeviceFaultOverTempWarning() const  { return xhasStatus (KorvelDeviceStatusFaultOverTempWarning); }
    bool XisDeviceFaultAmpShutdown() const      { return xhasStatus (KorvelDeviceStatusFaultAmpShutdown); }

    // The status word this program keeps about the unit.
    unsigned int XgetDeviceLocalStatusFlag() const          { return deviceLocalStatusFlag; }
    void XsetDeviceLocalStatusFlag (unsigned int flag)      { deviceLocalStatusFlag = flag; }
    bool XupdateDeviceLocalStatus (KorvelDeviceLocalStatusFlag flag, bool set);
    bool XisDeviceActionInProgress() const;
    // Local bit 1; `clockAhead` receives local bit 4.
    bool XisDeviceRTCError (bool& clockAhead) const;

    // Progress of a running action (local bit 0).
    double XgetDeviceCurrentProgress() const                { return progressValue; }
    const String& XgetDeviceCurrentProgressName() const     { return progressName; }
    void XupdateDeviceCurrentProgress (double value, const String& name);
    void XclearDeviceCurrentProgress();

    //==============================================================================
    // Preset hashes of slots 0 to 199; other indexes are ignored.
    void XsetDevicePresetHash (unsigned short index, const String& hash);
    String XgetDevicePresetHash (unsigned short index) const;
    void XclearAllPresetHash();

    static constexpr int C_presetHashCount = 200;
    static constexpr int C_nameLimit = 32;
    static constexpr int C_versionLimit = 16;
    static const String C_elementName;  // "DEVICE"

protected:
    // The element writer every family uses: line feed, "<" tag, the record's attributes,
    // ">", line feed, "</" tag ">".
    bool xupdateDeviceIDXMLElement (FileOutputStream* stream, const String& tag);

    // One attribute piece: blank, name, "=", quoted value. The text form escapes the value.
    static bool xappendAttribute (FileOutputStream* stream, const String& name, const String& value);
    static bool xappendTextAttribute (FileOutputStream* stream, const String& name, const String& value);
    static bool xappendFlagAttribute (FileOutputStream* stream, const String& name, bool value);
    static bool xappendAddressAttribute (FileOutputStream* stream, const String& name, const unsigned char* address);
    static bool xappendMacAttribute (FileOutputStream* stream, const String& name, const unsigned char* mac);

    // Readers with the defaults of a missing attribute: addresses and MACs all zero, numbers 0,
    // flags on only for exactly "TRUE".
    static void xreadAddressAttribute (const XmlElement* element, const String& name, unsigned char* address);
    static void xreadMacAttribute (const XmlElement* element, const String& name, unsigned char* mac);
    static bool xreadFlagAttribute (const XmlElement* element, const String& name);
    static unsigned long long xreadUnsigned64Attribute (const XmlElement* element, const String& name);
    // The low 32 bits of the decimal number, so that unsigned values above 2^31 read back.
    static unsigned int xreadUnsigned32Attribute (const XmlElement* element, const String& name);

    // A text of at most `limit` bytes cut from a field of `fieldWidth` bytes.
    static String xtextFromField (const char* bytes, int fieldWidth, int limit);
    static void xcopyBytes (unsigned char* target, const unsigned char* source, size_t count);

private:
    bool xhasStatus (KorvelDeviceStatusFlag flag) const     { return (deviceStatusFlag.load() & flag) != 0; }
    void xcomputeBroadcast();

    unsigned long long deviceID = 0;
    String deviceName;
    String deviceModelName;
    String deviceVersion;
    String deviceIPString;
    String deviceBroadcastString;
    unsigned char deviceMac[6] = {};
    unsigned char deviceIP[4] = {};
    unsigned char deviceGateway[4] = {};
    unsigned char deviceSubnetMask[4] = {};
    unsigned char deviceBroadcast[4] = { 255, 255, 255, 255 };
    bool deviceDHCPEnabled = true;
    HashMap<int, String> presetHashes { 101 };
    std::atomic<unsigned int> deviceStatusFlag { 0 };
    unsigned int deviceLocalStatusFlag = 0;
    String progressName;
    double progressValue = 0.0;

protected:
    // The whole record, for XcloneDeviceID.
    XDeviceID (const XDeviceID& other);

private:
    XDeviceID& operator= (const XDeviceID&) = delete;

    JUCE_LEAK_DETECTOR (XDeviceID)
};
