#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"

class XDeviceID;

// The site settings fields that the site-settings block and the settings messages share: the
// NTP byte with the 80-byte time zone, and the six e-mail texts of 33, 33, 33, 6, 33 and 33 bytes.
struct XCabrelonSiteFields
{
    static constexpr unsigned int C_timeZoneSize = 80;
    static constexpr unsigned int C_timeZoneGroupSize = 1 + C_timeZoneSize;
    static constexpr int C_emailCount = 6;
    static constexpr unsigned int C_emailWidths[C_emailCount] = { 33, 33, 33, 6, 33, 33 };
    static constexpr unsigned int C_emailGroupSize = 171;

    // NTP is written as 1 or 0 and read as in use only for 1.
    static void XwriteTimeZone (unsigned char* position, bool ntpInUse, const String& zone);
    static void XreadTimeZone (const unsigned char* position, bool* ntpInUse, String& zone);
    // The texts in field order; a missing text writes an empty field.
    static void XwriteEmail (unsigned char* position, const StringArray& texts);
    static void XreadEmail (const unsigned char* position, String* const (&texts)[C_emailCount]);
};

//==============================================================================
// The 1024-byte device information block, the answer to the device-information request.
class XCabrelonCPUDeviceInfoPayload : public XCabrelonCPUBlockPayload
{
public:
    // The eight password slots are secret.
    XCabrelonCPUDeviceInfoPayload() : XCabrelonCPUBlockPayload (C_blockSize)
    {
        xsetSecretField (C_password, C_passwordSize * C_passwordSlotCount);
    }

    void XloadDeviceInfo (XDeviceID* record);
    void XreadDeviceInfo (XDeviceID* record) const;

    static constexpr unsigned short C_blockSize = 1024;
    // Offsets in the block (frame offset - 25).
    static constexpr unsigned int C_analogInfo = 0, C_modelName = 2, C_version = 34, C_password = 50,
                                  C_passwordSlots = 58, C_mac = 114, C_ip = 120, C_gateway = 124, C_mask = 128,
                                  C_name = 132, C_dhcp = 164, C_lastPreset = 165, C_uninitialized = 166,
                                  C_bootID = 167, C_frontPanelInfo = 169, C_upgradeError = 171, C_dspStatus = 172,
                                  C_dante1 = 173, C_dante2 = 186, C_consoleApp = 199, C_fwUpgrade = 200;
    static constexpr unsigned int C_nameSize = 32, C_versionSize = 16, C_passwordSize = 8, C_passwordSlotCount = 8;
    static constexpr unsigned char C_fwUpgradeSupported = 1, C_fwUpgradeUnsupported = 0xFF;
};

// The 128-byte short device information block: last preset, model and addresses.
class XCabrelonCPUShortDeviceInfoPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUShortDeviceInfoPayload() : XCabrelonCPUBlockPayload (C_blockSize)   {}

    void XloadDeviceInfo (XDeviceID* record);
    void XreadDeviceInfo (XDeviceID* record) const;

    static constexpr unsigned short C_blockSize = 128;
    static constexpr unsigned int C_lastPreset = 0, C_modelName = 1, C_mac = 33, C_ip = 39, C_gateway = 43, C_mask = 47;
};

// The 39-byte Ethernet setup block: three groups (control port, Dante 1, Dante 2) of IP,
// gateway, mask and DHCP byte.
class XCabrelonCPUEthernetInfoPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUEthernetInfoPayload() : XCabrelonCPUBlockPayload (C_blockSize)   {}

    // An address given as null leaves its field; the DHCP byte is always written.
    void XloadIpSetup (int group, const unsigned char* ip, const unsigned char* gateway, const unsigned char* mask,
                       unsigned char dhcp);
    // A null output is skipped.
    void XreadIpSetup (int group, unsigned char* ip, unsigned char* gateway, unsigned char* mask,
                       unsigned char* dhcp) const;

    static constexpr unsigned short C_blockSize = 39;
    static constexpr unsigned int C_groupSize = 13;
    static constexpr int C_controlGroup = 0, C_dante1Group = 1, C_dante2Group = 2;
};

// The 1024-byte site settings block: NTP, time zone, DNS server and the six e-mail texts.
class XCabrelonCPUDevicePirlacInfoPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUDevicePirlacInfoPayload() : XCabrelonCPUBlockPayload (C_blockSize)   {}

    void XloadTimeZone (bool ntpInUse, const String& zone);
    void XreadTimeZone (bool* ntpInUse, String& zone) const;
    void XloadDNSIp (const unsigned char* ip);
    void XreadDNSIp (unsigned char* ip) const;
    void XloadEmailSetting (const StringArray& texts);
    void XreadEmailSetting (String* const (&texts)[XCabrelonSiteFields::C_emailCount]) const;

    static constexpr unsigned short C_blockSize = 1024;
    static constexpr unsigned int C_timeZone = 0, C_dns = 81, C_email = 85;
};

//==============================================================================
// The device information (sent as 0x800E): a 1050-byte frame. Its password slots are secret.
class XCabrelonCPUDeviceInfoMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUDeviceInfoMessage()   { xsetPayload (new XCabrelonCPUDeviceInfoPayload()); }

    // Both act only on a Cabrelon device record. The read takes the device ID from the block's
    // MAC field, not from the frame's source.
    void XloadDeviceInfo (XDeviceID* record);
    void XreadDeviceInfo (XDeviceID* record) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUDeviceInfoMessage"; }
};

// The short device information: a 154-byte frame.
class XCabrelonCPUShortDeviceInfoMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUShortDeviceInfoMessage()   { xsetPayload (new XCabrelonCPUShortDeviceInfoPayload()); }

    void XloadDeviceInfo (XDeviceID* record);
    void XreadDeviceInfo (XDeviceID* record) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUShortDeviceInfoMessage"; }
};

// A device's new addresses (command 0x000C): a 65-byte frame.
class XCabrelonCPUEthernetInfoMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUEthernetInfoMessage()   { xsetPayload (new XCabrelonCPUEthernetInfoPayload()); }

    void XloadDeviceIpSetup (const unsigned char* ip, const unsigned char* gateway, const unsigned char* mask, unsigned char dhcp);
    void XloadDante1IpSetup (const unsigned char* ip, const unsigned char* gateway, const unsigned char* mask, unsigned char dhcp);
    void XloadDante2IpSetup (const unsigned char* ip, const unsigned char* gateway, const unsigned char* mask, unsigned char dhcp);
    void XreadDeviceIpSetup (unsigned char* ip, unsigned char* gateway, unsigned char* mask, unsigned char* dhcp) const;
    void XreadDante1IpSetup (unsigned char* ip, unsigned char* gateway, unsigned char* mask, unsigned char* dhcp) const;
    void XreadDante2IpSetup (unsigned char* ip, unsigned char* gateway, unsigned char* mask, unsigned char* dhcp) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUEthernetInfoMessage"; }
};

// A device's site settings (the reply to 0x004F): a 1050-byte frame.
class XCabrelonCPUDevicePirlacInfoMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUDevicePirlacInfoMessage()   { xsetPayload (new XCabrelonCPUDevicePirlacInfoPayload()); }

    void XloadTimeZone (bool ntpInUse, const String& zone);
    void XreadTimeZone (bool* ntpInUse, String& zone) const;
    void XloadDNSIp (const unsigned char* ip);
    void XreadDNSIp (unsigned char* ip) const;
    void XloadEmailSetting (const String& text1, const String& text2, const String& text3,
                            const String& text4, const String& text5, const String& text6);
    void XreadEmailSetting (String& text1, String& text2, String& text3, String& text4, String& text5, String& text6) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUDevicePirlacInfoMessage"; }
};
