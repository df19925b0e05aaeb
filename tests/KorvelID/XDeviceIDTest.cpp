#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "XDeviceIDTestSupport.h"

using namespace korvelidtest;

TEST (XDeviceID, NewRecordHoldsTheDefaults)
{
    XDeviceID record;
    EXPECT_EQ (record.XgetDeviceID(), 0u);
    EXPECT_EQ (record.XgetDeviceIPString(), "");
    EXPECT_EQ (record.XgetDeviceBroadcastIPString(), "255.255.255.255");
    EXPECT_TRUE (record.XgetDeviceDHCPEnabled());
    EXPECT_EQ (record.XgetDeviceStatusFlag(), 0u);
    EXPECT_EQ (record.XgetDeviceLocalStatusFlag(), 0u);
    EXPECT_EQ (macText (record.XgetDeviceMac()), "00-00-00-00-00-00");
    for (unsigned short index = 0; index < XDeviceID::C_presetHashCount; ++index)
        EXPECT_EQ (record.XgetDevicePresetHash (index), "");
}

TEST (XDeviceID, BroadcastAddressFollowsAddressAndMask)
{
    struct Case { const char* address; const char* mask; const char* broadcast; };
    const Case cases[] = {
        { "192.168.1.20", "255.255.255.0", "192.168.1.255" },
        { "10.0.5.7", "255.255.0.0", "10.0.255.255" },
        { "10.0.5.7", "0.0.0.0", "255.255.255.255" },
        { "172.16.9.130", "255.255.255.128", "172.16.9.255" },
        { "172.16.9.100", "255.255.255.128", "172.16.9.127" },
        { "10.77.0.2", "255.255.255.255", "10.77.0.2" },
    };

    for (const auto& c : cases)
    {
        // Either order of the two setters gives the same broadcast address.
        XDeviceID addressFirst, maskFirst;
        addressFirst.XsetDeviceIP (ip (c.address).data());
        addressFirst.XsetDeviceSubnetMask (ip (c.mask).data());
        maskFirst.XsetDeviceSubnetMask (ip (c.mask).data());
        maskFirst.XsetDeviceIP (ip (c.address).data());

        EXPECT_EQ (addressFirst.XgetDeviceBroadcastIPString(), c.broadcast) << c.address << "/" << c.mask;
        EXPECT_EQ (maskFirst.XgetDeviceBroadcastIPString(), c.broadcast) << c.address << "/" << c.mask;
        EXPECT_EQ (addressFirst.XgetDeviceIPString(), c.address);

        // The gateway takes no part.
        addressFirst.XsetDeviceGateway (ip ("1.2.3.4").data());
        EXPECT_EQ (addressFirst.XgetDeviceBroadcastIPString(), c.broadcast);
    }
}

TEST (XDeviceID, StatusUpdatesReportWhetherTheWordChanged)
{
    struct Case { unsigned int word; unsigned int flag; bool set; bool changed; unsigned int after; };
    const Case cases[] = {
        { 0x0, 0x2, true, true, 0x2 },
        { 0x2, 0x2, true, false, 0x2 },
        { 0x2, 0x2, false, true, 0x0 },
        { 0x0, 0x2, false, false, 0x0 },
        // Several bits: setting needs none of them set, clearing needs any of them set.
        { 0x80, 0x180, true, false, 0x80 },
        { 0x80, 0x180, false, true, 0x0 },
        { 0x1, 0x180, true, true, 0x181 },
        { 0xFFE00000, 0x100, true, true, 0xFFE00100 },
    };

    for (const auto& c : cases)
    {
        XDeviceID device;
        device.XsetDeviceStatusFlag (c.word);
        EXPECT_EQ (device.XupdateDeviceStatus ((KorvelDeviceStatusFlag) c.flag, c.set), c.changed) << String::toHexString ((int) c.word);
        EXPECT_EQ (device.XgetDeviceStatusFlag(), c.after);

        XDeviceID local;
        local.XsetDeviceLocalStatusFlag (c.word);
        EXPECT_EQ (local.XupdateDeviceLocalStatus ((KorvelDeviceLocalStatusFlag) c.flag, c.set), c.changed);
        EXPECT_EQ (local.XgetDeviceLocalStatusFlag(), c.after);
    }
}

TEST (XDeviceID, StatusGettersReadTheirBits)
{
    XDeviceID record;
    record.XsetDeviceStatusFlag (KorvelDeviceStatusLoadingNetlist | KorvelDeviceStatusFaultAmpShutdown);
    EXPECT_TRUE (record.XisDeviceLoadingNetlist());
    EXPECT_TRUE (record.XisDeviceFaultAmpShutdown());
    EXPECT_FALSE (record.XisDeviceBusy());
    EXPECT_FALSE (record.XisDeviceUpgradingFW());

    bool ahead = false;
    record.XsetDeviceLocalStatusFlag (0x12);
    EXPECT_TRUE (record.XisDeviceRTCError (ahead));
    EXPECT_TRUE (ahead);
    record.XsetDeviceLocalStatusFlag (0x10);
    ahead = false;
    EXPECT_FALSE (record.XisDeviceRTCError (ahead));
    EXPECT_TRUE (ahead);
    record.XsetDeviceLocalStatusFlag (0x2);
    EXPECT_TRUE (record.XisDeviceRTCError (ahead));
    EXPECT_FALSE (ahead);
}

TEST (XDeviceID, ProgressSetsAndClearsTheActionBit)
{
    XDeviceID record;
    record.XsetDeviceLocalStatusFlag (0x40);
    record.XupdateDeviceCurrentProgress (0.25, "Loading Netlist");
    EXPECT_TRUE (record.XisDeviceActionInProgress());
    EXPECT_EQ (record.XgetDeviceLocalStatusFlag(), 0x41u);
    EXPECT_DOUBLE_EQ (record.XgetDeviceCurrentProgress(), 0.25);
    EXPECT_EQ (record.XgetDeviceCurrentProgressName(), "Loading Netlist");

    record.XclearDeviceCurrentProgress();
    EXPECT_FALSE (record.XisDeviceActionInProgress());
    EXPECT_EQ (record.XgetDeviceLocalStatusFlag(), 0x40u);
    EXPECT_DOUBLE_EQ (record.XgetDeviceCurrentProgress(), 0.0);
    EXPECT_EQ (record.XgetDeviceCurrentProgressName(), "");
}

TEST (XDeviceID, FieldTextsNeverReadPastTheirFieldOrLimit)
{
    // A device field is a fixed number of bytes with no terminator when it is full; the bytes
    // behind it belong to the next field.
    char bytes[48];
    for (int index = 0; index < (int) sizeof (bytes); ++index)
        bytes[index] = (char) ('A' + index % 26);

    XDeviceID record;
    record.XsetDeviceName (bytes, 20);
    EXPECT_EQ (record.XgetDeviceName(), String (bytes, 20));

    record.XsetDeviceName (bytes, 48);
    EXPECT_EQ (record.XgetDeviceName(), String (bytes, 32)) << "names keep at most 32 bytes";
    record.XsetDeviceModelName (bytes, 40);
    EXPECT_EQ (record.XgetDeviceModelName(), String (bytes, 32));
    record.XsetDeviceVersion (bytes, 48);
    EXPECT_EQ (record.XgetDeviceVersion(), String (bytes, 16)) << "versions keep at most 16 bytes";

    // A 0xFF byte ends the text like a zero byte.
    bytes[10] = (char) 0xFF;
    record.XsetDeviceName (bytes, 48);
    EXPECT_EQ (record.XgetDeviceName(), String (bytes, 10));

    const char shortName[] = "Stage";
    record.XsetDeviceName (shortName);
    EXPECT_EQ (record.XgetDeviceName(), "Stage");
    record.XsetDeviceName (static_cast<const char*> (nullptr));
    EXPECT_EQ (record.XgetDeviceName(), "");

    // The text form stores the text whole.
    const String forty = String::repeatedString ("x", 40);
    record.XsetDeviceName (forty);
    EXPECT_EQ (record.XgetDeviceName(), forty);
}

TEST (XDeviceID, PresetHashesKeepSlotsBelow200)
{
    XDeviceID record;
    record.XsetDevicePresetHash (199, "last");
    record.XsetDevicePresetHash (200, "ignored");
    record.XsetDevicePresetHash (65535, "ignored");
    EXPECT_EQ (record.XgetDevicePresetHash (199), "last");
    EXPECT_EQ (record.XgetDevicePresetHash (200), "");
    EXPECT_EQ (record.XgetDevicePresetHash (7), "");

    record.XclearAllPresetHash();
    EXPECT_EQ (record.XgetDevicePresetHash (199), "");
}

TEST (XDeviceID, EthernetConfigComparesTexts)
{
    XDeviceID record;
    EXPECT_TRUE (record.XisTheSameEthernetConfig ("", "0.0.0.0", "0.0.0.0", true));
    EXPECT_FALSE (record.XisTheSameEthernetConfig ("0.0.0.0", "0.0.0.0", "0.0.0.0", true));

    fillBase (record);
    EXPECT_TRUE (record.XisTheSameEthernetConfig ("192.168.1.20", "192.168.1.1", "255.255.255.0", false));
    EXPECT_FALSE (record.XisTheSameEthernetConfig ("192.168.1.20", "192.168.1.1", "255.255.255.0", true));
    EXPECT_FALSE (record.XisTheSameEthernetConfig ("192.168.1.20", "192.168.1.2", "255.255.255.0", false));
}

TEST (XDeviceID, ComparisonIgnoresStateAndCopyKeepsIt)
{
    XTaldorDeviceID fresh, held;
    fillBase (fresh);
    fillBase (held);
    held.XsetDeviceStatusFlag (0x21);
    held.XsetDeviceLocalStatusFlag (0x4);
    held.XupdateDeviceCurrentProgress (0.5, "Upload");
    held.XclearAllPresetHash();
    held.XsetDevicePresetHash (9, "mine");
    EXPECT_TRUE (held.XisTheSameID (&fresh)) << "status, progress and preset hashes take no part";

    struct Change { const char* what; std::function<void (XDeviceID&)> apply; };
    const Change changes[] = {
        { "ID", [] (XDeviceID& r) { r.XsetDeviceID (1); } },
        { "name", [] (XDeviceID& r) { r.XsetDeviceName (String ("Other")); } },
        { "model", [] (XDeviceID& r) { r.XsetDeviceModelName (String ("Other")); } },
        { "version", [] (XDeviceID& r) { r.XsetDeviceVersion (String ("9")); } },
        { "MAC", [] (XDeviceID& r) { r.XsetDeviceMac (mac ("00-1A-2B-3C-4D-5F").data()); } },
        { "IP", [] (XDeviceID& r) { r.XsetDeviceIP (ip ("192.168.1.21").data()); } },
        { "gateway", [] (XDeviceID& r) { r.XsetDeviceGateway (ip ("192.168.1.2").data()); } },
        { "mask", [] (XDeviceID& r) { r.XsetDeviceSubnetMask (ip ("255.255.0.0").data()); } },
        { "DHCP", [] (XDeviceID& r) { r.XsetDeviceDHCPEnabled (true); } },
    };
    for (const auto& change : changes)
    {
        XTaldorDeviceID other;
        fillBase (other);
        change.apply (other);
        EXPECT_FALSE (held.XisTheSameID (&other)) << change.what;
    }

    held.XcopyFromIDObject (&fresh, true);
    EXPECT_EQ (held.XgetDevicePresetHash (9), "mine");
    EXPECT_EQ (held.XgetDevicePresetHash (3), "");
    EXPECT_EQ (held.XgetDeviceStatusFlag(), 0x21u);
    EXPECT_EQ (held.XgetDeviceLocalStatusFlag(), 0x5u);
    EXPECT_EQ (held.XgetDeviceBroadcastIPString(), "192.168.1.255");

    held.XcopyFromIDObject (&fresh, false);
    EXPECT_EQ (held.XgetDevicePresetHash (9), "");
    EXPECT_EQ (held.XgetDevicePresetHash (150), "ffee");
    EXPECT_EQ (held.XgetDeviceStatusFlag(), 0x21u);
    EXPECT_EQ (held.XgetDeviceCurrentProgressName(), "Upload");
}

TEST (XDeviceID, EmptyElementReadsAsZeroesAndDropsEveryPresetHash)
{
    XDeviceID record;
    fillBase (record);
    record.XsetDeviceStatusFlag (0x8);

    ASSERT_TRUE (readElement (record, "<DEVICE/>"));
    EXPECT_EQ (record.XgetDeviceID(), 0u);
    EXPECT_EQ (record.XgetDeviceName(), "");
    EXPECT_EQ (record.XgetDeviceModelName(), "");
    EXPECT_EQ (record.XgetDeviceVersion(), "");
    EXPECT_EQ (macText (record.XgetDeviceMac()), "00-00-00-00-00-00");
    EXPECT_EQ (record.XgetDeviceIPString(), "0.0.0.0");
    EXPECT_EQ (ipText (record.XgetDeviceSubnetMask()), "0.0.0.0");
    EXPECT_FALSE (record.XgetDeviceDHCPEnabled()) << "a missing DHCP attribute reads as off";
    EXPECT_EQ (record.XgetDeviceBroadcastIPString(), "255.255.255.255");
    EXPECT_EQ (record.XgetDevicePresetHash (3), "");
    EXPECT_EQ (record.XgetDevicePresetHash (150), "");
    EXPECT_EQ (record.XgetDeviceStatusFlag(), 0x8u) << "the status word is not part of the element";
}

TEST (XDeviceID, ReaderTakesMalformedValuesAsDefaults)
{
    XDeviceID record;
    ASSERT_TRUE (readElement (record, "<DEVICE ID=\"abc\" MAC=\"001A2B3C4D5E\" IP=\"1.2.3.256\" GATEWAY=\"1.2.3\" "
                                      "SUBNET_MASK=\"255.255.255.0\" DHCP=\"256\" PRESET_HASH_200=\"x\" PRESET_HASH_5=\"\"/>"));
    EXPECT_EQ (record.XgetDeviceID(), 0u);
    EXPECT_EQ (macText (record.XgetDeviceMac()), "00-00-00-00-00-00");
    EXPECT_EQ (record.XgetDeviceIPString(), "0.0.0.0");
    EXPECT_EQ (ipText (record.XgetDeviceGateway()), "0.0.0.0");
    EXPECT_FALSE (record.XgetDeviceDHCPEnabled()) << "only the low byte of DHCP counts";
    EXPECT_EQ (record.XgetDeviceBroadcastIPString(), "0.0.0.255");
    EXPECT_EQ (record.XgetDevicePresetHash (200), "");

    ASSERT_TRUE (readElement (record, "<DEVICE ID=\"18446744073709551615\" MAC=\"00:1a:2B-3c:4D-5e\" DHCP=\"1\"/>"));
    EXPECT_EQ (record.XgetDeviceID(), 18446744073709551615ull);
    EXPECT_EQ (macText (record.XgetDeviceMac()), "00-1A-2B-3C-4D-5E");
    EXPECT_TRUE (record.XgetDeviceDHCPEnabled());
}

TEST (XDeviceID, SecondElementReplacesThePresetHashesOfTheFirst)
{
    XDeviceID record;
    ASSERT_TRUE (readElement (record, "<DEVICE PRESET_HASH_0=\"a\" PRESET_HASH_7=\"b\" PRESET_HASH_199=\"c\"/>"));
    EXPECT_EQ (record.XgetDevicePresetHash (199), "c");
    ASSERT_TRUE (readElement (record, "<DEVICE PRESET_HASH_7=\"d\"/>"));
    EXPECT_EQ (record.XgetDevicePresetHash (0), "");
    EXPECT_EQ (record.XgetDevicePresetHash (7), "d");
    EXPECT_EQ (record.XgetDevicePresetHash (199), "");
}

TEST (XDeviceID, BaseElementWritesOnlyWhatIsSet)
{
    XDeviceID record;
    record.XsetDevicePresetHash (150, "h150");
    record.XsetDevicePresetHash (3, "h3");
    const String text = writeElement (record);

    EXPECT_TRUE (text.startsWith ("\n<DEVICE ID=\"0\" MAC=")) << text;
    EXPECT_TRUE (text.endsWith (">\n</DEVICE>")) << text;
    const auto element = parse (text);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (attributeNames (*element), "ID MAC IP GATEWAY SUBNET_MASK DHCP PRESET_HASH_3 PRESET_HASH_150");
    EXPECT_EQ (element->getStringAttribute ("DHCP"), "1");
    EXPECT_EQ (element->getStringAttribute ("IP"), "0.0.0.0");
}

TEST (XDeviceID, DeviceSuppliedTextsAreEscaped)
{
    // A preset hash is the device's text: unescaped it would break the whole device list.
    XDeviceID record;
    fillBase (record);
    const String text = writeElement (record);
    EXPECT_TRUE (text.contains ("PRESET_HASH_3=\"0a1b&lt;2c&gt;&amp;&apos;&quot;\"")) << text;
    EXPECT_TRUE (text.contains ("NAME=\"Hall &quot;A&quot; &amp; &lt;B&gt;&apos;s\"")) << text;

    XDeviceID read;
    ASSERT_TRUE (readElement (read, text));
    EXPECT_EQ (read.XgetDevicePresetHash (3), "0a1b<2c>&'\"");
    EXPECT_EQ (read.XgetDeviceName(), "Hall \"A\" & <B>'s");
}

TEST (XDeviceID, FieldTextsFromDeviceBytesAreDecodedInsideTheirField)
{
    // Frames carry these fields as the device sent them. The overlong C0 80 once made the text
    // longer than the string the framework sized for it (a heap overflow); the field here is a
    // heap block of exactly 32 bytes, so any read or write past it shows under the sanitizer.
    struct Case { const char* field; const char* name; };
    const Case cases[] = {
        { "c080414141414141414141414141414141414141414141414141414141414141",
          "efbfbdefbfbd414141414141414141414141414141414141414141414141414141414141" },
        { "4c6f626279e2800000000000000000000000000000000000000000000000000000", "4c6f626279efbfbd" },
        { "53747564696f20c3a9000000000000000000000000000000000000000000000000", "53747564696f20c3a9" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        MemoryBlock bytes, expected;
        bytes.loadFromHexString (c.field);
        expected.loadFromHexString (c.name);
        HeapBlock<char> field (bytes.getSize());
        bytes.copyTo (field.get(), 0, bytes.getSize());

        XDeviceID record;
        record.XsetDeviceName (field.get(), (int) bytes.getSize());
        record.XsetDeviceModelName (field.get(), (int) bytes.getSize());
        const String name = record.XgetDeviceName();
        EXPECT_EQ (String::toHexString (name.toRawUTF8(), (int) name.getNumBytesAsUTF8(), 0),
                   String::toHexString (expected.getData(), (int) expected.getSize(), 0));
        EXPECT_EQ (record.XgetDeviceModelName(), name);
    }
}
