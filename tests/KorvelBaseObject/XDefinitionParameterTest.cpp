/*
 * Checks how the three parameter definition classes turn XML attributes into ranges, display
 * texts, value lists and exported web text. Each check builds a definition from a short inline
 * element, loads it through XloadXML and then asks its getters and converters for results. Raw
 * values are integers, and PRECISION gives the power of ten that separates them from the values a
 * user sees, so PRECISION 3 makes raw 1500 read as 1.5. Most tests walk a table of rows and stream
 * the row's input into the failure message, because the assertion line alone would not tell which
 * row failed.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include <climits>

using namespace XDefinitionTest;

namespace
{
    // The attribute text goes into the element unescaped, so it must already be well-formed XML
    // with its quotes. The parsed element is a temporary that dies when the XloadXML statement
    // ends, so the definition handed back has to work without it. Each call gives a new
    // definition, and no state passes from one row to the next.
    std::unique_ptr<XParameterDefinition> xparameter (const String& attributes)
    {
        auto parameter = std::make_unique<XParameterDefinition>();
        parameter->XloadXML (xparse ("<DSP_PARAMETER ID=\"1\" " + attributes + "/>").get());
        return parameter;
    }

    // Passed where a caller has no limit or step of its own, which leaves the definition's D_MIN,
    // D_MAX and D_STEP in force.
    constexpr int C_noLimitMax = INT_MAX;
    constexpr int C_noLimitMin = -INT_MAX;
    // Although it is the largest possible int, this does not count as a coarse step: with D_STEP
    // 100, XgetStepRawValue (C_noStep) is 100, while an ordinary 500 gives 500.
    constexpr int C_noStep = INT_MAX;
}

//==============================================================================
TEST (XDefinitionParameter, DisplayFormatFollowsPrecisionAndStepWithAtMostThreeDecimals)
{
    // The decimals are the precision less the powers of ten in the step, held between 0 and 3.
    // Precision 3 with step 100 leaves 3 - 2 = 1, and precision 6 with step 100 would leave 4 but
    // is cut to 3. Step 0 takes nothing away, so precision 2 keeps two decimals.
    struct Case { int precision; int step; const char* format; int decimals; };
    const Case cases[] = {
        { 3, 1, "%.3f", 3 },    { 3, 10, "%.2f", 2 },   { 3, 100, "%.1f", 1 },  { 3, 1000, "%.0f", 0 },
        { 4, 10, "%.3f", 3 },   { 0, 1, "%.0f", 0 },    { 1, 10, "%.0f", 0 },   { 2, 0, "%.2f", 2 },
        // Finer than thousandths: three decimals rather than none.
        { 4, 1, "%.3f", 3 },    { 5, 1, "%.3f", 3 },    { 6, 100, "%.3f", 3 },
    };

    for (const auto& c : cases)
    {
        const auto parameter = xparameter ("PRECISION=\"" + String (c.precision) + "\" D_STEP=\"" + String (c.step) + "\"");
        EXPECT_EQ (parameter->XgetFormatString(), String (c.format)) << c.precision << "/" << c.step;
        EXPECT_EQ (parameter->XgetNumberOfDecimal(), c.decimals) << c.precision << "/" << c.step;
    }
}

TEST (XDefinitionParameter, DisplayStringsOfRangesAndRawValues)
{
    // Raw values are divided by 1000 here, and step 100 leaves one decimal, so -40000 shows as
    // -40.0.
    const auto decibels = xparameter ("PRECISION=\"3\" D_STEP=\"100\" D_MIN=\"-40000\" D_MAX=\"0\" UNIT=\"dB\"");
    EXPECT_EQ (decibels->XgetMaxString(), String ("0.0"));
    EXPECT_EQ (decibels->XgetMinString(), String ("-40.0"));
    EXPECT_EQ (decibels->XgetStepString(), String ("0.1"));
    // A limit passed in wins when it is tighter than the definition's own: -20000 lies above D_MIN
    // -40000, and -500 lies below D_MAX 0.
    EXPECT_EQ (decibels->XgetMinString (-20000), String ("-20.0"));
    EXPECT_EQ (decibels->XgetMaxString (-500), String ("-0.5"));
    EXPECT_EQ (decibels->XgetMultiplier(), 1000);
    EXPECT_EQ (decibels->XgetUnitString(), String ("dB"));
    EXPECT_DOUBLE_EQ (decibels->XgetMinUIValue(), -40.0);
    EXPECT_DOUBLE_EQ (decibels->XgetMaxUIValue(), 0.0);

    struct Case { const char* attributes; int raw; const char* text; };
    // The text is rounded by the display format. Raw 12346 at precision 4 is 1.2346 and shows as
    // 1.235 under the three-decimal cap. Raw 25 at precision 1 is exactly 2.5 and shows as "2",
    // whereas XconvertDSPtoDoubleDisplayValueWithCorrectDecimal gives 3.0 for the same input, so
    // the two are not interchangeable on halves.
    const Case cases[] = {
        { "PRECISION=\"3\" D_STEP=\"100\"", -12345, "-12.3" },
        { "PRECISION=\"2\" D_STEP=\"1\"", 1234, "12.34" },
        { "PRECISION=\"0\" D_STEP=\"1\"", 42, "42" },
        { "PRECISION=\"4\" D_STEP=\"1\"", 12346, "1.235" },
        { "PRECISION=\"1\" D_STEP=\"10\"", 25, "2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (xparameter (c.attributes)->XconvertRawValueToDisplayString (c.raw), String (c.text)) << c.attributes;

    EXPECT_EQ (xparameter ("PRECISION=\"0\"")->XgetMultiplier(), 1);
    // 65539 is 65536 + 3, and 257 in the next check is 256 + 1; higher bits are dropped without an
    // error.
    EXPECT_EQ (xparameter ("PRECISION=\"65539\"")->XgetPrecision(), 3);   // the low 16 bits
    EXPECT_EQ (xparameter ("MODTYPE=\"257\"")->XgetModType(), 1);          // the low 8 bits
}

TEST (XDefinitionParameter, SnapsDownToTheGridThatStartsAtTheLowerEnd)
{
    // The grid is counted from the lower end in force, not from zero. With D_MIN -40000 and step
    // 100, -12345 is 27655 above the start, which snaps to 27600 and gives -12400. A minimum limit
    // of 34 moves the grid to 34, 134 and so on, so 1234 is already on it.
    struct Case { const char* attributes; int value; int maxLimit; int minLimit; int step; int expected; };
    // Values outside the range come back unchanged, neither clamped nor snapped: -5 stays -5, and
    // 1234 with maximum 1000 stays 1234. Step 0 also leaves the value alone. In the last row the
    // distance from the lower end is 3999999999, more than an int holds, so the arithmetic must be
    // wider; the remainder by 7 is 2, giving 1999999997.
    const Case cases[] = {
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 1234, C_noLimitMax, C_noLimitMin, C_noStep, 1200 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 0, C_noLimitMax, C_noLimitMin, C_noStep, 0 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 5000, C_noLimitMax, C_noLimitMin, C_noStep, 5000 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 4999, C_noLimitMax, C_noLimitMin, C_noStep, 4900 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", -5, C_noLimitMax, C_noLimitMin, C_noStep, -5 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 1234, 1000, C_noLimitMin, C_noStep, 1234 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 1234, C_noLimitMax, 34, C_noStep, 1234 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 1250, C_noLimitMax, C_noLimitMin, 500, 1000 },
        { "D_MIN=\"0\" D_MAX=\"5000\" D_STEP=\"100\"", 1250, C_noLimitMax, C_noLimitMin, 50, 1200 },
        { "D_MIN=\"-40000\" D_MAX=\"0\" D_STEP=\"100\"", -12345, C_noLimitMax, C_noLimitMin, C_noStep, -12400 },
        { "D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"0\"", 50, C_noLimitMax, C_noLimitMin, C_noStep, 50 },
        { "D_MIN=\"-2000000000\" D_MAX=\"2000000000\" D_STEP=\"7\"", 2000000000 - 1, C_noLimitMax, C_noLimitMin, C_noStep, 1999999997 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (xparameter (c.attributes)->XsnapDSPtoStepPosition (c.value, c.maxLimit, c.minLimit, c.step), c.expected)
            << c.attributes << " value " << c.value;

    // The coarser step and the tighter limit win: a requested step of 50 is raised to 100, and a
    // minimum of 0 is raised to 10.
    const auto parameter = xparameter ("D_MIN=\"10\" D_MAX=\"90\" D_STEP=\"100\"");
    EXPECT_EQ (parameter->XgetStepRawValue (C_noStep), 100);
    EXPECT_EQ (parameter->XgetStepRawValue (50), 100);
    EXPECT_EQ (parameter->XgetStepRawValue (500), 500);
    EXPECT_EQ (parameter->XgetMaxRawValue (50), 50);
    EXPECT_EQ (parameter->XgetMinRawValue (50), 50);
    EXPECT_EQ (parameter->XgetMinRawValue (0), 10);
}

TEST (XDefinitionParameter, RawAndRoundedUserValues)
{
    struct ToRaw { const char* attributes; double user; int raw; };
    // Halves go upwards, towards positive infinity: -0.5 becomes 0, 2.5 becomes 3 and -1234.5
    // becomes -1234. Results beyond the int range stop at INT_MAX or INT_MIN instead of wrapping.
    const ToRaw toRaw[] = {
        { "PRECISION=\"0\"", -0.5, 0 }, { "PRECISION=\"0\"", 2.5, 3 }, { "PRECISION=\"3\"", -1.2345, -1234 },
        { "PRECISION=\"3\"", 1e12, INT_MAX }, { "PRECISION=\"3\"", -1e12, INT_MIN },
    };
    for (const auto& c : toRaw)
        EXPECT_EQ (xparameter (c.attributes)->XconvertDoubleToRawValue (c.user), c.raw) << c.attributes << " " << c.user;

    struct Rounded { const char* attributes; int raw; double user; };
    // Here halves go away from zero, unlike the conversion to raw values: -25 at precision 1 is
    // -2.5 and becomes -3.0. Rounding happens at the last displayed decimal, so raw 1250 with one
    // decimal is 1.25 and becomes 1.3.
    const Rounded rounded[] = {
        { "PRECISION=\"1\" D_STEP=\"10\"", -25, -3.0 }, { "PRECISION=\"1\" D_STEP=\"10\"", 25, 3.0 },
        { "PRECISION=\"1\" D_STEP=\"10\"", -24, -2.0 }, { "PRECISION=\"3\" D_STEP=\"100\"", -1250, -1.3 },
        { "PRECISION=\"3\" D_STEP=\"100\"", 1249, 1.2 }, { "PRECISION=\"3\" D_STEP=\"100\"", 1250, 1.3 },
    };
    for (const auto& c : rounded)
        EXPECT_DOUBLE_EQ (xparameter (c.attributes)->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (c.raw), c.user)
            << c.attributes << " raw " << c.raw;

    // This conversion only scales and ignores the displayed decimals: -150 / 100 is -1.5.
    EXPECT_DOUBLE_EQ (xparameter ("PRECISION=\"2\"")->XconvertDSPtoDoubleDisplayValue (-150), -1.5);
}

TEST (XDefinitionParameter, ValueListsOfMappedTextsAndOfSmallIntegerRanges)
{
    // The two lists run in parallel, and each entry in values is the raw value plus one, so raw 0
    // is listed as 1.
    struct Case { const char* attributes; StringArray texts; Array<int> values; };
    // A mapped list covers raw values from 0 to 256 within the range, and a missing text stays as
    // an empty entry so that later positions hold. Unmapped ranges yield a list only with a
    // minimum of at least 0, precision 0, a non-zero step and few enough entries. In the last row
    // the value after 2147483645 would pass INT_MAX, so the walk must end without overflowing.
    const Case cases[] = {
        { "MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"3\" STR_0=\"Open\" STR_1=\"Short\" STR_3=\"Long\"",
          { "Open", "Short", "", "Long" }, { 1, 2, 3, 4 } },
        { "MAP_STR=\"TRUE\" D_MIN=\"-5\" D_MAX=\"1\" STR_0=\"Off\" STR_1=\"On\"", { "Off", "On" }, { 1, 2 } },
        { "MAP_STR=\"TRUE\" D_MIN=\"254\" D_MAX=\"300\" STR_256=\"Top\" STR_257=\"Past\"", { "", "", "Top" }, { 255, 256, 257 } },
        { "MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"1\" STR_1=\"First\" STR_01=\"Padded\"", { "", "First" }, { 1, 2 } },
        { "D_MIN=\"0\" D_MAX=\"10\" D_STEP=\"5\"", { "0", "5", "10" }, { 1, 6, 11 } },
        { "D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"5\"", {}, {} },
        { "D_MIN=\"-1\" D_MAX=\"3\" D_STEP=\"1\"", {}, {} },
        { "D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"1\" PRECISION=\"1\"", {}, {} },
        { "D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"0\"", {}, {} },
        { "D_MIN=\"2147483640\" D_MAX=\"2147483647\" D_STEP=\"5\"", { "2147483640", "2147483645" }, { 2147483641, 2147483646 } },
    };

    for (const auto& c : cases)
    {
        const auto parameter = xparameter (c.attributes);
        EXPECT_EQ (parameter->XgetParameterStringList(), c.texts) << c.attributes;
        EXPECT_EQ (parameter->XgetPerameterValueList(), c.values) << c.attributes;
    }

    // 0 to 95 in fives makes 20 entries and is still listed; the range 0 to 100 above would make
    // 21 and gives empty lists.
    const auto list20 = xparameter ("D_MIN=\"0\" D_MAX=\"99\" D_STEP=\"5\"");
    EXPECT_EQ (list20->XgetParameterStringList().size(), 20);

    const auto mapped = xparameter ("MAP_STR=\"TRUE\" D_MIN=\"-5\" D_MAX=\"3\" STR_0=\"Open\" STR_1=\"Short\" STR_3=\"Long\"");
    EXPECT_EQ (mapped->XconvertRawValueToDisplayString (1), String ("Short"));
    EXPECT_EQ (mapped->XconvertRawValueToDisplayString (2), String ("2"));    // no text: the number
    EXPECT_EQ (mapped->XconvertRawValueToDisplayString (-5), String ("-5"));
    EXPECT_EQ (mapped->XgetStepString(), String ("Short"));                   // step 1 has a text
    EXPECT_EQ (mapped->XgetMaxString(), String ("Long"));
    EXPECT_EQ (mapped->XgetMinString(), String ("-5"));

    // Without MAP_STR the texts are not used.
    EXPECT_EQ (xparameter ("STR_1=\"Short\"")->XconvertRawValueToDisplayString (1), String ("1"));
}

TEST (XDefinitionParameter, DefaultsPolicyAndFlags)
{
    // Names match by exact case, and an unknown name falls back to 0, the same result as NONE or a
    // missing attribute.
    struct Policy { const char* text; int policy; };
    for (const auto& c : { Policy { "NONE", 0 }, Policy { "MODULE", 1 }, Policy { "CHANNEL", 2 }, Policy { "AUX", 3 },
                           Policy { "AUX_CHNL0", 4 }, Policy { "CHANNEL_AUX", 5 }, Policy { "PER_AUX_CHNL0", 0 }, Policy { "module", 0 } })
        EXPECT_EQ (xparameter ("DUPLICATE_POLICY=\"" + String (c.text) + "\"")->XgetDuplicationPolicy(), c.policy) << c.text;
    EXPECT_EQ (xparameter ("")->XgetDuplicationPolicy(), 0);

    // The default's text is converted by VT: in these rows 0 reads as int, 1 as bool, 2 as double
    // and 3 as string. For a bool, "1" is true but "TRUE" is false, unlike the flag attributes,
    // which are set with TRUE.
    EXPECT_FALSE ((bool) xparameter ("VT=\"1\" DEFAULT=\"TRUE\"")->XgetDefaultRawValue());
    EXPECT_TRUE ((bool) xparameter ("VT=\"1\" DEFAULT=\"1\"")->XgetDefaultRawValue());
    EXPECT_EQ ((int) xparameter ("VT=\"0\" DEFAULT=\"12abc\"")->XgetDefaultRawValue(), 12);
    EXPECT_DOUBLE_EQ ((double) xparameter ("VT=\"2\" DEFAULT=\"1.5\"")->XgetDefaultRawValue(), 1.5);
    EXPECT_EQ (xparameter ("VT=\"3\" DEFAULT=\"text\"")->XgetDefaultRawValue().toString(), String ("text"));
    EXPECT_DOUBLE_EQ (xparameter ("VT=\"0\" DEFAULT=\"1500\" PRECISION=\"3\"")->XgetDefaultUIValue(), 1.5);

    // With no attributes the range is 0 to 1 in steps of 1, and both the current-value and preset
    // getters answer true.
    const auto missing = xparameter ("");
    EXPECT_EQ (missing->XgetMaxRawValue(), 1);
    EXPECT_EQ (missing->XgetMinRawValue(), 0);
    EXPECT_EQ (missing->XgetStepRawValue(), 1);
    EXPECT_TRUE (missing->XisCurrentValueParameter());
    EXPECT_TRUE (missing->XsupportPresetSetting());

    // The first two attributes are negative, so setting them turns their getters false. Lower-case
    // "true" does not switch MAP_STR on.
    const auto flagged = xparameter ("NON_CURRENT_VALUE_PARAM=\"TRUE\" NO_PRESET=\"TRUE\" NOREAD=\"TRUE\" MAP_STR=\"true\"");
    EXPECT_FALSE (flagged->XisCurrentValueParameter());
    EXPECT_FALSE (flagged->XsupportPresetSetting());
    EXPECT_TRUE (flagged->XisNoRead());
    EXPECT_FALSE (flagged->XisMapString());
}

//==============================================================================
TEST (XDefinitionDSPParameter, ReadsHardwareMiniControlAndThirdPartyAttributes)
{
    struct Mini { const char* text; KorvelDSPParameterMiniControlType type; };
    for (const auto& c : { Mini { "MINI_CONTROL_DIAL", KorvelDSPParameterMiniControlDial },
                           Mini { "MINI_CONTROL_BUTTON", KorvelDSPParameterMiniControlButton },
                           Mini { "MINI_CONTROL_DIAL_BUTTON", KorvelDSPParameterMiniControlDialButton },
                           Mini { "mini_control_dial", KorvelDSPParameterMiniControlNone } })
    {
        XDSPParameterDefinition parameter;
        parameter.XloadXML (xparse ("<DSP_PARAMETER ID=\"2\" MINI_CONTROL_TYPE=\"" + String (c.text) + "\"/>").get());
        EXPECT_EQ (parameter.XgetMiniControlType(), c.type) << c.text;
    }

    // One element covers several rules: 259 is 256 + 3 and is read back as 3, the misspelt FASLE
    // counts as off, and a flag without an attribute stays off.
    XDSPParameterDefinition parameter;
    EXPECT_EQ (parameter.XloadXML (xparse ("<DSP_PARAMETER ID=\"0\" MIC_PRE_PARAM=\"TRUE\" USB_CTL_PARAM=\"TRUE\" LIMIT=\"TRUE\""
                                           " THIRD_TYPE=\"259\" THIRD_STRING_TYPE=\"5\" THIRD_TOGGLE=\"TRUE\" THIRD_INC=\"FASLE\"/>").get()), 0u);
    EXPECT_TRUE (parameter.XisHWMicPreParameter());
    EXPECT_FALSE (parameter.XisHWLogicOutParameter());
    EXPECT_TRUE (parameter.XisHWUSBControlParameter());
    EXPECT_TRUE (parameter.XisLimitedOnParameter());
    EXPECT_EQ (parameter.Xget3rdPartyDataType(), 3);
    EXPECT_EQ (parameter.Xget3rdPartyStringType(), 5);
    EXPECT_TRUE (parameter.Xget3rdPartyToggle());
    EXPECT_FALSE (parameter.Xget3rdPartyIncrement());

    // The same object is loaded twice, so the second load must replace the empty handle left by
    // the first.
    XAWDSPParameterDefinition aw;
    aw.XloadXML (xparse ("<AW_DSP_PARAMETER ID=\"1\"/>").get());
    EXPECT_EQ (aw.XgetAWHandle(), String());
    aw.XloadXML (xparse ("<AW_DSP_PARAMETER ID=\"1\" HANDLE=\"gain.ch1\"/>").get());
    EXPECT_EQ (aw.XgetAWHandle(), String ("gain.ch1"));
}

TEST (XDefinitionDSPParameter, WebExportWritesTheRangeAndTheValueTexts)
{
    // With count 0 the texts come from the definition's own range; otherwise they come from
    // controlTexts, up to the smaller of count and the list's size. Count 3 with five texts writes
    // three, and count 5 with two texts writes two.
    struct Case { const char* attributes; int count; StringArray controlTexts; const char* expected; };
    // Unlike XgetParameterStringList, the export keeps negative values and writes a number where a
    // text is missing, so -1 to 0 gives "-1", "Zero". A minimum above the maximum still writes the
    // range, followed by an empty list.
    const Case cases[] = {
        { "D_MIN=\"-40000\" D_MAX=\"0\" D_STEP=\"100\"", 0, {}, "max:0, min:-40000, step:100,\n" },
        { "MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\" STR_0=\"Port Disabled\" STR_1=\"Port Enabled\"", 0, {},
          "max:1, min:0, step:1,\nmapStr:true, str:[\"Port Disabled\", \"Port Enabled\"],\n" },
        { "MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"4\"", 3, { "a", "b", "c", "d", "e" },
          "max:4, min:0, step:1,\nmapStr:true, str:[\"a\", \"b\", \"c\"],\n" },
        { "MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"4\"", 5, { "a", "b" }, "max:4, min:0, step:1,\nmapStr:true, str:[\"a\", \"b\"],\n" },
        { "MAP_STR=\"TRUE\" D_MIN=\"2\" D_MAX=\"1\"", 0, {}, "max:1, min:2, step:1,\nmapStr:true, str:[],\n" },
        { "MAP_STR=\"TRUE\" D_MIN=\"-1\" D_MAX=\"0\" STR_0=\"Zero\"", 0, {}, "max:0, min:-1, step:1,\nmapStr:true, str:[\"-1\", \"Zero\"],\n" },
    };

    for (const auto& c : cases)
    {
        XDSPParameterDefinition parameter;
        parameter.XloadXML (xparse ("<DSP_PARAMETER ID=\"1\" " + String (c.attributes) + "/>").get());
        // XgenerateWebFiles must return true, since xcaptureWrite otherwise yields "<write
        // failed>" and the comparison fails even if the right text was written.
        EXPECT_EQ (xcaptureWrite ([&] (FileOutputStream* s) { return parameter.XgenerateWebFiles (s, c.count, c.controlTexts); }),
                   String (c.expected)) << c.attributes;
    }
}
