#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XPrefetch.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace
{
    StringArray xmakeStringMapNames()
    {
        StringArray names;
        for (int n = 0; n < XParameterDefinition::C_stringMapSize; ++n)
            names.add ("STR_" + String (n));
        return names;
    }

    const String C_stringMapPrefix ("STR_");

    // The powers of ten a double holds exactly, and those an unsigned 64-bit integer holds.
    constexpr double C_exactPowersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    constexpr uint64 C_integerPowersOfTen[] = { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                                100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                                1000000000000ull, 10000000000000ull, 100000000000000ull,
                                                1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                                1000000000000000000ull };
    constexpr int C_integerPrecisions = (int) std::size (C_integerPowersOfTen) - 1;

    double xpowerOfTen (int exponent)
    {
        if (exponent >= 0 && exponent < (int) std::size (C_exactPowersOfTen))
            return C_exactPowersOfTen[exponent];
        return std::pow (10.0, exponent);
    }

    // The decimal digits of a whole number with a point before its last `decimals` (0 to 3)
    // digits and at least one digit before the point, as printf writes a number of that many
    // decimals. `out` has room for C_maxFormattedLength + 1 bytes, which the whole copy of the
    // digits fills; the text is the length returned, at most C_maxFormattedLength.
    KORVEL_HOT_PATH size_t xwriteFixedPoint (char* out, bool negative, uint64 scaled, int decimals)
    {
        constexpr size_t C_copied = (size_t) XParameterDefinition::C_maxFormattedLength + 1;
        char digits[2 * C_copied] {};
        char* const end = digits + C_copied;
        char* first = end;
        for (int i = 0; i < decimals; ++i)
        {
            *--first = (char) ('0' + (int) (scaled % 10));
            scaled /= 10;
        }
        if (decimals > 0)
            *--first = '.';
        // Two digits a step, split without a table (which a cold path would have to fetch):
        // v * 103 >> 10 is v / 10 for every v below 100.
        auto writePair = [&first] (uint32 pair)
        {
            const uint32 tens = (pair * 103) >> 10;
            first -= 2;
            first[0] = (char) ('0' + tens);
            first[1] = (char) ('0' + (pair - 10 * tens));
        };
        while (scaled >= 100)
        {
            const uint64 rest = scaled / 100;
            writePair ((uint32) (scaled - rest * 100));
            scaled = rest;
        }
        if (scaled >= 10)
            writePair ((uint32) scaled);
        else
            *--first = (char) ('0' + (int) scaled);
        if (negative)
            *--first = '-';

        std::memcpy (out, first, C_copied);
        return (size_t) (end - first);
    }

    // The buffer of `target` to write a text of up to `size` bytes into (UTF-8, as the framework
    // keeps its texts): the one `target` holds when nobody shares it and it is large enough (the
    // framework's own growth check), otherwise a new one of its own. The caller ends the text
    // with a terminator.
    KORVEL_HOT_PATH char* xwritableText (String& target, size_t size)
    {
        static_assert (std::is_same<String::CharPointerType, CharPointer_UTF8>::value, "texts are kept as UTF-8");
        target.preallocateBytes (size);
        return const_cast<char*> (target.getCharPointer().getAddress());
    }
}

const StringArray XParameterDefinition::C_stringMapName = xmakeStringMapNames();
const StringArray XParameterDefinition::C_policyString { "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX" };

XParameterDefinition::XParameterDefinition()
{
    zeroIDAllowed = true;
}

//==============================================================================
unsigned int XParameterDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XObjectDefinition::XloadXML (element);
    if (element == nullptr)
        return id;

    valueType = static_cast<KorvelValueDataType> (element->getIntAttribute ("VT", 0));
    XUtility::XconvertStringToVarDataValue (defaultValue, valueType, element->getStringAttribute ("DEFAULT"));
    maximum = element->getIntAttribute ("D_MAX", 1);
    minimum = element->getIntAttribute ("D_MIN", 0);
    step = element->getIntAttribute ("D_STEP", 1);
    unit = element->getStringAttribute ("UNIT");
    unitBytes = unit.getNumBytesAsUTF8();
    precision = static_cast<uint16> (element->getIntAttribute ("PRECISION", 0));
    scale = xpowerOfTen (precision);
    noRead = xreadFlag (*element, "NOREAD");
    mapString = xreadFlag (*element, "MAP_STR");
    modulationType = static_cast<uint8> (element->getIntAttribute ("MODTYPE", 0));
    nonCurrentValue = xreadFlag (*element, "NON_CURRENT_VALUE_PARAM");
    noPreset = xreadFlag (*element, "NO_PRESET");

    if (mapString)
    {
        xloadStringMap (*element);
    }
    else if (step > 0 && minimum >= 0 && precision == 0 && (maximum - static_cast<int64> (minimum)) / step < 20)
    {
        // A small plain integer range is offered as a list too.
        for (int64 v = minimum; v <= maximum; v += step)
        {
            stringList.add (String (v));
            valueList.add (static_cast<int> (v + 1));
        }
    }

    const String policy = element->getStringAttribute ("DUPLICATE_POLICY");
    duplicationPolicy = 0;
    for (int i = 1; i < C_policyCount; ++i)
    {
        if (policy == C_policyString[i])
        {
            duplicationPolicy = i;
            break;
        }
    }

    xgetFormatString (precision, step);
    return id;
}

void XParameterDefinition::xloadStringMap (const XmlElement& element)
{
    // One pass over the attributes instead of 257 look-ups; the first of a repeated attribute
    // is the one that counts, as with a look-up by name.
    String texts[C_stringMapSize];
    bool seen[C_stringMapSize] = {};

    const int count = element.getNumAttributes();
    for (int i = 0; i < count; ++i)
    {
        const String& attribute = element.getAttributeName (i);
        if (! attribute.startsWith (C_stringMapPrefix))
            continue;

        const int n = xparseIndex (attribute, C_stringMapPrefix.length(), C_stringMapSize - 1);
        if (n >= 0 && ! seen[n])
        {
            seen[n] = true;
            texts[n] = element.getAttributeValue (i);
        }
    }

    for (int n = 0; n < C_stringMapSize; ++n)
    {
        if (texts[n].isNotEmpty())
            stringMap.emplace (n, texts[n]);   // keeps an entry read before

        if (minimum <= n && n <= maximum)
        {
            stringList.add (texts[n]);
            valueList.add (n + 1);
        }
    }
}

const String& XParameterDefinition::xgetFormatString (uint16 forPrecision, int forStep)
{
    if (formatString.isNotEmpty())
        return formatString;

    int decimals = 0;
    for (int i = 0; i <= forPrecision; ++i)
    {
        if (xpowerOfTen (i) > forStep)
        {
            decimals = forPrecision - i + 1;
            break;
        }
    }

    decimals = jmin (decimals, static_cast<int> (forPrecision));

    // Finer values than thousandths are shown with three decimals rather than none.
    decimals = jmin (decimals, 3);

    static const String formats[] = { "%.0f", "%.1f", "%.2f", "%.3f" };
    numberOfDecimals = decimals;
    formatString = formats[decimals];
    return formatString;
}

//==============================================================================
double XParameterDefinition::xscale() const
{
    return scale;
}

double XParameterDefinition::XgetDefaultUIValue() const
{
    return static_cast<int> (defaultValue) / xscale();
}

int XParameterDefinition::XgetStepRawValue (int otherStep) const noexcept
{
    return otherStep == C_noStep ? step : jmax (step, otherStep);
}

int XParameterDefinition::XgetMultiplier() const
{
    if (precision == 0)
        return 1;

    return static_cast<int> (jmin (std::ceil (xscale()), 2147483647.0));
}

KORVEL_HOT_PATH double XParameterDefinition::XconvertDSPtoDoubleDisplayValue (int raw) const
{
    return raw / scale;
}

KORVEL_HOT_PATH double XParameterDefinition::XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (int raw) const
{
    const double user = XconvertDSPtoDoubleDisplayValue (raw);
    const double factor = xpowerOfTen (jmax (numberOfDecimals, 0));

    // Halves go away from zero.
    return user < 0 ? std::ceil (user * factor - 0.5) / factor
                    : std::floor (user * factor + 0.5) / factor;
}

int XParameterDefinition::XconvertDoubleToRawValue (double user) const
{
    const double raw = std::floor (user * xscale() + 0.5);

    // A value past the range of a raw value stops at its end instead of being undefined.
    if (! (raw > -2147483648.0))
        return std::numeric_limits<int>::min();
    if (raw > 2147483647.0)
        return std::numeric_limits<int>::max();
    return static_cast<int> (raw);
}

KORVEL_HOT_PATH size_t XParameterDefinition::xformatInto (int raw, char* out) const
{
    if (formatString.isEmpty())
        return 0;

    const int decimals = jlimit (0, 3, numberOfDecimals);
    if (precision > C_integerPrecisions)
    {
        // Scales no table uses: printf's own text of the user value.
        const int length = std::snprintf (out, C_maxFormattedLength + 1, "%.*f", decimals, XconvertDSPtoDoubleDisplayValue (raw));
        return length > 0 ? (size_t) jmin (length, C_maxFormattedLength) : 0;
    }

    // printf's characters for the user value raw / 10^p with d decimals, from the raw value's
    // digits: the value times 10^d rounded to the nearest whole number. The user value is the
    // double nearest to raw / 10^p, within far less than one unit of the last decimal of it, so
    // only a value exactly halfway in decimal rounds by the double: away from zero when the double
    // lies beyond the halfway point, towards it when short of it, and to the even digit when the
    // double is the halfway point itself.
    const bool negative = raw < 0;
    const uint64 magnitude = negative ? (uint64) 0 - (uint64) (int64) raw : (uint64) raw;
    uint64 scaled = 0;
    if (decimals >= (int) precision)
    {
        scaled = magnitude * C_integerPowersOfTen[decimals - (int) precision];
    }
    else
    {
        const uint64 divisor = C_integerPowersOfTen[(int) precision - decimals];
        const uint64 rest = magnitude % divisor;
        scaled = magnitude / divisor;
        if (rest > divisor / 2)
        {
            ++scaled;
        }
        else if (rest == divisor / 2)
        {
            // The sign of user x 10^p - raw, exact: one rounding of the exact product's difference.
            const double beyond = std::fma (raw / scale, scale, -(double) raw) * (negative ? -1.0 : 1.0);
            if (beyond > 0 || (beyond == 0 && (scaled & 1) != 0))
                ++scaled;
        }
    }
    return xwriteFixedPoint (out, negative, scaled, decimals);
}

String XParameterDefinition::xformat (int raw) const
{
    char text[C_maxFormattedLength + 1];
    const size_t length = xformatInto (raw, text);
    return length > 0 ? String (CharPointer_ASCII (text), length) : String();
}

String XParameterDefinition::xmappedOrFormatted (int raw) const
{
    if (mapString)
    {
        const auto found = stringMap.find (raw);
        if (found != stringMap.end())
            return found->second;
    }

    return xformat (raw);
}

String XParameterDefinition::XconvertRawValueToDisplayString (int raw) const
{
    return xmappedOrFormatted (raw);
}

KORVEL_HOT_PATH void XParameterDefinition::XwriteDisplayString (int raw, bool withUnit, String& target) const
{
    const size_t unitSize = withUnit ? unitBytes : 0;
    if (unitSize > 0)
        XPrefetch::XprefetchLine (unit.toRawUTF8());
    const char* text = nullptr;
    size_t size = C_maxFormattedLength;
    if (mapString)
    {
        const auto found = stringMap.find (raw);
        if (found != stringMap.end())
        {
            text = found->second.toRawUTF8();
            size = found->second.getNumBytesAsUTF8();
        }
    }

    char* bytes = xwritableText (target, size + unitSize);
    if (text != nullptr)
        std::memcpy (bytes, text, size);
    else
        size = xformatInto (raw, bytes);
    std::memcpy (bytes + size, unit.toRawUTF8(), unitSize);
    bytes[size + unitSize] = 0;
}

String XParameterDefinition::XgetMaxString() const     { return xmappedOrFormatted (maximum); }
String XParameterDefinition::XgetMinString() const     { return xmappedOrFormatted (minimum); }
String XParameterDefinition::XgetStepString() const    { return xmappedOrFormatted (step); }
String XParameterDefinition::XgetMaxString (int limit) const        { return xformat (XgetMaxRawValue (limit)); }
String XParameterDefinition::XgetMinString (int limit) const        { return xformat (XgetMinRawValue (limit)); }
String XParameterDefinition::XgetStepString (int otherStep) const   { return xformat (XgetStepRawValue (otherStep)); }

int XParameterDefinition::XsnapDSPtoStepPosition (int value, int maxLimit, int minLimit, int otherStep) const
{
    const int upper = jmin (maximum, maxLimit);
    const int lower = jmax (minimum, minLimit);

    if (value <= lower || value >= upper)
        return value;

    const int grid = XgetStepRawValue (otherStep);
    if (grid == 0)
        return value;

    // 64-bit: the distance from the lower end may exceed the range of an int.
    const int64 offset = (static_cast<int64> (value) - lower) % grid;
    return static_cast<int> (value - offset);
}
