/*
 * Translates a control's value between the raw number of the device, the raw number of the user
 * interface, the displayed number and its text. A parameter definition takes precedence wherever a
 * conversion can use one; otherwise xwithAddress picks the address that fits the control's kind.
 * With a definition both raw numbers share one scale, while an address maps between two ranges.
 * xforceUpdateDisplayString carries a stored device value through to the displayed members and
 * then tells the listeners, which read the result back from the control.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XPrefetch.h"

/*  Values, ranges and conversions. The address-based kinds map linearly between the control's
    stored UI range and the address's DSP range; the address does that in wide integers, and
    here a range that maps nothing (its ends equal) leaves the value as it was, as a refused
    input does. */

namespace
{
    // The address a control of the kind converts through; null when it has none.
    template <typename Visit>
    auto xwithAddress (int type, XDSP3rdPartyParameterID* thirdParty, XDSPGenericParameterID* generic, Visit&& visit)
    {
        // Kind and pointer must both match, so a pointer left from another kind is not used. The
        // visitor runs in every case, with a typed null when nothing fits, and so has to handle
        // null itself. Because the return type is deduced, it must return the same type for both
        // address classes.
        if (type == XControlBaseComponent::C_controlType3rdParty && thirdParty != nullptr)
            return visit (thirdParty);
        if ((type == XControlBaseComponent::C_controlTypeGeneric || type == XControlBaseComponent::C_controlTypeLuaDriver)
            && generic != nullptr)
            return visit (generic);
        return visit (static_cast<XDSP3rdPartyParameterID*> (nullptr));
    }
}

//==============================================================================
KORVEL_HOT_PATH const String& XControlBaseComponent::XgetDisplayString()
{
    xwriteStaleDisplayString();
    // The reference is to the member, so a caller that needs this text after the value changes has
    // to copy it.
    return displayString;
}

const StringArray& XControlBaseComponent::XgetParameterStringList()
{
    return parameterDefinition != nullptr ? parameterDefinition->XgetParameterStringList() : C_emptyStringArray;
}

const Array<int>& XControlBaseComponent::XgetParameterValueList() const
{
    return parameterDefinition != nullptr ? parameterDefinition->XgetPerameterValueList() : C_emptyValueArray;
}

int XControlBaseComponent::XgetDSPMaxValue() const
{
    // The sources are tried in order: definition, address, then the control's own UI range. A
    // control with neither of the first two therefore has equal DSP and UI ranges.
    if (parameterDefinition != nullptr)
        return parameterDefinition->XgetMaxRawValue();
    return xwithAddress (controlType, thirdPartyParameter, genericParameter,
                         [this] (auto* address) { return address != nullptr ? address->XgetDSPMax() : uiRawMax; });
}

int XControlBaseComponent::XgetDSPMinValue() const
{
    if (parameterDefinition != nullptr)
        return parameterDefinition->XgetMinRawValue();
    return xwithAddress (controlType, thirdPartyParameter, genericParameter,
                         [this] (auto* address) { return address != nullptr ? address->XgetDSPMin() : uiRawMin; });
}

int XControlBaseComponent::XgetPrecision() const
{
    return parameterDefinition != nullptr ? (int) parameterDefinition->XgetPrecision() : 0;
}

int XControlBaseComponent::XgetNumOfDecimal() const
{
    if (parameterDefinition == nullptr)
    {
        // Without a definition only the generic address knows a number of decimals; a 3rd-party
        // control gets 0.
        if ((controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver) && genericParameter != nullptr)
            return genericParameter->XgetNumOfDecimal();
        return 0;
    }

    // The first i with 10^i above the definition's own step gives p - i + 1. Powers are held
    // in 64 bits: from 10^10 on every 32-bit step is below them.
    const int precision = (int) parameterDefinition->XgetPrecision();
    // With precision 3 and step 10, the powers 1 and 10 are not above the step and 100 is, at i =
    // 2, which gives 3 - 2 + 1 = 2 decimals. A step of 1 gives 3. A step of 1000 is not exceeded
    // by any power up to 10^3, so the loop ends and the result is 0.
    const int64 step = parameterDefinition->XgetStepRawValue();
    int64 power = 1;
    for (int i = 0; i <= precision; ++i)
    {
        if (power > step)
            return precision - i + 1;
        // Growth stops at 10^10, the first power above the int range, so a large precision cannot
        // overflow the 64 bits.
        if (power <= std::numeric_limits<int>::max())
            power *= 10;
    }
    return 0;
}

bool XControlBaseComponent::XhasLookupTable() const
{
    // A Lua driver control answers false here even though it also uses genericParameter.
    return controlType == C_controlTypeGeneric && genericParameter != nullptr && genericParameter->XhasLookupTable();
}

//==============================================================================
String XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (int raw)
{
    // The raw value goes on unconverted, since under a definition the device's number and the
    // display's number are the same.
    if (parameterDefinition != nullptr)
        return XgetDSPDisplayStirngFromDisplayRawValue (raw);

    if (uiRawMax == uiRawMin)
        return {};
    return xwithAddress (controlType, thirdPartyParameter, genericParameter, [this, raw] (auto* address)
    {
        return address != nullptr ? address->XconvertDSPRawToUIString (uiRawMax, uiRawMin, raw) : String();
    });
}

String XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (int raw)
{
    if (parameterDefinition != nullptr)
    {
        const auto& names = XgetDynamicDisplayNames();
        // The raw value is used as an index, so with four names only 0 to 3 can match. An empty
        // name falls through to the formatted number, and only that one carries the unit.
        if (XhasDynamicDisplayNames() && isPositiveAndBelow (raw, names.size()) && names[raw].isNotEmpty())
            return names[raw];
        return parameterDefinition->XconvertRawValueToDisplayString (raw) + parameterDefinition->XgetUnitString();
    }

    return xwithAddress (controlType, thirdPartyParameter, genericParameter, [raw] (auto* address)
    {
        return address != nullptr ? address->XconvertUIRawToUIString (raw) : String();
    });
}

//==============================================================================
double XControlBaseComponent::XconvertDSPtoDoubleDisplayValue (int raw)
{
    if (parameterDefinition != nullptr)
        return parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (raw);

    return xwithAddress (controlType, thirdPartyParameter, genericParameter, [this, raw] (auto* address)
    {
        // An empty DSP range offers nothing to map from, so the control's current number is
        // returned instead.
        if (address == nullptr || address->XgetDSPMax() == address->XgetDSPMin())
            return uiValue;
        return address->XconvertDSPRawToUIDouble (uiRawMax, uiRawMin, raw);
    });
}

var& XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (double number)
{
    if (parameterDefinition != nullptr)
    {
        // The result is written to dspRawValue and returned by reference. A number outside the
        // range leaves the former value in place, so the return alone does not show that the input
        // was refused. No listener is called and no display member is refreshed here.
        const int raw = parameterDefinition->XconvertDoubleToRawValue (number);
        if (raw >= parameterDefinition->XgetMinRawValue (uiRawMin) && raw <= parameterDefinition->XgetMaxRawValue (uiRawMax))
            dspRawValue = raw;
        return dspRawValue;
    }

    xwithAddress (controlType, thirdPartyParameter, genericParameter, [this, number] (auto* address)
    {
        // Mapping from an empty UI range would divide by zero: the value stays.
        if (address != nullptr && uiRawMax != uiRawMin)
            dspRawValue = address->XconvertUIDoubleToDSPRaw (uiRawMax, uiRawMin, number);
        return 0;
    });
    return dspRawValue;
}

int XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (double number)
{
    if (parameterDefinition != nullptr)
    {
        const int raw = parameterDefinition->XconvertDoubleToRawValue (number);
        // Out-of-range input is rejected, not clamped: with a range of 0 to 100 and a current
        // value of 40, a number that converts to 120 returns 40. The address branch below follows
        // the same rule with the stored UI limits.
        return raw >= XgetUIRawMinValue() && raw <= XgetUIRawMaxValue() ? raw : uiRawValue;
    }

    return xwithAddress (controlType, thirdPartyParameter, genericParameter, [this, number] (auto* address)
    {
        if (address == nullptr)
            return uiRawValue;
        const int raw = address->XconvertUIDoubleToUIRaw (number);
        return raw >= uiRawMin && raw <= uiRawMax ? raw : uiRawValue;
    });
}

// The result may lie outside the UI range, so a caller that stores it has to check the limits
// itself. Only a control with neither definition nor address gets its current raw value back.
int XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double number)
{
    if (parameterDefinition != nullptr)
        return parameterDefinition->XconvertDoubleToRawValue (number);

    return xwithAddress (controlType, thirdPartyParameter, genericParameter, [this, number] (auto* address)
    {
        return address != nullptr ? address->XconvertUIDoubleToUIRaw (number) : uiRawValue;
    });
}

double XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (int raw)
{
    if (parameterDefinition != nullptr)
        return parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (raw);

    return xwithAddress (controlType, thirdPartyParameter, genericParameter, [raw] (auto* address)
    {
        // With no address the result is 0.0, not the current number that
        // XconvertDSPtoDoubleDisplayValue returns in that case.
        return address != nullptr ? address->XconvertUIRawToUIDouble (raw) : 0.0;
    });
}

//==============================================================================
void XControlBaseComponent::xforceUpdateDisplayString()
{
    if (parameterDefinition != nullptr)
    {
        xsetValuesFromDefinition ((int) dspRawValue);
    }
    else
    {
        xwithAddress (controlType, thirdPartyParameter, genericParameter, [this] (auto* address)
        {
            // An empty DSP range maps nothing: the values stay.
            if (address == nullptr || address->XgetDSPMax() == address->XgetDSPMin())
                return 0;
            // The mapped value is limited while still 64 bits wide, because narrowing it first
            // could wrap: 4294967294 becomes 2147483647 here, where a plain cast would give -2.
            uiRawValue = (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(),
                                       (int64) address->XconvertDSPRawToUIRaw (uiRawMax, uiRawMin, (int) dspRawValue));
            // Number and text are both derived from the limited uiRawValue, so they agree with
            // each other. It therefore has to be assigned first.
            uiValue = uiValueWithCorrectDecimal = address->XconvertUIRawToUIDouble (uiRawValue);
            xsetDisplayStringFromAddress (*address, uiRawValue);
            return 0;
        });
    }

    // This comes last so that listeners find the new values in place. They are called even when an
    // empty range or a missing address left everything unchanged.
    xcallValueChanged();
}

void XControlBaseComponent::xupdateLuaControlParameterMaxMinFromUI()
{
    auto* address = controlType == C_controlTypeLuaDriver ? dynamic_cast<XDSPGenericParameterID*> (parameterList[0]) : nullptr;
    if (address == nullptr)
        return;

    // Each setter gets its own flag, so the second call cannot hide a change reported by the
    // first. The parent is marked as modified only if at least one end moved.
    bool maxChanged = false, minChanged = false;
    address->XsetDSPMax (uiRawMax, maxChanged);
    address->XsetDSPMin (uiRawMin, minChanged);
    if (maxChanged || minChanged)
        XpropagateParentModifiedState (true);
}

//==============================================================================
bool XControlBaseComponent::XisOnline() const noexcept
{
    // Offline mode counts as online, whatever the device's state. Otherwise the device must be
    // online and online control must not be disabled.
    if (dataValueMode == C_dataValueModeOffline)
        return true;
    return deviceOnline && ! onlineControlDisabled;
}

int XControlBaseComponent::XgetDSPDeviceType()
{
    auto* address = controlType == C_controlTypeOwnProcessor ? dynamic_cast<XDSPKorvelParameterID*> (parameterList[0]) : nullptr;
    // The first address speaks for the whole control. A control of another kind, or one whose
    // first address is not an own-processor one, answers 2; XgetDSPTaldorProcessType works alike
    // with 3.
    return address != nullptr ? (int) address->XgetDSPDeviceType() : 2;
}

int XControlBaseComponent::XgetDSPTaldorProcessType()
{
    auto* address = controlType == C_controlTypeOwnProcessor ? dynamic_cast<XDSPKorvelParameterID*> (parameterList[0]) : nullptr;
    return address != nullptr ? (int) address->XgetTaldorProcessorType() : 3;
}

void XControlBaseComponent::xcallOnlineStatusChanged (bool online)
{
    // Listeners receive the status passed in, which this method does not compare with XisOnline.
    // The control is passed along, so one listener can serve several controls.
    controlListeners.call ([this, online] (XControlComponentListener& listener)
                           { listener.XcontrolComponentOnlineStatusChangedHandler (this, online); });
}

KORVEL_HOT_PATH void XControlBaseComponent::xcallValueChanged()
{
    // No value is handed over, so listeners have to read it from the control; its members must be
    // up to date before this call.
    controlListeners.call ([this] (XControlComponentListener& listener) { listener.XcontrolComponentValueChangedHandler (this); });
}
