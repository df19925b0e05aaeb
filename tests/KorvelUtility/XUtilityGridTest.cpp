#include "KorvelUtility/XUtility.h"
#include <gtest/gtest.h>

#include <limits>

namespace
{
    struct SnapCase { int value, nearest, lower, higher; };

    const SnapCase snapCases[] = {
        { 0, 0, 0, 0 },
        { 14, 10, 10, 20 },
        { 15, 20, 10, 20 },
        { 19, 20, 10, 20 },
        { 20, 20, 20, 20 },
        { 11, 10, 10, 20 },
        { -6, 0, 0, 0 },
        { -7, 0, 0, 0 },
        { -15, -10, -10, 0 },
        { -16, -10, -10, 0 },
        { -17, -10, -10, 0 },
        { -25, -20, -20, -10 },
    };
}

TEST (XUtilityGrid, OneValueSnapsNearestLowerAndHigher)
{
    for (const auto& c : snapCases)
    {
        int nearest = c.value, lower = c.value, higher = c.value;
        XUtility::XsnapToGrid (nearest);
        XUtility::XsnapToLowerGrid (lower);
        XUtility::XsnapToHigherGrid (higher);
        EXPECT_EQ (nearest, c.nearest) << c.value;
        EXPECT_EQ (lower, c.lower) << c.value;
        EXPECT_EQ (higher, c.higher) << c.value;
    }
}

TEST (XUtilityGrid, TwoAndFourValueFormsSnapEachValue)
{
    for (size_t i = 0; i + 3 < std::size (snapCases); ++i)
    {
        const auto& a = snapCases[i];
        const auto& b = snapCases[i + 1];
        const auto& c = snapCases[i + 2];
        const auto& d = snapCases[i + 3];

        int x = a.value, y = b.value;
        XUtility::XsnapToGrid (x, y);
        EXPECT_EQ (x, a.nearest);
        EXPECT_EQ (y, b.nearest);

        int p = a.value, q = b.value, w = c.value, h = d.value;
        XUtility::XsnapToLowerGrid (p, q, w, h);
        EXPECT_EQ (p, a.lower);
        EXPECT_EQ (q, b.lower);
        EXPECT_EQ (w, c.lower);
        EXPECT_EQ (h, d.lower);

        p = a.value; q = b.value; w = c.value; h = d.value;
        XUtility::XsnapToHigherGrid (p, q, w, h);
        EXPECT_EQ (p, a.higher);
        EXPECT_EQ (q, b.higher);
        EXPECT_EQ (w, c.higher);
        EXPECT_EQ (h, d.higher);

        p = a.value; q = b.value; w = c.value; h = d.value;
        XUtility::XsnapToGrid (p, q, w, h);
        EXPECT_EQ (h, d.nearest);
    }
}

TEST (XUtilityGrid, ValuesAtTheEndsOfTheRangeStayInRange)
{
    int top = std::numeric_limits<int>::max();
    XUtility::XsnapToHigherGrid (top);
    EXPECT_EQ (top, 2147483640);

    int bottom = std::numeric_limits<int>::min();
    XUtility::XsnapToLowerGrid (bottom);
    EXPECT_EQ (bottom, -2147483640);
}

TEST (XUtilityGrid, ColourTableRowsAndIds)
{
    ASSERT_EQ (XUtility::C_colourCount, 140);
    EXPECT_STREQ (XUtility::C_colourNameString[0], "DEFAULT");
    EXPECT_STREQ (XUtility::C_colourNameString[1], "TransparentBlack");
    EXPECT_STREQ (XUtility::C_colourNameString[2], "AliceBlue");
    EXPECT_STREQ (XUtility::C_colourNameString[139], "YellowGreen");
    EXPECT_EQ (XUtility::C_defaultColourName, XUtility::C_colourNameString[0]);
    EXPECT_EQ (XUtility::C_transparentColourName, XUtility::C_colourNameString[1]);

    StringArray seen;

    for (int row = 0; row < XUtility::C_colourCount; ++row)
    {
        EXPECT_EQ (XUtility::C_colourID[row], row + 1);
        EXPECT_EQ (XUtility::C_colourARGB[row] >> 24, 0xFFu) << XUtility::C_colourNameString[row];
        EXPECT_FALSE (seen.contains (XUtility::C_colourNameString[row], true)) << XUtility::C_colourNameString[row];
        seen.add (XUtility::C_colourNameString[row]);

        const String name (XUtility::C_colourNameString[row]);
        EXPECT_FALSE (name.containsIgnoreCase ("gray")) << name;
    }

    // "DarkGrey" sorts where "darkgray" would, before "DarkGreen".
    EXPECT_LT (seen.indexOf ("DarkGrey"), seen.indexOf ("DarkGreen"));
    EXPECT_FALSE (seen.contains ("GhostWhite", true));
    EXPECT_FALSE (seen.contains ("Moccasin", true));
}

TEST (XUtilityGrid, ColourValuesAreTheCssValues)
{
    // The framework's own table holds the CSS values for every keyword except the dark grey.
    for (int row = 2; row < XUtility::C_colourCount; ++row)
    {
        const String name (XUtility::C_colourNameString[row]);

        if (name == "DarkGrey")
            continue;

        const auto reference = Colours::findColourForName (name, Colours::transparentBlack);
        ASSERT_NE (reference, Colours::transparentBlack) << name;
        EXPECT_EQ (XUtility::C_colourARGB[row], reference.getARGB()) << name;
    }

    struct Case { const char* name; uint32 argb; };
    const Case cases[] = {
        { "Black", 0xFF000000 }, { "White", 0xFFFFFFFF }, { "Grey", 0xFF808080 },
        { "Green", 0xFF008000 }, { "Lime", 0xFF00FF00 }, { "DimGrey", 0xFF696969 },
        { "LightGrey", 0xFFD3D3D3 }, { "DarkGrey", 0xFFA9A9A9 }, { "dArKgReY", 0xFFA9A9A9 },
        { "DARKGREY", 0xFFA9A9A9 }, { "TransparentBlack", 0xFFFFFFFF }, { "default", 0xFFFFFFFF },
        { "GhostWhite", 0xFFFFFFFF }, { "", 0xFFFFFFFF }, { "Black ", 0xFFFFFFFF }, { "DarkGray", 0xFFFFFFFF },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XgetColourARGB (c.name), c.argb) << c.name;
}

TEST (XUtilityGrid, ClockTextAndTimeStampAgreeWithinASecond)
{
    // Retried when the second changes between the reads; bounded.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const auto before = Time::getCurrentTime();
        const auto clock = XUtility::XgetSystemClock();
        const auto stamp = XUtility::XgetCurrentTimeStampUpToSecond();
        const auto after = Time::getCurrentTime();

        if (before.toMilliseconds() / 1000 != after.toMilliseconds() / 1000)
            continue;

        EXPECT_EQ (clock, stamp);
        EXPECT_EQ (clock, before.formatted ("%Y-%m-%d %H:%M:%S"));
        EXPECT_EQ (clock.length(), 19);
        return;
    }

    FAIL() << "the clock kept crossing seconds";
}

TEST (XUtilityGrid, RandomNumberIsSeededWithTheMillisecond)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const auto before = Time::currentTimeMillis();
        const auto first = XUtility::XgenerateRandom64BitNumber();
        const auto second = XUtility::XgenerateRandom64BitNumber();
        const auto after = Time::currentTimeMillis();

        if (before != after)
            continue;

        EXPECT_EQ (first, second);
        EXPECT_EQ (first, Random (before).nextInt64());
        return;
    }

    FAIL() << "no two draws fell into the same millisecond";
}
