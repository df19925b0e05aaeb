#include "KorvelJuceHeader.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "XDeviceIDTestSupport.h"
#include "XLogCapture.h"

using namespace korvelidtest;

//==============================================================================
TEST (XTaldorDeviceID, CopyOfAFreshRecordKeepsTheUsersLocalPassword)
{
    // The proxy's record holds the password the user logged in with; the unit's own
    // device-information reply never carries it.
    XTaldorDeviceID held;
    held.XsetDeviceLocalPassword (String ("entered"));
    held.XsetDevicePassword (String ("old"));
    held.XsetDeviceNetlistHash ("mine");
    held.XsetPalvetConfigHash ("plv");
    held.XsetSchedulerEnable (true);
    held.XsetDeviceClock ("2024-01-01 10:00:00");
    held.XsetDeviceUpgrading (true);
    held.XsetDevicePresetHash (4, "p4");

    XTaldorDeviceID fresh;
    fresh.XsetDeviceName (String ("Lobby"));
    fresh.XsetDevicePassword (String ("new"));
    fresh.XsetDeviceNetlistHash ("theirs");
    fresh.XsetDeviceTemperature (41);
    fresh.XsetDeviceBTPinCode ("1234");
    fresh.XsetDeviceAmpCh4Test (3);

    held.XcopyFromIDObject (&fresh, true);
    EXPECT_EQ (held.XgetDeviceLocalPassword(), "entered");
    EXPECT_EQ (held.XgetDevicePassword(), "new");
    EXPECT_EQ (held.XgetDeviceName(), "Lobby");
    EXPECT_EQ (held.XgetDeviceNetlistHash(), "mine");
    EXPECT_EQ (held.XgetPalvetConfigHash(), "plv");
    EXPECT_TRUE (held.XgetSchedulerEnable());
    EXPECT_EQ (held.XgetDevicePresetHash (4), "p4");
    EXPECT_EQ (held.XgetDeviceTemperature(), 41);
    EXPECT_EQ (held.XgetDeviceBTPinCode(), "1234");
    EXPECT_EQ (held.XgetDeviceAmpCh4Test(), 3);
    EXPECT_EQ (held.XgetDeviceClock(), "2024-01-01 10:00:00") << "never copied";
    EXPECT_TRUE (held.XgetDeviceUpgrading()) << "never copied";

    // A whole copy (a new proxy's record) takes everything, the local password included.
    held.XcopyFromIDObject (&fresh, false);
    EXPECT_EQ (held.XgetDeviceLocalPassword(), "");
    EXPECT_EQ (held.XgetDeviceNetlistHash(), "theirs");
    EXPECT_FALSE (held.XgetSchedulerEnable());
    EXPECT_EQ (held.XgetDevicePresetHash (4), "");
}

TEST (XTaldorDeviceID, ComparisonsOfIdentityAndCards)
{
    XTaldorDeviceID a, b;
    fillBase (a);
    fillBase (b);
    a.XsetCardID (2, 10);
    b.XsetCardID (2, 10);
    a.XsetDeviceLocalPassword (String ("x"));
    a.XsetDeviceClock ("now");
    a.XsetDeviceSchematicHash ("h");
    EXPECT_TRUE (a.XisTheSameID (&b));

    b.XsetCardVersion (2, "1.1");
    EXPECT_FALSE (a.XisTheSameID (&b));
    EXPECT_TRUE (a.XisTheSameCardConfig (&b)) << "versions are no part of the card layout";
    b.XsetCardType (2, (KorvelTaldorDeviceIOBoardType) 3);
    EXPECT_FALSE (a.XisTheSameCardConfig (&b));

    XCabrelonDeviceID cabrelon;
    EXPECT_FALSE (a.XisTheSameID (&cabrelon));
    EXPECT_FALSE (a.XisTheSameCardConfig (&cabrelon));
    EXPECT_FALSE (a.XisTheSameID (nullptr));
}

TEST (XTaldorDeviceID, VersionSplitAndCardSlotBounds)
{
    struct Case { const char* version; const char* main; const char* panel; };
    const Case cases[] = {
        { "2.1.4-1.0.7", "2.1.4", "1.0.7" }, { "2.1.4", "2.1.4", "" }, { "2.1-3-4", "2.1", "3-4" },
        { "-1.0", "", "1.0" }, { "", "", "" },
    };
    XTaldorDeviceID record;
    for (const auto& c : cases)
    {
        record.XsetDeviceMainBoardVersion (c.version);
        EXPECT_EQ (record.XextractMainBoardVersionFromVersionString(), c.main) << c.version;
        EXPECT_EQ (record.XextractFrontPanelVersionFromVersionString(), c.panel) << c.version;
    }

    record.XsetCardID (24, 5);
    record.XsetCardType (30, (KorvelTaldorDeviceIOBoardType) 5);
    record.XsetCardVersion (4294967295u, "x");
    EXPECT_EQ (record.XgetCardID (24), 0);
    EXPECT_EQ (record.XgetCardType (30), KorvelTaldorDeviceIOBoardNone);
    EXPECT_EQ (record.XgetCardVersion (30), "");
    for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
        EXPECT_EQ (record.XgetCardID (slot), 0);
}

TEST (XTaldorDeviceID, NewRecordElementAndWhatIsNotReadBack)
{
    XTaldorDeviceID record;
    EXPECT_EQ (record.XgetDeviceUpgradeError(), 255);
    EXPECT_EQ (record.XgetDeviceDSPStatus(), 1);
    EXPECT_TRUE (record.XgetDeviceDante1DHCPEnabled());

    // A slot without card ID loses its type and version; a Dante card type stands alone.
    record.XsetCardType (5, (KorvelTaldorDeviceIOBoardType) 2);
    record.XsetCardVersion (5, "1.0");
    record.XsetCardDanteType ((KorvelTaldorDeviceIOBoardType) 9);
    record.XsetDeviceLastRecalledPreset (7);
    const auto element = parse (writeElement (record));
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (attributeNames (*element),
               "ID MAC IP GATEWAY SUBNET_MASK DHCP LAST_RECALLED_PRESET UNINIT "
               "DANTE_MAC_1 DANTE_IP_1 DANTE_GATEWAY_1 DANTE_SUBNET_1 DANTE_DHCP_1 "
               "DANTE_MAC_2 DANTE_IP_2 DANTE_GATEWAY_2 DANTE_SUBNET_2 DANTE_DHCP_2 DNS_IP NTP SCHEDULER SCH_HASH "
               "CONTROLLER CTL_HASH PRJ_HASH PLV_HASH NETLIST_SIZE NETLIST_HASH SCHEMATIC_SIZE SCHEMATIC_HASH "
               "SAMPLING_RATE CARD_DANTETYPE");
    EXPECT_EQ (element->getStringAttribute ("DANTE_MAC_1"), "00-00-00-00-00-00");
    EXPECT_EQ (element->getStringAttribute ("DANTE_DHCP_2"), "1");
    EXPECT_EQ (element->getStringAttribute ("NTP"), "FALSE");

    XTaldorDeviceID read;
    read.XsetDeviceLastRecalledPreset (99);
    ASSERT_TRUE (read.XloadDeviceIDXML (element.get()));
    EXPECT_EQ (read.XgetDeviceLastRecalledPreset(), 99) << "written, never read back";
    EXPECT_EQ (read.XgetCardType (5), KorvelTaldorDeviceIOBoardNone);
    EXPECT_EQ (read.XgetCardVersion (5), "");
    EXPECT_EQ (read.XgetCardDanteType(), (KorvelTaldorDeviceIOBoardType) 9);

    ASSERT_TRUE (readElement (read, "<DEVICE_TALDOR REMOTE=\"true\" NTP=\"TRUE\"/>"));
    EXPECT_FALSE (read.XgetDeviceWanBased());
    EXPECT_TRUE (read.XgetDeviceNTPEnabled());
    EXPECT_FALSE (read.XgetDeviceDante1DHCPEnabled()) << "a missing DHCP attribute reads as static";
}

TEST (XTaldorDeviceID, BytePasswordsKeepEightBytes)
{
    XTaldorDeviceID record;
    record.XsetDevicePassword ("123456789012");
    EXPECT_EQ (record.XgetDevicePassword(), "12345678");
    record.XsetDeviceLocalPassword ("abcdefgh");
    EXPECT_EQ (record.XgetDeviceLocalPassword(), "abcdefgh");
    record.XsetDeviceLocalPassword (String ("a much longer text"));
    EXPECT_EQ (record.XgetDeviceLocalPassword(), "a much longer text");
}

//==============================================================================
TEST (XCabrelonDeviceID, NewRecordAndPasswordFields)
{
    XCabrelonDeviceID record;
    EXPECT_EQ (record.XgetDeviceUpgradeError(), 255);
    EXPECT_EQ (record.XgetDeviceDSPStatus(), 1);
    EXPECT_TRUE (record.XgetDeviceDante1DHCPEnabled());
    EXPECT_TRUE (record.XgetDeviceDante2DHCPEnabled());
    EXPECT_FALSE (record.XgetDeviceNTPEnabled());

    struct Case { const char* bytes; const char* stored; };
    const Case cases[] = {
        { "0123456789", "01234567" }, { "01234567", "01234567" }, { "abc", "abc" }, { "ab\xff" "cdefghij", "ab" },
    };
    for (const auto& c : cases)
    {
        record.XsetDevicePassword (c.bytes);
        EXPECT_EQ (record.XgetDevicePassword(), c.stored) << c.stored;
        record.XsetDeviceLocalPassword (c.bytes);
        EXPECT_EQ (record.XgetDeviceLocalPassword(), c.stored);
    }
}

TEST (XCabrelonDeviceID, ComparisonAndCopy)
{
    XCabrelonDeviceID a, b;
    fillBase (a);
    fillBase (b);
    a.XsetDeviceLocalPassword (String ("mine"));
    a.XsetDeviceUpgradeError (3);
    a.XsetDeviceDSPStatus (0);
    a.XsetDeviceLastRecalledPreset (4);
    a.XsetDeviceUninitializedFlag (1);
    a.XsetDeviceNetlistSize (10);
    a.XsetDeviceSchematicHash ("s");
    EXPECT_TRUE (a.XisTheSameID (&b));

    struct Change { const char* what; std::function<void (XCabrelonDeviceID&)> apply; };
    const Change changes[] = {
        { "Dante 2 mask", [] (XCabrelonDeviceID& r) { r.XsetDeviceDante2SubnetMask (ip ("255.0.0.0").data()); } },
        { "time zone", [] (XCabrelonDeviceID& r) { r.XsetDeviceTimeZone ("UTC"); } },
        { "upgrading", [] (XCabrelonDeviceID& r) { r.XsetDeviceUpgrading (true); } },
        { "device password", [] (XCabrelonDeviceID& r) { r.XsetDevicePassword (String ("p")); } },
        { "panel info", [] (XCabrelonDeviceID& r) { const unsigned char info[] = { 0, 1 }; r.XsetDeviceFrontPanelInfo (info); } },
    };
    for (const auto& change : changes)
    {
        XCabrelonDeviceID other;
        fillBase (other);
        change.apply (other);
        EXPECT_FALSE (a.XisTheSameID (&other)) << change.what;
    }

    // A DHCP byte of 2 reads as enabled but is not the same as 1.
    XCabrelonDeviceID two;
    fillBase (two);
    ASSERT_TRUE (readElement (two, writeElement (two).replace ("DANTE_DHCP_1=\"1\"", "DANTE_DHCP_1=\"2\"")));
    EXPECT_TRUE (two.XgetDeviceDante1DHCPEnabled());
    EXPECT_FALSE (two.XisTheSameID (&b));

    XTaldorDeviceID taldor;
    XDanteDeviceID dante;
    EXPECT_FALSE (a.XisTheSameID (&taldor));
    EXPECT_FALSE (a.XisTheSameID (&dante));
    EXPECT_FALSE (a.XisTheSameID (nullptr));

    XCabrelonDeviceID fresh;
    fresh.XsetDeviceSupportFWUpgrade (true);
    EXPECT_TRUE (b.XisTheSameFirmwareUpgradeStatus (&fresh));
    fresh.XsetDeviceUpgrading (true);
    EXPECT_FALSE (b.XisTheSameFirmwareUpgradeStatus (&fresh));

    fresh.XsetDevicePassword (String ("dev"));
    a.XcopyFromIDObject (&fresh, true);
    EXPECT_EQ (a.XgetDeviceLocalPassword(), "mine");
    EXPECT_EQ (a.XgetDevicePassword(), "dev");
    EXPECT_TRUE (a.XgetDeviceUpgrading());
    a.XcopyFromIDObject (&fresh, false);
    EXPECT_EQ (a.XgetDeviceLocalPassword(), "");

    // From another family only the base part.
    taldor.XsetDeviceName (String ("T"));
    a.XcopyFromIDObject (&taldor, false);
    EXPECT_EQ (a.XgetDeviceName(), "T");
    EXPECT_EQ (a.XgetDevicePassword(), "dev");
}

TEST (XCabrelonDeviceID, ReaderTruncatesAndDefaults)
{
    XCabrelonDeviceID record;
    fillBase (record);
    record.XsetDeviceTimeZone ("UTC");
    record.XsetDeviceLocalPassword (String ("x"));

    ASSERT_TRUE (readElement (record, "<DEVICE_CABRELON BOOT_ID=\"70000\" ANALOG_ID=\"300\" PANEL_VERSION=\"-1\" "
                                      "DANTE_IP_1=\"1.2.3.256\" DANTE_GATEWAY_2=\"1.2.3\" NTP=\"true\" "
                                      "UPGRADING=\"TRUE\" NETLIST_SIZE=\"12abc\"/>"));
    EXPECT_EQ (record.XgetDeviceBootID(), 4464);
    EXPECT_EQ (record.XgetDeviceAnalogInfo()[0], 44);
    EXPECT_EQ (record.XgetDeviceFrontPanelInfo()[1], 255);
    EXPECT_EQ (ipText (record.XgetDeviceDante1IP()), "0.0.0.0");
    EXPECT_EQ (ipText (record.XgetDeviceDante2Gateway()), "0.0.0.0");
    EXPECT_FALSE (record.XgetDeviceDante1DHCPEnabled()) << "a missing DHCP attribute reads as static";
    EXPECT_FALSE (record.XgetDeviceNTPEnabled());
    EXPECT_TRUE (record.XgetDeviceUpgrading());
    EXPECT_FALSE (record.XgetDeviceSupportFWUpgrade());
    EXPECT_EQ (record.XgetDeviceNetlistSize(), 12u);
    EXPECT_EQ (record.XgetDeviceTimeZone(), "") << "every field of the form is assigned";
    EXPECT_EQ (record.XgetDeviceLocalPassword(), "");
    EXPECT_EQ (record.XgetDeviceName(), "");
}

//==============================================================================
TEST (XDanteDeviceID, InvalidInterfaceNumbersAreLoggedAndRefused)
{
    XDanteDeviceID record;
    const auto before = record.XgetDanteDeviceDHCP (1);
    XLogCapture log;
    EXPECT_EQ (record.XgetDanteDeviceMac (2), nullptr);
    EXPECT_EQ (record.XgetDanteDeviceDNS (-1), nullptr);
    record.XsetDanteDeviceDHCP (5, true);
    record.XsetDanteDeviceIP (2, ip ("1.2.3.4").data());
    EXPECT_FALSE (record.XgetDanteDeviceDHCP (7));

    EXPECT_EQ (log.XcountErrorLines ("XDanteDeviceID->XgetDanteDeviceMac: Invalid interface Number 2"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDanteDeviceID->XgetDanteDeviceDNS: Invalid interface Number -1"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDanteDeviceID->XsetDanteDeviceDHCP: Invalid interface Number 5"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDanteDeviceID->XsetDanteDeviceIP: Invalid interface Number 2"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDanteDeviceID->XgetDanteDeviceDHCP: Invalid interface Number 7"), 1);
    EXPECT_EQ (record.XgetDanteDeviceDHCP (1), before);
}

TEST (XDanteDeviceID, InterfacesCountUpToTheInterfaceCount)
{
    XDanteDeviceID a, b;
    a.XsetDanteNumOfInterface (1);
    b.XsetDanteNumOfInterface (1);
    b.XsetDanteDeviceIP (1, ip ("10.1.1.1").data());
    b.XsetDanteDeviceModelID (9);
    b.XsetDanteDeviceAvailableEnc ({ 1, 2 });
    EXPECT_TRUE (a.XisTheSameID (&b)) << "interface 1, the model ID and the lists take no part";
    b.XsetDanteDeviceDHCP (0, true);
    EXPECT_FALSE (a.XisTheSameID (&b));

    XTaldorDeviceID taldor;
    EXPECT_FALSE (a.XisTheSameID (&taldor));

    // A count of 3 from a file reads interfaces 0 and 1 and is kept.
    XDanteDeviceID read;
    ASSERT_TRUE (readElement (read, "<DEVICE_DANTE DANTE_NUM_INTERFACE=\"3\" DANTE_IP_ADDRESS_1=\"10.0.0.2\" "
                                    "DANTE_DHCP_0=\"TRUE\" DANTE_DHCP_1=\"true\" DANTE_IP_ADDRESS_2=\"10.0.0.3\" "
                                    "DANTE_CLOCK_PREFERRED_MASTER=\"true\"/>"));
    EXPECT_EQ (read.XgetDanteNumOfInterface(), 3);
    EXPECT_EQ (ipText (read.XgetDanteDeviceIP (1)), "10.0.0.2");
    EXPECT_TRUE (read.XgetDanteDeviceDHCP (0));
    EXPECT_FALSE (read.XgetDanteDeviceDHCP (1));
    EXPECT_FALSE (read.XgetDanteDeviceClockPreferredMaster());
    const auto element = parse (writeElement (read));
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("DANTE_NUM_INTERFACE"), "3");
    EXPECT_FALSE (element->hasAttribute ("DANTE_IP_ADDRESS_2"));
}

TEST (XDanteDeviceID, NewRecordElementAndListsOfTheLastElement)
{
    XDanteDeviceID record;
    const auto element = parse (writeElement (record));
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (attributeNames (*element), "ID MAC IP GATEWAY SUBNET_MASK DHCP DANTE_SRATE DANTE_ENC DANTE_CAP_MASK "
                                          "DANTE_NUM_IN DANTE_NUM_OUT DANTE_NUM_INTERFACE DANTE_AVAIL_SRATE DANTE_AVAIL_ENC");
    EXPECT_EQ (element->getStringAttribute ("DANTE_AVAIL_SRATE", "missing"), "");

    ASSERT_TRUE (readElement (record, "<DEVICE_DANTE DANTE_AVAIL_SRATE=\"44100  48000\t96000\" DANTE_AVAIL_ENC=\"16 x 24\"/>"));
    EXPECT_EQ (record.XgetDanteDeviceAvailableSRate(), (Array<unsigned long long> { 44100, 48000, 96000 }));
    EXPECT_EQ (record.XgetDanteDeviceAvailabeEnc(), (Array<unsigned long long> { 16, 0, 24 }));
    ASSERT_TRUE (readElement (record, "<DEVICE_DANTE DANTE_AVAIL_SRATE=\"192000\"/>"));
    EXPECT_EQ (record.XgetDanteDeviceAvailableSRate(), (Array<unsigned long long> { 192000 }));
    EXPECT_TRUE (record.XgetDanteDeviceAvailabeEnc().isEmpty());
}

TEST (XDanteDeviceID, CopyFromAnotherFamilyTakesOnlyTheBase)
{
    XDanteDeviceID dante;
    dante.XsetDanteDeviceVendor (String ("V"));
    dante.XsetDanteNumOfInput (8);
    XTaldorDeviceID taldor;
    taldor.XsetDeviceName (String ("Stage"));
    dante.XcopyFromIDObject (&taldor, false);
    EXPECT_EQ (dante.XgetDeviceName(), "Stage");
    EXPECT_EQ (dante.XgetDanteDeviceVendor(), "V");
    EXPECT_EQ (dante.XgetDanteNumOfInput(), 8);

    XDanteDeviceID other;
    other.XsetDanteDeviceManufacturerID (5);
    other.XsetDanteDeviceVendor ("Audinate");
    dante.XcopyFromIDObject (&other, false);
    EXPECT_EQ (dante.XgetDanteDeviceVendor(), "Audinate");
    EXPECT_EQ (dante.XgetDanteDeviceManufacturerID(), 0u) << "the IDs are not copied";
}

//==============================================================================
TEST (XIP232DeviceID, NewRecordVersionTextsAndEmptyElement)
{
    XIP232DeviceID record;
    EXPECT_EQ (record.XgetDeviceName(), "NET-232");
    EXPECT_EQ (record.XgetDeviceModelName(), "NET-232");
    EXPECT_FALSE (record.XgetDeviceDHCPEnabled());
    EXPECT_EQ (record.XgetMode(), 2);
    EXPECT_EQ (record.XgetBaudRate(), 115200u);
    EXPECT_EQ (record.XgetCommParam(), 3);
    EXPECT_EQ (record.XgetDeviceVersion(), "");
    EXPECT_EQ (record.XgetTargetIPString(), "");

    record.XsetVersionStatus (0x12);
    EXPECT_EQ (record.XgetDeviceVersion(), "1.2");
    record.XsetVersionStatus (0xAF);
    EXPECT_EQ (record.XgetDeviceVersion(), "10.15");

    ASSERT_TRUE (readElement (record, "<DEVICE_IP232 IP232_VER=\"35\"/>"));
    EXPECT_EQ (record.XgetVersionStatus(), 35);
    EXPECT_EQ (record.XgetDeviceVersion(), "2.3");

    ASSERT_TRUE (readElement (record, "<DEVICE_IP232/>"));
    EXPECT_EQ (record.XgetDeviceVersion(), "0.0");
    EXPECT_EQ (record.XgetTargetIPString(), "0.0.0.0");
    EXPECT_EQ (record.XgetMode(), 0);
    EXPECT_EQ (record.XgetBaudRate(), 0u);
    EXPECT_EQ (record.XgetCommParam(), 0);
    EXPECT_EQ (record.XgetDeviceName(), "");
}

TEST (XIP232DeviceID, ComparisonIgnoresTheTextsAndOtherFamilies)
{
    XIP232DeviceID a, b;
    a.XsetVersionStatus (0x21);
    ASSERT_TRUE (readElement (b, writeElement (a)));
    EXPECT_TRUE (a.XisTheSameID (&b));
    b.XsetBaudRate (9600);
    EXPECT_FALSE (a.XisTheSameID (&b));

    XDanteDeviceID dante;
    EXPECT_FALSE (a.XisTheSameID (&dante));

    XIP232DeviceID::Ptr shared (new XIP232DeviceID());
    shared->XcopyFromIDObject (&b, false);
    EXPECT_TRUE (shared->XisTheSameID (&b));
    EXPECT_EQ (shared->XgetDeviceVersion(), "2.1");
}

//==============================================================================
TEST (XBellaforteDeviceID, DantePortsComeOnlyFromTheElement)
{
    XBellaforteDeviceID record;
    auto element = parse (writeElement (record));
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("DANTE_MAC_2"), "00-00-00-00-00-00");
    EXPECT_EQ (element->getStringAttribute ("DANTE_SUBNET_1"), "0.0.0.0");
    EXPECT_EQ (element->getStringAttribute ("DANTE_DHCP_1"), "1");

    ASSERT_TRUE (readElement (record, "<DEVICE_BELLAFORTE DANTE_DHCP_1=\"256\" DANTE_DHCP_2=\"2\" DANTE_IP_2=\"1.300.2.2\" "
                                      "DANTE_MAC_1=\"00-1D-C1-00-00-21\"/>"));
    EXPECT_FALSE (record.XgetDeviceDante1DHCPEnabled());
    EXPECT_TRUE (record.XgetDeviceDante2DHCPEnabled());
    EXPECT_EQ (ipText (record.XgetDeviceDante2IP()), "0.0.0.0");
    EXPECT_EQ (macText (record.XgetDeviceDante1Mac()), "00-1D-C1-00-00-21");

    ASSERT_TRUE (readElement (record, "<DEVICE_BELLAFORTE/>"));
    EXPECT_FALSE (record.XgetDeviceDante2DHCPEnabled());
    EXPECT_EQ (macText (record.XgetDeviceDante1Mac()), "00-00-00-00-00-00");

    XBellaforteDeviceID target, source;
    target.XsetDeviceDante1IP (ip ("169.254.1.1").data());
    source.XsetDeviceName (String ("B"));
    target.XcopyFromIDObject (&source, false);
    EXPECT_EQ (target.XgetDeviceName(), "B");
    EXPECT_EQ (ipText (target.XgetDeviceDante1IP()), "169.254.1.1");
}
