/*
 * Checks the arithmetic that turns a control's integer value into a pixel offset, a fraction or a
 * number of lit segments, and a knob position or a button step back into a value. The calls are
 * static and take their range as arguments, so the tests share no state and open no window. Small
 * tables of cases cover ordinary ranges, the widest range and ranges with nothing between their
 * ends.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlValueMapping.h"
#include <gtest/gtest.h>

namespace
{
    // One above the lowest int, so the range is symmetric and its middle is exactly 0. Its span,
    // 4294967294, does not fit a signed 32-bit int.
    constexpr int C_widestMin = -2147483647;
    constexpr int C_widestMax = 2147483647;
}

TEST (XControlValueMappingTest, SliderPositionAndValueAgreeOnTheExample)
{
    // A travel of 100 pixels over 0 … 100: the value 50 sits 50 pixels below the top (knob at 3 + 50),
    // and the knob moved 10 pixels up gives 60.
    EXPECT_EQ (50, XControlValueMapping::XtravelOffset (100, 50, 0, 100, false));
    int value = 0;
    // This position counts from the bottom, the offset above from the top: a knob 40 below the top
    // of a travel of 100 is at 60.
    ASSERT_TRUE (XControlValueMapping::XvalueAtTravel (100.0 - 40.0, 100.0, 0, 100, value));
    EXPECT_EQ (60, value);
}

TEST (XControlValueMappingTest, WidestRangeMapsWithoutOverflow)
{
    struct Case { double position; int expected; };
    // Positions beyond either end give that end's value: -5 the minimum, 1e9 the maximum.
    const Case cases[] = {
        { 0.0, C_widestMin }, { 100.0, C_widestMax }, { 50.0, 0 }, { -5.0, C_widestMin }, { 1e9, C_widestMax },
    };
    for (const auto& c : cases)
    {
        int value = 12345;
        ASSERT_TRUE (XControlValueMapping::XvalueAtTravel (c.position, 100.0, C_widestMin, C_widestMax, value)) << c.position;
        EXPECT_EQ (c.expected, value) << c.position;
    }

    EXPECT_EQ (100, XControlValueMapping::XtravelOffset (100, C_widestMin, C_widestMin, C_widestMax, false));
    EXPECT_EQ (0, XControlValueMapping::XtravelOffset (100, C_widestMax, C_widestMin, C_widestMax, false));
    EXPECT_EQ (50, XControlValueMapping::XtravelOffset (100, 0, C_widestMin, C_widestMax, true));
    EXPECT_DOUBLE_EQ (0.5, XControlValueMapping::XfractionOf (0, C_widestMin, C_widestMax));
    EXPECT_EQ (16, XControlValueMapping::XlitSegments (16, C_widestMax, C_widestMin, C_widestMax));
    EXPECT_EQ (8, XControlValueMapping::XlitSegments (16, 0, C_widestMin, C_widestMax));
    EXPECT_EQ (4294967294LL, XControlValueMapping::XoptionStepCount (C_widestMin, C_widestMax, 1));
}

TEST (XControlValueMappingTest, EmptyRangeGivesNoValueAndLightsNothing)
{
    // Equal ends, reversed ends, and a reversed pair whose difference overflows an int.
    const int ranges[][2] = { { 5, 5 }, { 10, -10 }, { C_widestMax, C_widestMin } };
    for (const auto& range : ranges)
    {
        // When the call returns false the caller's variable must keep its content; 777 shows up
        // any write.
        int value = 777;
        EXPECT_FALSE (XControlValueMapping::XvalueAtTravel (50.0, 100.0, range[0], range[1], value));
        EXPECT_EQ (777, value);
        EXPECT_EQ (0, XControlValueMapping::XlitSegments (32, 5, range[0], range[1]));
        EXPECT_EQ (0, XControlValueMapping::XtravelOffset (100, 5, range[0], range[1], false));
        EXPECT_DOUBLE_EQ (0.0, XControlValueMapping::XfractionOf (5, range[0], range[1]));
    }

    // A travel without length (a knob as high as its rail) gives no value either.
    int value = 777;
    EXPECT_FALSE (XControlValueMapping::XvalueAtTravel (0.0, 0.0, 0, 100, value));
    EXPECT_FALSE (XControlValueMapping::XvalueAtTravel (0.0, -3.0, 0, 100, value));
    EXPECT_FALSE (XControlValueMapping::XvalueAtTravel (std::nan (""), 10.0, 0, 100, value));
}

TEST (XControlValueMappingTest, StepButtonsStayInsideTheRange)
{
    // The move is step times multiplier, held to the range: 50 - 3 × 10 = 20.
    struct Case { int value, step, multiplier; bool up; int expected; };
    const Case cases[] = {
        { 99, 1, 5, true, 100 },       // one step below the maximum, ×5: the maximum
        { 0, 1, 1, false, 0 },         // down at the minimum: the minimum again
        { 50, 3, 10, false, 20 },
        { C_widestMax, C_widestMax, 10, true, 100 },   // no overflow past the top of a narrow range
    };
    for (const auto& c : cases)
    {
        int result = -1;
        ASSERT_TRUE (XControlValueMapping::XsteppedValue (c.value, c.step, c.multiplier, c.up, 0, 100, result));
        EXPECT_EQ (c.expected, result);
    }

    int result = -1;
    EXPECT_TRUE (XControlValueMapping::XsteppedValue (C_widestMin, C_widestMax, 10, false, C_widestMin, C_widestMax, result));
    EXPECT_EQ (C_widestMin, result);
    EXPECT_FALSE (XControlValueMapping::XsteppedValue (50, 0, 1, true, 0, 100, result));
    EXPECT_FALSE (XControlValueMapping::XsteppedValue (50, -4, 1, true, 0, 100, result));
}

TEST (XControlValueMappingTest, OptionStepCountsAndSegments)
{
    EXPECT_EQ (1000, XControlValueMapping::XoptionStepCount (0, 1000, 1));
    // Whole steps count: 10 / 3 gives 3. Equal ends give 0, while a step of 0 or less, or reversed
    // ends, give -1.
    EXPECT_EQ (3, XControlValueMapping::XoptionStepCount (0, 10, 3));
    EXPECT_EQ (0, XControlValueMapping::XoptionStepCount (7, 7, 1));
    EXPECT_EQ (-1, XControlValueMapping::XoptionStepCount (0, 10, 0));
    EXPECT_EQ (-1, XControlValueMapping::XoptionStepCount (0, 10, -2));
    EXPECT_EQ (-1, XControlValueMapping::XoptionStepCount (10, 0, 1));

    struct Case { int count, value, expected; };
    // Part segments are cut off: 16 × 55 / 100 = 8.8 lights 8, and 10 × 99 / 100 = 9.9 lights 9.
    // Values outside the range count as the nearer end.
    const Case cases[] = { { 16, 0, 0 }, { 16, 100, 16 }, { 16, 55, 8 }, { 16, 500, 16 }, { 16, -500, 0 }, { 0, 50, 0 }, { 10, 99, 9 } };
    for (const auto& c : cases)
        EXPECT_EQ (c.expected, XControlValueMapping::XlitSegments (c.count, c.value, 0, 100)) << c.count << " " << c.value;
}
