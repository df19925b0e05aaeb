#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XParameterValueScale.h"
#include <cmath>

/*  The remapping: the number the user reads runs from the remap minimum at the device's raw
    minimum to the remap maximum at its raw maximum, linearly. The device range comes from the
    parameter (definition or address), the remap bounds from the file or the designer; either
    may be empty, and then nothing is mapped: texts are the control base's, and a typed number
    leaves the value as it is, as the base does for a number it refuses. */

bool XControlDialComponent::xisRemapRangeUsable() const noexcept
{
    const double span = remapMax - remapMin;
    return std::isfinite (remapMax) && std::isfinite (remapMin) && std::isfinite (span) && span != 0.0;
}

bool XControlDialComponent::xgetRemapRanges (XRemapRanges& ranges) const
{
    if (! remapEnabled || ! xisRemapRangeUsable())
        return false;

    // Integer ends: their difference may need 33 bits.
    const int64 deviceMin = XgetDSPMinValue();
    const int64 deviceSpan = (int64) XgetDSPMaxValue() - deviceMin;
    if (deviceSpan == 0)
        return false;

    ranges = { (double) deviceMin, (double) deviceSpan, remapMin, remapMax - remapMin };
    return true;
}

double XControlDialComponent::xremapFromDevice (const XRemapRanges& ranges, int raw)
{
    return ((double) raw - ranges.deviceMin) * ranges.remapSpan / ranges.deviceSpan + ranges.remapMin;
}

bool XControlDialComponent::xremapToDevice (const XRemapRanges& ranges, double number, int& raw)
{
    const double device = (number - ranges.remapMin) * ranges.deviceSpan / ranges.remapSpan + ranges.deviceMin;
    if (! std::isfinite (device))
        return false;

    // Truncated toward zero, held to the 32-bit range a raw value has.
    const double limited = jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), device);
    raw = (int) limited;
    return true;
}

String XControlDialComponent::xformatRemapNumber (double number) const
{
    return String::formatted ("%.*f", jlimit (0, C_maxRemapDecimals, remapDecimals), number);
}

int XControlDialComponent::xgetDeviceRawOfUIRaw (int raw) const
{
    // Own processors and Bellaforte use one scale for both; the address kinds map between them.
    if (controlType == C_controlType3rdParty && thirdPartyParameter != nullptr)
        return thirdPartyParameter->XconvertUIRawToDSPRaw (uiRawMax, uiRawMin, raw);
    if ((controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver) && genericParameter != nullptr)
        return genericParameter->XconvertUIRawToDSPRaw (uiRawMax, uiRawMin, raw);
    return raw;
}

bool XControlDialComponent::xremapDisplayNumber (double number, double& baseNumber)
{
    XRemapRanges ranges;
    int raw = 0;
    if (! xgetRemapRanges (ranges) || ! xremapToDevice (ranges, number, raw))
        return false;

    baseNumber = XconvertDSPtoDoubleDisplayValue (raw);
    return true;
}

//==============================================================================
const String& XControlDialComponent::XgetDisplayString()
{
    XRemapRanges ranges;
    if (! xgetRemapRanges (ranges))
        return XControlBaseComponent::XgetDisplayString();

    XgetDSPDisplayStringFromDSPValue ((int) XgetDSPRawValue());
    return remapDisplayString;
}

String XControlDialComponent::XgetDSPDisplayStringFromDSPValue (int raw)
{
    XRemapRanges ranges;
    if (! xgetRemapRanges (ranges))
        return XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (raw);

    // The unit follows the number directly.
    remapDisplayString = xformatRemapNumber (xremapFromDevice (ranges, raw));
    if (XgetShowValueUnit())
        remapDisplayString << remapUnit;
    return remapDisplayString;
}

// A number the remapping cannot map leaves the value as it is, as the base does with a number it
// refuses; any other goes to the base as the parameter's display number.
var& XControlDialComponent::XconvertDisplayDoubleToDSPRawValue (double number)
{
    double baseNumber = number;
    if (remapEnabled && ! xremapDisplayNumber (number, baseNumber))
        return dspRawValue;
    return XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (baseNumber);
}

int XControlDialComponent::XconvertDisplayDoubleToDisplayRawValue (double number)
{
    double baseNumber = number;
    if (remapEnabled && ! xremapDisplayNumber (number, baseNumber))
        return uiRawValue;
    return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (baseNumber);
}

int XControlDialComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double number)
{
    double baseNumber = number;
    if (remapEnabled && ! xremapDisplayNumber (number, baseNumber))
        return uiRawValue;
    return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (baseNumber);
}

double XControlDialComponent::XconvertDisplayRawValueToDisplayDouble (int raw)
{
    // With remapping the number lies on the remap range, as the dial's texts do.
    XRemapRanges ranges;
    if (! xgetRemapRanges (ranges))
        return XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (raw);
    return xremapFromDevice (ranges, xgetDeviceRawOfUIRaw (raw));
}
