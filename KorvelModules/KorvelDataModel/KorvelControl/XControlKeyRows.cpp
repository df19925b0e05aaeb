#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlKeyRows.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelUtility/XUtility.h"

void XControlKeyRows::XaddActionValueRow (XControlBaseComponent& control, XPropertyDataList& list, bool readOnly)
{
    const String shown = control.XgetDSPDisplayStirngFromDisplayRawValue (control.XgetUIRawTargetValue());
    const StringArray& texts = control.XgetParameterStringList();

    if (texts.isEmpty())
    {
        list.XaddPropertyData (C_actionValueTextProperty, readOnly, shown);
        return;
    }

    list.XaddPropertyData (C_actionValueChoiceProperty, readOnly, shown);
    list.XsetPropertyOptions (C_actionValueChoiceProperty, texts, control.XgetParameterValueList());
}

void XControlKeyRows::XaddInvertRow (XPropertyDataList& list, bool readOnly, unsigned char reverse)
{
    list.XaddPropertyData (C_invertProperty, readOnly, reverse == 1);
}

bool XControlKeyRows::XisKeyRow (KorvelPropertyID id) noexcept
{
    return id == C_actionValueTextProperty || id == C_actionValueChoiceProperty || id == C_invertProperty;
}

bool XControlKeyRows::XupdateKeyRow (XControlBaseComponent& control, unsigned char& reverse, KorvelPropertyID id, const var& value)
{
    if (id == C_invertProperty)
    {
        reverse = static_cast<bool> (value) ? 1 : 0;
        return true;
    }

    const String text = value.toString();
    const int target = control.XgetUIRawTargetValue();

    if (id == C_actionValueTextProperty)
    {
        if (! XUtility::XisDoubleNumberString (text))
            return false;

        const int raw = control.XconvertDisplayDoubleToDisplayRawValue (text.getDoubleValue());
        if (raw == target)
            return false;

        control.XsetUIRawTargetValue (raw);
        return true;
    }

    if (id == C_actionValueChoiceProperty)
    {
        // The choice's number is the value plus one; 0 (nothing found) picks nothing. The two
        // lists come from different sources and need not be of one length.
        const int index = control.XgetParameterStringList().indexOf (text);
        const Array<int>& numbers = control.XgetParameterValueList();
        const int number = isPositiveAndBelow (index, numbers.size()) ? numbers.getUnchecked (index) : 0;

        if (number <= 0 || (int64) number == (int64) target + 1)
            return false;

        control.XsetUIRawTargetValue (number - 1);
        return true;
    }

    return false;
}
