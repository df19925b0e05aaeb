#pragma once

#include "KorvelJuceCoreHeader.h"

// The arithmetic by which parameter addresses convert a control's integer range (UI values) to
// a device's range (DSP values) and show values with decimals. Shared by every address kind that
// scales, so that all of them round, map and snap alike. Static members only.
//
// A count of decimals d scales only when it lies in 1..4: a raw value then stands for the shown
// number times 10^d. Any other count (0, negative, above 4) means no scaling.
class XParameterValueScale
{
public:
    XParameterValueScale() = delete;

    static constexpr int C_maximumDecimals = 4;

    static bool XhasDecimals (int decimals)  { return decimals >= 1 && decimals <= C_maximumDecimals; }

    // (value - fromMin) x (toMax - toMin) / (fromMax - fromMin) + toMin, the quotient truncated
    // toward zero, computed without overflow for any 32-bit bounds and values. An empty source
    // range (fromMax equal to fromMin) gives toMin. The result is held to 64 bits.
    static int64 XmapRange (int64 value, int64 fromMin, int64 fromMax, int64 toMin, int64 toMax);

    // The nearest 32-bit value (a result that leaves the range is held at its end).
    static int XclampToInt (int64 value);

    // floor (x x 10^d + 0.5) for d in 1..4, else floor (x + 0.5): halves round up. Held to
    // 32 bits; NaN gives 0.
    static int XroundByDecimals (double number, int decimals);

    // value / 10^d for d in 1..4, else the value.
    static double XscaleByDecimals (int64 value, int decimals);

    // d = 1, 2, 3: value / 10^d as "%.1f", "%.2f", "%.3f"; any other d (4 included): the value
    // as a decimal integer.
    static String XformatByDecimals (int64 value, int decimals);

    // Snaps a value inside (minimum, maximum) down to the step grid that starts at the minimum:
    // value - ((value - minimum) remainder step), the remainder with the sign of value - minimum.
    // The ends of the range, values outside it, a step of 0 and a step of 2147483647 or more
    // leave the value unchanged.
    static int XsnapToStep (int value, int maximum, int minimum, int step);

private:
    JUCE_LEAK_DETECTOR (XParameterValueScale)
};
