#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "fuzz/EveryAttributeType.h"
#include <gtest/gtest.h>

// The typed texts of the device tool dialogs, without a window. The attributes start as
// xfillEveryAttributeType fills them.
namespace XConsoleAttributeTextTest
{
    TEST (XConsoleAttributeText, TypedTextsAreStoredInRangeOrRefused)
    {
        struct Case
        {
            int type;
            const char* typed;
            const char* shown;   // null: refused, the value 9 (or its kind's) stays
        };
        const Case cases[] = {
            { 1, "0a ff 3", "0a ff 03" },
            { 1, "  0A\tFF\n0x3 ", "0a ff 03" },
            { 1, "000ff", "ff" },
            { 1, "100", nullptr },
            { 1, "0g", nullptr },
            { 1, "0x", nullptr },
            { 1, "", nullptr },
            { 1, "   ", nullptr },
            { 2, "255", "255" },
            { 2, " 7 ", "7" },
            { 2, "+7", "7" },
            { 2, "-0", "0" },
            { 2, "256", nullptr },
            { 2, "300", nullptr },
            { 2, "-1", nullptr },
            { 2, "1.5", nullptr },
            { 2, "abc", nullptr },
            { 2, "", nullptr },
            { 2, "-", nullptr },
            { 3, "65535", "65535" },
            { 3, "65536", nullptr },
            { 4, "4294967295", "4294967295" },
            { 4, "4294967296", nullptr },
            { 5, "18446744073709551615", "18446744073709551615" },
            { 5, "18446744073709551616", nullptr },
            { 5, "99999999999999999999999", nullptr },
            { 6, "-128", "-128" },
            { 6, "127", "127" },
            { 6, "128", nullptr },
            { 6, "-129", nullptr },
            { 7, "-32768", "-32768" },
            { 7, "32768", nullptr },
            { 8, "-2147483648", "-2147483648" },
            { 8, "2147483648", nullptr },
            { 9, "-9223372036854775808", "-9223372036854775808" },
            { 9, "9223372036854775807", "9223372036854775807" },
            { 9, "9223372036854775808", nullptr },
            { 9, "-9223372036854775809", nullptr },
            { 10, "-2.5e3", "-2500" },
            { 10, ".5", "0.5" },
            { 10, "1e999", nullptr },
            { 10, "nan", nullptr },
            { 10, "1.2.3", nullptr },
            { 10, "5-", nullptr },
            { 10, "1e", nullptr },
            { 11, "2", "1" },
            { 11, "-7", "1" },
            { 11, "0", "0" },
            { 11, "yes", nullptr },
            { 12, "any text, even 1.2.3", "any text, even 1.2.3" },
            { 12, "", "" },
            { 13, "0.25", "0.25" },
            { 13, "1e39", nullptr },
            { 13, "-1e39", nullptr },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.type) + " \"" + c.typed + "\"");
            XDeviceGenericParameterID attributes;
            xfillEveryAttributeType (attributes);
            const auto index = (unsigned int) (c.type - 1);
            const auto before = XConsoleAttributeText::XformatAttribute (attributes, index, c.type);

            const bool taken = XConsoleAttributeText::XparseAttribute (attributes, index, c.type, c.typed);

            EXPECT_EQ (taken, c.shown != nullptr);
            EXPECT_EQ (XConsoleAttributeText::XformatAttribute (attributes, index, c.type),
                       c.shown != nullptr ? String (c.shown) : before);
            // Every other attribute is as it was.
            XDeviceGenericParameterID untouched;
            xfillEveryAttributeType (untouched);
            for (int other = 1; other <= 13; ++other)
                if (other != c.type)
                    EXPECT_EQ (XConsoleAttributeText::XformatAttribute (attributes, (unsigned int) (other - 1), other),
                               XConsoleAttributeText::XformatAttribute (untouched, (unsigned int) (other - 1), other)) << other;
        }
    }

    TEST (XConsoleAttributeText, BinaryDataTakesTheLengthOfItsTokens)
    {
        XDeviceGenericParameterID attributes;
        xfillEveryAttributeType (attributes);
        ASSERT_TRUE (XConsoleAttributeText::XparseAttribute (attributes, 0, 1, "0a ff 3"));
        EXPECT_EQ (attributes.XgetDeviceAttributes().XgetAttrLength (0), 3u);
        const auto* stored = attributes.XgetDeviceAttributes().XgetBuffer() + attributes.XgetDeviceAttributes().XgetAttrPosition (0);
        EXPECT_EQ (stored[0], 0x0a);
        EXPECT_EQ (stored[1], 0xff);
        EXPECT_EQ (stored[2], 0x03);
        // The attributes behind it moved with it.
        EXPECT_EQ (XConsoleAttributeText::XformatAttribute (attributes, 11, 12), "nine");
    }

    TEST (XConsoleAttributeText, AnAttributeOfAnotherTypeOrNoneTakesNothingAndShowsNothing)
    {
        XDeviceGenericParameterID attributes;
        xfillEveryAttributeType (attributes);
        // Index 1 holds an unsigned byte: read or written as a 16-bit number it is no such value.
        EXPECT_FALSE (XConsoleAttributeText::XparseAttribute (attributes, 1, 3, "5"));
        EXPECT_EQ (XConsoleAttributeText::XformatAttribute (attributes, 1, 3), "");
        EXPECT_EQ (XConsoleAttributeText::XformatAttribute (attributes, 1, 2), "9");
        // Past the end, and codes that name no type.
        EXPECT_FALSE (XConsoleAttributeText::XparseAttribute (attributes, 13, 2, "5"));
        EXPECT_EQ (XConsoleAttributeText::XformatAttribute (attributes, 13, 2), "");
        for (int type : { 0, 14, -1, 1000 })
        {
            EXPECT_FALSE (XConsoleAttributeText::XparseAttribute (attributes, 1, type, "5")) << type;
            EXPECT_EQ (XConsoleAttributeText::XformatAttribute (attributes, 1, type), "") << type;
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
            { "192.168.1.20", true }, { "0.0.0.1", true }, { "0.0.0.0", false }, { "1.2.3", false },
            { "256.1.1.1", false }, { "", false }, { "a.b.c.d", false },
        };
        for (const auto& [text, accepted] : addresses)
            EXPECT_EQ (XConsoleAttributeText::XisAcceptedIPAddress (text), accepted) << text;
    }
}
