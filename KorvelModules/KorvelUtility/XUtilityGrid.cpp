/*
 * Snaps coordinates and sizes to a fixed grid, turns colour names into ARGB values, and produces
 * clock texts and random numbers. The snapping overloads all come down to one helper, which adds
 * an offset and then cuts to a multiple of the step, so the offset alone decides between nearest,
 * lower and higher. The colour tables are parallel arrays joined by row number; the first look-up
 * builds a map from two of them, which later look-ups only read.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XUtility.h"
#include <string>
#include <unordered_map>

namespace
{
    // The offsets used below derive from this step: 5 (half) for the nearest line, 0 for the lower
    // and 9 (one less than the step) for the higher, so a new step value carries through to them.
    constexpr int xgridStep = 10;

    // Snaps to a multiple of the grid after adding `offset`; integer division truncates toward
    // zero, so negative values move toward zero. Worked in 64 bits so that values near the ends of
    // the range cannot overflow; a result beyond the range stays one step inside it.
    void xsnap (int& value, int offset)
    {
        // With offset 5, 14 becomes 19 and is cut to 10, while 15 becomes 20 and stays 20. The
        // cast must come before the addition, or the sum would be formed in plain int.
        auto snapped = ((int64) value + offset) / xgridStep * xgridStep;

        // Only the upper end needs this test: the offsets used are never negative and the division
        // pulls toward zero, so the result cannot fall below the smallest int. For 2147483645 and
        // offset 9 the sum 2147483654 is cut to 2147483650, which is too large and drops to
        // 2147483640.
        if (snapped > std::numeric_limits<int>::max())
            snapped -= xgridStep;

        value = (int) snapped;
    }
}

//==============================================================================
void XUtility::XsnapToGrid (int& value)                             { xsnap (value, xgridStep / 2); }
void XUtility::XsnapToGrid (int& x, int& y)                         { XsnapToGrid (x); XsnapToGrid (y); }
// Position and size are snapped separately, so the far edge x + width is a sum of two multiples. A
// width of 4 becomes 0 and one of 5 becomes 10.
void XUtility::XsnapToGrid (int& x, int& y, int& width, int& height) { XsnapToGrid (x, y); XsnapToGrid (width, height); }

// With no offset the cut alone does the work: 29 becomes 20, and 20 stays 20.
void XUtility::XsnapToLowerGrid (int& value)                        { xsnap (value, 0); }
void XUtility::XsnapToLowerGrid (int& x, int& y)                    { XsnapToLowerGrid (x); XsnapToLowerGrid (y); }
void XUtility::XsnapToLowerGrid (int& x, int& y, int& width, int& height)
{
    XsnapToLowerGrid (x, y);
    XsnapToLowerGrid (width, height);
}

// Offset 9 lifts a positive value between two lines onto or past the upper one, while a multiple
// stays put: 21 gives 30, but 20 gives 29, which is cut back to 20.
void XUtility::XsnapToHigherGrid (int& value)                       { xsnap (value, xgridStep - 1); }
void XUtility::XsnapToHigherGrid (int& x, int& y)                   { XsnapToHigherGrid (x); XsnapToHigherGrid (y); }
void XUtility::XsnapToHigherGrid (int& x, int& y, int& width, int& height)
{
    XsnapToHigherGrid (x, y);
    XsnapToHigherGrid (width, height);
}

//==============================================================================
// Rows 1 and 2 are the system's own names; rows 3 on are the CSS colour keywords, greys spelt
// "Grey" only, with their standard sRGB values.
const char* const XUtility::C_colourNameString[XUtility::C_colourCount] =
{
    "DEFAULT",
    "TransparentBlack",
    "AliceBlue",
    "AntiqueWhite",
    "Aqua",
    "Aquamarine",
    "Azure",
    "Beige",
    "Bisque",
    "Black",
    "BlanchedAlmond",
    "Blue",
    "BlueViolet",
    "Brown",
    "BurlyWood",
    "CadetBlue",
    "Chartreuse",
    "Chocolate",
    "Coral",
    "CornflowerBlue",
    "Cornsilk",
    "Crimson",
    "Cyan",
    "DarkBlue",
    "DarkCyan",
    "DarkGoldenRod",
    "DarkGrey",
    "DarkGreen",
    "DarkKhaki",
    "DarkMagenta",
    "DarkOliveGreen",
    "DarkOrange",
    "DarkOrchid",
    "DarkRed",
    "DarkSalmon",
    "DarkSeaGreen",
    "DarkSlateBlue",
    "DarkSlateGrey",
    "DarkTurquoise",
    "DarkViolet",
    "DeepPink",
    "DeepSkyBlue",
    "DimGrey",
    "DodgerBlue",
    "FireBrick",
    "FloralWhite",
    "ForestGreen",
    "Fuchsia",
    "Gainsboro",
    "Gold",
    "GoldenRod",
    "Grey",
    "Green",
    "GreenYellow",
    "HoneyDew",
    "HotPink",
    "IndianRed",
    "Indigo",
    "Ivory",
    "Khaki",
    "Lavender",
    "LavenderBlush",
    "LawnGreen",
    "LemonChiffon",
    "LightBlue",
    "LightCoral",
    "LightCyan",
    "LightGoldenRodYellow",
    "LightGrey",
    "LightGreen",
    "LightPink",
    "LightSalmon",
    "LightSeaGreen",
    "LightSkyBlue",
    "LightSlateGrey",
    "LightSteelBlue",
    "LightYellow",
    "Lime",
    "LimeGreen",
    "Linen",
    "Magenta",
    "Maroon",
    "MediumAquaMarine",
    "MediumBlue",
    "MediumOrchid",
    "MediumPurple",
    "MediumSeaGreen",
    "MediumSlateBlue",
    "MediumSpringGreen",
    "MediumTurquoise",
    "MediumVioletRed",
    "MidnightBlue",
    "MintCream",
    "MistyRose",
    "NavajoWhite",
    "Navy",
    "OldLace",
    "Olive",
    "OliveDrab",
    "Orange",
    "OrangeRed",
    "Orchid",
    "PaleGoldenRod",
    "PaleGreen",
    "PaleTurquoise",
    "PaleVioletRed",
    "PapayaWhip",
    "PeachPuff",
    "Peru",
    "Pink",
    "Plum",
    "PowderBlue",
    "Purple",
    "Red",
    "RosyBrown",
    "RoyalBlue",
    "SaddleBrown",
    "Salmon",
    "SandyBrown",
    "SeaGreen",
    "SeaShell",
    "Sienna",
    "Silver",
    "SkyBlue",
    "SlateBlue",
    "SlateGrey",
    "Snow",
    "SpringGreen",
    "SteelBlue",
    "Tan",
    "Teal",
    "Thistle",
    "Tomato",
    "Turquoise",
    "Violet",
    "Wheat",
    "White",
    "WhiteSmoke",
    "Yellow",
    "YellowGreen"
};

// Each entry belongs to the name in the same row, so a colour has to be inserted at the same place
// in both tables. "Aqua" is fifth in each, giving 0xFF00FFFF. An initialiser shorter than
// C_colourCount still compiles and leaves zeros at the end.
const uint32 XUtility::C_colourARGB[XUtility::C_colourCount] =
{
    0xFFFFFFFF, 0xFFFFFFFF, 0xFFF0F8FF, 0xFFFAEBD7, 0xFF00FFFF, 0xFF7FFFD4,
    0xFFF0FFFF, 0xFFF5F5DC, 0xFFFFE4C4, 0xFF000000, 0xFFFFEBCD, 0xFF0000FF,
    0xFF8A2BE2, 0xFFA52A2A, 0xFFDEB887, 0xFF5F9EA0, 0xFF7FFF00, 0xFFD2691E,
    0xFFFF7F50, 0xFF6495ED, 0xFFFFF8DC, 0xFFDC143C, 0xFF00FFFF, 0xFF00008B,
    0xFF008B8B, 0xFFB8860B, 0xFFA9A9A9, 0xFF006400, 0xFFBDB76B, 0xFF8B008B,
    0xFF556B2F, 0xFFFF8C00, 0xFF9932CC, 0xFF8B0000, 0xFFE9967A, 0xFF8FBC8F,
    0xFF483D8B, 0xFF2F4F4F, 0xFF00CED1, 0xFF9400D3, 0xFFFF1493, 0xFF00BFFF,
    0xFF696969, 0xFF1E90FF, 0xFFB22222, 0xFFFFFAF0, 0xFF228B22, 0xFFFF00FF,
    0xFFDCDCDC, 0xFFFFD700, 0xFFDAA520, 0xFF808080, 0xFF008000, 0xFFADFF2F,
    0xFFF0FFF0, 0xFFFF69B4, 0xFFCD5C5C, 0xFF4B0082, 0xFFFFFFF0, 0xFFF0E68C,
    0xFFE6E6FA, 0xFFFFF0F5, 0xFF7CFC00, 0xFFFFFACD, 0xFFADD8E6, 0xFFF08080,
    0xFFE0FFFF, 0xFFFAFAD2, 0xFFD3D3D3, 0xFF90EE90, 0xFFFFB6C1, 0xFFFFA07A,
    0xFF20B2AA, 0xFF87CEFA, 0xFF778899, 0xFFB0C4DE, 0xFFFFFFE0, 0xFF00FF00,
    0xFF32CD32, 0xFFFAF0E6, 0xFFFF00FF, 0xFF800000, 0xFF66CDAA, 0xFF0000CD,
    0xFFBA55D3, 0xFF9370DB, 0xFF3CB371, 0xFF7B68EE, 0xFF00FA9A, 0xFF48D1CC,
    0xFFC71585, 0xFF191970, 0xFFF5FFFA, 0xFFFFE4E1, 0xFFFFDEAD, 0xFF000080,
    0xFFFDF5E6, 0xFF808000, 0xFF6B8E23, 0xFFFFA500, 0xFFFF4500, 0xFFDA70D6,
    0xFFEEE8AA, 0xFF98FB98, 0xFFAFEEEE, 0xFFDB7093, 0xFFFFEFD5, 0xFFFFDAB9,
    0xFFCD853F, 0xFFFFC0CB, 0xFFDDA0DD, 0xFFB0E0E6, 0xFF800080, 0xFFFF0000,
    0xFFBC8F8F, 0xFF4169E1, 0xFF8B4513, 0xFFFA8072, 0xFFF4A460, 0xFF2E8B57,
    0xFFFFF5EE, 0xFFA0522D, 0xFFC0C0C0, 0xFF87CEEB, 0xFF6A5ACD, 0xFF708090,
    0xFFFFFAFA, 0xFF00FF7F, 0xFF4682B4, 0xFFD2B48C, 0xFF008080, 0xFFD8BFD8,
    0xFFFF6347, 0xFF40E0D0, 0xFFEE82EE, 0xFFF5DEB3, 0xFFFFFFFF, 0xFFF5F5F5,
    0xFFFFFF00, 0xFF9ACD32
};

// Each ID is its row index plus one, from 1 to 140.
const int XUtility::C_colourID[XUtility::C_colourCount] =
{
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
    43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
    57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70,
    71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
    85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98,
    99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
    113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
    127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140
};

const String XUtility::C_defaultColourName ("DEFAULT");
const String XUtility::C_transparentColourName ("TransparentBlack");

// An unknown or empty name gets the colour of the first row, just as "DEFAULT" does, so the caller
// cannot tell a misspelt name from the default. "DarkGray" ends there too, since the table only
// holds "DarkGrey".
uint32 XUtility::XgetColourARGB (const String& colourName)
{
    // A drawing asks for the colours of every object it draws: one look-up of the name in
    // capitals (a comparison ignoring case compares capitals, character by character), not a
    // walk through the table. The first row of a name wins, as in the table's order.
    static const std::unordered_map<std::string, uint32> C_colourByCapitals = []
    {
        // The language runs this initialiser once, even when several threads make the first call
        // together, and the map is constant afterwards, so look-ups need no lock.
        std::unordered_map<std::string, uint32> byName;
        for (int row = 0; row < C_colourCount; ++row)
            byName.emplace (String (C_colourNameString[row]).toUpperCase().toStdString(), C_colourARGB[row]);
        return byName;
    }();

    const auto found = C_colourByCapitals.find (colourName.toUpperCase().toStdString());
    return found != C_colourByCapitals.end() ? found->second : C_colourARGB[0];
}

//==============================================================================
const String XUtility::C_timeFormat ("%Y-%m-%d %H:%M:%S");

String XUtility::XformatClockText (Time time)
{
    // A format of this call's own.
    return time.formatted (String (C_timeFormat.toRawUTF8()));
}

String XUtility::XgetSystemClock()
{
    return XformatClockText (Time::getCurrentTime());
}

String XUtility::XgetCurrentTimeStampUpToSecond()
{
    // One reading serves all six fields; separate readings could fall on either side of a change
    // of second or day and mix two moments.
    const auto now = Time::getCurrentTime();
    // Months count from 0 in the framework, hence the + 1: the third month is 2 there and prints
    // as "03".
    return String::formatted ("%4d-%02d-%02d %02d:%02d:%02d",
                              now.getYear(), now.getMonth() + 1, now.getDayOfMonth(),
                              now.getHours(), now.getMinutes(), now.getSeconds());
}

int64 XUtility::XgenerateRandom64BitNumber()
{
    Random generator (Time::currentTimeMillis());
    return generator.nextInt64();
}
