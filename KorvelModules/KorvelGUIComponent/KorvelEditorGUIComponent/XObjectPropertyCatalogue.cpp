#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"

/*  The catalogue of the property grid: per row its group, input kind, whether the grid supplies
    its options, whether it stays editable for several objects, and where its label and tooltip
    come from; the group titles; the grid's own option lists. The row tables are generated from
    the catalogue of rows and checked by the grid's tests; keep them in that form. */

const int XObjectPropertyDisplay::C_kindHeight[C_kindCount] = { 18, 36, 18, 18, 20, 18, 18, 18, 18, 18, 18, 36, 18, 136, 18, 500 };

String XObjectPropertyDisplay::C_PropertyName[C_propertyCount];
String XObjectPropertyDisplay::C_PropertyTooltip[C_propertyCount];
String XObjectPropertyDisplay::C_GroupName[C_groupCount];
const String XObjectPropertyDisplay::C_imageFileExtension (".png");
bool XObjectPropertyDisplay::C_initialized = false;

StringArray XObjectPropertyDisplay::C_fontSizeString;
Array<int> XObjectPropertyDisplay::C_fontSizeID;
StringArray XObjectPropertyDisplay::C_meterNumLEDString;
Array<int> XObjectPropertyDisplay::C_meterNumLEDID;
StringArray XObjectPropertyDisplay::C_controlPageButtonTypeString;
Array<int> XObjectPropertyDisplay::C_controlPageButtonTypeID;
StringArray XObjectPropertyDisplay::C_controlDialTypeString;
Array<int> XObjectPropertyDisplay::C_controlDialTypeID;
StringArray XObjectPropertyDisplay::C_controlMeterTypeString;
Array<int> XObjectPropertyDisplay::C_controlMeterTypeID;
StringArray XObjectPropertyDisplay::C_controlButtonTypeString;
Array<int> XObjectPropertyDisplay::C_controlButtonTypeID;
StringArray XObjectPropertyDisplay::C_controlLineTypeString;
Array<int> XObjectPropertyDisplay::C_controlLineTypeID;
StringArray XObjectPropertyDisplay::C_controlLineThicknessString;
Array<int> XObjectPropertyDisplay::C_controlLineThicknessID;
StringArray XObjectPropertyDisplay::C_device64IOString;
Array<int> XObjectPropertyDisplay::C_device64IOID;
StringArray XObjectPropertyDisplay::C_device128IOString;
Array<int> XObjectPropertyDisplay::C_device128IOID;
StringArray XObjectPropertyDisplay::C_deviceEthernetIOString;
Array<int> XObjectPropertyDisplay::C_deviceEthernetIOID;
StringArray XObjectPropertyDisplay::C_3rdPartyTransportString;
Array<int> XObjectPropertyDisplay::C_3rdPartyTransportID;
StringArray XObjectPropertyDisplay::C_firNumOfTapString;
Array<int> XObjectPropertyDisplay::C_firNumOfTapID;
StringArray XObjectPropertyDisplay::C_wallControlTypeString;
Array<int> XObjectPropertyDisplay::C_wallControlTypeID;
StringArray XObjectPropertyDisplay::C_controlAccessTimeoutString;
Array<int> XObjectPropertyDisplay::C_controlAccessTimeoutID;
StringArray XObjectPropertyDisplay::C_merlaSliderTimeoutString;
Array<int> XObjectPropertyDisplay::C_merlaSliderTimeoutID;
StringArray XObjectPropertyDisplay::C_numOfDecimalString;
Array<int> XObjectPropertyDisplay::C_numOfDecimalID;
StringArray XObjectPropertyDisplay::C_masterEnableString;
Array<int> XObjectPropertyDisplay::C_masterEnableID;
StringArray XObjectPropertyDisplay::C_miniButtonActionString;
Array<int> XObjectPropertyDisplay::C_miniButtonActionID;

const int XObjectPropertyDisplay::C_PropertyGroup[C_propertyCount] =
{
    0, 0, 0, 2, 2, 2, 2, 3, 3, 3,   // 0
    4, 4, 5, 29, 29, 29, 29, 29, 29, 29,   // 10
    1, 30, 3, 19, 19, 19, 19, 19, 12, 15,   // 20
    15, 31, 18, 13, 22, 21, 21, 21, 22, 22,   // 30
    22, 22, 1, 23, 25, 26, 25, 26, 25, 26,   // 40
    25, 26, 25, 26, 25, 26, 25, 26, 25, 26,   // 50
    24, 24, 24, 24, 24, 24, 24, 24, 24, 28,   // 60
    28, 32, 32, 20, 20, 16, 16, 16, 14, 14,   // 70
    14, 14, 14, 30, 30, 12, 12, 12, 12, 12,   // 80
    19, 19, 19, 17, 17, 19, 7, 7, 7, 7,   // 90
    7, 8, 9, 8, 9, 8, 9, 8, 9, 8,   // 100
    9, 8, 9, 38, 10, 10, 10, 10, 10, 10,   // 110
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,   // 120
    10, 10, 10, 10, 10, 10, 10, 10, 33, 33,   // 130
    33, 33, 33, 33, 19, 19, 33, 34, 34, 34,   // 140
    34, 34, 28, 28, 36, 36, 35, 35, 35, 35,   // 150
    37, 41, 10, 29, 17, 39, 39, 39, 6, 19,   // 160
    19, 19, 19, 28, 28, 28, 14, 14, 14, 14,   // 170
    40, 40, 40, 14, 11, 11, 11, 4, 4, 4,   // 180
    4, 4, 4, 4, 4, 4, 4, 4, 4, 21,   // 190
    28, 28, 41, 41, 19, 13, 13, 13, 42, 28,   // 200
    27,   // 210
};

const int XObjectPropertyDisplay::C_PropertyType[C_propertyCount] =
{
    2, 0, 0, 2, 2, 2, 2, 4, 4, 4,   // 0
    5, 5, 5, 0, 0, 0, 2, 2, 2, 13,   // 10
    0, 0, 5, 0, 0, 0, 0, 6, 6, 2,   // 20
    4, 11, 7, 1, 0, 0, 0, 0, 0, 0,   // 30
    0, 4, 0, 5, 14, 14, 14, 14, 14, 14,   // 40
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14,   // 50
    2, 14, 14, 14, 14, 14, 14, 14, 14, 0,   // 60
    0, 5, 7, 0, 0, 5, 4, 4, 1, 1,   // 70
    11, 11, 4, 1, 11, 5, 5, 5, 5, 5,   // 80
    0, 0, 0, 4, 4, 8, 5, 5, 5, 5,   // 90
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5,   // 100
    5, 5, 5, 6, 6, 6, 6, 6, 6, 6,   // 110
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,   // 120
    6, 6, 6, 6, 6, 6, 6, 6, 0, 0,   // 130
    2, 5, 8, 8, 5, 0, 12, 0, 8, 8,   // 140
    8, 8, 8, 8, 4, 11, 0, 0, 0, 12,   // 150
    2, 8, 6, 0, 8, 6, 6, 6, 5, 0,   // 160
    0, 5, 0, 0, 0, 5, 2, 2, 5, 5,   // 170
    5, 12, 2, 8, 5, 5, 5, 5, 5, 5,   // 180
    5, 5, 5, 5, 5, 5, 5, 5, 5, 0,   // 190
    8, 8, 0, 15, 1, 8, 0, 11, 11, 2,   // 200
    14,   // 210
};

const bool XObjectPropertyDisplay::C_SystemDefinedLimits[C_propertyCount] =
{
    false, false, false, false, false, false, false, false, false, false,   // 0
    false, false, false, false, false, false, false, false, false, false,   // 10
    false, false, true, false, false, false, false, false, true, false,   // 20
    false, true, false, false, false, false, false, false, false, false,   // 30
    false, false, false, false, false, false, false, false, false, false,   // 40
    false, false, false, false, false, false, false, false, false, false,   // 50
    false, false, false, false, false, false, false, false, false, false,   // 60
    false, true, false, false, false, true, false, false, false, false,   // 70
    false, false, false, false, false, true, true, true, true, true,   // 80
    false, false, false, false, false, false, true, true, true, true,   // 90
    true, true, true, true, true, true, true, true, true, true,   // 100
    true, true, true, false, false, false, false, false, false, false,   // 110
    false, false, false, false, false, false, false, false, false, false,   // 120
    false, false, false, false, false, false, false, false, false, false,   // 130
    false, true, false, false, true, false, false, false, false, false,   // 140
    false, false, false, false, false, false, false, false, false, false,   // 150
    false, false, false, false, false, true, true, true, false, false,   // 160
    false, true, false, false, false, true, false, false, true, true,   // 170
    true, false, false, false, false, false, false, true, true, true,   // 180
    true, true, true, true, true, true, true, true, true, false,   // 190
    false, false, false, false, false, false, false, false, false, false,   // 200
    false,   // 210
};

const bool XObjectPropertyDisplay::C_EnableMultipleEdit[C_propertyCount] =
{
    true, true, true, true, true, true, true, true, true, true,   // 0
    true, true, true, true, true, true, true, true, true, false,   // 10
    true, true, true, true, true, true, true, true, true, true,   // 20
    true, true, true, true, true, true, true, true, true, true,   // 30
    true, true, true, true, true, true, true, true, true, true,   // 40
    true, true, true, true, true, true, true, true, true, true,   // 50
    true, true, true, true, true, true, true, true, true, true,   // 60
    true, true, true, true, true, true, true, true, true, true,   // 70
    true, true, true, true, true, true, true, true, true, true,   // 80
    true, true, true, true, true, true, true, true, true, true,   // 90
    true, true, true, true, true, true, true, true, true, true,   // 100
    true, true, true, true, true, true, true, true, true, true,   // 110
    true, true, true, true, true, true, true, true, true, true,   // 120
    true, true, true, true, true, true, true, true, false, true,   // 130
    true, true, true, true, true, true, false, true, true, true,   // 140
    true, true, true, true, true, true, false, false, false, false,   // 150
    true, true, true, true, true, false, false, false, true, true,   // 160
    true, true, true, true, true, true, true, true, true, true,   // 170
    true, false, false, true, true, true, true, true, true, true,   // 180
    true, true, true, true, true, true, true, true, true, false,   // 190
    true, true, false, false, true, true, true, true, true, true,   // 200
    true,   // 210
};

const XLabelTextID XObjectPropertyDisplay::C_PropertyLabelID[C_propertyCount] =
{
    113, 114, 115, 116, 117, 118, 119, 121, 395, 120,   // 0
    122, 123, 124, 131, 130, 129, 126, 127, 128, 627,   // 10
    134, 135, 136, 138, 139, 140, 141, 141, 780, 142,   // 20
    143, 144, 145, 146, 147, 148, 149, 150, 151, 447,   // 30
    559, 796, 152, 200, 160, 160, 161, 161, 161, 161,   // 40
    162, 162, 162, 162, 722, 722, 722, 722, 163, 163,   // 50
    692, 160, 161, 161, 162, 162, 722, 722, 163, 829,   // 60
    164, 208, 399, 112, 150, 295, 143, 762, 296, 297,   // 70
    527, 528, 758, 529, 530, 531, 322, 324, 325, 400,   // 80
    535, 536, 537, 760, 761, 763, 333, 334, 335, 336,   // 90
    984, 330, 330, 331, 331, 332, 332, 327, 327, 339,   // 100
    339, 340, 340, 693, 338, 338, 338, 338, 338, 338,   // 110
    338, 338, 338, 338, 338, 338, 338, 338, 338, 338,   // 120
    338, 338, 338, 338, 338, 338, 338, 338, 559, 429,   // 130
    430, 431, 450, 646, 472, 473, 470, 539, 540, 542,   // 140
    543, 541, 561, 562, 649, 650, 574, 490, 572, 573,   // 150
    653, 655, 657, 559, 658, 718, 719, 720, 756, 835,   // 160
    836, 472, 473, 837, 976, 977, 839, 840, 849, 988,   // 170
    845, 846, 848, 859, 861, 862, 863, 875, 876, 877,   // 180
    878, 879, 880, 877, 878, 881, 882, 883, 884, 886,   // 190
    889, 890, 918, 919, 953, 959, 112, 144, 144, 987,   // 200
    989,   // 210
};

const char* const XObjectPropertyDisplay::C_PropertyLabelSuffix[C_propertyCount] =
{
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 16
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 24
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 32
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "A", "A",   // 40
    "B", "B", "A", "A", "B", "B", "A", "A",   // 48
    "B", "B", nullptr, nullptr, nullptr, nullptr, "A", "B",   // 56
    "A", "B", "A", "B", nullptr, nullptr, nullptr, nullptr,   // 64
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 72
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 80
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 88
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 96
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 104
    nullptr, nullptr, "1", "2", "3", "4", "5", "6",   // 112
    "7", "8", "9", "10", "11", "12", "13", "14",   // 120
    "15", "16", "17", "18", "19", "20", "21", "22",   // 128
    "23", "24", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 136
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 144
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 152
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 160
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 168
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 176
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 184
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 192
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 200
    nullptr, nullptr, nullptr,   // 208
};

const XTooltipsID XObjectPropertyDisplay::C_PropertyTooltipID[C_propertyCount] =
{
    43, 44, 45, 46, 46, 47, 47, 48, 49, 50,   // 0
    51, 52, 53, 56, 57, 58, 59, 60, 61, 62,   // 10
    63, 64, 65, 66, 67, 68, 69, 69, 173, 70,   // 20
    71, 72, 73, 74, 75, 76, 77, 78, 79, 80,   // 30
    81, 184, 82, 83, 84, 84, 85, 85, 86, 86,   // 40
    87, 87, -1, -1, -1, -1, -1, -1, -1, -1,   // 50
    92, 88, 89, 90, 91, -1, -1, -1, -1, 191,   // 60
    93, 94, 95, 96, 97, 98, 99, 100, 101, 102,   // 70
    103, 104, 105, 106, 107, 108, 109, 110, 111, 112,   // 80
    113, 114, 115, 116, 117, 118, 119, 120, 121, 122,   // 90
    227, 123, 124, 125, 126, 127, 128, 129, 130, 131,   // 100
    132, 133, 134, 135, 136, 136, 136, 136, 136, 136,   // 110
    136, 136, -1, -1, -1, -1, -1, -1, -1, -1,   // 120
    -1, -1, -1, -1, -1, -1, -1, -1, 137, 138,   // 130
    139, 140, 141, 142, 143, 144, 145, 146, 147, 148,   // 140
    149, 150, 151, 152, 153, 154, 155, 156, 157, 158,   // 150
    159, 160, 161, 162, 163, 164, 165, 166, 167, 189,   // 160
    189, 143, 144, 190, 223, 224, 192, 193, 197, 229,   // 170
    194, 195, 196, 201, 204, 204, 204, 204, 204, 204,   // 180
    204, 204, 204, 204, 204, 204, 204, 204, 204, 208,   // 190
    209, 210, 213, 214, -1, 222, 74, 72, 72, 228,   // 200
    230,   // 210
};

const char* const XObjectPropertyDisplay::C_PropertyTooltipSuffix[C_propertyCount] =
{
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 16
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 24
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 32
    nullptr, nullptr, nullptr, nullptr, "1.", "2.", "1.", "2.",   // 40
    "1.", "2.", "1.", "2.", nullptr, nullptr, nullptr, nullptr,   // 48
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 56
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 64
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 72
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 80
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 88
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 96
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 104
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 112
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 120
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 128
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 136
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 144
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 152
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 160
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 168
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 176
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 184
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 192
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 200
    nullptr, nullptr, nullptr,   // 208
};

const int XObjectPropertyDisplay::C_PropertyOptionList[C_propertyCount] =
{
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 10
    -1, -1, 0, -1, -1, -1, -1, -1, 18, -1,   // 20
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 30
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 40
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 50
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 60
    -1, 7, -1, -1, -1, 1, -1, -1, -1, -1,   // 70
    -1, -1, -1, -1, -1, 2, 3, 4, 5, 6,   // 80
    -1, -1, -1, -1, -1, -1, 10, 8, 8, 8,   // 90
    8, 8, 8, 8, 8, 8, 8, 9, 9, 8,   // 100
    8, 8, 8, -1, -1, -1, -1, -1, -1, -1,   // 110
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 120
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 130
    -1, 11, -1, -1, 16, -1, -1, -1, -1, -1,   // 140
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 150
    -1, -1, -1, -1, -1, 17, 17, 17, -1, -1,   // 160
    -1, 16, -1, -1, -1, 14, -1, -1, 13, 15,   // 170
    12, -1, -1, -1, -1, -1, -1, 8, 8, 8,   // 180
    8, 8, 8, 8, 8, 8, 8, 8, 8, -1,   // 190
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 200
    -1,   // 210
};

const XLabelTextID XObjectPropertyDisplay::C_GroupLabelID[C_groupCount] =
{
    90, 111, 91, 92, 93, 94, 755, 326, 328, 329, 337, 860, 323, 112, 294, 95, 293, 759, 96, 98, 292, 99, 100, 694, 101, 102, 102, 990, 104, 106, 109, 97, 207, 427, 538, 571, 648, -1, 695, 717, 844, 917, 961
};

const char* const XObjectPropertyDisplay::C_GroupSuffix[C_groupCount] =
{
    nullptr,   // 0 Component
    nullptr,   // 1 Manufacturer
    nullptr,   // 2 Position
    nullptr,   // 3 Appearance
    nullptr,   // 4 Input Output Modules
    nullptr,   // 5 Frequency Bands
    nullptr,   // 6 Room Combine Group
    nullptr,   // 7 Device Connectivity
    nullptr,   // 8 Input Connection
    nullptr,   // 9 Output Connection
    nullptr,   // 10 Device IO Card Configuration
    nullptr,   // 11 Network Based IO Configurable Size
    nullptr,   // 12 Control Appearence / Functionality
    nullptr,   // 13 Label
    nullptr,   // 14 Control Button
    nullptr,   // 15 LED Information
    nullptr,   // 16 Control Meter
    nullptr,   // 17 Control Dial
    nullptr,   // 18 Display Indicator On/Off Status
    nullptr,   // 19 Component Range
    nullptr,   // 20 IO Point
    nullptr,   // 21 Link Information
    nullptr,   // 22 Cable Information
    nullptr,   // 23 DSP Options
    nullptr,   // 24 Component Resource Usage
    " (Core 1)",   // 25 Resource Usage
    " (Core 2)",   // 26 Resource Usage
    nullptr,   // 27 Device Resource Usage
    nullptr,   // 28 Panel Password Information
    nullptr,   // 29 Control Parameters
    nullptr,   // 30 Control Button
    nullptr,   // 31 Object Image
    nullptr,   // 32 Drawing Elements
    nullptr,   // 33 3rd Party Control Device Config
    nullptr,   // 34 Web Browser Component
    nullptr,   // 35 Document Information
    nullptr,   // 36 Panel Background
    "SuperUser",   // 37 SuperUser
    nullptr,   // 38 Project Options : (Taldor Devices Only!)
    nullptr,   // 39 Project System Component
    nullptr,   // 40 FIR Filters
    nullptr,   // 41 Lua Driver
    nullptr,   // 42 Start Up Image
};


//==============================================================================
void XObjectPropertyDisplay::xfillOptions (StringArray& texts, Array<int>& ids, const StringArray& fromTexts, const Array<int>& fromIDs)
{
    jassert (fromTexts.size() == fromIDs.size());
    texts = fromTexts;
    ids = fromIDs;
}

void XObjectPropertyDisplay::xfillCountOptions (StringArray& texts, Array<int>& ids, int first, int last, bool withNone)
{
    texts.clearQuick();
    ids.clearQuick();
    if (withNone)
    {
        texts.add ("None");
        ids.add (1);
    }
    for (int n = first; n <= last; ++n)
    {
        texts.add (String (n));
        ids.add (withNone ? n + 1 : n);
    }
}

void XObjectPropertyDisplay::xfillClassTables()
{
    if (C_initialized)
        return;
    C_initialized = true;

    for (int row = 0; row < C_propertyCount; ++row)
    {
        C_PropertyName[row] = XLabelText::XgetLabel (C_PropertyLabelID[row]);
        if (C_PropertyLabelSuffix[row] != nullptr)
            C_PropertyName[row] << C_PropertyLabelSuffix[row];
        if (C_PropertyTooltipID[row] >= 0)
        {
            C_PropertyTooltip[row] = XTooltips::XgetString (C_PropertyTooltipID[row]);
            if (C_PropertyTooltipSuffix[row] != nullptr)
                C_PropertyTooltip[row] << C_PropertyTooltipSuffix[row];
        }
    }
    for (int group = 0; group < C_groupCount; ++group)
    {
        C_GroupName[group] = C_GroupLabelID[group] >= 0 ? XLabelText::XgetLabel (C_GroupLabelID[group]) : String();
        if (C_GroupSuffix[group] != nullptr)
            C_GroupName[group] << C_GroupSuffix[group];
    }

    // Twenty minutes is no half hour: "30 mins" sends 1800000, and a stored 1200000 is shown as
    // no option at all, never rewritten unless the user picks one.
    xfillOptions (C_fontSizeString, C_fontSizeID, { "7", "8", "9", "10", "12", "14", "15", "16", "20", "24", "32", "48", "72" },
                  { 7, 8, 9, 10, 12, 14, 15, 16, 20, 24, 32, 48, 72 });
    xfillOptions (C_meterNumLEDString, C_meterNumLEDID, { "8", "12", "16", "24", "32" },
                  { 8, 12, 16, 24, 32 });
    xfillOptions (C_controlPageButtonTypeString, C_controlPageButtonTypeID, { "Text Label Button", "Image Button" },
                  { 1, 2 });
    xfillOptions (C_controlDialTypeString, C_controlDialTypeID, { "Vertical Slider", "Vertical Custom Slider", "Horizontal Slider", "Horizontal Custom Slider", "Compact Dial", "Text Dial", "Round Dial", "Custom Round Dial", "Up/Down Dial", "Up/Donn Dial with Scale", "Option Box", "Radio Button" },
                  { 2, 9, 3, 10, 8, 4, 1, 11, 5, 6, 7, 12 });
    xfillOptions (C_controlMeterTypeString, C_controlMeterTypeID, { "Vertical Meter", "Horizontal Meter", "Vertical Peak Meter", "Horizontal Peak Meter" },
                  { 1, 2, 3, 4 });
    xfillOptions (C_controlButtonTypeString, C_controlButtonTypeID, { "Push/Action Button", "Colour Push/Action Button", "Round Colour Push/Action Button", "Image Push/Action Button", "Custom Push/Action Button", "Toggle Button", "Colour Toggle Button", "Round Colour Toggle Button", "Image Toggle Button", "Custom Toggle Button", "Round Colour Momentary ON/OFF Button", "Image Momentary ON/OFF Button", "Custom Momentary ON/OFF Button" },
                  { 1, 2, 3, 7, 9, 4, 5, 6, 8, 10, 11, 12, 13 });
    xfillOptions (C_controlLineTypeString, C_controlLineTypeID, { "Horizontal line", "Horizontal with left arrow", "Horizontal with right arrow", "Horizontal with arrows", "Vertical line", "Vertical with up arrow", "Vertical with down arrow", "Vertical with arrows", "Upward line", "Upward with left arrow", "Upward with right arrow", "Upward with arrows", "Downward line", "Downward with left arrow", "Downward with right arrow", "Downward with arrows" },
                  { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });
    xfillCountOptions (C_controlLineThicknessString, C_controlLineThicknessID, 1, 10, false);
    xfillCountOptions (C_device64IOString, C_device64IOID, 1, 64, true);
    xfillCountOptions (C_device128IOString, C_device128IOID, 1, 128, true);
    xfillCountOptions (C_deviceEthernetIOString, C_deviceEthernetIOID, 1, 8, true);
    xfillOptions (C_3rdPartyTransportString, C_3rdPartyTransportID, { "TCP/IP", "UDP/IP" },
                  { 1, 2 });
    xfillOptions (C_firNumOfTapString, C_firNumOfTapID, { "128 Taps", "256 Taps", "384 Taps", "512 Taps", "640 Taps", "768 Taps", "1024 Taps", "2048 Taps", "3072 Taps", "4096 Taps" },
                  { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    xfillOptions (C_wallControlTypeString, C_wallControlTypeID, { "None", "Toggle Button", "Momentary ON/OFF Button", "Action Button", "Slider", "Selection List" },
                  { 1, 2, 6, 3, 4, 5 });
    xfillOptions (C_controlAccessTimeoutString, C_controlAccessTimeoutID, { "No timeout", "30 secs", "1 min", "3 mins", "5 mins", "10 mins", "30 mins", "1 hour", "3 hours", "6 hours", "12 hours", "24 hours" },
                  { -1, 30000, 60000, 180000, 300000, 600000, 1800000, 3600000, 10800000, 21600000, 43200000, 86400000 });
    xfillOptions (C_merlaSliderTimeoutString, C_merlaSliderTimeoutID, { "Default", "1 hour", "4 hours", "8 hours", "12 hours", "Never" },
                  { 99, 1, 4, 8, 12, -1 });
    xfillOptions (C_numOfDecimalString, C_numOfDecimalID, { "None", "1", "2", "3" },
                  { 1, 2, 3, 4 });
    xfillOptions (C_masterEnableString, C_masterEnableID, { XLabelText::XgetLabel (269), XLabelText::XgetLabel (721) },
                  { 1, 2 });
    xfillOptions (C_miniButtonActionString, C_miniButtonActionID, { XLabelText::XgetLabel (781), XLabelText::XgetLabel (780) },
                  { 1, 2 });
}

namespace XObjectPropertyCatalogueLists
{
    struct XOptionList
    {
        StringArray* texts;
        Array<int>* ids;
    };
}

static XObjectPropertyCatalogueLists::XOptionList xobjectPropertyOptionList (int index)
{
    using D = XObjectPropertyDisplay;
    static const XObjectPropertyCatalogueLists::XOptionList lists[D::C_optionListCount] = {
        { &D::C_fontSizeString, &D::C_fontSizeID },
        { &D::C_meterNumLEDString, &D::C_meterNumLEDID },
        { &D::C_controlPageButtonTypeString, &D::C_controlPageButtonTypeID },
        { &D::C_controlDialTypeString, &D::C_controlDialTypeID },
        { &D::C_controlMeterTypeString, &D::C_controlMeterTypeID },
        { &D::C_controlButtonTypeString, &D::C_controlButtonTypeID },
        { &D::C_controlLineTypeString, &D::C_controlLineTypeID },
        { &D::C_controlLineThicknessString, &D::C_controlLineThicknessID },
        { &D::C_device64IOString, &D::C_device64IOID },
        { &D::C_device128IOString, &D::C_device128IOID },
        { &D::C_deviceEthernetIOString, &D::C_deviceEthernetIOID },
        { &D::C_3rdPartyTransportString, &D::C_3rdPartyTransportID },
        { &D::C_firNumOfTapString, &D::C_firNumOfTapID },
        { &D::C_wallControlTypeString, &D::C_wallControlTypeID },
        { &D::C_controlAccessTimeoutString, &D::C_controlAccessTimeoutID },
        { &D::C_merlaSliderTimeoutString, &D::C_merlaSliderTimeoutID },
        { &D::C_numOfDecimalString, &D::C_numOfDecimalID },
        { &D::C_masterEnableString, &D::C_masterEnableID },
        { &D::C_miniButtonActionString, &D::C_miniButtonActionID },
    };
    return isPositiveAndBelow (index, (int) D::C_optionListCount) ? lists[index] : XObjectPropertyCatalogueLists::XOptionList { nullptr, nullptr };
}

const StringArray& XObjectPropertyDisplay::XgetOptionTexts (int index)
{
    static const StringArray none;
    const auto list = xobjectPropertyOptionList (index);
    return list.texts != nullptr ? *list.texts : none;
}

const Array<int>& XObjectPropertyDisplay::XgetOptionIDs (int index)
{
    static const Array<int> none;
    const auto list = xobjectPropertyOptionList (index);
    return list.ids != nullptr ? *list.ids : none;
}
