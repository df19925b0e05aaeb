/*
 * Checks how typed text becomes a stored attribute and how that attribute is shown again, by
 * feeding tables of texts through a store function and comparing the formatted results.
 * xforEachOwner builds a fresh owner of each kind and wraps it in an XOwner, whose two closures
 * hide which attribute set and which parse function are in use. xexpectTyped works on that pair
 * alone, comparing the shown texts of all thirteen types before and after one store. The attribute
 * of type t sits at index t - 1, an arrangement that the helpers and the literal indices further
 * down depend on. The last two tests need no owner, as they call text functions on plain values.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "fuzz/EveryAttributeType.h"
#include <gtest/gtest.h>

// The typed texts of the device tool dialogs and the generic-protocol control dialog, without a
// window. Every case runs on both owners of attributes, a device's own attributes and the key
// attributes of a generic parameter address, each starting as xfillEveryAttributeType fills it.
namespace XConsoleAttributeTextTest
{
    // The attribute set of one owner, with the store of its dialog.
    struct XOwner
    {
        const char* name;
        // Hands out a reference to the owner's live set, so a set fetched once shows the effect of
        // later stores as well.
        std::function<const XGenericAttributeSet&()> attributes;
        // Returns true when the text was taken and false when it was refused; the tests compare
        // this answer as well as the shown text.
        std::function<bool (unsigned int index, int type, const String& text, KorvelByteTextReading reading)> store;
    };

    // Runs `check` once with each owner, freshly filled.
    template <typename Check>
    void xforEachOwner (Check&& check)
    {
        {
            // The closures below capture this local by reference, so an XOwner is valid only while
            // `check` runs and must not be kept by it.
            XDeviceGenericParameterID device;
            xfillEveryAttributeType (device);
            // The explicit return type is needed: without it the lambda would return a copy, and
            // the std::function would hand out a reference to a temporary that is already gone.
            check (XOwner { "device attributes", [&]() -> const XGenericAttributeSet& { return device.XgetDeviceAttributes(); },
                            [&] (unsigned int index, int type, const String& text, KorvelByteTextReading reading)
                            { return XConsoleAttributeText::XparseAttribute (device, index, type, text, reading); } });
        }
        {
            XDSPGenericParameterID address;
            xfillEveryAttributeType (address);
            check (XOwner { "key attributes", [&]() -> const XGenericAttributeSet& { return address.XgetKeyAttributes(); },
                            [&] (unsigned int index, int type, const String& text, KorvelByteTextReading reading)
                            { return XConsoleAttributeText::XparseKeyAttribute (address, index, type, text, reading); } });
        }
    }

    // Turns the type code into its index, so type 12 is read at index 11. This holds only for
    // owners filled by xfillEveryAttributeType.
    String xshown (const XOwner& owner, int type)
    {
        return XConsoleAttributeText::XformatAttribute (owner.attributes(), (unsigned int) (type - 1), type);
    }

    // Stores the typed text into the attribute of its type and checks what is shown after, and
    // that every other attribute is as it was.
    void xexpectTyped (const XOwner& owner, int type, const String& typed, KorvelByteTextReading reading, const char* shown)
    {
        SCOPED_TRACE (String (owner.name) + ", type " + String (type) + " \"" + typed + "\"");
        // Must be taken before the store, since a refused text is judged by every attribute still
        // showing its earlier text.
        StringArray before;
        for (int each = 1; each <= 13; ++each)
            before.add (xshown (owner, each));

        // A null `shown` stands for refusal. For { 2, "256", nullptr } the store at index 1 must
        // return false and all thirteen texts must equal `before`; for { 2, "255", "255" } it must
        // return true, index 1 must show 255 and the other twelve stay.
        EXPECT_EQ (owner.store ((unsigned int) (type - 1), type, typed, reading), shown != nullptr);
        for (int each = 1; each <= 13; ++each)
            EXPECT_EQ (xshown (owner, each), each == type && shown != nullptr ? String (shown) : before[each - 1]) << each;
    }

    TEST (XConsoleAttributeText, TypedTextsAreStoredInRangeOrRefused)
    {
        struct Case
        {
            int type;
            const char* typed;
            const char* shown;   // null: refused, the value 9 (or its kind's) stays
        };
        // Binary texts here read alike either way; the table below has those that do not.
        const Case cases[] = {
            { 1, "0a ff 3", "0a ff 03" },
            { 1, "0A 1b ff", "0a 1b ff" },
            { 1, "  0A\tFF\n0x3 ", "0a ff 03" },
            { 1, "0x1A  7", "1a 07" },
            { 1, "000ff", "ff" },
            { 1, "100", nullptr },
            { 1, "1ff", nullptr },
            { 1, "zz", nullptr },
            { 1, "", nullptr },
            { 1, "   ", nullptr },
            { 2, "255", "255" },
            { 2, "-0", "0" },
            { 2, "256", nullptr },
            { 2, "300", nullptr },
            { 2, "-1", nullptr },
            { 2, "1.5", nullptr },
            { 2, "abc", nullptr },
            { 2, "", nullptr },
            { 2, "-", nullptr },
            { 2, " 7 ", nullptr },
            { 2, "+7", nullptr },
            { 3, "65535", "65535" },
            { 3, "65536", nullptr },
            { 3, "12abc", nullptr },
            { 4, "4294967295", "4294967295" },
            { 4, "4294967296", nullptr },
            { 5, "18446744073709551615", "18446744073709551615" },
            { 5, "18446744073709551616", nullptr },
            { 5, "99999999999999999999999", nullptr },
            { 5, "-1", nullptr },
            { 5, "-0", "0" },
            { 6, "-128", "-128" },
            { 6, "127", "127" },
            { 6, "128", nullptr },
            { 6, "-129", nullptr },
            { 7, "-32768", "-32768" },
            { 7, "32768", nullptr },
            { 7, "-32769", nullptr },
            { 8, "-2147483648", "-2147483648" },
            { 8, "2147483648", nullptr },
            { 9, "-9223372036854775808", "-9223372036854775808" },
            { 9, "9223372036854775807", "9223372036854775807" },
            { 9, "9223372036854775808", nullptr },
            { 9, "-9223372036854775809", nullptr },
            { 10, "10.5", "10.5" },
            { 10, ".5", "0.5" },
            { 10, "-2.5", "-2.5" },
            { 10, "-2.5e3", nullptr },
            { 10, "1e999", nullptr },
            { 10, "nan", nullptr },
            { 10, "1.2.3", nullptr },
            { 10, "5-", nullptr },
            { 10, "-", nullptr },
            { 10, ".", nullptr },
            { 10, " 1", nullptr },
            { 11, "2", "1" },
            { 11, "-7", "1" },
            { 11, "0", "0" },
            { 11, "yes", nullptr },
            { 11, "-", nullptr },
            { 12, "any text, even 1.2.3", "any text, even 1.2.3" },
            { 12, "", "" },
            { 13, "0.25", "0.25" },
            { 13, "2.5", "2.5" },
            { 13, "1e39", nullptr },
            { 13, "999999999999999999999999999999999999999999", nullptr },
            { 13, "-999999999999999999999999999999999999999999", nullptr },
        };
        // Each row runs four times, with two readings on two owners. The owners are refilled for
        // every run, so no row sees what an earlier one stored and rows can be added or moved
        // freely.
        for (const auto& c : cases)
            for (const auto reading : { KorvelByteTextWholeTokens, KorvelByteTextHexDigitsOfTokens })
                xforEachOwner ([&] (const XOwner& owner) { xexpectTyped (owner, c.type, c.typed, reading, c.shown); });
    }

    TEST (XConsoleAttributeText, BinaryTokensAreWholeHexNumbersOrTheirHexDigits)
    {
        struct Case
        {
            const char* typed;
            const char* wholeTokens;     // null: refused
            const char* hexDigitsOfTokens;
        };
        // Tokens are split at white space, so "1A, 2B" gives "1A," and "2B". The comma makes the
        // whole-token reading refuse the text, while the digit reading drops it and stores 1a 2b.
        // A token must still have a hex digit, which "x" lacks, and "f-f-f" leaves fff, which does
        // not fit a byte.
        const Case cases[] = {
            { "0g", nullptr, "00" },
            { "0x", nullptr, "00" },
            { "1A, 2B", nullptr, "1a 2b" },
            { "0x0x1", nullptr, "01" },
            { "[ff]", nullptr, "ff" },
            { "x", nullptr, nullptr },
            { "0xg", nullptr, "00" },
            { "f-f-f", nullptr, nullptr },   // its digits are above ff
            { "0X0F", "0f", "0f" },
        };
        for (const auto& c : cases)
            xforEachOwner ([&] (const XOwner& owner)
            {
                // Both readings run on the same owner, so the second may start from what the first
                // stored, as with "0X0F". That works because xexpectTyped takes its own snapshot
                // at each call.
                xexpectTyped (owner, KorvelGenericParamTypeBinary, c.typed, KorvelByteTextWholeTokens, c.wholeTokens);
                xexpectTyped (owner, KorvelGenericParamTypeBinary, c.typed, KorvelByteTextHexDigitsOfTokens, c.hexDigitsOfTokens);
            });
    }

    TEST (XConsoleAttributeText, BinaryDataTakesTheLengthOfItsTokens)
    {
        xforEachOwner ([] (const XOwner& owner)
        {
            SCOPED_TRACE (owner.name);
            // A failing ASSERT leaves only this lambda, so the other owner is still tested.
            ASSERT_TRUE (owner.store (0, 1, "0a ff 3", KorvelByteTextWholeTokens));
            const auto& set = owner.attributes();
            EXPECT_EQ (set.XgetAttrLength (0), 3u);
            // Buffer and position are fetched after the store, because a text of another length
            // changes the layout of the data.
            const auto* stored = set.XgetBuffer() + set.XgetAttrPosition (0);
            EXPECT_EQ (stored[0], 0x0a);
            EXPECT_EQ (stored[1], 0xff);
            EXPECT_EQ (stored[2], 0x03);
            // The attributes behind it moved with it.
            EXPECT_EQ (XConsoleAttributeText::XformatAttribute (set, 11, 12), "nine");
        });
    }

    TEST (XConsoleAttributeText, AnAttributeOfAnotherTypeOrNoneTakesNothingAndShowsNothing)
    {
        xforEachOwner ([] (const XOwner& owner)
        {
            SCOPED_TRACE (owner.name);
            const auto& set = owner.attributes();
            // Index 1 holds an unsigned byte: read or written as a 16-bit number it is no such value.
            EXPECT_FALSE (owner.store (1, 3, "5", KorvelByteTextWholeTokens));
            // A type that does not match the stored one gives an empty text, not a converted
            // number; the next line shows that the refused "5" left the 9 in place.
            EXPECT_EQ (XConsoleAttributeText::XformatAttribute (set, 1, 3), "");
            EXPECT_EQ (XConsoleAttributeText::XformatAttribute (set, 1, 2), "9");
            // Past the end, and codes that name no type.
            EXPECT_FALSE (owner.store (13, 2, "5", KorvelByteTextWholeTokens));
            EXPECT_EQ (XConsoleAttributeText::XformatAttribute (set, 13, 2), "");
            // 0 and 14 lie just outside the valid codes 1 to 13. Index 1 does exist, so the code
            // alone is the reason for the refusal.
            for (int type : { 0, 14, -1, 1000 })
            {
                EXPECT_FALSE (owner.store (1, type, "5", KorvelByteTextHexDigitsOfTokens)) << type;
                EXPECT_EQ (XConsoleAttributeText::XformatAttribute (set, 1, type), "") << type;
            }
        });
    }

    TEST (XConsoleAttributeText, RangesRoundHalvesUpAndHoldTo32Bits)
    {
        struct Case { const char* typed; bool taken; int value; };
        // Halves go towards positive infinity: 10.5 becomes 11, but -3.5 becomes -3, not -4.
        // Numbers beyond 32 bits are clamped here, whereas attribute texts out of range are
        // refused. The smallest int is written as a subtraction because 2147483648 itself does not
        // fit an int.
        const Case cases[] = {
            { "10.5", true, 11 }, { "-3.5", true, -3 }, { "1.2.3", false, 0 }, { "5-", false, 0 }, { "", false, 0 },
            { ".", false, 0 }, { "-", false, 0 }, { "1e3", false, 0 }, { "-20", true, -20 },
            { "99999999999999", true, 2147483647 }, { "-99999999999999", true, -2147483647 - 1 },
        };
        for (const auto& c : cases)
        {
            // The start value differs from every expected result, so a refused text that still
            // wrote to `value` would be noticed.
            int value = 12345;
            EXPECT_EQ (XConsoleAttributeText::XparseRangeText (c.typed, value), c.taken) << c.typed;
            EXPECT_EQ (value, c.taken ? c.value : 12345) << c.typed;
        }
    }

    TEST (XConsoleAttributeText, TypeNamesAndAddresses)
    {
        const std::pair<int, const char*> names[] = {
            { 0, "Unknown" }, { 1, "Binary Data (Hex)" }, { 3, "Unsigend 16 bit Integer" }, { 12, "String" },
            { 13, "Float 32 bit" }, { 14, "Unknown" }, { -1, "Unknown" },
        };
        for (const auto& [type, name] : names)
        {
            EXPECT_EQ (XConsoleAttributeText::XgetTypeName (type), name) << type;
            EXPECT_EQ (XConsoleAttributeText::XisEditableType (type), type >= 1 && type <= 13) << type;
        }

        const std::pair<const char*, bool> addresses[] = {
            { "192.168.1.20", true }, { "10.77.0.2", true }, { "0.0.0.1", true }, { "0.0.0.0", false }, { "1.2.3", false },
            { "256.1.1.1", false }, { "", false }, { "a.b.c.d", false },
        };
        for (const auto& [text, accepted] : addresses)
            EXPECT_EQ (XConsoleAttributeText::XisAcceptedIPAddress (text), accepted) << text;
    }
}
