#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

// The texts and numbers a parameter shows for a raw value, checked character for character and
// bit for bit against the plain arithmetic they have always come from: the user value is the raw
// value divided by pow (10, precision), the rounded one is floor or ceil of it times
// pow (10, decimals) plus or minus a half, divided again, and the text is printf's "%.*f" of the
// user value with the decimals. Every precision and step a table can give, raw values at and
// around every rounding boundary and the ends of the 32-bit range, and every parameter of the
// embedded tables over its range.

namespace XDefinitionDisplayTextTest
{
    using namespace XDefinitionTest;

    // The plain arithmetic the parameter's conversions are measured against.
    struct XPlainConversion
    {
        int precision = 0;
        int decimals = 0;

        double user (int raw) const    { return raw / std::pow (10.0, precision); }

        double rounded (int raw) const
        {
            const double value = user (raw);
            const double factor = std::pow (10.0, std::max (decimals, 0));
            return value < 0 ? std::ceil (value * factor - 0.5) / factor : std::floor (value * factor + 0.5) / factor;
        }

        String text (int raw) const
        {
            char buffer[352];
            const int length = std::snprintf (buffer, sizeof (buffer), "%.*f", jlimit (0, 3, decimals), user (raw));
            return String (CharPointer_ASCII (buffer), (size_t) length);
        }
    };

    bool xsameBits (double a, double b)
    {
        return std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    // The raw values around every place where a text's rounding turns: each power of ten, five
    // times it and their neighbours, both signs, the ends of the range, and a spread of others.
    std::vector<int> xboundaryValues()
    {
        std::vector<int> values { 0, 1, -1, 2, -2, 9, -9, INT_MAX, INT_MAX - 1, INT_MIN, INT_MIN + 1, 2147483645, -2147483645 };
        for (int64 power = 1; power <= 1000000000; power *= 10)
            for (int64 base : { power, 5 * power, 15 * power, 25 * power, 35 * power, 45 * power, 95 * power })
                for (int64 offset : { -1, 0, 1 })
                    for (int64 sign : { 1, -1 })
                    {
                        const int64 value = sign * (base + offset);
                        if (value >= INT_MIN && value <= INT_MAX)
                            values.push_back ((int) value);
                    }

        // Halves of every small step: 0.125, 0.375, ... exact in binary, and those that are not.
        for (int value = -2000; value <= 2000; value += 5)
            values.push_back (value);

        uint32 state = 12345;
        for (int n = 0; n < 3000; ++n)
        {
            state = state * 1664525u + 1013904223u;
            values.push_back ((int) state);
            values.push_back ((int) (state % 2000001u) - 1000000);
        }
        return values;
    }

    std::unique_ptr<XParameterDefinition> xparameter (const String& attributes)
    {
        auto parameter = std::make_unique<XParameterDefinition>();
        parameter->XloadXML (xparse ("<DSP_PARAMETER ID=\"1\" " + attributes + "/>").get());
        return parameter;
    }

    // Checks one raw value of a parameter that shows its number; the failures name the case.
    void xexpectPlain (const XParameterDefinition& parameter, const XPlainConversion& plain, int raw, const String& name)
    {
        const String expected = plain.text (raw);
        EXPECT_EQ (parameter.XconvertRawValueToDisplayString (raw), expected) << name << " raw " << raw;
        EXPECT_TRUE (xsameBits (parameter.XconvertDSPtoDoubleDisplayValue (raw), plain.user (raw))) << name << " raw " << raw;
        EXPECT_TRUE (xsameBits (parameter.XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (raw), plain.rounded (raw)))
            << name << " raw " << raw;
    }

    //==============================================================================
    // Every count of decimals (the step decides it) at every precision up to far beyond any table's,
    // including precisions whose scale is no longer exact in a double and those past its range.
    TEST (XDefinitionDisplayText, EveryPrecisionAndStepShowsThePlainArithmeticsCharacters)
    {
        const auto raws = xboundaryValues();
        const int precisions[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 18, 19, 22, 23, 25, 30, 307, 308, 309, 320, 400, 65535 };
        const int steps[] = { -5, 0, 1, 2, 5, 9, 10, 50, 99, 100, 999, 1000, 10000, 100000, 2147483647 };

        int checked = 0;
        for (int precision : precisions)
            for (int step : steps)
            {
                const String name = "PRECISION=\"" + String (precision) + "\" D_STEP=\"" + String (step) + "\"";
                const auto parameter = xparameter (name + " UNIT=\"dB\"");
                const XPlainConversion plain { precision, parameter->XgetNumberOfDecimal() };
                for (int raw : raws)
                    xexpectPlain (*parameter, plain, raw, name);

                EXPECT_EQ (parameter->XgetMaxString(), plain.text (parameter->XgetMaxRawValue())) << name;
                EXPECT_EQ (parameter->XgetMinString(), plain.text (parameter->XgetMinRawValue())) << name;
                EXPECT_EQ (parameter->XgetStepString(), plain.text (parameter->XgetStepRawValue())) << name;
                EXPECT_EQ (parameter->XgetMaxString (-12345), plain.text (-12345)) << name;
                EXPECT_EQ (parameter->XgetStepString (250), plain.text (std::max (step, 250))) << name;
                EXPECT_TRUE (xsameBits (parameter->XgetMaxUIValue(), plain.user (parameter->XgetMaxRawValue()))) << name;
                EXPECT_EQ (parameter->XgetMultiplier(), precision == 0 ? 1 : (int) std::min (std::ceil (std::pow (10.0, precision)), 2147483647.0))
                    << name;
                ++checked;
            }
        EXPECT_EQ (checked, (int) (std::size (precisions) * std::size (steps)));
    }

    // A mapped parameter shows its texts where it has one and the number elsewhere, inside and
    // outside its range.
    TEST (XDefinitionDisplayText, MappedTextsWhereTheyAreAndNumbersElsewhere)
    {
        const auto parameter = xparameter ("MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"3\" PRECISION=\"1\" D_STEP=\"1\" UNIT=\"dB\""
                                           " STR_0=\"Off\" STR_1=\"On &amp; up\" STR_3=\"&#220;ber\" STR_200=\"Far\" STR_256=\"Top\"");
        const XPlainConversion plain { 1, 1 };
        struct Case { int raw; String text; };
        const Case cases[] = {
            { 0, "Off" }, { 1, "On & up" }, { 2, "0.2" }, { 3, String::fromUTF8 ("\xc3\x9c" "ber") }, { 4, "0.4" },
            { 200, "Far" }, { 256, "Top" }, { 257, "25.7" }, { -1, "-0.1" }, { INT_MIN, plain.text (INT_MIN) },
        };
        for (const auto& c : cases)
            EXPECT_EQ (parameter->XconvertRawValueToDisplayString (c.raw), c.text) << c.raw;

        EXPECT_EQ (parameter->XgetMaxString(), String::fromUTF8 ("\xc3\x9c" "ber"));
        EXPECT_EQ (parameter->XgetMinString(), "Off");
        EXPECT_EQ (parameter->XgetStepString(), "On & up");
        // With a limit of the caller's own the number, mapped or not.
        EXPECT_EQ (parameter->XgetMaxString (1), "0.1");
    }

    // Every parameter of every embedded table, over its range and at its ends, its default and its
    // neighbours outside it.
    TEST (XDefinitionDisplayText, EveryEmbeddedParameterShowsThePlainArithmeticsCharacters)
    {
        auto* manager = XDefinitionLibraryManager::XgetInstance();
        manager->XcleanupLibraries();
        XLogLevelScope quiet (XLogLevelNone);
        ASSERT_TRUE (manager->XinitLibraries (KorvelLibraryModeConsole));

        std::vector<std::pair<String, XParameterDefinition*>> parameters;
        for (int id : manager->XgetDefinitionIDList (KorvelDefintionLibraryDSP))
            if (auto* module = dynamic_cast<XDSPModuleDefinition*> (manager->XgetDefinition ((unsigned int) id).get()))
                for (auto parameterID : module->XgetParameterIDList())
                    parameters.push_back ({ module->XgetDefinitionName() + "/" + String ((int) parameterID),
                                            module->XgetParameterDefinition (parameterID) });
        for (int id : manager->XgetDefinitionIDList (KorvelDefintionLibraryAWDSP))
            if (auto* module = dynamic_cast<XAWDSPModuleDefinition*> (manager->XgetDefinition ((unsigned int) id).get()))
                for (auto parameterID : module->XgetParameterIDList())
                    parameters.push_back ({ module->XgetDefinitionName() + "/aw" + String ((int) parameterID),
                                            module->XgetParameterDefinition (parameterID) });
        // The tables hold level, DSP and control-logic parameters of every precision they use.
        EXPECT_GT (parameters.size(), 200u);

        std::set<int> precisionsSeen, decimalsSeen;
        int mappedSeen = 0;
        for (const auto& [name, parameter] : parameters)
        {
            ASSERT_NE (parameter, nullptr) << name;
            const XPlainConversion plain { (int) parameter->XgetPrecision(), parameter->XgetNumberOfDecimal() };
            precisionsSeen.insert (plain.precision);
            decimalsSeen.insert (plain.decimals);

            const int64 minimum = parameter->XgetMinRawValue(), maximum = parameter->XgetMaxRawValue();
            std::vector<int64> raws { minimum - 1, minimum, maximum, maximum + 1, (int64) (int) parameter->XgetDefaultRawValue(),
                                      parameter->XgetStepRawValue() };
            const int64 span = maximum - minimum;
            const int64 stride = std::max ((int64) 1, span / 400);
            for (int64 raw = minimum; raw <= maximum; raw += stride)
                raws.push_back (raw);

            // A mapped parameter shows its list's texts for the values it lists.
            const bool mapped = parameter->XisMapString();
            mappedSeen += mapped ? 1 : 0;
            const auto& texts = parameter->XgetParameterStringList();
            for (const int64 wide : raws)
            {
                if (wide < INT_MIN || wide > INT_MAX)
                    continue;
                const int raw = (int) wide;
                if (! mapped || raw < 0 || raw > 256)
                {
                    xexpectPlain (*parameter, plain, raw, name);
                    continue;
                }
                if (raw < minimum || raw > maximum)
                    continue;
                const String& listed = texts[raw - (int) std::max ((int64) 0, minimum)];
                EXPECT_EQ (parameter->XconvertRawValueToDisplayString (raw), listed.isNotEmpty() ? listed : plain.text (raw))
                    << name << " raw " << raw;
            }
        }
        // Whole numbers, tenths and hundredths at least.
        EXPECT_TRUE (precisionsSeen.count (0) == 1 && precisionsSeen.count (1) == 1 && precisionsSeen.count (2) == 1);
        EXPECT_GE (decimalsSeen.size(), 3u);
        EXPECT_GT (mappedSeen, 0);

        manager->XcleanupLibraries();
    }
} // namespace XDefinitionDisplayTextTest
