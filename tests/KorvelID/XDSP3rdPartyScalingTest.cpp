#include "KorvelJuceHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XParameterValueScale.h"
#include "X3rdPartyTestSupport.h"
#include <limits>

using namespace thirdpartytest;

// A control's UI range against the device's DSP range of a 3rd-party address, and the texts and
// numbers shown for its values.
namespace
{
    constexpr int C_intMin = std::numeric_limits<int>::min();
    constexpr int C_intMax = std::numeric_limits<int>::max();

    XDSP3rdPartyParameterID makeRecord (int dspMin, int dspMax, int decimals,
                                        Korvel3rdPartyValueFormat format = Korvel3rdPartyValueFormatDecimalString)
    {
        XDSP3rdPartyParameterID record;
        Settings { record }.range (dspMin, dspMax).decimals (decimals).valueFormat (format);
        return record;
    }

    TEST (XDSP3rdPartyScaling, LinearMapsTruncateTowardZeroAndEmptyRangesGiveTheTargetMinimum)
    {
        struct Case { const char* name; int dspMin, dspMax, uiMin, uiMax; int uiRaw; int dsp; int dspRaw; int64 ui; };
        const Case cases[] = {
            { "0..255 against 0..100",   0, 255,   0, 100,   50, 127,          127, 49 },
            { "negative quotients",    -10, 10,    0, 3,      1, -4,           -17, -1 },   // -4.67 and -1.05 truncated
            { "empty UI range",          5, 9,     7, 7,      7, 5,              9, 7 },
            { "empty DSP range",         4, 4,   -20, 20,     0, 4,              4, -20 },
            { "full 32-bit ranges",  C_intMin, C_intMax, C_intMin, C_intMax, C_intMax, C_intMax, C_intMin, C_intMin },
            { "full range to a small", C_intMin, C_intMax, 0, 100, 100, C_intMax, C_intMax, 100 },
        };

        for (const auto& entry : cases)
        {
            SCOPED_TRACE (entry.name);
            const auto record = makeRecord (entry.dspMin, entry.dspMax, 0);
            EXPECT_EQ (record.XconvertUIRawToDSPRaw (entry.uiMax, entry.uiMin, entry.uiRaw), entry.dsp);
            EXPECT_EQ (record.XconvertDSPRawToUIRaw (entry.uiMax, entry.uiMin, entry.dspRaw), entry.ui);
        }

        // The product of two full 32-bit differences needs more than 64 bits.
        EXPECT_EQ (XParameterValueScale::XmapRange (C_intMax - 1, C_intMin, C_intMax, C_intMin, C_intMax), (int64) C_intMax - 1);
    }

    TEST (XDSP3rdPartyScaling, NumbersRoundHalvesUpAtTheirDecimals)
    {
        struct Case { int decimals; double number; int uiRaw; };
        const Case cases[] = {
            { 0, 2.5,    3 },
            { 0, -2.5,   -2 },
            { 0, 2.49,   2 },
            { 1, 0.25,   3 },
            { 2, -1.005, -100 },   // -100.4999... in binary
            { 4, 1.2345, 12345 },
            { -3, 7.6,   8 },      // negative counts do not scale
            { -1, 7.5,   8 },
        };

        for (const auto& entry : cases)
        {
            const auto record = makeRecord (0, 1000, entry.decimals);
            EXPECT_EQ (record.XconvertUIDoubleToUIRaw (entry.number), entry.uiRaw) << entry.decimals << " " << entry.number;
        }

        // A number is rounded, then mapped.
        const auto record = makeRecord (0, 255, 1);
        EXPECT_EQ (record.XconvertUIDoubleToDSPRaw (1000, 0, 49.96), 127);   // 500 of 0..1000
        EXPECT_EQ (makeRecord (0, 1, 0).XconvertUIDoubleToUIRaw (std::numeric_limits<double>::quiet_NaN()), 0);
        EXPECT_EQ (makeRecord (0, 1, 0).XconvertUIDoubleToUIRaw (1e12), C_intMax);
    }

    TEST (XDSP3rdPartyScaling, ShownTextsStopAtThreeDecimalsWhileNumbersScaleToFour)
    {
        struct Case { int decimals; int uiRaw; double number; const char* text; };
        const Case cases[] = {
            { 0, 12345, 12345.0,  "12345" },
            { 1, 12345, 1234.5,   "1234.5" },
            { 2, -5,    -0.05,    "-0.05" },
            { 3, 12345, 12.345,   "12.345" },
            { 4, 12345, 1.2345,   "12345" },
        };

        for (const auto& entry : cases)
        {
            const auto record = makeRecord (0, 100, entry.decimals);
            EXPECT_DOUBLE_EQ (record.XconvertUIRawToUIDouble (entry.uiRaw), entry.number) << entry.decimals;
            EXPECT_EQ (record.XconvertUIRawToUIString (entry.uiRaw), String (entry.text)) << entry.decimals;
        }

        const auto record = makeRecord (0, 255, 2);
        EXPECT_DOUBLE_EQ (record.XconvertDSPRawToUIDouble (1000, 0, 127), 4.98);   // UI raw 498
    }

    TEST (XDSP3rdPartyScaling, DeviceSideTextsAndNumbersScaleOnlyForDecimalTexts)
    {
        struct Case { Korvel3rdPartyValueFormat format; int decimals; const char* dspText; int dspRaw; const char* uiText; };
        const Case cases[] = {
            { Korvel3rdPartyValueFormatDecimalString, 2, "12.34", 1234, "12.34" },
            { Korvel3rdPartyValueFormatDecimalString, 0, "1234",  12,   "1234" },
            { Korvel3rdPartyValueFormatDecimalString, 4, "1234",  123400, "1234" },
            { Korvel3rdPartyValueFormatInt32,         2, "1234",  12,   "1234" },
            { Korvel3rdPartyValueFormatInt16,         1, "1234",  12,   "1234" },
        };

        for (const auto& entry : cases)
        {
            SCOPED_TRACE (String (entry.format) + " " + String (entry.decimals));
            const auto record = makeRecord (0, 10000, entry.decimals, entry.format);
            EXPECT_EQ (record.XconvertDSPRawToDSPString (1234), String (entry.dspText));
            EXPECT_EQ (record.XconvertDSPDoubleToDSPRaw (12.34), entry.dspRaw);
            // Same ranges: the UI raw value is the DSP one.
            EXPECT_EQ (record.XconvertDSPRawToUIString (10000, 0, 1234), String (entry.uiText));
        }
    }

    TEST (XDSP3rdPartyScaling, SnappingMovesInnerValuesDownToTheStepGrid)
    {
        struct Case { int value, maximum, minimum, step, snapped; };
        const Case cases[] = {
            { 17,  100, 0,   5,  15 },
            { 0,   100, 0,   5,  0 },
            { 100, 100, 0,   5,  100 },
            { 17,  100, 1,   5,  16 },
            { 17,  100, 0,   0,  17 },         // no step
            { -7,  0,   -10, 5,  -10 },
            { 17,  100, 0,   -5, 15 },
            { 150, 100, 0,   5,  150 },        // outside the range
            { 17,  100, 0,   C_intMax, 17 },
            { C_intMax - 1, C_intMax, C_intMin, 10, C_intMax - 5 },   // value - minimum beyond 32 bits
        };

        for (const auto& entry : cases)
            EXPECT_EQ (XDSP3rdPartyParameterID::XsnapDSPtoStepPosition (entry.value, entry.maximum, entry.minimum, entry.step),
                       entry.snapped) << entry.value << " step " << entry.step;
    }
}
