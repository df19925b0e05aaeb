#pragma once

#include "KorvelJuceHeader.h"

/*  The scales of the response graph: the two lists from which the user picks the top and the
    bottom of the gain scale, and the logarithmic frequency axis from 20 Hz to 20 kHz. Made once
    at start, before any view exists, and never changed.

    The lists are offered with item IDs from 1 upwards: the text at position i has ID i + 1 and
    the gain of the value table at the same position. No value is in both lists, so the top of
    the scale always lies above its bottom. */
class XGUIControlGraphScale
{
public:
    static constexpr int C_maxGainCount = 9;
    static constexpr int C_minGainCount = 8;

    static const String C_maxGainString[C_maxGainCount];   // "+80dB" ... "  0dB"
    static const double C_maxGainValues[C_maxGainCount];   // 80 ... 0
    static const String C_minGainString[C_minGainCount];   // "-10dB" ... "-80dB"
    static const double C_minGainValues[C_minGainCount];   // -10 ... -80

    static const double C_freqLowLog10;     // log10 (20)
    static const double C_freqHiLog10;      // log10 (20000)
    static const double C_freqRangeLog10;   // the axis' three decades

    // The left margin of the plot area inside the view, in pixels.
    static constexpr int C_plotLeft = 30;

    // The column of a frequency on a plot of the given width: 20 Hz at the margin, 20 kHz at
    // margin + width. A frequency below 20 Hz (or not a number) is taken as 20 Hz; a plot without
    // width puts everything on the margin.
    static double XfrequencyToX (double frequency, int plotWidth) noexcept;

    // The frequency of a column: the distance from the margin limited to 0 ... plotWidth. A plot
    // without width gives 20 Hz.
    static double XxToFrequency (double x, int plotWidth) noexcept;

    // The item ID a list shows for a gain: the last ID whose value is at least the gain, so the
    // scale snaps to the nearest listed value that still holds it; 4 ("+50dB") for a top above
    // every value and 3 ("-30dB") for a bottom above every value.
    static int XmaxGainItemID (double gain) noexcept;
    static int XminGainItemID (double gain) noexcept;

    // The gain of an item ID; false, leaving the gain alone, for an ID outside the list.
    static bool XmaxGainOfItemID (int itemID, double& gain) noexcept;
    static bool XminGainOfItemID (int itemID, double& gain) noexcept;
};
