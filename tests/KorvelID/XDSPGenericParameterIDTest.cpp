#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericValueTable.h"
#include "XGenericParameterTestSupport.h"
#include "XLogCapture.h"
#include <limits>

using namespace korvelgenerictest;

namespace
{
    constexpr int intMin = std::numeric_limits<int>::min();
    constexpr int intMax = std::numeric_limits<int>::max();

    // An address of another kind, for the run-time type tests of comparisons and copies.
    class XOtherKindParameterID : public XDSPParameterID
    {
    };

    String elementText (XDSPGenericParameterID& address)
    {
        return writeText ([&] (FileOutputStream& s) { return address.XupdateDSPParamXML (&s); });
    }

    std::unique_ptr<XDSPGenericParameterID> readAddress (const String& text)
    {
        auto address = std::make_unique<XDSPGenericParameterID>();
        const auto element = parse (text);
        EXPECT_NE (element, nullptr);
        if (element != nullptr)
            EXPECT_TRUE (address->XloadDSPParamXML (element.get()));
        return address;
    }

    // An address of a gain on a device at 192.168.1.20, every field set.
    void fill (XDSPGenericParameterID& address)
    {
        bool changed = false;
        address.XsetDeviceIPString ("192.168.1.20");
        address.XsetPeriodicRead (false);
        address.XsetDeviceProjectPermID (7);
        address.XsetProtocolID (2000001, changed);
        address.XsetWriteMessageID (3, changed);
        address.XsetWriteReplyMessageID (4, changed);
        address.XsetReadMessageID (5, changed);
        address.XsetReadReplyMessageID (4294967295u, changed);
        address.XsetDSPMin (-80, changed);
        address.XsetDSPMax (0, changed);
        address.XsetNumOfDecimal (1, changed);
        address.XsetDisplayUnit ("dB", changed);
        address.XsetParameterDescriptionName ("Gain");
        address.XaddKeyAttr ((unsigned char) 17);
        address.XaddKeyAttr (String ("ch"));
        address.XaddDeviceAttr (-1);
        address.XregenerateProxyKey();
    }

    const char* const filledElement =
        "\n<GENERIC_CONTROL IP=\"192.168.1.20\" PERIODIC_READ=\"FALSE\" DEVICE_PERM_ID=\"7\" PROTOCOL=\"2000001\""
        " WRITE_MSG_ID=\"3\" WRITE_REPLY_ID=\"4\" READ_MSG_ID=\"5\" READ_REPLY_ID=\"4294967295\" DSP_MAX=\"0\""
        " DSP_MIN=\"-80\" DSP_DECIMAL=\"1\" DSP_UNIT=\"dB\" DESC_NAME=\"Gain\">"
        "\n<KEY_ATTR T=\"2\" V=\"17\" > </KEY_ATTR>"
        "\n<KEY_ATTR T=\"12\" V=\"ch\" > </KEY_ATTR>"
        "\n<DEV_ATTR  T=\"8\" V=\"-1\"> </DEV_ATTR>"
        "\n</GENERIC_CONTROL>";
}

//==============================================================================
// The element of a new address and of a full one, byte for byte, and what reads back.
TEST (XDSPGenericParameterIDTest, ElementIsWrittenByteForByteAndReadsBack)
{
    XDSPGenericParameterID empty;
    EXPECT_EQ (elementText (empty), "\n<GENERIC_CONTROL IP=\"\">\n</GENERIC_CONTROL>");

    const auto fresh = readAddress ("<GENERIC_CONTROL IP=\"\"/>");
    EXPECT_EQ (fresh->XgetDSPMax(), 1);
    EXPECT_EQ (fresh->XgetDSPMin(), 0);
    EXPECT_EQ (fresh->XgetNumOfDecimal(), 0);
    EXPECT_TRUE (fresh->XisPeriodicRead());

    XDSPGenericParameterID address;
    fill (address);
    EXPECT_EQ (elementText (address), filledElement);

    const auto back = readAddress (filledElement);
    EXPECT_EQ (elementText (*back), filledElement);
    EXPECT_EQ (back->XgetProtocolID(), 2000001u);
    EXPECT_EQ (back->XgetReadReplyMessageID(), 4294967295u);
    EXPECT_EQ (back->XgetDeviceProjectPermID(), 7);
    EXPECT_EQ (back->XgetParameterDescriptionName(), "Gain");
    // Loading computes no key; regenerated, it is the key of the original.
    EXPECT_EQ (back->XgenerateProxyKey(), address.XgenerateProxyKey());
    EXPECT_TRUE (back->XisTheSame (&address));
    EXPECT_TRUE (back->XisSimilarModuleParamType (&address));
}

// Unit, device address, description and text key attributes keep quotes, ampersands and
// less-than signs through a save and a load.
TEST (XDSPGenericParameterIDTest, EveryTextIsEscapedAndReadsBackUnchanged)
{
    const String awkward = "a\"b&c<d>e'f";
    bool changed = false;
    XDSPGenericParameterID address;
    address.XsetDeviceIPString (awkward + "ip");
    address.XsetDisplayUnit (awkward + "unit", changed);
    address.XsetParameterDescriptionName (awkward + "name");
    address.XaddKeyAttr (awkward + "key");
    address.XaddDeviceAttr (awkward + "device");

    const String text = elementText (address);
    const auto back = readAddress (text);
    EXPECT_EQ (back->XgetDeviceIPString(), awkward + "ip");
    EXPECT_EQ (back->XgetDisplayUnit(), awkward + "unit");
    EXPECT_EQ (back->XgetParameterDescriptionName(), awkward + "name");
    String key, device;
    const XDSPGenericParameterID& loaded = *back;
    EXPECT_TRUE (loaded.XreadKeyAttr (0, key));
    EXPECT_TRUE (loaded.XreadDeviceAttr (0, device));
    EXPECT_EQ (key, awkward + "key");
    EXPECT_EQ (device, awkward + "device");
}

// Attributes as files hold them: missing ones take the defaults, only FALSE turns periodic
// reading off, numbers read as the framework reads them.
TEST (XDSPGenericParameterIDTest, AttributesReadWithTheirDefaults)
{
    struct Case
    {
        const char* attributes;
        bool periodic;
        int dspMax;
        int dspMin;
        int decimals;
        unsigned int protocol;
    };

    const Case cases[] = {
        { "", true, 1, 0, 0, 0 },
        { "PERIODIC_READ=\"FALSE\"", false, 1, 0, 0, 0 },
        { "PERIODIC_READ=\"false\"", true, 1, 0, 0, 0 },
        { "PERIODIC_READ=\"0\"", true, 1, 0, 0, 0 },
        { "DSP_MAX=\"-2147483648\" DSP_MIN=\"2147483647\"", true, intMin, intMax, 0, 0 },
        { "DSP_MAX=\"0\" DSP_DECIMAL=\"9\"", true, 0, 0, 9, 0 },
        { "PROTOCOL=\" 4000001x\"", true, 1, 0, 0, 4000001 },
        { "PROTOCOL=\"4294967296\"", true, 1, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        const auto address = readAddress (String ("<GENERIC_CONTROL ") + c.attributes + "/>");
        EXPECT_EQ (address->XisPeriodicRead(), c.periodic);
        EXPECT_EQ (address->XgetDSPMax(), c.dspMax);
        EXPECT_EQ (address->XgetDSPMin(), c.dspMin);
        EXPECT_EQ (address->XgetNumOfDecimal(), c.decimals);
        EXPECT_EQ (address->XgetProtocolID(), c.protocol);
        EXPECT_EQ (address->XgetDeviceIPString(), "");
    }

    // Key and device attributes are read from their own children only.
    const auto both = readAddress ("<GENERIC_CONTROL IP=\"10.0.0.1\"><DEV_ATTR T=\"2\" V=\"1\"/>"
                                   "<KEY_ATTR T=\"4\" V=\"9\"/><OTHER T=\"2\" V=\"3\"/><KEY_ATTR T=\"11\" V=\"TRUE\"/></GENERIC_CONTROL>");
    EXPECT_EQ (both->XgetNumberOfKeyAttributes(), 2u);
    EXPECT_EQ (both->XgetNumberOfDeviceAttributers(), 1u);
    EXPECT_EQ (usedBytes (both->XgetKeyAttributes()), "09 00 00 00 01 00 00 00");
}

// The writer stops at the first piece that the stream refuses.
TEST (XDSPGenericParameterIDTest, WriterStopsAtTheFirstRefusedPiece)
{
    XDSPGenericParameterID address;
    fill (address);

    int pieces = 0;
    {
        TemporaryFile temp;
        XRefusingStream counting (temp.getFile(), std::numeric_limits<int>::max());
        EXPECT_TRUE (address.XupdateDSPParamXML (&counting));
        pieces = counting.attempts;
    }

    for (int refuse = 1; refuse <= pieces; ++refuse)
    {
        TemporaryFile temp;
        XRefusingStream stream (temp.getFile(), refuse);
        EXPECT_FALSE (address.XupdateDSPParamXML (&stream)) << refuse;
        EXPECT_EQ (stream.attempts, refuse);
    }
}

//==============================================================================
// The proxy key is the hash of the key bytes alone (types, device, protocol and messages do
// not enter), generated once and regenerated on demand; the physical ID follows the address.
TEST (XDSPGenericParameterIDTest, KeysFollowTheKeyBytesAlone)
{
    XDSPGenericParameterID gain;
    fill (gain);
    const unsigned char keyBytes[] = { 17, 0, 0, 0, 'c', 'h', 0, 0 };
    EXPECT_EQ (gain.XgenerateProxyKey(), XUtility::Xgenerate64BitHashForMemoryBlock (keyBytes, 8));
    EXPECT_EQ (gain.XgenerateParamKey(), XUtility::Xgenerate32BitHashForMemoryBlock (keyBytes, 8));
    EXPECT_EQ (gain.XgetDevicePhysicalID(), 0x0F000000C0A80114ull);

    // The generic service builds the address of a received value without a protocol or
    // messages, and with the key values in types of its own: the same key bytes, the same key.
    XDSPGenericParameterID received;
    received.XsetDeviceIPString ("192.168.1.20");
    received.XaddKeyAttr (17u);
    received.XaddKeyAttr (String ("ch"));
    EXPECT_EQ (received.XregenerateProxyKey(), gain.XgenerateProxyKey());

    // Generated once: a changed key attribute shows only after regenerating.
    const int64 before = gain.XgenerateProxyKey();
    const int paramBefore = gain.XgenerateParamKey();
    EXPECT_TRUE (gain.XreplaceKeyAttr (0, (unsigned char) 18));
    EXPECT_EQ (gain.XgenerateProxyKey(), before);
    EXPECT_EQ (gain.XgenerateParamKey(), paramBefore);
    EXPECT_NE (gain.XregenerateProxyKey(), before);
    EXPECT_NE (gain.XregenerateParamKey(), paramBefore);

    // The physical ID: 0x0F in the top byte and the address in the low 32 bits, both ways.
    XDSPGenericParameterID byID;
    byID.XsetDevicePhysicalID (0x0F000000C0A80114ull);
    EXPECT_EQ (byID.XgetDeviceIPString(), "192.168.1.20");
    EXPECT_EQ (byID.XgetDevicePhysicalID(), 0x0F000000C0A80114ull);
    byID.XregenerateProxyKey();
    EXPECT_EQ (byID.XgetDevicePhysicalID(), 0x0F000000C0A80114ull);
    byID.XsetDeviceIPString ("no address");
    byID.XregenerateProxyKey();
    EXPECT_EQ (byID.XgetDevicePhysicalID(), 0x0F00000000000000ull);
}

// The same parameter is the same protocol, device and key bytes; two addresses whose keys
// were never generated are not the same.
TEST (XDSPGenericParameterIDTest, ComparisonsTakeTheirFields)
{
    struct Case
    {
        const char* name;
        std::function<void (XDSPGenericParameterID&)> change;
        bool same;
        bool sameDevice;
        bool similar;
    };

    const Case cases[] = {
        { "identical", [] (auto&) {}, true, true, true },
        { "other device", [] (auto& a) { a.XsetDeviceIPString ("192.168.1.21"); }, false, false, true },
        { "other protocol", [] (auto& a) { bool c; a.XsetProtocolID (2000002, c); }, false, true, false },
        { "other key", [] (auto& a) { a.XreplaceKeyAttr (1, String ("cx")); }, false, true, true },
        { "longer key", [] (auto& a) { a.XaddKeyAttr (0); }, false, true, true },
        { "other read reply", [] (auto& a) { bool c; a.XsetReadReplyMessageID (1, c); }, true, true, false },
        { "other range", [] (auto& a) { bool c; a.XsetDSPMin (-90, c); }, true, true, false },
        { "other decimals", [] (auto& a) { bool c; a.XsetNumOfDecimal (2, c); }, true, true, false },
        { "other unit and name", [] (auto& a) { bool c; a.XsetDisplayUnit ("%", c); a.XsetParameterDescriptionName ("x"); }, true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDSPGenericParameterID a, b;
        fill (a);
        fill (b);
        c.change (b);
        b.XregenerateProxyKey();
        EXPECT_EQ (a.XisTheSame (&b), c.same);
        EXPECT_EQ (b.XisTheSame (&a), c.same);
        EXPECT_EQ (a.XisTheSameDevice (&b), c.sameDevice);
        EXPECT_EQ (a.XisSimilarModuleParamType (&b), c.similar);
    }

    // Equal key bytes on two devices: one proxy key, two parameters.
    XDSPGenericParameterID left, right;
    fill (left);
    fill (right);
    right.XsetDeviceIPString ("192.168.1.99");
    EXPECT_EQ (right.XregenerateProxyKey(), left.XgenerateProxyKey());
    EXPECT_FALSE (left.XisTheSame (&right));

    // Keys never generated, on either side or both.
    XDSPGenericParameterID fresh1, fresh2;
    EXPECT_FALSE (fresh1.XisTheSame (&fresh2));
    fresh1.XregenerateProxyKey();
    EXPECT_FALSE (fresh1.XisTheSame (&fresh2));
    EXPECT_FALSE (fresh2.XisTheSame (&fresh1));

    // Null and another kind.
    XOtherKindParameterID other;
    EXPECT_FALSE (left.XisTheSame (nullptr));
    EXPECT_FALSE (left.XisTheSame (&other));
    EXPECT_FALSE (left.XisTheSameDevice (&other));
    EXPECT_FALSE (left.XisSimilarModuleParamType (nullptr));
    EXPECT_FALSE (other.XisTheSame (&left));
}

// A copy takes every field and both sets but not the proxy key; it shares the value table and
// never frees it. From another kind only the description name comes over.
TEST (XDSPGenericParameterIDTest, CopyTakesFieldsButNotTheProxyKey)
{
    XGenericValueTable table;
    XDSPGenericParameterID source;
    fill (source);
    source.XsetGenericValueLookupTable (&table);
    source.XgenerateParamKey();

    {
        XDSPGenericParameterID copy;
        copy.XcopyFromIDObject (&source);
        EXPECT_EQ (elementText (copy), filledElement);
        EXPECT_EQ (copy.XgetGenericValueLookupTable(), &table);
        EXPECT_EQ (copy.XgetDevicePhysicalID(), source.XgetDevicePhysicalID());
        EXPECT_EQ (copy.XgenerateParamKey(), source.XgenerateParamKey());
        // Not copied: the copy has none until asked, and then computes the same one.
        EXPECT_FALSE (copy.XisTheSame (&source));
        EXPECT_EQ (copy.XgenerateProxyKey(), source.XgenerateProxyKey());
        EXPECT_TRUE (copy.XisTheSame (&source));
    }

    // The table outlived the copy (a copy that freed it would free a table on the stack).
    EXPECT_EQ (source.XgetGenericValueLookupTable(), &table);

    XOtherKindParameterID other;
    other.XsetParameterDescriptionName ("Other");
    XDSPGenericParameterID target;
    fill (target);
    const String before = elementText (target);
    target.XcopyFromIDObject (&other);
    EXPECT_EQ (elementText (target), before.replace ("DESC_NAME=\"Gain\"", "DESC_NAME=\"Other\""));
    target.XcopyFromIDObject (nullptr);
    EXPECT_EQ (target.XgetParameterDescriptionName(), "Other");
}

// The refusing setters change nothing; the changed flag is raised only by a real change.
TEST (XDSPGenericParameterIDTest, SettersRefuseAndReportChanges)
{
    struct Case
    {
        const char* name;
        std::function<bool (XDSPGenericParameterID&, bool&)> set;
        bool accepted;
        bool changed;
        std::function<int (const XDSPGenericParameterID&)> field;
        int expected;
    };

    const auto max = [] (const XDSPGenericParameterID& a) { return a.XgetDSPMax(); };
    const auto min = [] (const XDSPGenericParameterID& a) { return a.XgetDSPMin(); };
    const auto decimals = [] (const XDSPGenericParameterID& a) { return a.XgetNumOfDecimal(); };
    const auto protocol = [] (const XDSPGenericParameterID& a) { return (int) a.XgetProtocolID(); };

    const Case cases[] = {
        { "max below min", [] (auto& a, bool& c) { return a.XsetDSPMax (-5, c); }, false, false, max, 1 },
        { "max unchanged", [] (auto& a, bool& c) { return a.XsetDSPMax (1, c); }, true, false, max, 1 },
        { "max equal to min", [] (auto& a, bool& c) { return a.XsetDSPMax (0, c); }, true, true, max, 0 },
        { "max raised", [] (auto& a, bool& c) { return a.XsetDSPMax (100, c); }, true, true, max, 100 },
        { "min above max", [] (auto& a, bool& c) { return a.XsetDSPMin (2, c); }, false, false, min, 0 },
        { "min lowered", [] (auto& a, bool& c) { return a.XsetDSPMin (intMin, c); }, true, true, min, intMin },
        { "five decimals", [] (auto& a, bool& c) { return a.XsetNumOfDecimal (5, c); }, false, false, decimals, 0 },
        { "four decimals", [] (auto& a, bool& c) { return a.XsetNumOfDecimal (4, c); }, true, true, decimals, 4 },
        { "negative decimals", [] (auto& a, bool& c) { return a.XsetNumOfDecimal (-1, c); }, true, true, decimals, -1 },
        { "protocol", [] (auto& a, bool& c) { return a.XsetProtocolID (4000000, c); }, true, true, protocol, 4000000 },
        { "protocol unchanged", [] (auto& a, bool& c) { return a.XsetProtocolID (0, c); }, true, false, protocol, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDSPGenericParameterID address;
        bool changed = false;
        EXPECT_EQ (c.set (address, changed), c.accepted);
        EXPECT_EQ (changed, c.changed);
        EXPECT_EQ (c.field (address), c.expected);
    }

    // The flag gathers the changes of several setters: a later setter never clears it.
    XDSPGenericParameterID address;
    bool changed = false;
    address.XsetWriteMessageID (9, changed);
    address.XsetWriteMessageID (9, changed);
    EXPECT_TRUE (changed);
}

//==============================================================================
// Linear conversions without a table: typical ranges, the rounding by the decimals, and
// ranges that an unchecked file may hold.
TEST (XDSPGenericParameterIDTest, LinearConversionsScaleAndRound)
{
    struct Case
    {
        const char* name;
        int dspMax, dspMin;
        int uiMax, uiMin;
        int ui;
        int expectedDSP;
        int dsp;
        int expectedUI;
    };

    const Case cases[] = {
        { "half way", 0, -80, 100, 0, 50, -40, -40, 50 },
        { "truncated", 0, -80, 100, 0, 33, -54, -41, 48 },
        { "ends", 0, -80, 100, 0, 100, 0, -80, 0 },
        { "full 32-bit device range", intMax, intMin, 100, 0, 50, -1, 0, 50 },
        { "full range ends", intMax, intMin, 100, 0, 100, intMax, intMin, 0 },
        { "full range both sides", intMax, intMin, intMax, intMin, 12345, 12345, -7, -7 },
        { "empty UI range", 0, -80, 5, 5, 5, -80, -40, 5 },
        { "empty device range", 7, 7, 100, 0, 50, 7, 7, 0 },
        { "inverted range from a file", -80, 0, 100, 0, 25, -20, -40, 50 },
        { "beyond the range", 0, -80, 1, 0, intMax, intMax, intMin, -26843544 },
        { "beyond the range the other way", 1, 0, 100, 0, intMax, 21474836, intMin, intMin },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto address = readAddress ("<GENERIC_CONTROL DSP_MAX=\"" + String (c.dspMax) + "\" DSP_MIN=\"" + String (c.dspMin) + "\"/>");
        EXPECT_EQ (address->XconvertUIRawToDSPRaw (c.uiMax, c.uiMin, c.ui), c.expectedDSP);
        EXPECT_EQ (address->XconvertDSPRawToUIRaw (c.uiMax, c.uiMin, c.dsp), c.expectedUI);
        EXPECT_EQ (address->XconvertDSPRawToUIString (c.uiMax, c.uiMin, c.dsp), String (c.expectedUI));
    }
}

// The decimals scale the UI numbers and texts: texts stop at three decimals, rounding is half
// up at the scale, and any other number of decimals leaves values unscaled.
TEST (XDSPGenericParameterIDTest, DecimalsScaleNumbersAndTexts)
{
    struct Case
    {
        int decimals;
        int ui;
        double number;
        const char* text;
        double typed;
        int typedRaw;
    };

    const Case cases[] = {
        { 0, 1234, 1234.0, "1234", 12.5, 13 },
        { 1, 1234, 123.4, "123.4", -2.25, -22 },
        { 2, 1234, 12.34, "12.34", 12.346, 1235 },
        { 3, -1234, -1.234, "-1.234", 1.2346, 1235 },
        { 4, 12345, 1.2345, "12345", 1.23456, 12346 },
        { -1, 1234, 1234.0, "1234", 2.5, 3 },
        { 9, 1234, 1234.0, "1234", -0.5, 0 },
        { 2, 0, 0.0, "0.00", 1e300, intMax },
        { 2, 5, 0.05, "0.05", -1e300, intMin },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.decimals) + " " + String (c.ui));
        const auto address = readAddress ("<GENERIC_CONTROL DSP_DECIMAL=\"" + String (c.decimals) + "\"/>");
        EXPECT_DOUBLE_EQ (address->XconvertUIRawToUIDouble (c.ui), c.number);
        EXPECT_EQ (address->XconvertUIRawToUIString (c.ui), c.text);
        EXPECT_EQ (address->XconvertUIDoubleToUIRaw (c.typed), c.typedRaw);
    }

    // The rounded number then maps to the device; the device's own numbers round half up.
    const auto address = readAddress ("<GENERIC_CONTROL DSP_MAX=\"0\" DSP_MIN=\"-80\" DSP_DECIMAL=\"1\"/>");
    EXPECT_EQ (address->XconvertUIDoubleToDSPRaw (1000, 0, 49.96), -40);
    EXPECT_DOUBLE_EQ (address->XconvertDSPRawToUIDouble (1000, 0, -40), 50.0);
    EXPECT_EQ (address->XconvertDSPDoubleToDSPRaw (-2.5), -2);
    EXPECT_EQ (address->XconvertDSPDoubleToDSPRaw (2.5), 3);
    EXPECT_EQ (address->XconvertDSPRawToDSPString (-2147483647 - 1), "-2147483648");
}

// Snapping to a step grid counted from the minimum, strictly inside the range.
TEST (XDSPGenericParameterIDTest, SnapToStepInsideTheRange)
{
    struct Case
    {
        int v, max, min, step;
        int expected;
    };

    const Case cases[] = {
        { 17, 100, 0, 5, 15 },
        { 15, 100, 0, 5, 15 },
        { 0, 100, 0, 5, 0 },
        { 100, 100, 0, 5, 100 },
        { 101, 100, 0, 5, 101 },
        { 17, 100, 0, 0, 17 },
        { 17, 100, 0, -5, 15 },
        { 17, 100, 0, intMax, 17 },
        { -13, 0, -20, 4, -16 },
        { intMax - 1, intMax, intMin, 10, intMax - 5 },
        { 5, 100, intMin, intMin, 0 },
    };

    XDSPGenericParameterID address;

    for (const auto& c : cases)
        EXPECT_EQ (address.XsnapDSPtoStepPosition (c.v, c.max, c.min, c.step), c.expected)
            << c.v << " " << c.max << " " << c.min << " " << c.step;
}

// An attached value table answers first; values it does not list map linearly, texts it does
// not list are empty.
TEST (XDSPGenericParameterIDTest, ValueTableAnswersFirst)
{
    const auto tableElement = parse ("<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"1\">"
                                     "<ENTRY DSP=\"0\" UI=\"0\" DS=\"OFF\"/>"
                                     "<ENTRY DSP=\"1\" UI=\"1\" DS=\"-80.0 dB\"/>"
                                     "<ENTRY DSP=\"2\" UI=\"1\" DS=\"-79.5 dB\"/>"
                                     "<ENTRY DSP=\"40\" UI=\"60\"/></VALUE_TABLE>");
    ASSERT_NE (tableElement, nullptr);
    XGenericValueTable table;
    EXPECT_TRUE (table.XloadXML (tableElement.get()));

    const auto address = readAddress ("<GENERIC_CONTROL DSP_MAX=\"100\" DSP_DECIMAL=\"1\"/>");
    address->XsetGenericValueLookupTable (&table);

    struct Case
    {
        int ui;
        int dsp;
        const char* uiText;
    };

    const Case toDevice[] = {
        { 1, 1, "-80.0 dB" },
        { 60, 40, "60" },
        { 0, 0, "OFF" },
        { 7, 70, "" },
    };

    for (const auto& c : toDevice)
    {
        EXPECT_EQ (address->XconvertUIRawToDSPRaw (10, 0, c.ui), c.dsp) << c.ui;
        EXPECT_EQ (address->XconvertUIRawToUIString (c.ui), c.uiText) << c.ui;
    }

    EXPECT_EQ (address->XconvertDSPRawToUIRaw (10, 0, 2), 1);
    EXPECT_EQ (address->XconvertDSPRawToUIString (10, 0, 2), "-79.5 dB");
    EXPECT_EQ (address->XconvertDSPRawToUIRaw (10, 0, 50), 5);
    EXPECT_EQ (address->XconvertDSPRawToUIString (10, 0, 50), "");
    EXPECT_EQ (address->XconvertUIDoubleToUIRaw (-79.5), 1);
    EXPECT_EQ (address->XconvertUIDoubleToUIRaw (0.3), 0);
    // A typed number goes to the device by its rounded raw value, which the table does not list.
    EXPECT_EQ (address->XconvertUIDoubleToDSPRaw (10, 0, -80.0), -8000);
    // Nothing listed near the number: rounded by the decimals.
    EXPECT_EQ (address->XconvertUIDoubleToUIRaw (12.34), 123);

    address->XsetGenericValueLookupTable (nullptr);
    EXPECT_FALSE (address->XhasLookupTable());
    EXPECT_EQ (address->XconvertUIRawToDSPRaw (10, 0, 1), 10);
}

//==============================================================================
// Clearing empties both sets; the dump shows the key bytes, then the device bytes.
TEST (XDSPGenericParameterIDTest, ClearAndDumpCoverBothSets)
{
    XDSPGenericParameterID address;
    fill (address);

    XLogCapture output;
    address.XdumpParameter();
    EXPECT_TRUE (output.XgetText().contains ("Parameter Key:11 00 00 00 63 68 00 00 \nParameter Other Value:ff ff ff ff \n"))
        << output.XgetText();

    address.XclearData();
    EXPECT_EQ (address.XgetNumberOfKeyAttributes(), 0u);
    EXPECT_EQ (address.XgetNumberOfDeviceAttributers(), 0u);
    EXPECT_EQ (address.XgetKeyAttributes().XgetCapacity(), 128u);
}
