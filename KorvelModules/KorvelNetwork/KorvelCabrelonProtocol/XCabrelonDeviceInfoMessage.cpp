/*
 * Moves device settings between their in-memory form and fixed-offset fields of a message's byte
 * block. A call on a message fetches its payload with xpayloadAs, and the payload then writes or
 * reads its fields through the pointers xfield gives. The device-info payloads exchange a whole
 * XCabrelonDeviceID record, while the Ethernet and site payloads take separate values. A block
 * must be mapped before loading or reading, because otherwise the payload calls return with no
 * effect and no error result. Loading and reading share the same offsets and widths, so a layout
 * change has to be made on both sides together.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    // Byte counts for the raw copies. The pointers carry no length, so a caller's buffer must have
    // at least this many bytes.
    constexpr unsigned int C_addressSize = 4;
    constexpr unsigned int C_macSize = 6;

    // A null source leaves the field's present bytes in the frame; it does not clear them to zero.
    void xcopyIn (unsigned char* field, const unsigned char* source, unsigned int count)
    {
        if (source != nullptr)
            memcpy (field, source, count);
    }

    // A null target skips the copy, so a caller can ask for some values of a group and pass null
    // for the rest.
    void xcopyOut (unsigned char* target, const unsigned char* field, unsigned int count)
    {
        if (target != nullptr)
            memcpy (target, field, count);
    }

    // Changes the pointer type and nothing else: no terminator is added or looked for. The field's
    // width therefore has to travel along with the result.
    const char* xtext (const unsigned char* field)
    {
        return reinterpret_cast<const char*> (field);
    }
}

//==============================================================================
void XCabrelonSiteFields::XwriteTimeZone (unsigned char* position, bool ntpInUse, const String& zone)
{
    // The flag takes byte 0 and the zone text starts at byte 1, so the position needs
    // C_timeZoneSize + 1 bytes. There is no bounds or mapping test here; the calling payload makes
    // sure the block is mapped.
    position[0] = ntpInUse ? 1 : 0;
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (position + 1), (int) C_timeZoneSize, zone);
}

void XCabrelonSiteFields::XreadTimeZone (const unsigned char* position, bool* ntpInUse, String& zone)
{
    // Just the value 1 counts as in use: a byte of 2 or 255 gives false, unlike the DHCP bytes of
    // the device record, where any nonzero value gives true.
    if (ntpInUse != nullptr)
        *ntpInUse = position[0] == 1;

    // The zone is assigned even when the caller passed null for the flag.
    zone = XUtility::XcreateStringFromCharArray (xtext (position + 1), (int) C_timeZoneSize);
}

void XCabrelonSiteFields::XwriteEmail (unsigned char* position, const StringArray& texts)
{
    // The texts lie back to back with no separator or count, so a text's place follows from the
    // widths before it: index 2 starts at C_emailWidths[0] + C_emailWidths[1]. An array shorter
    // than C_emailCount is allowed, since StringArray gives an empty string for an index past its
    // end.
    for (int index = 0; index < C_emailCount; ++index)
    {
        XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (position), (int) C_emailWidths[index], texts[index]);
        position += C_emailWidths[index];
    }
}

void XCabrelonSiteFields::XreadEmail (const unsigned char* position, String* const (&texts)[C_emailCount])
{
    for (int index = 0; index < C_emailCount; ++index)
    {
        if (texts[index] != nullptr)
            *texts[index] = XUtility::XcreateStringFromCharArray (xtext (position), (int) C_emailWidths[index]);

        // The position advances even for a null entry that was not read. Moving this step into the
        // condition would make the following texts start inside the skipped one.
        position += C_emailWidths[index];
    }
}

//==============================================================================
void XCabrelonCPUDeviceInfoPayload::XloadDeviceInfo (XDeviceID* record)
{
    // The cast gives null for a null record as well as for a record of another type, so the one
    // test below covers both.
    auto* device = dynamic_cast<XCabrelonDeviceID*> (record);

    if (device == nullptr || ! XisBlockMapped())
        return;

    // The raw fields are copied straight from the record's pointers with no null test, so the
    // getters must return readable memory of the copied size, here 2 bytes.
    memcpy (xfield (C_analogInfo), device->XgetDeviceAnalogInfo(), 2);
    xwriteText (C_modelName, C_nameSize, device->XgetDeviceModelName());
    xwriteText (C_version, C_versionSize, device->XgetDeviceVersion());
    xwriteText (C_password, C_passwordSize, device->XgetDevicePassword());
    memcpy (xfield (C_mac), device->XgetDeviceMac(), C_macSize);
    memcpy (xfield (C_ip), device->XgetDeviceIP(), C_addressSize);
    memcpy (xfield (C_gateway), device->XgetDeviceGateway(), C_addressSize);
    memcpy (xfield (C_mask), device->XgetDeviceSubnetMask(), C_addressSize);
    xwriteText (C_name, C_nameSize, device->XgetDeviceName());
    *xfield (C_dhcp) = device->XgetDeviceDHCPEnabled() ? 1 : 0;
    *xfield (C_lastPreset) = device->XgetDeviceLastRecalledPreset();
    *xfield (C_uninitialized) = device->XgetDeviceUninitializedFlag();
    // The boot ID is 16 bits wide and goes through the helper that pairs with XreadUInt16 in the
    // reading method. A plain assignment through xfield would store its low 8 bits alone.
    XwriteUInt16 (xfield (C_bootID), device->XgetDeviceBootID());
    memcpy (xfield (C_frontPanelInfo), device->XgetDeviceFrontPanelInfo(), 2);
    *xfield (C_upgradeError) = device->XgetDeviceUpgradeError();
    *xfield (C_dspStatus) = device->XgetDeviceDSPStatus();

    // A Dante block is 13 bytes: IP at 0, gateway at 4, subnet mask at 8 and the DHCP flag at 12.
    // The second block repeats this layout from its own offset.
    auto* dante1 = xfield (C_dante1);
    memcpy (dante1, device->XgetDeviceDante1IP(), C_addressSize);
    memcpy (dante1 + 4, device->XgetDeviceDante1Gateway(), C_addressSize);
    memcpy (dante1 + 8, device->XgetDeviceDante1SubnetMask(), C_addressSize);
    dante1[12] = device->XgetDeviceDante1DHCPEnabled() ? 1 : 0;

    auto* dante2 = xfield (C_dante2);
    memcpy (dante2, device->XgetDeviceDante2IP(), C_addressSize);
    memcpy (dante2 + 4, device->XgetDeviceDante2Gateway(), C_addressSize);
    memcpy (dante2 + 8, device->XgetDeviceDante2SubnetMask(), C_addressSize);
    dante2[12] = device->XgetDeviceDante2DHCPEnabled() ? 1 : 0;

    *xfield (C_consoleApp) = (unsigned char) device->XgetDeviceConsoleApplication();
    *xfield (C_fwUpgrade) = device->XgetDeviceSupportFWUpgrade() ? C_fwUpgradeSupported : C_fwUpgradeUnsupported;
}

void XCabrelonCPUDeviceInfoPayload::XreadDeviceInfo (XDeviceID* record) const
{
    // The device ID set below is computed from the MAC field and not read from a field of its own,
    // so two frames with the same MAC give the same ID.
    auto* device = dynamic_cast<XCabrelonDeviceID*> (record);

    if (device == nullptr || ! XisBlockMapped())
        return;

    // Every text goes through the record's width-bounded field readers.
    device->XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (xfield (C_mac)));
    device->XsetDeviceName (xtext (xfield (C_name)), (int) C_nameSize);
    device->XsetDeviceModelName (xtext (xfield (C_modelName)), (int) C_nameSize);
    device->XsetDeviceVersion (xtext (xfield (C_version)), (int) C_versionSize);
    device->XsetDevicePassword (xtext (xfield (C_password)), (int) C_passwordSize);
    device->XsetDeviceMac (xfield (C_mac));
    device->XsetDeviceIP (xfield (C_ip));
    device->XsetDeviceGateway (xfield (C_gateway));
    device->XsetDeviceSubnetMask (xfield (C_mask));
    // Any nonzero byte turns DHCP on, although the loading method writes just 0 or 1.
    device->XsetDeviceDHCPEnabled (*xfield (C_dhcp) != 0);
    device->XsetDeviceBootID (XreadUInt16 (xfield (C_bootID)));
    device->XsetDeviceAnalogInfo (xfield (C_analogInfo));
    device->XsetDeviceFrontPanelInfo (xfield (C_frontPanelInfo));
    device->XsetDeviceUpgradeError (*xfield (C_upgradeError));
    device->XsetDeviceDSPStatus (*xfield (C_dspStatus));
    device->XsetDeviceLastRecalledPreset (*xfield (C_lastPreset));
    device->XsetDeviceUninitializedFlag (*xfield (C_uninitialized));

    // These offsets mirror the loading method: 0, 4 and 8 for the addresses and 12 for the flag.
    const auto* dante1 = xfield (C_dante1);
    device->XsetDeviceDante1IP (dante1);
    device->XsetDeviceDante1Gateway (dante1 + 4);
    device->XsetDeviceDante1SubnetMask (dante1 + 8);
    device->XsetDeviceDante1DHCPEnabled (dante1[12] != 0);

    const auto* dante2 = xfield (C_dante2);
    device->XsetDeviceDante2IP (dante2);
    device->XsetDeviceDante2Gateway (dante2 + 4);
    device->XsetDeviceDante2SubnetMask (dante2 + 8);
    device->XsetDeviceDante2DHCPEnabled (dante2[12] != 0);

    device->XsetDeviceConsoleApplication ((KorvelConsoleAppFlag) *xfield (C_consoleApp));
    // Support is reported just for an exact match with C_fwUpgradeSupported; any other byte,
    // including an unexpected one, reads as unsupported.
    device->XsetDeviceSupportFWUpgrade (*xfield (C_fwUpgrade) == C_fwUpgradeSupported);
}

//==============================================================================
void XCabrelonCPUShortDeviceInfoPayload::XloadDeviceInfo (XDeviceID* record)
{
    auto* device = dynamic_cast<XCabrelonDeviceID*> (record);

    if (device == nullptr || ! XisBlockMapped())
        return;

    *xfield (C_lastPreset) = device->XgetDeviceLastRecalledPreset();
    // The model name has the same width as in the full device-info payload, so that constant is
    // shared, but the offsets used here are this payload's own.
    xwriteText (C_modelName, XCabrelonCPUDeviceInfoPayload::C_nameSize, device->XgetDeviceModelName());
    memcpy (xfield (C_mac), device->XgetDeviceMac(), C_macSize);
    memcpy (xfield (C_ip), device->XgetDeviceIP(), C_addressSize);
    memcpy (xfield (C_gateway), device->XgetDeviceGateway(), C_addressSize);
    memcpy (xfield (C_mask), device->XgetDeviceSubnetMask(), C_addressSize);
}

// Updates just the fields the short form carries. The record's device name, version, password,
// DHCP flag and Dante settings are not set here, so a record filled earlier from the full form
// keeps them.
void XCabrelonCPUShortDeviceInfoPayload::XreadDeviceInfo (XDeviceID* record) const
{
    auto* device = dynamic_cast<XCabrelonDeviceID*> (record);

    if (device == nullptr || ! XisBlockMapped())
        return;

    device->XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (xfield (C_mac)));
    device->XsetDeviceLastRecalledPreset (*xfield (C_lastPreset));
    device->XsetDeviceModelName (xtext (xfield (C_modelName)), (int) XCabrelonCPUDeviceInfoPayload::C_nameSize);
    device->XsetDeviceMac (xfield (C_mac));
    device->XsetDeviceIP (xfield (C_ip));
    device->XsetDeviceGateway (xfield (C_gateway));
    device->XsetDeviceSubnetMask (xfield (C_mask));
}

//==============================================================================
void XCabrelonCPUEthernetInfoPayload::XloadIpSetup (int group, const unsigned char* ip, const unsigned char* gateway,
                                                    const unsigned char* mask, unsigned char dhcp)
{
    // The negative test has to come before the cast to unsigned below: a group of -1 would turn
    // into 4294967295 and give an offset far outside the block.
    if (! XisBlockMapped() || group < 0 || group > C_dante2Group)
        return;

    // Groups follow one another at C_groupSize intervals, so group 0 starts at offset 0 and group
    // 1 at C_groupSize. Within a group the order is IP, gateway, mask, DHCP.
    auto* fields = xfield ((unsigned int) group * C_groupSize);
    xcopyIn (fields, ip, C_addressSize);
    xcopyIn (fields + 4, gateway, C_addressSize);
    xcopyIn (fields + 8, mask, C_addressSize);
    // The DHCP byte is stored as given and, unlike the addresses, cannot be left out: a call that
    // passes null addresses to keep them still overwrites this byte.
    fields[12] = dhcp;
}

void XCabrelonCPUEthernetInfoPayload::XreadIpSetup (int group, unsigned char* ip, unsigned char* gateway,
                                                    unsigned char* mask, unsigned char* dhcp) const
{
    // An unmapped block or a group out of range leaves the targets untouched and reports nothing,
    // so a caller that must notice this should preset them.
    if (! XisBlockMapped() || group < 0 || group > C_dante2Group)
        return;

    const auto* fields = xfield ((unsigned int) group * C_groupSize);
    xcopyOut (ip, fields, C_addressSize);
    xcopyOut (gateway, fields + 4, C_addressSize);
    xcopyOut (mask, fields + 8, C_addressSize);
    // The byte is handed over raw, not reduced to 0 or 1. Going through xcopyOut with a count of 1
    // gives this pointer the same null test as the addresses.
    xcopyOut (dhcp, fields + 12, 1);
}

//==============================================================================
void XCabrelonCPUDevicePirlacInfoPayload::XloadTimeZone (bool ntpInUse, const String& zone)
{
    if (XisBlockMapped())
        XCabrelonSiteFields::XwriteTimeZone (xfield (C_timeZone), ntpInUse, zone);
}

void XCabrelonCPUDevicePirlacInfoPayload::XreadTimeZone (bool* ntpInUse, String& zone) const
{
    // Without a mapped block both outputs keep the values the caller had in them.
    if (XisBlockMapped())
        XCabrelonSiteFields::XreadTimeZone (xfield (C_timeZone), ntpInUse, zone);
}

void XCabrelonCPUDevicePirlacInfoPayload::XloadDNSIp (const unsigned char* ip)
{
    if (XisBlockMapped())
        xcopyIn (xfield (C_dns), ip, C_addressSize);
}

void XCabrelonCPUDevicePirlacInfoPayload::XreadDNSIp (unsigned char* ip) const
{
    // The target needs room for 4 bytes, or may be null to skip the copy.
    if (XisBlockMapped())
        xcopyOut (ip, xfield (C_dns), C_addressSize);
}

void XCabrelonCPUDevicePirlacInfoPayload::XloadEmailSetting (const StringArray& texts)
{
    if (XisBlockMapped())
        XCabrelonSiteFields::XwriteEmail (xfield (C_email), texts);
}

void XCabrelonCPUDevicePirlacInfoPayload::XreadEmailSetting (String* const (&texts)[XCabrelonSiteFields::C_emailCount]) const
{
    // The reference to an array fixes the number of pointers at C_emailCount at compile time,
    // which is what the loop in XreadEmail relies on.
    if (XisBlockMapped())
        XCabrelonSiteFields::XreadEmail (xfield (C_email), texts);
}

//==============================================================================
void XCabrelonCPUDeviceInfoMessage::XloadDeviceInfo (XDeviceID* record)
{
    // If xpayloadAs gives null, the call does nothing and the caller is not told.
    if (auto* info = xpayloadAs<XCabrelonCPUDeviceInfoPayload>())
        info->XloadDeviceInfo (record);
}

void XCabrelonCPUDeviceInfoMessage::XreadDeviceInfo (XDeviceID* record) const
{
    if (auto* info = xpayloadAs<XCabrelonCPUDeviceInfoPayload>())
        info->XreadDeviceInfo (record);
}

void XCabrelonCPUShortDeviceInfoMessage::XloadDeviceInfo (XDeviceID* record)
{
    if (auto* info = xpayloadAs<XCabrelonCPUShortDeviceInfoPayload>())
        info->XloadDeviceInfo (record);
}

void XCabrelonCPUShortDeviceInfoMessage::XreadDeviceInfo (XDeviceID* record) const
{
    if (auto* info = xpayloadAs<XCabrelonCPUShortDeviceInfoPayload>())
        info->XreadDeviceInfo (record);
}

// Defines a load and read pair for one address group. Name is pasted into the method names and
// group is passed on as the index, so the pairs differ in nothing else. A generated method has to
// be declared in the class with the same signature.
#define KORVEL_CABRELON_ETHERNET_GROUP(Name, group)                                                                 \
    void XCabrelonCPUEthernetInfoMessage::Xload##Name##IpSetup (const unsigned char* ip, const unsigned char* gateway, \
                                                               const unsigned char* mask, unsigned char dhcp)         \
    {                                                                                                                 \
        if (auto* setup = xpayloadAs<XCabrelonCPUEthernetInfoPayload>())                                             \
            setup->XloadIpSetup (group, ip, gateway, mask, dhcp);                                                     \
    }                                                                                                                 \
    void XCabrelonCPUEthernetInfoMessage::Xread##Name##IpSetup (unsigned char* ip, unsigned char* gateway,            \
                                                               unsigned char* mask, unsigned char* dhcp) const        \
    {                                                                                                                 \
        if (auto* setup = xpayloadAs<XCabrelonCPUEthernetInfoPayload>())                                             \
            setup->XreadIpSetup (group, ip, gateway, mask, dhcp);                                                     \
    }

// This line, for example, defines XloadDeviceIpSetup and XreadDeviceIpSetup for C_controlGroup.
KORVEL_CABRELON_ETHERNET_GROUP (Device, XCabrelonCPUEthernetInfoPayload::C_controlGroup)
KORVEL_CABRELON_ETHERNET_GROUP (Dante1, XCabrelonCPUEthernetInfoPayload::C_dante1Group)
KORVEL_CABRELON_ETHERNET_GROUP (Dante2, XCabrelonCPUEthernetInfoPayload::C_dante2Group)

#undef KORVEL_CABRELON_ETHERNET_GROUP

void XCabrelonCPUDevicePirlacInfoMessage::XloadTimeZone (bool ntpInUse, const String& zone)
{
    if (auto* site = xpayloadAs<XCabrelonCPUDevicePirlacInfoPayload>())
        site->XloadTimeZone (ntpInUse, zone);
}

void XCabrelonCPUDevicePirlacInfoMessage::XreadTimeZone (bool* ntpInUse, String& zone) const
{
    if (auto* site = xpayloadAs<XCabrelonCPUDevicePirlacInfoPayload>())
        site->XreadTimeZone (ntpInUse, zone);
}

void XCabrelonCPUDevicePirlacInfoMessage::XloadDNSIp (const unsigned char* ip)
{
    if (auto* site = xpayloadAs<XCabrelonCPUDevicePirlacInfoPayload>())
        site->XloadDNSIp (ip);
}

void XCabrelonCPUDevicePirlacInfoMessage::XreadDNSIp (unsigned char* ip) const
{
    if (auto* site = xpayloadAs<XCabrelonCPUDevicePirlacInfoPayload>())
        site->XreadDNSIp (ip);
}

void XCabrelonCPUDevicePirlacInfoMessage::XloadEmailSetting (const String& text1, const String& text2, const String& text3,
                                                             const String& text4, const String& text5, const String& text6)
{
    // The argument order decides the field: text1 goes to index 0 with width C_emailWidths[0],
    // text2 to index 1, and so on. Swapping two arguments here would also need the same swap in
    // XreadEmailSetting.
    if (auto* site = xpayloadAs<XCabrelonCPUDevicePirlacInfoPayload>())
        site->XloadEmailSetting (StringArray { text1, text2, text3, text4, text5, text6 });
}

void XCabrelonCPUDevicePirlacInfoMessage::XreadEmailSetting (String& text1, String& text2, String& text3,
                                                             String& text4, String& text5, String& text6) const
{
    // The braces build a temporary pointer array that lives until the call ends, which is enough
    // because XreadEmail uses it during the call and does not keep it. None of the six pointers is
    // null, so the null test there skips none of them.
    if (auto* site = xpayloadAs<XCabrelonCPUDevicePirlacInfoPayload>())
        site->XreadEmailSetting ({ &text1, &text2, &text3, &text4, &text5, &text6 });
}
