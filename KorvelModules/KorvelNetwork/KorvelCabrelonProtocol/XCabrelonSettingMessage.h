/*
 * Defines the CPU messages that each carry one device setting, together with the fixed-size blocks
 * that hold it. A message creates its payload in its constructor, and initialising the message
 * maps that payload's block into the frame; loads and reads then work on the frame bytes. Settings
 * that are a plain text or plain bytes get their message class from one macro, while time zone and
 * e-mail have more than one value and are written out. The block size fixes the frame length, so
 * both ends must agree on it.
 */
#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"

// A block that is one fixed-width text.
class XCabrelonCPUTextPayload : public XCabrelonCPUBlockPayload
{
public:
    // The width is both the size of the block and the limit for the text, so a derived class picks
    // the frame length with it: the frame sizes given below for the macro's messages are each the
    // width plus 26, as 32 gives 58.
    explicit XCabrelonCPUTextPayload (unsigned short width) : XCabrelonCPUBlockPayload (width)   {}

    void XloadText (const String& text);
    // Leaves text as it is while the block is not mapped, so a caller that needs to tell this from
    // an empty field must check the message first.
    void XreadText (String& text) const;
};

// A block of bytes that travel unchanged; a null pointer does nothing.
class XCabrelonCPUBytesPayload : public XCabrelonCPUBlockPayload
{
public:
    // The size is also the number of bytes copied from or to the caller's array, which cannot be
    // checked here because only a pointer arrives.
    explicit XCabrelonCPUBytesPayload (unsigned short size) : XCabrelonCPUBlockPayload (size)   {}

    void XloadBytes (const unsigned char* bytes);
    void XreadBytes (unsigned char* bytes) const;
};

class XCabrelonCPUDeviceNamePayload : public XCabrelonCPUTextPayload
{
public:
    XCabrelonCPUDeviceNamePayload() : XCabrelonCPUTextPayload (32)   {}
};

// The whole field is secret.
class XCabrelonCPUPasswordPayload : public XCabrelonCPUTextPayload
{
public:
    // The secret field starts at block offset 0 and its length repeats the text width. The two 8s
    // must change together, or part of the password would show in the frame dumps, which mask only
    // the secret range.
    XCabrelonCPUPasswordPayload() : XCabrelonCPUTextPayload (8)   { xsetSecretField (0, 8); }
};

// The local date and time "%Y-%m-%d %H:%M:%S": 19 bytes, no terminator.
class XCabrelonCPURTCPayload : public XCabrelonCPUTextPayload
{
public:
    // 10 bytes of date, 1 blank and 8 bytes of time make the 19.
    XCabrelonCPURTCPayload() : XCabrelonCPUTextPayload (19)   {}
};

class XCabrelonCPUDeviceDNSSetupPayload : public XCabrelonCPUBytesPayload
{
public:
    // The four bytes go out in the order the caller holds them; no byte order is applied.
    XCabrelonCPUDeviceDNSSetupPayload() : XCabrelonCPUBytesPayload (4)   {}
};

// One byte per preset 0 to 69: 0x00 for a preset the project defines, 0xFF otherwise.
class XCabrelonCPUPresetEnableMaskPayload : public XCabrelonCPUBytesPayload
{
public:
    // The preset number is the index into the block, so the caller's array must have all 70
    // entries even when few presets are defined.
    XCabrelonCPUPresetEnableMaskPayload() : XCabrelonCPUBytesPayload (70)   {}
};

class XCabrelonCPUDeviceTimeZoneSetupPayload : public XCabrelonCPUBlockPayload
{
public:
    // The group size comes from XCabrelonSiteFields, whose functions also read and write the
    // block, so size and field positions are kept in one place.
    XCabrelonCPUDeviceTimeZoneSetupPayload() : XCabrelonCPUBlockPayload (XCabrelonSiteFields::C_timeZoneGroupSize)   {}

    void XloadTimeZone (bool ntpInUse, const String& zone);
    void XreadTimeZone (bool* ntpInUse, String& zone) const;
};

class XCabrelonCPUDeviceEmailSetupPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUDeviceEmailSetupPayload() : XCabrelonCPUBlockPayload (XCabrelonSiteFields::C_emailGroupSize)   {}

    void XloadEmailSetting (const StringArray& texts);
    // The parameter is a reference to an array, so its length is part of the type and an array of
    // another length does not compile.
    void XreadEmailSetting (String* const (&texts)[XCabrelonSiteFields::C_emailCount]) const;
};

//==============================================================================
// One device setting per message; every operation acts only on its own payload kind and does
// nothing, silently, otherwise.
#define KORVEL_CABRELON_SETTING_MESSAGE(MessageClass, PayloadClass, Load, Read, Type)                        \
    class MessageClass : public XCabrelonCPUMessage                                                           \
    {                                                                                                         \
    public:                                                                                                   \
        MessageClass()   { xsetPayload (new PayloadClass()); }                                                \
        void Load (const Type value)                                                                          \
        {                                                                                                     \
            if (auto* setting = xpayloadAs<PayloadClass>())                                                   \
                xload (*setting, value);                                                                      \
        }                                                                                                     \
        void Read (Type value) const                                                                          \
        {                                                                                                     \
            if (auto* setting = xpayloadAs<PayloadClass>())                                                   \
                xread (*setting, value);                                                                      \
        }                                                                                                     \
    protected:                                                                                                \
        const char* xgetKindName() const override   { return #MessageClass; }                                 \
    private:                                                                                                  \
        static void xload (PayloadClass& setting, const Type value);                                          \
        static void xread (const PayloadClass& setting, Type value);                                          \
    };

// A device name of 32 bytes: a 58-byte frame.
KORVEL_CABRELON_SETTING_MESSAGE (XCabrelonCPUDeviceNameMessage, XCabrelonCPUDeviceNamePayload,
                                 XloadDeviceName, XreadDeviceName, String&)
// A device password of 8 bytes, secret: a 34-byte frame.
KORVEL_CABRELON_SETTING_MESSAGE (XCabrelonCPUPasswordMessage, XCabrelonCPUPasswordPayload,
                                 XloadDevicePassword, XreadDevicePassword, String&)
// The device clock: a 45-byte frame.
KORVEL_CABRELON_SETTING_MESSAGE (XCabrelonCPURTCMessage, XCabrelonCPURTCPayload, XloadRTCString, XreadRTCString, String&)
// The DNS server's 4 address bytes: a 30-byte frame.
KORVEL_CABRELON_SETTING_MESSAGE (XCabrelonCPUDeviceDNSSetupMessage, XCabrelonCPUDeviceDNSSetupPayload,
                                 XloadDNSIp, XreadDNSIp, unsigned char*)
// The 70 preset enable bytes: a 96-byte frame.
KORVEL_CABRELON_SETTING_MESSAGE (XCabrelonCPUPresetEnableMaskMessage, XCabrelonCPUPresetEnableMaskPayload,
                                 XloadPresetMask, XreadPresetMask, unsigned char*)

#undef KORVEL_CABRELON_SETTING_MESSAGE

// NTP use and the time zone: a 107-byte frame.
class XCabrelonCPUDeviceTimeZoneSetupMessage : public XCabrelonCPUMessage
{
public:
    // The base class takes ownership of the payload, so it is deleted with the message.
    XCabrelonCPUDeviceTimeZoneSetupMessage()   { xsetPayload (new XCabrelonCPUDeviceTimeZoneSetupPayload()); }

    void XloadTimeZone (bool ntpInUse, const String& zone);
    void XreadTimeZone (bool* ntpInUse, String& zone) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUDeviceTimeZoneSetupMessage"; }
};

// The six e-mail setting texts: a 197-byte frame.
class XCabrelonCPUDeviceEmailSetupMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUDeviceEmailSetupMessage()   { xsetPayload (new XCabrelonCPUDeviceEmailSetupPayload()); }

    void XloadEmailSetting (const String& text1, const String& text2, const String& text3,
                            const String& text4, const String& text5, const String& text6);
    void XreadEmailSetting (String& text1, String& text2, String& text3, String& text4, String& text5, String& text6) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUDeviceEmailSetupMessage"; }
};
