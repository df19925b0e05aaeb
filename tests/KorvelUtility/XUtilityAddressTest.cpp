/*
 * Checks the conversions of IP and MAC addresses between text, bytes and integers, the subnet and
 * Ethernet setup checks, the hex dumps, and the address lists read from the host. Most of the host
 * tests run on a fixture that installs a fake interface provider before the test body and removes
 * it afterwards, so their results don't depend on the machine. The last test clears the provider
 * and reads the real interfaces, so it passes only where the expected network namespace is set up.
 */
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"
#include <gtest/gtest.h>

#include <array>

namespace
{
    using IPBytes = std::array<unsigned char, 4>;
    using MacBytes = std::array<unsigned char, 6>;

    // Parses an address for use as a test input. A bad text is reported as a failure but doesn't
    // stop the test, because EXPECT lets it go on. The bytes are returned by value, so data() of
    // an unnamed result may be used only within the statement that calls this.
    IPBytes ip (const char* text)
    {
        IPBytes bytes {};
        EXPECT_TRUE (XUtility::XconvertStringToIPAddress (text, bytes.data())) << text;
        return bytes;
    }

    // A host of the test's choosing: fixed interface lists, counted calls.
    class FakeInterfaceProvider : public XNetworkInterfaceProvider
    {
    public:
        // Both lists add to the same counter, so calls is the total of host queries, whichever
        // kind they were.
        Array<IPAddress> XgetIPv4Addresses() override { ++calls; return ipv4; }
        Array<MACAddress> XgetMacAddresses() override { ++calls; return macs; }

        Array<IPAddress> ipv4;
        Array<MACAddress> macs;
        int calls = 0;
    };

    // GoogleTest builds a new fixture object for each test, so the fake starts with empty lists
    // and a count of 0. The fixture keeps its own pointer to the fake, which lets a test change
    // the lists after the provider is installed.
    class XUtilityHostInterfaces : public ::testing::Test
    {
    protected:
        void SetUp() override { XNetworkInterfaceProvider::XsetInstance (host); }
        // TearDown also runs when the test body has failed, so the fake doesn't stay installed for
        // the tests that follow.
        void TearDown() override { XNetworkInterfaceProvider::XclearInstance(); }

        // Adds to the addresses already there instead of replacing them, and doesn't touch the
        // call count.
        void setAddresses (std::initializer_list<const char*> texts)
        {
            for (auto* text : texts)
                host->ipv4.add (IPAddress (String (text)));
        }

        void setMacs (std::initializer_list<MacBytes> macs)
        {
            for (const auto& mac : macs)
                host->macs.add (MACAddress (mac.data()));
        }

        std::shared_ptr<FakeInterfaceProvider> host = std::make_shared<FakeInterfaceProvider>();
    };
}

//==============================================================================
TEST (XUtilityAddress, DottedTextParsesOnlyFourPlainNumbers)
{
    struct Case { const char* text; bool ok; IPBytes bytes; };
    // Leading zeros are decimal, not octal: "010" is 10, not 8. A part has at most three digits,
    // so "0010" is refused although its value would fit.
    const Case cases[] = {
        { "192.168.1.10", true, { 192, 168, 1, 10 } },
        { "255.255.255.255", true, { 255, 255, 255, 255 } },
        { "0.0.0.0", true, { 0, 0, 0, 0 } },
        { "192.168.001.010", true, { 192, 168, 1, 10 } },
        { "10.77.0.2", true, { 10, 77, 0, 2 } },
        { "1..2.3", false, {} },
        { ".1.2.3", false, {} },
        { "1.2.3.", false, {} },
        { "1.2.3", false, {} },
        { "1.2.3.4.5", false, {} },
        { "256.1.1.1", false, {} },
        { "1.2.3.256", false, {} },
        { " 1.2.3.4", false, {} },
        { "1.2.3.4 ", false, {} },
        { "", false, {} },
        { "-.-.-.-", false, {} },
        { "-1.2.3.4", false, {} },
        { "+1.2.3.4", false, {} },
        { "0010.1.1.1", false, {} },
        { "a.b.c.d", false, {} },
    };

    for (const auto& c : cases)
    {
        IPBytes bytes { 9, 9, 9, 9 };
        EXPECT_EQ (XUtility::XconvertStringToIPAddress (c.text, bytes.data()), c.ok) << c.text;
        EXPECT_EQ (bytes, c.bytes) << c.text;
        EXPECT_EQ (XUtility::XconvertStringToIPAddress (String (c.text)), XUtility::XconvertIpAddressToInt (c.bytes.data())) << c.text;
    }

    EXPECT_FALSE (XUtility::XconvertStringToIPAddress ("1.2.3.4", nullptr));
    // The first part is the highest byte: 192, 168, 1, 10 are C0, A8, 01, 0A.
    EXPECT_EQ (XUtility::XconvertStringToIPAddress (String ("192.168.1.10")), 0xC0A8010Au);
    EXPECT_EQ (XUtility::XconvertStringToIPAddress (String ("0.0.0.0")), 0u);
    EXPECT_EQ (XUtility::XconvertStringToIPAddress (String ("1.2.3")), 0u);
}

TEST (XUtilityAddress, AddressTextsValuesAndByteOrders)
{
    const IPBytes bytes { 192, 168, 1, 10 };
    EXPECT_EQ (XUtility::XconvertIpAddressToString (bytes.data()), "192.168.1.10");
    EXPECT_EQ (XUtility::XconvertCabrelonIpAddressToString (bytes.data()), "192.168.1.10");
    // The cast names the byte pointer overload, as the function also takes an integer.
    EXPECT_EQ (XUtility::XconvertIpAddressToString (static_cast<const unsigned char*> (nullptr)), "");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (0xC0A8010Au), "192.168.1.10");
    EXPECT_EQ (XUtility::XconvertIpAddressToInt (bytes.data()), 0xC0A8010Au);
    EXPECT_EQ (XUtility::XconvertIpAddressToInt (nullptr), 0u);

    const auto value = XUtility::XconvertIpAddressToInt (bytes.data());
    IPBytes back {};
    XUtility::XconvertIpAddressToByteArray (value, back.data());
    EXPECT_EQ (back, bytes);

    // This variant writes the lowest byte first: from 0xC0A8010A come 0A, 01, A8, C0, which is 10,
    // 1, 168, 192. The plain variant above gives the bytes in the order of the text, so the two
    // can't be swapped for each other.
    IPBytes dante {};
    XUtility::XconvertDanteIpAddressToByteArray (value, dante.data());
    EXPECT_EQ (dante, (IPBytes { 10, 1, 168, 192 }));

    IPBytes reversed = bytes;
    XUtility::XreverseIpAddressByteOrder (reversed.data());
    EXPECT_EQ (reversed, (IPBytes { 10, 1, 168, 192 }));
    // The reversal works in place, and a second one restores the first order.
    XUtility::XreverseIpAddressByteOrder (reversed.data());
    EXPECT_EQ (reversed, bytes);

    EXPECT_TRUE (XUtility::XisSameIPAddress (bytes.data(), back.data()));
    EXPECT_FALSE (XUtility::XisSameIPAddress (bytes.data(), dante.data()));

    XUtility::XconvertIpAddressToByteArray (value, nullptr);       // no crash
    XUtility::XconvertDanteIpAddressToByteArray (value, nullptr);  // no crash
}

TEST (XUtilityAddress, MacTextParsesSixPairsWithEitherSeparator)
{
    struct Case { const char* text; bool ok; MacBytes bytes; };
    // The first five pairs need two digits and a separator, and the two separators may be mixed.
    // The sixth pair is read more loosely: a single digit "5" is taken as 0x05, and text after it,
    // such as "-77", is ignored. With no digit at all after the last separator the text is
    // refused.
    const Case cases[] = {
        { "00-1A-2B-3C-4D-5E", true, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } },
        { "00:1a:2B-3c:4D-5e", true, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } },
        { "00-1a-2b-3c-4d-5e", true, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } },
        { "00-1A-2B-3C-4D-5E-77", true, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } },
        { "00-1A-2B-3C-4D-5", true, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x05 } },
        { "001A2B3C4D5E", false, {} },
        { "0-1A-2B-3C-4D-5E", false, {} },
        { "00-1A-2B-3C-4D", false, {} },
        { "00-1A-2B-3C-4D-", false, {} },
        { "00-1A-2B-3C-4", false, {} },
        { "00.1A.2B.3C.4D.5E", false, {} },
        { "00-1G-2B-3C-4D-5E", false, {} },
        { "", false, {} },
    };

    for (const auto& c : cases)
    {
        // As with IP addresses, a refused text must overwrite the 9s with zeros.
        MacBytes bytes { 9, 9, 9, 9, 9, 9 };
        EXPECT_EQ (XUtility::XconvertStringToMacAddress (c.text, bytes.data()), c.ok) << c.text;
        EXPECT_EQ (bytes, c.bytes) << c.text;
    }

    EXPECT_FALSE (XUtility::XconvertStringToMacAddress ("00-1A-2B-3C-4D-5E", nullptr));
}

TEST (XUtilityAddress, MacTextAndDeviceIdRoundTrip)
{
    struct Case { MacBytes mac; const char* text; long long id; };
    // The first byte of the MAC is the highest of the ID's 48 bits. Six FF bytes give 2^48 - 1,
    // and a first byte of 0x80 sets bit 47, which must leave the 64-bit ID positive.
    const Case cases[] = {
        { { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, "00-1A-2B-3C-4D-5E", 0x001A2B3C4D5ELL },
        { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, "FF-FF-FF-FF-FF-FF", (1LL << 48) - 1 },
        { { 0x80, 0x00, 0x00, 0x00, 0x00, 0x01 }, "80-00-00-00-00-01", 0x800000000001LL },
        { { 0, 0, 0, 0, 0, 0 }, "00-00-00-00-00-00", 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XUtility::XconvertMacAddressToString (c.mac.data()), c.text);
        EXPECT_EQ (XUtility::XconvertMacAddressToID (c.mac.data()), c.id) << c.text;

        // Starts with non-zero bytes, so the all-zero address passes only if the zeros are really
        // written.
        MacBytes back { 1, 2, 3, 4, 5, 6 };
        XUtility::XconvertCorrectIDToMacAddress (c.id, back.data());
        EXPECT_EQ (back, c.mac) << c.text;

        MacBytes parsed {};
        EXPECT_TRUE (XUtility::XconvertStringToMacAddress (XUtility::XconvertMacAddressToString (c.mac.data()), parsed.data()));
        EXPECT_EQ (parsed, c.mac);
    }

    // Bits 48-63 of an ID are not part of the MAC address.
    MacBytes high {};
    XUtility::XconvertCorrectIDToMacAddress (0x7FFF001A2B3C4D5ELL, high.data());
    EXPECT_EQ (high, (MacBytes { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }));

    EXPECT_EQ (XUtility::XconvertMacAddressToString (nullptr), "");
    EXPECT_EQ (XUtility::XconvertMacAddressToID (nullptr), 0);
    XUtility::XconvertCorrectIDToMacAddress (1, nullptr);  // no crash
}

TEST (XUtilityAddress, SubnetChecks)
{
    const auto address = ip ("192.168.1.10");
    const auto mask24 = ip ("255.255.255.0");

    EXPECT_TRUE (XUtility::XvalidateEthernetSameSubnet (address.data(), ip ("192.168.1.200").data(), mask24.data()));
    EXPECT_FALSE (XUtility::XvalidateEthernetSameSubnet (address.data(), ip ("192.168.2.10").data(), mask24.data()));
    EXPECT_TRUE (XUtility::XvalidateEthernetSameSubnet (address.data(), ip ("192.168.2.10").data(), ip ("255.255.0.0").data()));

    struct Case { StringArray list; bool expected; };
    const Case cases[] = {
        { {}, false },
        { { "10.0.0.1", "192.168.1.1" }, true },
        { { "10.0.0.1", "192.168.2.1" }, false },
        // A text that is no address is in no subnet, even where zero bytes would match.
        { { "not an address" }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XvalidateInterfacesSameSubnet (address.data(), c.list, mask24.data()), c.expected)
            << c.list.joinIntoString (",");

    const auto zeroNet = ip ("0.0.1.5");
    EXPECT_FALSE (XUtility::XvalidateInterfacesSameSubnet (zeroNet.data(), { "x.y" }, mask24.data()));
}

TEST (XUtilityAddress, EthernetSetupCheck)
{
    struct Case { const char* address; const char* gateway; const char* mask; bool dhcp; bool ok; int message; };
    const Case cases[] = {
        { "0.0.0.0", "0.0.0.0", "0.0.0.0", true, true, -1 },
        { "192.168.1.10", "192.168.2.1", "255.255.255.0", false, false, 352 },
        { "192.168.1.10", "192.168.2.1", "255.255.0.0", false, true, -1 },
        { "192.168.1.10", "192.168.1.1", "0.0.0.0", false, false, 351 },
        { "0.0.0.0", "192.168.1.1", "255.255.255.0", false, false, 351 },
        { "192.168.1.10", "0.0.0.0", "255.255.255.0", false, false, 351 },
    };

    for (const auto& c : cases)
    {
        String message ("before");
        EXPECT_EQ (XUtility::XvalidateEthernetSetup (ip (c.address).data(), ip (c.gateway).data(), ip (c.mask).data(),
                                                     c.dhcp, message), c.ok) << c.address << " " << c.gateway;
        // A message number of -1 stands for a setup that is accepted, which must leave the
        // caller's text as it was.
        EXPECT_EQ (message, c.message < 0 ? String ("before") : XLiteral::XgetString (c.message));
    }

    String message;
    XUtility::XvalidateEthernetSetup (ip ("192.168.1.10").data(), ip ("192.168.1.1").data(), ip ("0.0.0.0").data(), false, message);
    EXPECT_TRUE (message.contains ("0.0.0.0")) << message;
}

TEST (XUtilityAddress, HexByteTexts)
{
    const unsigned char bytes[] = { 0x01, 0xAB, 0x00, 0xFF };
    EXPECT_EQ (XUtility::XformatHexStringData (bytes, 4), "01 ab 00 ff");
    // The space stands between bytes only, so a single byte has none, and a byte below 0x10 keeps
    // its leading zero.
    EXPECT_EQ (XUtility::XformatHexStringData (bytes + 3, 1), "ff");
    const unsigned char lineFeed = 0x0A;
    EXPECT_EQ (XUtility::XformatHexStringData (&lineFeed, 1), "0a");
    EXPECT_EQ (XUtility::XformatHexStringData (bytes, 0), "");
    EXPECT_EQ (XUtility::XformatHexStringData (nullptr, 4), "");

    // Both dumps go into one capture, which GetCapturedStderr ends. The output is searched, not
    // compared as a whole, so other lines on stderr don't matter.
    testing::internal::CaptureStderr();
    XUtility::XdumpBuffer ("TX ", bytes, 2);
    XUtility::XdumpBuffer ("EMPTY", bytes, 0);
    const std::string output = testing::internal::GetCapturedStderr();
    // Unlike the formatted text above, the dump puts a space after its last byte too. The space
    // after TX belongs to the label that was passed in.
    EXPECT_NE (output.find ("TX 01 ab \n"), std::string::npos) << output;
    EXPECT_NE (output.find ("EMPTY\n"), std::string::npos) << output;
}

//==============================================================================
TEST_F (XUtilityHostInterfaces, FilteredAddressListLeavesOutLoopbackZeroAndMulticast)
{
    setAddresses ({ "127.0.0.1", "10.77.0.1", "0.0.0.0", "224.0.0.1", "239.255.255.250", "169.254.3.4",
                    "223.1.1.1", "240.0.0.1", "192.168.1.10" });

    // The old entry shows that the list is replaced, not added to.
    StringArray list { "stale" };
    XUtility::XgetSystemFilteredIPAddressList (list);
    EXPECT_EQ (list, (StringArray { "10.77.0.1", "169.254.3.4", "223.1.1.1", "240.0.0.1", "192.168.1.10" }));

    EXPECT_EQ (XUtility::XgetSystemIPAddressList(),
               "127.0.0.1, 10.77.0.1, 0.0.0.0, 224.0.0.1, 239.255.255.250, 169.254.3.4, 223.1.1.1, 240.0.0.1, 192.168.1.10");
}

TEST_F (XUtilityHostInterfaces, LoopbackOnlyHost)
{
    // With nothing left after filtering, the list stays empty and loopback isn't used as a
    // fallback, while the unfiltered text still names it.
    setAddresses ({ "127.0.0.1" });

    StringArray list { "stale" };
    XUtility::XgetSystemFilteredIPAddressList (list);
    EXPECT_TRUE (list.isEmpty());
    EXPECT_EQ (XUtility::XgetSystemIPAddressList(), "127.0.0.1");
}

TEST_F (XUtilityHostInterfaces, MacListsAreLowerCaseAndFilteredOfZero)
{
    setMacs ({ { 0, 0, 0, 0, 0, 0 }, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF } });

    StringArray list { "stale" };
    XUtility::XgetSystemFilteredMacAddressList (list);
    // These texts are in lower case, whereas XconvertMacAddressToString writes upper case, so a
    // comparison between the two must ignore case.
    EXPECT_EQ (list, (StringArray { "00-1a-2b-3c-4d-5e", "aa-bb-cc-dd-ee-ff" }));
    EXPECT_EQ (XUtility::XgetSystemMacAddressList(), "00-00-00-00-00-00, 00-1a-2b-3c-4d-5e, aa-bb-cc-dd-ee-ff");
}

TEST_F (XUtilityHostInterfaces, PickingAnAddressByIndex)
{
    setAddresses ({ "10.77.0.1", "192.168.1.10" });
    setMacs ({ { 1, 2, 3, 4, 5, 6 }, { 0xA, 0xB, 0xC, 0xD, 0xE, 0xF } });

    struct Case { int index; IPBytes ip; MacBytes mac; };
    // The fake has two entries, so 1 is the last valid index and 2 the first that falls back to
    // entry 0. A negative index doesn't fall back.
    const Case cases[] = {
        { 0, { 10, 77, 0, 1 }, { 1, 2, 3, 4, 5, 6 } },
        { 1, { 192, 168, 1, 10 }, { 0xA, 0xB, 0xC, 0xD, 0xE, 0xF } },
        { 2, { 10, 77, 0, 1 }, { 1, 2, 3, 4, 5, 6 } },      // past the end: the first
        { 100, { 10, 77, 0, 1 }, { 1, 2, 3, 4, 5, 6 } },
        { -1, { 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 } },      // below 0: zeros
    };

    for (const auto& c : cases)
    {
        // The 9s tell zeros that were written, as for index -1, from an output that was left
        // alone.
        IPBytes ipBytes { 9, 9, 9, 9 };
        MacBytes macBytes { 9, 9, 9, 9, 9, 9 };
        XUtility::XgetSystemIPAddress (c.index, ipBytes.data());
        XUtility::XgetSystemMacAddress (c.index, macBytes.data());
        EXPECT_EQ (ipBytes, c.ip) << c.index;
        EXPECT_EQ (macBytes, c.mac) << c.index;
    }

    XUtility::XgetSystemIPAddress (0, nullptr);   // no crash
    XUtility::XgetSystemMacAddress (0, nullptr);  // no crash
}

TEST_F (XUtilityHostInterfaces, NoInterfacesLeaveOutputsAlone)
{
    // With no interface there is no first entry to fall back to, so even index 0 writes nothing. A
    // caller has to set its buffers beforehand if it wants a known result.
    IPBytes ipBytes { 9, 9, 9, 9 };
    MacBytes macBytes { 9, 9, 9, 9, 9, 9 };
    XUtility::XgetSystemIPAddress (0, ipBytes.data());
    XUtility::XgetSystemMacAddress (0, macBytes.data());
    EXPECT_EQ (ipBytes, (IPBytes { 9, 9, 9, 9 }));
    EXPECT_EQ (macBytes, (MacBytes { 9, 9, 9, 9, 9, 9 }));

    StringArray list { "stale" };
    XUtility::XgetSystemFilteredMacAddressList (list);
    EXPECT_TRUE (list.isEmpty());
    EXPECT_EQ (XUtility::XgetSystemIPAddressList(), "");
}

TEST_F (XUtilityHostInterfaces, EveryCallAsksTheHostAfresh)
{
    StringArray list;
    XUtility::XgetSystemFilteredIPAddressList (list);
    EXPECT_TRUE (list.isEmpty());

    // An interface that comes up later is seen by the next call.
    setAddresses ({ "10.77.0.2" });
    XUtility::XgetSystemFilteredIPAddressList (list);
    EXPECT_EQ (list, StringArray ("10.77.0.2"));
    // Two list calls make two queries: a kept result would leave the count at 1. Adding the
    // address doesn't count, as it goes straight into the fake's list.
    EXPECT_EQ (host->calls, 2);
}

TEST (XUtilityHostInterfacesReal, TheNamespaceInterfacesAreRead)
{
    // Run inside the test namespace: loopback and this side's bridge on the subnet (10.77.0.1);
    // the peers (10.77.0.2, 10.77.0.3) live in namespaces of their own and must not be seen here.
    XNetworkInterfaceProvider::XclearInstance();
    const auto all = XUtility::XgetSystemIPAddressList();
    EXPECT_TRUE (all.contains ("127.0.0.1")) << all;

    StringArray filtered;
    XUtility::XgetSystemFilteredIPAddressList (filtered);
    EXPECT_FALSE (filtered.contains ("127.0.0.1"));

    for (const auto& text : filtered)
        EXPECT_TRUE (StringArray::fromTokens (all, ", ", {}).contains (text)) << text;

    EXPECT_TRUE (filtered.contains ("10.77.0.1")) << filtered.joinIntoString (", ");
    EXPECT_FALSE (filtered.contains ("10.77.0.2")) << filtered.joinIntoString (", ");

    // The hardware addresses agree with the framework's own enumeration, which asks the kernel
    // per interface name rather than through the interface list.
    StringArray macs;
    XUtility::XgetSystemFilteredMacAddressList (macs);
    Array<MACAddress> frameworkMacs;
    MACAddress::findAllAddresses (frameworkMacs);
    // Without at least one address the loop below would check nothing and still pass.
    EXPECT_GE (frameworkMacs.size(), 1);  // this side's veth end
    // The loop below looks in one direction only, for framework addresses that the list lacks; the
    // equal sizes are there to catch extra ones.
    EXPECT_EQ (macs.size(), frameworkMacs.size());

    for (const auto& mac : frameworkMacs)
        EXPECT_TRUE (macs.contains (mac.toString())) << mac.toString() << " in " << macs.joinIntoString (", ");

    EXPECT_FALSE (macs.contains ("00-00-00-00-00-00"));
}
