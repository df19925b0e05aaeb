#include "KorvelJuceHeader.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "XDeviceIDTestSupport.h"
#include <functional>

using namespace korvelidtest;

// Every family's element, with every field set: the attributes come in the family's order, and
// the element read back into a new record is the same record (it compares as the same and
// writes the very same text again).
namespace
{
    struct FamilyCase
    {
        const char* family;
        const char* tag;
        std::function<std::unique_ptr<XDeviceID>()> makeEmpty;
        std::function<void (XDeviceID&)> fill;
        String familyAttributes;
    };

    void fillDante (XDeviceID& record)
    {
        auto& dante = dynamic_cast<XDanteDeviceID&> (record);
        dante.XsetDanteDeviceManufacturerID (0xFFFFFFFFFFFFFFFFull);
        dante.XsetDanteDeviceModelID (77);
        dante.XsetDanteDeviceVendor (String ("Audinate & Co"));
        dante.XsetDanteDeviceProductType (String ("<Brooklyn>"));
        dante.XsetDanteDeviceProductVersion (String ("4.2"));
        dante.XsetDanteDeviceModelName (String ("DAO2"));
        dante.XsetDanteDeviceSWVersion (String ("4.1.3"));
        dante.XsetDanteDeviceFWVersion (String ("'fw'"));
        dante.XsetDanteDeviceSRate (48000);
        dante.XsetDanteDeviceAvailableSRate ({ 44100, 48000, 96000 });
        dante.XsetDanteDeviceEnc (24);
        dante.XsetDanteDeviceAvailableEnc ({ 16, 24, 32 });
        dante.XsetDanteDeviceCapability (0x80000001u);
        dante.XsetDanteDeviceClockPreferredMaster (true);
        dante.XsetDanteDeviceClockSlaveOnly (true);
        dante.XsetDanteNumOfInput (64);
        dante.XsetDanteNumOfOutput (-1);
        dante.XsetDanteNumOfInterface (2);
        for (int n = 0; n < 2; ++n)
        {
            dante.XsetDanteDeviceMac (n, mac (n == 0 ? "00-1D-C1-00-00-01" : "00-1D-C1-00-00-02").data());
            dante.XsetDanteDeviceIP (n, ip (n == 0 ? "169.254.1.2" : "172.31.1.2").data());
            dante.XsetDanteDeviceSubnetMask (n, ip ("255.255.0.0").data());
            dante.XsetDanteDeviceGateway (n, ip ("169.254.0.1").data());
            dante.XsetDanteDeviceDNS (n, ip ("8.8.4.4").data());
            dante.XsetDanteDeviceDHCP (n, n == 1);
        }
    }

    void fillIP232 (XDeviceID& record)
    {
        auto& adapter = dynamic_cast<XIP232DeviceID&> (record);
        adapter.XsetVersionStatus (0x21);
        adapter.XsetTargetIP (ip ("10.0.0.5").data());
        adapter.XsetTargetPort (40000);
        adapter.XsetDevicePort (65535);
        adapter.XsetMode (3);
        adapter.XsetBaudRate (4000000000u);
        adapter.XsetCommParam (0x1B);
        adapter.XsetID (65000);
        adapter.XsetIDType (7);
    }

    void fillCabrelon (XDeviceID& record)
    {
        auto& cabrelon = dynamic_cast<XCabrelonDeviceID&> (record);
        cabrelon.XsetDeviceLocalPassword (String ("a&b<c>"));
        cabrelon.XsetDevicePassword (String ("p\"q'r"));
        cabrelon.XsetDeviceBootID (65535);
        const unsigned char analog[] = { 3, 250 };
        const unsigned char panel[] = { 7, 9 };
        cabrelon.XsetDeviceAnalogInfo (analog);
        cabrelon.XsetDeviceFrontPanelInfo (panel);
        cabrelon.XsetDeviceDante1IP (ip ("169.254.3.4").data());
        cabrelon.XsetDeviceDante1Gateway (ip ("169.254.0.1").data());
        cabrelon.XsetDeviceDante1SubnetMask (ip ("255.255.0.0").data());
        cabrelon.XsetDeviceDante1DHCPEnabled (false);
        cabrelon.XsetDeviceDante2IP (ip ("172.31.3.4").data());
        cabrelon.XsetDeviceDante2Gateway (ip ("172.31.0.1").data());
        cabrelon.XsetDeviceDante2SubnetMask (ip ("255.255.255.0").data());
        cabrelon.XsetDeviceDNSIP (ip ("1.1.1.1").data());
        cabrelon.XsetDeviceNTPEnabled (true);
        cabrelon.XsetDeviceTimeZone ("Europe/Z\xc3\xbcrich & <UTC+1>");
        cabrelon.XsetDeviceConsoleApplication ((KorvelConsoleAppFlag) -3);
        cabrelon.XsetDeviceNetlistSize (3000000000u);
        cabrelon.XsetDeviceNetlistHash ("d41d8cd98f00b204e9800998ecf8427e");
        cabrelon.XsetDeviceSchematicSize (4096);
        cabrelon.XsetDeviceSchematicHash ("<not-a-hash>");
        cabrelon.XsetDeviceSupportFWUpgrade (true);
        cabrelon.XsetDeviceUpgrading (true);
        cabrelon.XsetDeviceLastRecalledPreset (12);
        cabrelon.XsetDeviceUninitializedFlag (1);
    }

    void fillTaldor (XDeviceID& record)
    {
        auto& taldor = dynamic_cast<XTaldorDeviceID&> (record);
        taldor.XsetControlPort (19150);
        taldor.XsetUpdatePort (4294967295u);
        taldor.XsetDeviceSerialNumber ("SN\"42\"");
        taldor.XsetDeviceLocalPassword (String ("lo&cal"));
        taldor.XsetDevicePassword (String ("<dev>"));
        taldor.XsetDeviceMainBoardVersion ("2.1.4-1.0.7");
        taldor.XsetDeviceDante1Mac (mac ("00-1D-C1-00-00-0A").data());
        taldor.XsetDeviceDante1IP (ip ("169.254.5.6").data());
        taldor.XsetDeviceDante1Gateway (ip ("169.254.0.1").data());
        taldor.XsetDeviceDante1SubnetMask (ip ("255.255.0.0").data());
        taldor.XsetDeviceDante1DHCPEnabled (false);
        taldor.XsetDeviceDante2Mac (mac ("00-1D-C1-00-00-0B").data());
        taldor.XsetDeviceDante2IP (ip ("172.31.5.6").data());
        taldor.XsetDeviceDNSIP (ip ("9.9.9.9").data());
        taldor.XsetDeviceWanBased (true);
        taldor.XsetDeviceNTPEnabled (true);
        taldor.XsetDeviceTimeZone ("UTC'+8'");
        taldor.XsetSchedulerEnable (true);
        taldor.XsetSchedulerHash ("sch>1");
        taldor.XsetControllerHash ("ctl&2");
        taldor.XsetProjectFileHash ("prj3");
        taldor.XsetPalvetConfigHash ("plv4");
        taldor.XsetDeviceNetlistSize (2147483648u);
        taldor.XsetDeviceNetlistHash ("net5");
        taldor.XsetDeviceSchematicSize (17);
        taldor.XsetDeviceSchematicHash ("sch6");
        taldor.XsetDeviceSamplingRate (KorvelDSPSamplingRate96K);
        taldor.XsetDeviceSupportPebarRecovery (true);
        taldor.XsetDeviceUpgrading (true);
        taldor.XsetCardID (0, 5101);
        taldor.XsetCardType (0, (KorvelTaldorDeviceIOBoardType) 4);
        taldor.XsetCardVersion (0, "1.2<beta>");
        taldor.XsetCardID (23, -7);
        taldor.XsetCardType (23, (KorvelTaldorDeviceIOBoardType) 22);
        taldor.XsetCardVersion (23, "");
        taldor.XsetCardDanteID (6001);
        taldor.XsetCardDanteType ((KorvelTaldorDeviceIOBoardType) 13);
    }

    void fillBellaforte (XDeviceID& record)
    {
        auto& bellaforte = dynamic_cast<XBellaforteDeviceID&> (record);
        bellaforte.XsetDeviceDante1Mac (mac ("00-1D-C1-00-00-21").data());
        bellaforte.XsetDeviceDante1IP (ip ("169.254.7.8").data());
        bellaforte.XsetDeviceDante1Gateway (ip ("169.254.0.1").data());
        bellaforte.XsetDeviceDante1SubnetMask (ip ("255.255.0.0").data());
        bellaforte.XsetDeviceDante2Mac (mac ("00-1D-C1-00-00-22").data());
        bellaforte.XsetDeviceDante2IP (ip ("172.31.7.8").data());
        bellaforte.XsetDeviceDante2DHCPEnabled (false);
    }

    const String C_danteAttributes =
        "DANTE_MANUFACTURER_ID DANTE_MODEL_ID DANTE_VENDOR_NAME DANTE_PRODUCT_TYPE DANTE_PRODUCT_VERSION "
        "DANTE_MODEL_NAME DANTE_SW_VERSION DANTE_FW_VERSION DANTE_SRATE DANTE_ENC DANTE_CAP_MASK "
        "DANTE_CLOCK_PREFERRED_MASTER DANTE_CLOCK_SLAVE_ONLY DANTE_NUM_IN DANTE_NUM_OUT DANTE_NUM_INTERFACE "
        "DANTE_MAC_ADDRESS_0 DANTE_IP_ADDRESS_0 DANTE_SUBNET_0 DANTE_GATEWAY_0 DANTE_DNS_0 DANTE_DHCP_0 "
        "DANTE_MAC_ADDRESS_1 DANTE_IP_ADDRESS_1 DANTE_SUBNET_1 DANTE_GATEWAY_1 DANTE_DNS_1 DANTE_DHCP_1 "
        "DANTE_AVAIL_SRATE DANTE_AVAIL_ENC";

    const String C_ip232Attributes =
        "IP232_VER TARGET_IP TARGET_PORT DEVICE_PORT IP232_MODE BAUDRATE IP232_PARAM IP232_ID IP232_IDTYPE";

    const String C_cabrelonAttributes =
        "LOCAL_PASS PASSWORD0 BOOT_ID ANALOG_ID ANALOG_VERSION PANEL_ID PANEL_VERSION LAST_RECALLED_PRESET UNINIT "
        "DANTE_IP_1 DANTE_GATEWAY_1 DANTE_SUBNET_1 DANTE_DHCP_1 DANTE_IP_2 DANTE_GATEWAY_2 DANTE_SUBNET_2 DANTE_DHCP_2 "
        "DNS_IP NTP TIMEZONE CONSOLE_APP NETLIST_SIZE NETLIST_HASH SCHEMATIC_SIZE SCHEMATIC_HASH FW_UPGRADE UPGRADING";

    const String C_danteMacPortAttributes =
        "DANTE_MAC_1 DANTE_IP_1 DANTE_GATEWAY_1 DANTE_SUBNET_1 DANTE_DHCP_1 "
        "DANTE_MAC_2 DANTE_IP_2 DANTE_GATEWAY_2 DANTE_SUBNET_2 DANTE_DHCP_2";

    const String C_taldorAttributes =
        "CONTROL_PORT UPDATE_PORT SERIAL_NO LOCAL_PASS PASSWORD0 MAIN_VER LAST_RECALLED_PRESET UNINIT "
        + C_danteMacPortAttributes
        + " DNS_IP REMOTE NTP TIMEZONE SCHEDULER SCH_HASH CONTROLLER CTL_HASH PRJ_HASH PLV_HASH NETLIST_SIZE NETLIST_HASH "
          "SCHEMATIC_SIZE SCHEMATIC_HASH SAMPLING_RATE PEBAR_RECOVERY UPGRADING CARD_1 CARDTYPE_1 CARD_VER_1 "
          "CARD_24 CARDTYPE_24 CARD_VER_24 CARD_DANTE CARD_DANTETYPE";

    std::vector<FamilyCase> familyCases()
    {
        return {
            { "Dante", "DEVICE_DANTE", [] { return std::make_unique<XDanteDeviceID>(); }, fillDante, C_danteAttributes },
            { "IP232", "DEVICE_IP232", [] { return std::make_unique<XIP232DeviceID>(); }, fillIP232, C_ip232Attributes },
            { "Cabrelon", "DEVICE_CABRELON", [] { return std::make_unique<XCabrelonDeviceID>(); }, fillCabrelon, C_cabrelonAttributes },
            { "Taldor", "DEVICE_TALDOR", [] { return std::make_unique<XTaldorDeviceID>(); }, fillTaldor, C_taldorAttributes },
            { "Bellaforte", "DEVICE_BELLAFORTE", [] { return std::make_unique<XBellaforteDeviceID>(); }, fillBellaforte, C_danteMacPortAttributes },
        };
    }
}

TEST (XDeviceIDRoundTrip, EveryFamilyWritesItsAttributesInOrderAndReadsBackEqual)
{
    for (const auto& c : familyCases())
    {
        SCOPED_TRACE (c.family);
        auto original = c.makeEmpty();
        fillBase (*original);
        c.fill (*original);

        const String text = writeElement (*original);
        EXPECT_TRUE (text.startsWith ("\n<" + String (c.tag) + " ID=\"")) << text;
        EXPECT_TRUE (text.endsWith ("\">\n</" + String (c.tag) + ">")) << text;

        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getTagName(), c.tag);
        EXPECT_EQ (element->getNumChildElements(), 0);
        EXPECT_EQ (attributeNames (*element), String (baseAttributeNames()) + " " + c.familyAttributes);

        auto read = c.makeEmpty();
        ASSERT_TRUE (read->XloadDeviceIDXML (element.get()));
        EXPECT_TRUE (read->XisTheSameID (original.get()));
        EXPECT_TRUE (original->XisTheSameID (read.get()));
        EXPECT_EQ (writeElement (*read), text) << "nothing is lost or changed on the way back";
    }
}

TEST (XDeviceIDRoundTrip, RefusedWritesStopTheWriterWithFalse)
{
    const File unwritable = File::getSpecialLocation (File::tempDirectory).getChildFile ("no-such-folder-idrec/file.xml");
    for (const auto& c : familyCases())
    {
        SCOPED_TRACE (c.family);
        auto record = c.makeEmpty();
        c.fill (*record);
        FileOutputStream stream (unwritable);
        ASSERT_FALSE (stream.openedOk());
        EXPECT_FALSE (record->XupdateDeviceIDXML (&stream));
        EXPECT_FALSE (record->XupdateDeviceIDXMLAttribute (&stream));
        EXPECT_FALSE (record->XupdateDeviceIDXML (nullptr));
        EXPECT_FALSE (record->XloadDeviceIDXML (nullptr));
    }
}

TEST (XDeviceIDRoundTrip, ConversionsOfTheWrittenValues)
{
    XIP232DeviceID adapter;
    fillBase (adapter);
    fillIP232 (adapter);
    auto element = parse (writeElement (adapter));
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("TARGET_PORT"), "-25536") << "16-bit ports are written signed";
    EXPECT_EQ (element->getStringAttribute ("DEVICE_PORT"), "-1");
    EXPECT_EQ (element->getStringAttribute ("BAUDRATE"), "4000000000");
    EXPECT_EQ (element->getStringAttribute ("IP232_VER"), "33");
    EXPECT_EQ (element->getStringAttribute ("VERSION"), "2.1.4") << "the base version field, not the adapter's text";
    XIP232DeviceID adapterRead;
    ASSERT_TRUE (adapterRead.XloadDeviceIDXML (element.get()));
    EXPECT_EQ (adapterRead.XgetTargetPort(), 40000);
    EXPECT_EQ (adapterRead.XgetDevicePort(), 65535);
    EXPECT_EQ (adapterRead.XgetDeviceVersion(), "2.1");
    EXPECT_EQ (adapterRead.XgetTargetIPString(), "10.0.0.5");

    XTaldorDeviceID taldor;
    fillBase (taldor);
    fillTaldor (taldor);
    XTaldorDeviceID taldorRead;
    ASSERT_TRUE (readElement (taldorRead, writeElement (taldor)));
    EXPECT_EQ (taldorRead.XgetDeviceBroadcastIPString(), "192.168.1.255") << "the broadcast address comes from address and mask";
    EXPECT_EQ (taldorRead.XextractMainBoardVersionFromVersionString(), "2.1.4");
    EXPECT_EQ (taldorRead.XextractFrontPanelVersionFromVersionString(), "1.0.7");
    EXPECT_EQ (taldorRead.XgetUpdatePort(), 4294967295u);
    EXPECT_EQ (taldorRead.XgetDeviceNetlistSize(), 2147483648u);
    EXPECT_EQ (taldorRead.XgetCardID (23), -7);
    EXPECT_EQ (taldorRead.XgetCardVersion (0), "1.2<beta>");
    EXPECT_EQ (taldorRead.XgetDeviceLocalPassword(), "lo&cal");

    XCabrelonDeviceID cabrelon;
    fillCabrelon (cabrelon);
    XCabrelonDeviceID cabrelonRead;
    ASSERT_TRUE (readElement (cabrelonRead, writeElement (cabrelon)));
    EXPECT_EQ (cabrelonRead.XgetDeviceNetlistSize(), 3000000000u);
    EXPECT_EQ (cabrelonRead.XgetDeviceLocalPassword(), "a&b<c>");
    EXPECT_EQ (cabrelonRead.XgetDeviceLastRecalledPreset(), 12);
    EXPECT_EQ (cabrelonRead.XgetDeviceUninitializedFlag(), 1);
    EXPECT_EQ (cabrelonRead.XgetDeviceUpgradeError(), 255) << "not part of the element";
    EXPECT_EQ (cabrelonRead.XgetDeviceDSPStatus(), 1);

    XDanteDeviceID dante;
    fillDante (dante);
    XDanteDeviceID danteRead;
    ASSERT_TRUE (readElement (danteRead, writeElement (dante)));
    EXPECT_EQ (danteRead.XgetDanteDeviceAvailableSRate(), (Array<unsigned long long> { 44100, 48000, 96000 }));
    EXPECT_EQ (danteRead.XgetDanteDeviceManufacturerID(), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ (danteRead.XgetDanteDeviceCapability(), 0x80000001u);
}
