/*
 * Converts between frequencies and plot columns on a logarithmic axis, and between gains and the
 * item IDs of the two gain lists. The two axis functions undo each other from 20 Hz to 20 kHz and
 * share the logarithms computed here at start-up. The gain functions rest on two file-local
 * templates that take the table's length from its type, and nothing is kept between calls.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphScale.h"
#include <cmath>

const String XGUIControlGraphScale::C_maxGainString[C_maxGainCount] =
    { "+80dB", "+70dB", "+60dB", "+50dB", "+40dB", "+30dB", "+20dB", "+10dB", "  0dB" };
const double XGUIControlGraphScale::C_maxGainValues[C_maxGainCount] = { 80, 70, 60, 50, 40, 30, 20, 10, 0 };
const String XGUIControlGraphScale::C_minGainString[C_minGainCount] =
    { "-10dB", "-20dB", "-30dB", "-40dB", "-50dB", "-60dB", "-70dB", "-80dB" };
const double XGUIControlGraphScale::C_minGainValues[C_minGainCount] = { -10, -20, -30, -40, -50, -60, -70, -80 };

// Defined in this order in one file, so the range is computed after both ends.
const double XGUIControlGraphScale::C_freqLowLog10 = std::log10 (20.0);
const double XGUIControlGraphScale::C_freqHiLog10 = std::log10 (20000.0);
const double XGUIControlGraphScale::C_freqRangeLog10 = C_freqHiLog10 - C_freqLowLog10;

double XGUIControlGraphScale::XfrequencyToX (double frequency, int plotWidth) noexcept
{
    if (plotWidth <= 0)
        return C_plotLeft;
    if (! (frequency > 20.0))
        frequency = 20.0;

    // There is no upper limit, so a frequency above 20 kHz lands right of the plot. On a width of
    // 300, 200 Hz is one decade of three up: 30 + 300 * 1 / 3 = 130.
    return C_plotLeft + plotWidth * (std::log10 (frequency) - C_freqLowLog10) / C_freqRangeLog10;
}

double XGUIControlGraphScale::XxToFrequency (double x, int plotWidth) noexcept
{
    if (plotWidth <= 0)
        return 20.0;

    double distance = x - C_plotLeft;
    if (! (distance > 0.0))
        distance = 0.0;
    distance = jmin (distance, (double) plotWidth);
    return std::pow (10.0, distance * C_freqRangeLog10 / plotWidth + C_freqLowLog10);
}

namespace
{
    template <int count>
    int xlastItemAtLeast (const double (&values)[count], double gain, int fallback) noexcept
    {
        int id = 0;
        // The tables descend, so the last match is the smallest value not below the gain: 35 in
        // the top list matches 80 down to 40 and gives ID 5. NaN matches nothing and takes the
        // fallback.
        for (int i = 0; i < count; ++i)
            if (values[i] >= gain)
                id = i + 1;
        return id > 0 ? id : fallback;
    }

    template <int count>
    bool xvalueOfItem (const double (&values)[count], int itemID, double& gain) noexcept
    {
        if (itemID < 1 || itemID > count)
            return false;
        gain = values[itemID - 1];
        return true;
    }
}

int XGUIControlGraphScale::XmaxGainItemID (double gain) noexcept  { return xlastItemAtLeast (C_maxGainValues, gain, 4); }
int XGUIControlGraphScale::XminGainItemID (double gain) noexcept  { return xlastItemAtLeast (C_minGainValues, gain, 3); }

bool XGUIControlGraphScale::XmaxGainOfItemID (int itemID, double& gain) noexcept  { return xvalueOfItem (C_maxGainValues, itemID, gain); }
bool XGUIControlGraphScale::XminGainOfItemID (int itemID, double& gain) noexcept  { return xvalueOfItem (C_minGainValues, itemID, gain); }
