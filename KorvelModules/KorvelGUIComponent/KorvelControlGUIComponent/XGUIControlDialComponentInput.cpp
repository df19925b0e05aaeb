/*
 * Turns typed text, a chosen option or a released radio button into a raw value of the dial's
 * model and hands it to xsendValue. Typed numbers and options are first held within uiRawMin to
 * uiRawMax. Setting lastValue to C_noLastValue forgets what the label last showed, so a later
 * refresh writes it again although the value may be the same. Property requests go to the control
 * model first and are only supplemented here.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlValueMapping.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelUtility/XUtility.h"

// The dial's input paths beside its thumbs: a typed value, the option box's choice, presses on
// the view itself (the radio button) and the designer's "Detail Config" property.

void XGUIControlDialComponent::editorShown (Label* label, TextEditor& editor)
{
    ignoreUnused (label);
    if (auto* dial = xgetDialModel())
        editor.setFont (Font ((float) dial->XgetComponentFontSize()));
    editor.setColour (TextEditor::backgroundColourId, Colours::transparentBlack);
    editor.setColour (TextEditor::textColourId, textColour);
    editor.setColour (TextEditor::highlightColourId, textColour);
}

void XGUIControlDialComponent::editorHidden (Label* label, TextEditor& editor)
{
    ignoreUnused (label, editor);
    // The editor may have left other text behind, so an unchanged value must not count as already
    // shown.
    lastValue = C_noLastValue;
}

void XGUIControlDialComponent::labelTextChanged (Label* label)
{
    auto* dial = xgetDialModel();
    if (dial == nullptr || label == nullptr)
        return;

    const String typed = label->getText();
    if (! XUtility::XisDoubleNumberString (typed))
    {
        // Set without a notification, which would call this method again.
        label->setText (dial->XgetDisplayString(), dontSendNotification);
        return;
    }

    const int old = dial->XgetUIRawValue();
    const int64 raw = XControlValueMapping::XclampToRange (dial->XconvertDisplayDoubleToDisplayRawValue (typed.getDoubleValue()),
                                                           uiRawMin, uiRawMax);
    // Typing beyond the range can end at the present value: with a raw range of 0 to 100 and the
    // dial at 100, a raw 250 becomes 100 and nothing is sent.
    if (raw != old)
        xsendValue ((int) raw);

    // The label shows the value in the model's format again, also when nothing was sent.
    lastValue = C_noLastValue;
    XcontrolComponentValueChangedHandler (nullptr);
}

void XGUIControlDialComponent::XclickableLabelMouseDown (const MouseEvent& event)
{
    if (! notControllable && (event.mods.isCtrlDown() || event.mods.isCommandDown()))
        XperformControlThumbAction (KorvelControlThumbActionPress, event.getEventRelativeTo (this));
}

void XGUIControlDialComponent::XclickableLabelMouseUp (const MouseEvent& event)
{
    if (! notControllable && (event.mods.isCtrlDown() || event.mods.isCommandDown()))
        XperformControlThumbAction (KorvelControlThumbActionRelease, event.getEventRelativeTo (this));
}

void XGUIControlDialComponent::comboBoxChanged (ComboBox* box)
{
    if (box == nullptr)
        return;

    const int itemID = box->getSelectedId();
    // "Too many items" stands for no value, and 0 is no item at all.
    if (itemID == C_tooManyItemsID || itemID < 1)
        return;

    // Item 1 stands for the lowest raw value: with uiRawMin at -10, item 5 gives 5 - 10 - 1 = -6.
    // The sum is formed in 64 bits so that it cannot overflow before it is limited.
    xsendValue ((int) XControlValueMapping::XclampToRange ((int64) itemID + uiRawMin - 1, uiRawMin, uiRawMax));
    repaint();
}

void XGUIControlDialComponent::xcontrolMouseDown (const MouseEvent& event)
{
    ignoreUnused (event);
    if (notControllable)
        return;
    pressed = true;
    repaint();
}

void XGUIControlDialComponent::xcontrolMouseUp (const MouseEvent& event)
{
    ignoreUnused (event);
    if (notControllable)
        return;
    pressed = false;
    // The target value is sent, not a toggled one, so pressing the button twice asks for the same
    // value.
    if (dialType == KorvelControlDialTypeRadioButton)
        if (auto* dial = xgetDialModel())
            xsendValue (dial->XgetUIRawTargetValue());
    repaint();
}

bool XGUIControlDialComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    auto* control = XgetControlModel();
    if (control == nullptr || ! control->XloadPropertyAttributes (list, editing, movable))
        return false;
    xaddDetailConfigProperty (list);
    return true;
}

bool XGUIControlDialComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return false;
    // The model has the first say; the detail property is handled here only if the model did not
    // take the ID.
    if (control->XupdatePropertyAttributes (id, value))
        return true;
    return (int) id == C_detailConfigPropertyID && xopenDetailConfigDialog (true, true);
}
