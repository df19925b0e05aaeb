/*
 * Checks how typed text becomes a stored key value, a range limit or a device address, by calling
 * the static conversion functions directly. Each key case builds a parameter with one key of the
 * wanted type, stores a text in it and formats the key again, so storing and showing are tested as
 * a pair. A refused text must leave the default in place.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericKeyFields.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericParameterIDDescription.h"

#include <gtest/gtest.h>

/*  The conversions of the texts typed into the generic-protocol control dialog, without a window. */
namespace
{
    using XKeys = XConsoleGenericKeyFields;

    // An address whose only key has the type, holding its default.
    std::unique_ptr<XDSPGenericParameterID> xkeyAddress (int type)
    {
        // The cast lets a test ask for type numbers outside the table, such as 14 or -1. Such a
        // key gets no value that could be shown.
        auto address = std::make_unique<XDSPGenericParameterID>();
        XGenericParameterIDDescription description;
        description.XsetDataType ((KorvelGenericParamType) type);
        description.XappendDefaultKeyValue (*address, XGenericParameterIDDescription::XEmptyPieces::skipped);
        return address;
    }
}

TEST (XConsoleGenericKeyFieldsTest, EachTypeStoresOnlyTextsInItsRange)
{
    struct Case { int type; const char* typed; bool stored; const char* shown; };
    // The cases sit on both sides of each limit: type 2 takes 255 and refuses 256. For a refused
    // text the last column is the type's default, such as "0", "0.0" or "00". Type 11 reduces a
    // number to 0 or 1, so "7" shows "1".
    const Case cases[] = {
        { 2, "255", true, "255" },          { 2, "256", false, "0" },       { 2, "-1", false, "0" },
        { 3, "65535", true, "65535" },      { 3, "65536", false, "0" },     { 3, "12abc", false, "0" },
        { 4, "4294967295", true, "4294967295" }, { 4, "4294967296", false, "0" },
        { 5, "18446744073709551615", true, "18446744073709551615" }, { 5, "18446744073709551616", false, "0" },
        { 5, "-1", false, "0" },            { 5, "-0", true, "0" },
        { 6, "-128", true, "-128" },        { 6, "-129", false, "0" },      { 6, "127", true, "127" },
        { 7, "-32769", false, "0" },        { 8, "-2147483648", true, "-2147483648" }, { 8, "2147483648", false, "0" },
        { 9, "-9223372036854775808", true, "-9223372036854775808" }, { 9, "9223372036854775808", false, "0" },
        { 10, "10.5", true, "10.5" },       { 10, "1.2.3", false, "0.0" },  { 10, "-", false, "0.0" },
        { 11, "7", true, "1" },             { 11, "0", true, "0" },         { 11, "yes", false, "0" },
        { 12, "Stage left", true, "Stage left" },
        { 13, "2.5", true, "2.5" },         { 13, "999999999999999999999999999999999999999999", false, "0.0" },
        { 1, "0A 1b ff", true, "0a 1b ff" }, { 1, "", false, "00" },       { 1, "1ff", false, "00" },
        { 1, "zz", false, "00" },           { 1, "0x1A  7", true, "1a 07" },
        { 14, "1", false, "" },             { -1, "1", false, "" },         { 0, "1", false, "" },
    };
    for (const auto& c : cases)
    {
        // A new parameter for each case keeps an accepted value from passing for the default of
        // the next one.
        auto address = xkeyAddress (c.type);
        EXPECT_EQ (XKeys::XstoreKeyText (*address, 0, c.type, c.typed), c.stored) << c.type << " " << c.typed;
        const String shown = XKeys::XformatKeyValue (*address, 0, c.type);
        // Types 10 and 13 may write the same number in different ways, so their texts are also
        // compared by value.
        EXPECT_TRUE (shown == c.shown || (c.type == 10 || c.type == 13) && shown.getDoubleValue() == String (c.shown).getDoubleValue())
            << c.type << " " << c.typed << " shows " << shown;
    }
}

// The type passed in must match the type of the stored key. The text "5" would fit type 2, but the
// key was made as type 3, so nothing is stored, and asking for it as type 2 shows nothing.
TEST (XConsoleGenericKeyFieldsTest, AKeyOfAnotherTypeIsNeitherChangedNorShown)
{
    auto address = xkeyAddress (3);
    EXPECT_FALSE (XKeys::XstoreKeyText (*address, 0, 2, "5"));
    EXPECT_EQ (XKeys::XformatKeyValue (*address, 0, 2), "");
    EXPECT_FALSE (XKeys::XstoreKeyText (*address, 1, 3, "5"));   // no such key
    EXPECT_EQ (XKeys::XformatKeyValue (*address, 0, 3), "0");
}

TEST (XConsoleGenericKeyFieldsTest, RangesRoundHalvesUpAndHoldTo32Bits)
{
    struct Case { const char* typed; bool taken; int value; };
    // Numbers too large for 32 bits are taken and held at the limit, not refused. The lowest value
    // is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        { "10.5", true, 11 }, { "-3.5", true, -3 }, { "1.2.3", false, 0 }, { "5-", false, 0 }, { "", false, 0 },
        { ".", false, 0 }, { "-20", true, -20 }, { "99999999999999", true, 2147483647 }, { "-99999999999999", true, -2147483647 - 1 },
    };
    for (const auto& c : cases)
    {
        int value = 0;
        EXPECT_EQ (XKeys::XparseRangeText (c.typed, value), c.taken) << c.typed;
        // The output is compared only for accepted texts; what it holds after a refusal is left
        // open.
        if (c.taken)
            EXPECT_EQ (value, c.value) << c.typed;
    }
    EXPECT_TRUE (XKeys::XisValidDeviceIP ("10.77.0.2"));
    EXPECT_FALSE (XKeys::XisValidDeviceIP ("0.0.0.0"));
    EXPECT_FALSE (XKeys::XisValidDeviceIP ("1.2.3"));
    EXPECT_EQ (XKeys::XgetTypeName (3), "Unsigend 16 bit Integer");
    EXPECT_EQ (XKeys::XgetTypeName (14), "Unknown");
    EXPECT_EQ (XKeys::XgetTypeName (-1), "Unknown");
}
