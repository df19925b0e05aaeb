/*
 * Converts between a control's value and its position, share, neighbouring step or count of lit
 * segments. The functions keep no state, so calls can come in any order. Arguments are checked
 * before a division, the arithmetic runs in 64 bits or in double, and a result is narrowed to int
 * only once it is held inside int limits.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlValueMapping.h"

#include <cmath>
#include <limits>

int64 XControlValueMapping::XclampToRange (int64 value, int minimum, int maximum) noexcept
{
    if (! XhasRange (minimum, maximum))
        return minimum;
    return jlimit ((int64) minimum, (int64) maximum, value);
}

double XControlValueMapping::XfractionOf (int value, int minimum, int maximum) noexcept
{
    if (! XhasRange (minimum, maximum))
        return 0.0;
    const auto clamped = XclampToRange (value, minimum, maximum);
    return (double) (clamped - minimum) / (double) ((int64) maximum - (int64) minimum);
}

int64 XControlValueMapping::XtravelOffset (int64 travel, int value, int minimum, int maximum, bool fromMinimum) noexcept
{
    if (! XhasRange (minimum, maximum))
        return 0;
    const auto clamped = XclampToRange (value, minimum, maximum);
    const int64 part = fromMinimum ? clamped - minimum : (int64) maximum - clamped;
    const int64 width = (int64) maximum - (int64) minimum;

    // A travel is a few thousand pixels at most; one from a corrupt size is held where the
    // product still fits 64 bits (the width is below 2^33).
    const int64 limit = (int64) 1 << 30;
    // Multiplying before dividing keeps the pixels: travel 200 and value 25 in 0 … 100 give 200 ×
    // 75 ÷ 100 = 150, where 75 ÷ 100 first would give 0.
    return jlimit (-limit, limit, travel) * part / width;
}

bool XControlValueMapping::XvalueAtTravel (double position, double travel, int minimum, int maximum, int& value) noexcept
{
    // The negated comparison also refuses a NaN travel.
    if (! XhasRange (minimum, maximum) || ! (travel > 0.0) || std::isnan (position))
        return false;

    const double held = jlimit (0.0, travel, position);
    const double width = (double) ((int64) maximum - (int64) minimum);
    const double result = held * width / travel + (double) minimum;
    value = (int) XclampToRange ((int64) std::trunc (result), minimum, maximum);
    return true;
}

bool XControlValueMapping::XsteppedValue (int value, int step, int multiplier, bool up, int minimum, int maximum, int& result) noexcept
{
    // Equal ends pass here, unlike in XhasRange, and yield that one value.
    if (step < 1 || maximum < minimum)
        return false;

    const int64 change = (int64) step * (int64) jmax (1, multiplier);
    const int64 next = up ? (int64) value + change : (int64) value - change;
    result = (int) jlimit ((int64) minimum, (int64) maximum, next);
    return true;
}

int64 XControlValueMapping::XoptionStepCount (int minimum, int maximum, int step) noexcept
{
    if (step < 1 || maximum < minimum)
        return -1;
    // The remainder is dropped: 0 … 10 by 3 gives 3 steps, for the items 0, 3, 6 and 9.
    return ((int64) maximum - (int64) minimum) / step;
}

int XControlValueMapping::XlitSegments (int count, int value, int minimum, int maximum) noexcept
{
    // The last segment lights only at the maximum: with 10 segments over 0 … 127, 126 gives 1260 ÷
    // 127 = 9.
    if (count < 1 || ! XhasRange (minimum, maximum))
        return 0;

    // The value is not clamped first: a value past either end is held by the limit below.
    const int64 lit = (int64) count * ((int64) value - (int64) minimum) / ((int64) maximum - (int64) minimum);
    return (int) jlimit ((int64) 0, (int64) count, lit);
}

int XControlValueMapping::XtruncateToInt (double number) noexcept
{
    if (std::isnan (number))
        return 0;
    // Casting a double outside the int range is undefined, so the limits apply before the cast.
    const double held = jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), std::trunc (number));
    return (int) held;
}
