#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include "KorvelUtility/XUtility.h"
#include <cmath>
#include <cstdio>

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

    double xpowerOfTen (int exponent)
    {
        return std::pow (10.0, exponent);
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
    precision = static_cast<uint16> (element->getIntAttribute ("PRECISION", 0));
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
    return xpowerOfTen (precision);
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

double XParameterDefinition::XconvertDSPtoDoubleDisplayValue (int raw) const
{
    return raw / xscale();
}

double XParameterDefinition::XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (int raw) const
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

String XParameterDefinition::xformat (int raw) const
{
    if (formatString.isEmpty())
        return {};

    // The text of formatString, printed without String::formatted's wide-character round trip:
    // panels format every pushed device value, many times a second.
    char text[352];
    const int length = std::snprintf (text, sizeof (text), "%.*f", jlimit (0, 3, numberOfDecimals), XconvertDSPtoDoubleDisplayValue (raw));
    return length > 0 ? String (CharPointer_ASCII (text), (size_t) jmin (length, (int) sizeof (text) - 1)) : String();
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
