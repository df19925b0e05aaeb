#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XParameterValueScale.h"
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
    __extension__ typedef __int128 XWideInteger;

    constexpr double C_powerOfTen[] = { 1.0, 10.0, 100.0, 1000.0, 10000.0 };
}

int64 XParameterValueScale::XmapRange (int64 value, int64 fromMin, int64 fromMax, int64 toMin, int64 toMax)
{
    if (fromMax == fromMin)
        return toMin;

    // 32-bit bounds give differences of 33 bits and a product of 66: wider than 64.
    const XWideInteger product = ((XWideInteger) value - fromMin) * ((XWideInteger) toMax - toMin);
    const XWideInteger result = product / ((XWideInteger) fromMax - fromMin) + toMin;

    if (result > (XWideInteger) std::numeric_limits<int64>::max())
        return std::numeric_limits<int64>::max();
    if (result < (XWideInteger) std::numeric_limits<int64>::min())
        return std::numeric_limits<int64>::min();
    return (int64) result;
}

int XParameterValueScale::XclampToInt (int64 value)
{
    return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), value);
}

int XParameterValueScale::XroundByDecimals (double number, int decimals)
{
    const double scaled = std::floor (number * C_powerOfTen[XhasDecimals (decimals) ? decimals : 0] + 0.5);

    if (std::isnan (scaled))
        return 0;
    if (scaled >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (scaled <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return (int) scaled;
}

double XParameterValueScale::XscaleByDecimals (int64 value, int decimals)
{
    return XhasDecimals (decimals) ? (double) value / C_powerOfTen[decimals] : (double) value;
}

String XParameterValueScale::XformatByDecimals (int64 value, int decimals)
{
    if (decimals < 1 || decimals > 3)
        return String (value);

    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, (double) value / C_powerOfTen[decimals]);
    return String (text);
}

int XParameterValueScale::XsnapToStep (int value, int maximum, int minimum, int step)
{
    if (! (minimum < value && value < maximum) || step == 0 || step >= std::numeric_limits<int>::max())
        return value;

    // In 64 bits: value - minimum can exceed 32 bits, and the result lies between the two.
    return (int) ((int64) value - ((int64) value - minimum) % step);
}
