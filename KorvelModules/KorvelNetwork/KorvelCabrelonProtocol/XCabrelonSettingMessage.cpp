/*
 * Moves one device setting at a time between the caller's values and the block of a CPU frame. A
 * message finds its payload through xpayloadAs and hands the call on; the payload then reads or
 * writes its block in place, so a message must be initialised before anything is loaded or read.
 * Without a mapped block a load is dropped and a read leaves the caller's variables as they were,
 * and neither reports it.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonSettingMessage.h"

//==============================================================================
void XCabrelonCPUTextPayload::XloadText (const String& text)
{
    // The whole block is the text field, so the block size given to the constructor is also the
    // limit passed to the text writer.
    if (XisBlockMapped())
        xwriteText (0, XgetBlockSize(), text);
}

void XCabrelonCPUTextPayload::XreadText (String& text) const
{
    if (XisBlockMapped())
        text = xreadText (0, XgetBlockSize());
}

void XCabrelonCPUBytesPayload::XloadBytes (const unsigned char* bytes)
{
    // Exactly the block size is copied, whatever the caller's array holds: 4 bytes for the DNS
    // payload, 70 for the preset mask. The array must be at least that long, for loading as for
    // reading.
    if (XisBlockMapped() && bytes != nullptr)
        memcpy (xfield (0), bytes, XgetBlockSize());
}

void XCabrelonCPUBytesPayload::XreadBytes (unsigned char* bytes) const
{
    if (XisBlockMapped() && bytes != nullptr)
        memcpy (bytes, xfield (0), XgetBlockSize());
}

void XCabrelonCPUDeviceTimeZoneSetupPayload::XloadTimeZone (bool ntpInUse, const String& zone)
{
    if (XisBlockMapped())
        XCabrelonSiteFields::XwriteTimeZone (xfield (0), ntpInUse, zone);
}

void XCabrelonCPUDeviceTimeZoneSetupPayload::XreadTimeZone (bool* ntpInUse, String& zone) const
{
    if (XisBlockMapped())
        XCabrelonSiteFields::XreadTimeZone (xfield (0), ntpInUse, zone);
}

void XCabrelonCPUDeviceEmailSetupPayload::XloadEmailSetting (const StringArray& texts)
{
    if (XisBlockMapped())
        XCabrelonSiteFields::XwriteEmail (xfield (0), texts);
}

void XCabrelonCPUDeviceEmailSetupPayload::XreadEmailSetting (String* const (&texts)[XCabrelonSiteFields::C_emailCount]) const
{
    if (XisBlockMapped())
        XCabrelonSiteFields::XreadEmail (xfield (0), texts);
}

//==============================================================================
#define KORVEL_CABRELON_TEXT_SETTING(MessageClass, PayloadClass)                                                 \
    void MessageClass::xload (PayloadClass& setting, const String& value)   { setting.XloadText (value); }       \
    void MessageClass::xread (const PayloadClass& setting, String& value)   { setting.XreadText (value); }

// The parameter types must match what the header's macro forms by putting const in front of its
// Type text: unsigned char* becomes const unsigned char*, a pointer to bytes that are only read.
#define KORVEL_CABRELON_BYTES_SETTING(MessageClass, PayloadClass)                                                 \
    void MessageClass::xload (PayloadClass& setting, const unsigned char* value)   { setting.XloadBytes (value); } \
    void MessageClass::xread (const PayloadClass& setting, unsigned char* value)   { setting.XreadBytes (value); }

KORVEL_CABRELON_TEXT_SETTING (XCabrelonCPUDeviceNameMessage, XCabrelonCPUDeviceNamePayload)
KORVEL_CABRELON_TEXT_SETTING (XCabrelonCPUPasswordMessage, XCabrelonCPUPasswordPayload)
KORVEL_CABRELON_TEXT_SETTING (XCabrelonCPURTCMessage, XCabrelonCPURTCPayload)
KORVEL_CABRELON_BYTES_SETTING (XCabrelonCPUDeviceDNSSetupMessage, XCabrelonCPUDeviceDNSSetupPayload)
KORVEL_CABRELON_BYTES_SETTING (XCabrelonCPUPresetEnableMaskMessage, XCabrelonCPUPresetEnableMaskPayload)

#undef KORVEL_CABRELON_TEXT_SETTING
#undef KORVEL_CABRELON_BYTES_SETTING

//==============================================================================
void XCabrelonCPUDeviceTimeZoneSetupMessage::XloadTimeZone (bool ntpInUse, const String& zone)
{
    if (auto* setting = xpayloadAs<XCabrelonCPUDeviceTimeZoneSetupPayload>())
        setting->XloadTimeZone (ntpInUse, zone);
}

void XCabrelonCPUDeviceTimeZoneSetupMessage::XreadTimeZone (bool* ntpInUse, String& zone) const
{
    if (auto* setting = xpayloadAs<XCabrelonCPUDeviceTimeZoneSetupPayload>())
        setting->XreadTimeZone (ntpInUse, zone);
}

void XCabrelonCPUDeviceEmailSetupMessage::XloadEmailSetting (const String& text1, const String& text2, const String& text3,
                                                             const String& text4, const String& text5, const String& text6)
{
    // The position in this list is all that tells the texts apart, so the order here must be the
    // one used for reading.
    if (auto* setting = xpayloadAs<XCabrelonCPUDeviceEmailSetupPayload>())
        setting->XloadEmailSetting (StringArray { text1, text2, text3, text4, text5, text6 });
}

void XCabrelonCPUDeviceEmailSetupMessage::XreadEmailSetting (String& text1, String& text2, String& text3,
                                                             String& text4, String& text5, String& text6) const
{
    // The braces make a temporary array of pointers that lives until the call returns; the strings
    // pointed to are the caller's own.
    if (auto* setting = xpayloadAs<XCabrelonCPUDeviceEmailSetupPayload>())
        setting->XreadEmailSetting ({ &text1, &text2, &text3, &text4, &text5, &text6 });
}
