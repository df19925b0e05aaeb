/*
 * Checks the static tables and conversions behind the graph's axes: the gain lists for the top and
 * bottom of the scale, and the mapping between frequency and horizontal position. List entries are
 * addressed by item IDs that start at 1, so ID i + 1 belongs to table index i. The conversions are
 * tested in both directions, including input outside the range, NaN and a width of zero.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphScale.h"
#include <gtest/gtest.h>

using Scale = XGUIControlGraphScale;

TEST (XGUIControlGraphScaleTest, TheGainListsRunFromTopToBottomWithoutSharedValues)
{
    const char* const top[] = { "+80dB", "+70dB", "+60dB", "+50dB", "+40dB", "+30dB", "+20dB", "+10dB", "  0dB" };
    const char* const bottom[] = { "-10dB", "-20dB", "-30dB", "-40dB", "-50dB", "-60dB", "-70dB", "-80dB" };

    // The label, the value and the ID lookup are checked together, because a list that is
    // reordered in one place only would show one gain and apply another.
    for (int i = 0; i < Scale::C_maxGainCount; ++i)
    {
        EXPECT_EQ (Scale::C_maxGainString[i], top[i]);
        EXPECT_EQ (Scale::C_maxGainValues[i], 80.0 - 10.0 * i);
        double gain = 0;
        EXPECT_TRUE (Scale::XmaxGainOfItemID (i + 1, gain));
        EXPECT_EQ (gain, Scale::C_maxGainValues[i]);
        // The lowest top value is 0 dB and the highest bottom value -10 dB, so whatever pair is
        // chosen the scale keeps a height of at least 10 dB.
        for (double value : Scale::C_minGainValues)
            EXPECT_NE (Scale::C_maxGainValues[i], value);
    }

    for (int i = 0; i < Scale::C_minGainCount; ++i)
    {
        EXPECT_EQ (Scale::C_minGainString[i], bottom[i]);
        EXPECT_EQ (Scale::C_minGainValues[i], -10.0 - 10.0 * i);
        double gain = 0;
        EXPECT_TRUE (Scale::XminGainOfItemID (i + 1, gain));
        EXPECT_EQ (gain, Scale::C_minGainValues[i]);
    }

    // These IDs lie just outside the lists. A failed lookup must leave the caller's value alone,
    // hence the 5 that is still expected at the end.
    double gain = 5;
    EXPECT_FALSE (Scale::XmaxGainOfItemID (0, gain));
    EXPECT_FALSE (Scale::XmaxGainOfItemID (10, gain));
    EXPECT_FALSE (Scale::XminGainOfItemID (9, gain));
    EXPECT_EQ (gain, 5.0);
}

TEST (XGUIControlGraphScaleTest, AGainSnapsToTheNearestListedValueThatHoldsIt)
{
    // An expected ID of 0 means that this list is not tried for the gain. A gain between two
    // entries takes the next one up: 45 gives ID 4, +50 dB, and -45 gives ID 4, -40 dB. With no
    // entry at or above it, the top list gives +50 dB (95) and the bottom list -30 dB (-5 and 20).
    struct Case { double gain; int top, bottom; };
    const Case cases[] = { { 45, 4, 0 }, { 40, 5, 0 }, { 0, 9, 0 }, { 95, 4, 0 }, { -5, 9, 0 },
                           { -45, 0, 4 }, { -40, 0, 4 }, { -80, 0, 8 }, { -100, 0, 8 }, { -5, 0, 3 }, { 20, 0, 3 } };

    for (const auto& c : cases)
    {
        if (c.top != 0)
            EXPECT_EQ (Scale::XmaxGainItemID (c.gain), c.top) << c.gain;
        if (c.bottom != 0)
            EXPECT_EQ (Scale::XminGainItemID (c.gain), c.bottom) << c.gain;
    }
}

TEST (XGUIControlGraphScaleTest, TheFrequencyAxisSpansThreeDecades)
{
    EXPECT_NEAR (Scale::C_freqRangeLog10, 3.0, 1e-12);
    EXPECT_DOUBLE_EQ (Scale::C_freqLowLog10, std::log10 (20.0));

    // The plot starts at x = 30, and x = 30 + width * log10 (f / 20) / 3. At a width of 650, 2000
    // Hz lies at 463.3. Input beyond either end stops at that end, and NaN goes to the left edge.
    for (int width : { 650, 301, 1 })
    {
        EXPECT_DOUBLE_EQ (Scale::XfrequencyToX (20.0, width), 30.0);
        EXPECT_NEAR (Scale::XfrequencyToX (20000.0, width), 30.0 + width, 1e-9);
        EXPECT_NEAR (Scale::XfrequencyToX (2000.0, width), 30.0 + width * 2.0 / 3.0, 1e-9);
        EXPECT_DOUBLE_EQ (Scale::XfrequencyToX (5.0, width), 30.0);
        EXPECT_DOUBLE_EQ (Scale::XfrequencyToX (std::nan (""), width), 30.0);

        EXPECT_NEAR (Scale::XxToFrequency (30.0, width), 20.0, 1e-9);
        EXPECT_NEAR (Scale::XxToFrequency (30.0 + width, width), 20000.0, 1e-6);
        EXPECT_NEAR (Scale::XxToFrequency (0.0, width), 20.0, 1e-9);
        EXPECT_NEAR (Scale::XxToFrequency (5000.0, width), 20000.0, 1e-6);
    }

    EXPECT_NEAR (Scale::XxToFrequency (Scale::XfrequencyToX (440.0, 650), 650), 440.0, 1e-9);
    // A width of 0 leaves nothing to divide by, so the lower end of the range is returned.
    EXPECT_DOUBLE_EQ (Scale::XxToFrequency (100.0, 0), 20.0);
}
