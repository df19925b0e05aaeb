/*
 * Fills the property sheet with the dial's rows and writes edited rows back into the dial's
 * fields. Loading and updating both let the control base go first; loading then adds or removes
 * rows by dial type, control type and remapping, while updating maps one property ID to one field
 * and marks the parent modified if that field really changed. A radio button's action value is
 * chosen by its text, so xaddControlActionValueRow and xupdateControlActionValue must split their
 * cases alike and form the same texts; a change in one needs the matching change in the other.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelID/XParameterValueScale.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

/*  The dial's rows of the designer's property sheet and the edits of them. The radio button's
    "Control Action Value" row offers the values of its range as choices; the range and step are
    outside input, so the list is formed in 64 bits and has a bound. */

namespace
{
    // The dial adds none of these four rows itself; XloadPropertyAttributes just takes them out of
    // the list once the base has run.
    constexpr auto C_dialUiMaxRow = static_cast<KorvelPropertyID> (23);
    constexpr auto C_dialUiMinRow = static_cast<KorvelPropertyID> (24);
    constexpr auto C_dialUiStepRow = static_cast<KorvelPropertyID> (25);
    constexpr auto C_dialDisplayUnitRow = static_cast<KorvelPropertyID> (145);

    // A field takes a value that differs from it.
    template <typename Field, typename Value>
    bool xtakeDialField (Field& field, const Value& newValue)
    {
        // The result decides whether the parent is marked modified: writing the value a field
        // already holds gives false and leaves the modified state alone.
        if (field == newValue)
            return false;
        field = newValue;
        return true;
    }
}

//==============================================================================
bool XControlDialComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    // These rows can be edited only while both flags are set and XisEditable() agrees; the remap
    // rows leave XisEditable() out and depend on the two flags alone.
    const bool readOnly = (editing && arranging) ? ! XisEditable() : true;
    const bool remapReadOnly = ! (editing && arranging);
    const int type = (int) dialType;

    list.XaddPropertyData (C_dialTypeProperty, readOnly, type);
    list.XsetPropertyOptions (C_dialTypeProperty, C_dialTypeChoiceText, C_dialTypeChoiceValue);

    if (type != KorvelControlDialTypeRadioButton)
    {
        list.XaddPropertyData (C_maxLabelProperty, readOnly, maxLabel);
        list.XaddPropertyData (C_minLabelProperty, readOnly, minLabel);
    }

    if (type != KorvelControlDialTypeOptionBox && type != KorvelControlDialTypeRadioButton)
        list.XaddPropertyData (C_noTextInputProperty, readOnly, noTextInput);

    // XgenerateWebFiles writes the two colours into a page under the same test of the type, so
    // both places have to change together.
    if (XisCustomDialType (type))
    {
        list.XaddPropertyData (C_knobColourProperty, readOnly, knobColourName);
        list.XaddPropertyData (C_railColourProperty, readOnly, railColourName);
    }

    if (type == KorvelControlDialTypeOptionBox
        && (controlType == C_controlType3rdParty || controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver))
        list.XaddPropertyData (C_optionLabelProperty, readOnly, optionLabel);

    if (type == KorvelControlDialTypeRadioButton)
    {
        xaddControlActionValueRow (list, readOnly);
        list.XaddPropertyData (C_radioLabelProperty, readOnly, radioButtonLabel);
        // Taken out after the base call at the top, so that a row the base has put in goes as
        // well.
        list.XremovePropertyData (C_dialDisplayUnitRow);
    }

    if (remapEnabled)
    {
        // The bounds are shown as text with remapDecimals decimals, as the dial's remapped numbers
        // are: 12.5 with 2 decimals reads 12.50.
        list.XaddPropertyData (C_remapMaxProperty, remapReadOnly, xformatRemapNumber (remapMax));
        list.XaddPropertyData (C_remapMinProperty, remapReadOnly, xformatRemapNumber (remapMin));
        // The choices count from 1 and the field from 0: 3 decimals are shown as choice 4, and
        // XupdatePropertyAttributes takes the 1 off again.
        list.XaddPropertyData (C_remapDecimalsProperty, remapReadOnly, remapDecimals + 1);
        list.XsetPropertyOptions (C_remapDecimalsProperty, C_numOfDecimalChoiceText, C_numOfDecimalChoiceValue);
        list.XaddPropertyData (C_remapUnitProperty, remapReadOnly, remapUnit);

        // The two label rows may have been added further up, so this removal has to stay behind
        // them.
        for (auto row : { C_dialUiMaxRow, C_dialUiMinRow, C_dialUiStepRow, C_maxLabelProperty, C_minLabelProperty })
            list.XremovePropertyData (row);
    }

    return true;
}

//==============================================================================
bool XControlDialComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // True means that the base has taken the edit; the dial then neither looks at the ID nor marks
    // the parent again.
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    // The grid's "DEFAULT" colour is the view's own: no name.
    const auto colourName = [&value]
    {
        // Run by the two colour cases alone. Choosing the default on a dial without a colour name
        // compares empty with empty and so counts as no change.
        const String name = value.toString();
        return name == XUtility::C_defaultColourName ? String() : name;
    };

    bool changed = false;

    switch (static_cast<int> (id))
    {
        case C_actionValueTextProperty:
        {
            const String text = value.toString();
            // A text that is no number leaves the target as it is. A number is one the user reads,
            // so it goes through the remapping, if enabled, before it is stored as a raw value.
            if (XUtility::XisDoubleNumberString (text))
                changed = xtakeDialField (uiRawTargetValue, XconvertDisplayDoubleToDisplayRawValue (text.getDoubleValue()));
            break;
        }

        case C_actionValueChoiceProperty:
            changed = xupdateControlActionValue (value);
            break;

        case C_dialTypeProperty:
            changed = xtakeDialField (dialType, static_cast<KorvelControlDialType> (static_cast<int> (value)));
            break;

        case C_maxLabelProperty:     changed = xtakeDialField (maxLabel, value.toString()); break;
        case C_minLabelProperty:     changed = xtakeDialField (minLabel, value.toString()); break;
        case C_optionLabelProperty:  changed = xtakeDialField (optionLabel, value.toString()); break;
        case C_radioLabelProperty:   changed = xtakeDialField (radioButtonLabel, value.toString()); break;
        case C_knobColourProperty:   changed = xtakeDialField (knobColourName, colourName()); break;
        case C_railColourProperty:   changed = xtakeDialField (railColourName, colourName()); break;
        case C_noTextInputProperty:  changed = xtakeDialField (noTextInput, static_cast<bool> (value)); break;

        case C_remapMaxProperty:
        {
            // The maximum stays above the minimum.
            const double number = value.toString().getDoubleValue();
            // Equal bounds are refused too, as a span of 0 could not be divided by in
            // xremapToDevice. Text without a number reads as 0 and is compared like any other
            // entry.
            if (number > remapMin)
                changed = xtakeDialField (remapMax, number);
            break;
        }

        case C_remapMinProperty:
        {
            const double number = value.toString().getDoubleValue();
            if (number < remapMax)
                changed = xtakeDialField (remapMin, number);
            break;
        }

        case C_remapDecimalsProperty:
        {
            // Only the offered choices: "None" (1) to 3 decimals (4).
            const int choice = static_cast<int> (value);
            if (C_numOfDecimalChoiceValue.contains (choice))
                changed = xtakeDialField (remapDecimals, choice - 1);
            break;
        }

        case C_remapUnitProperty:
            changed = xtakeDialField (remapUnit, value.toString());
            break;

        default:
            break;
    }

    // Reached with true only when a field took a new value, so a refused or repeated entry does
    // not mark the parent.
    if (changed)
        XpropagateParentModifiedState (true);
    return changed;
}

//==============================================================================
String XControlDialComponent::xradioButtonOptionText (int value)
{
    // The raw number in brackets keeps two options apart when their display strings are equal,
    // which matters because an edit is traced back by this text.
    return XgetDSPDisplayStirngFromDisplayRawValue (value) + " (" + String (value) + ")";
}

// Appends one option per step of the range, highest first, in three parallel arrays: the text, the
// sheet's value (target plus 1) and the raw target. A range of 0 to 10 with step 4 has count 2 and
// gives the targets 8, 4 and 0 with the values 9, 5 and 1; the maximum 10 is not on a step and is
// not offered. On false the arrays are left as they came.
bool XControlDialComponent::xgenerateRadioButtonOptions (StringArray& texts, Array<int>& values, Array<int>& targets)
{
    const int64 minimum = XgetUIRawMinValue();
    const int64 maximum = XgetUIRawMaxValue();
    const int64 step = XgetUIRawStep();

    if (step < 1)
    {
        XLogger::Xlog (XLogLevelError, "XControlDialComponent->xgenerateRadioButtonOptions: Step " + String (step) + " of object "
                                           + String (XgetComponentID()) + " gives no action values");
        return false;
    }

    // A range whose maximum lies below its minimum has no value to offer.
    const int64 count = (maximum - minimum) / step;
    // The count is of steps, one less than the number of options. It is tested before the loop, so
    // a wide range with a small step fills no arrays.
    if (count + 1 > C_maxNumberOfRadioButtonOptions)
    {
        XLogger::Xlog (XLogLevelError, "XControlDialComponent->xgenerateRadioButtonOptions: " + String (count + 1) + " action values of object "
                                           + String (XgetComponentID()) + " are more than " + String (C_maxNumberOfRadioButtonOptions)
                                           + ", none offered");
        return false;
    }

    for (int64 i = count; i >= 0; --i)
    {
        const int64 option = minimum + i * step;
        texts.add (xradioButtonOptionText ((int) option));
        // The 1 is added in 64 bits, so the largest int does not overflow before it is clamped.
        values.add (XParameterValueScale::XclampToInt (option + 1));
        targets.add ((int) option);
    }
    return true;
}

// Picks one of three forms: a text field if the parameter has no strings, the parameter's own list
// if its minimum is negative, and generated options otherwise.
void XControlDialComponent::xaddControlActionValueRow (XPropertyDataList& list, bool readOnly)
{
    const StringArray& texts = XgetParameterStringList();

    if (texts.isEmpty())
    {
        list.XaddPropertyData (C_actionValueTextProperty, readOnly, XgetDSPDisplayStringFromDSPValue (uiRawTargetValue));
        return;
    }

    if (XgetUIRawMinValue() < 0)
    {
        list.XaddPropertyData (C_actionValueChoiceProperty, readOnly, XgetDSPDisplayStirngFromDisplayRawValue (uiRawTargetValue));
        list.XsetPropertyOptions (C_actionValueChoiceProperty, texts, XgetParameterValueList());
        return;
    }

    StringArray optionTexts;
    Array<int> optionValues, targets;
    list.XaddPropertyData (C_actionValueChoiceProperty, readOnly, xradioButtonOptionText (uiRawTargetValue));
    // If no options can be formed, the row stays with its current text but gets no choices.
    if (xgenerateRadioButtonOptions (optionTexts, optionValues, targets))
        list.XsetPropertyOptions (C_actionValueChoiceProperty, optionTexts, optionValues);
}

// Turns the chosen text back into a raw target. Without parameter strings the row is the text
// field, which has its own property ID, so nothing is done here.
bool XControlDialComponent::xupdateControlActionValue (const var& value)
{
    const StringArray& texts = XgetParameterStringList();
    if (texts.isEmpty())
        return false;

    const String choice = value.toString();

    if (XgetUIRawMinValue() < 0)
    {
        // The value list's entry is the target plus 1; a text not found gives 0, which is none.
        const int index = texts.indexOf (choice);
        const int entry = index >= 0 ? XgetParameterValueList()[index] : 0;
        // An entry of 5 stores the target 4.
        return entry > 0 && xtakeDialField (uiRawTargetValue, entry - 1);
    }

    StringArray optionTexts;
    Array<int> optionValues, targets;
    // The options are formed anew from the present range, so a text from an older range may match
    // none of them.
    if (! xgenerateRadioButtonOptions (optionTexts, optionValues, targets))
        return false;

    // The last option of the text wins.
    for (int index = optionTexts.size(); --index >= 0;)
        if (optionTexts[index] == choice)
            return xtakeDialField (uiRawTargetValue, targets[index]);
    return false;
}
