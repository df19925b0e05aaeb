#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigScreen.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    // The labels of the read-only fields, in table order.
    constexpr int C_nameFieldLabels[XConsole3rdPartyControlConfigScreen::C_fieldCount] { 494, 159, 474, 475, 495, 496, 497, 498 };
    // The names of the 3rd-party data types 0 to 3.
    constexpr int C_nameDataTypeLabels[] { 453, 492, 491, 490 };
    constexpr int C_nameRowStep = 25;

    String xnameYesNo (bool flag)
    {
        return XLabelText::XgetLabel (flag ? 81 : 82);
    }
}

XConsole3rdPartyControlConfigScreen::XConsole3rdPartyControlConfigScreen()
{
    XConsoleDialogLayout::XsetupFieldLabel (nameLabel, XLabelText::XgetLabel (493));
    addAndMakeVisible (nameLabel);
    XConsoleDialogLayout::XsetupEditor (nameEditor);
    // Escape sets the name back and, not taken by the field, also reaches the window, which a
    // dialog closed by Escape ends with its cancel answer.
    nameEditor.setEscapeAndReturnKeysConsumed (false);
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);

    for (int k = 0; k < C_fieldCount; ++k)
    {
        auto* label = fieldLabels.add (new Label());
        XConsoleDialogLayout::XsetupFieldLabel (*label, XLabelText::XgetLabel (C_nameFieldLabels[k]));
        addAndMakeVisible (label);
        auto* field = fields.add (new TextEditor());
        XConsoleDialogLayout::XsetupReadOnlyField (*field);
        addAndMakeVisible (field);
    }
    setSize (580, 330);
}

XConsole3rdPartyControlConfigScreen::~XConsole3rdPartyControlConfigScreen()
{
    nameEditor.removeListener (this);
}

void XConsole3rdPartyControlConfigScreen::XaddScreenListener (XDialogScreenListener* listener)
{
    if (listener != nullptr)
        screenListeners.add (listener);
}

void XConsole3rdPartyControlConfigScreen::XremoveScreenListener (XDialogScreenListener* listener)
{
    screenListeners.remove (listener);
}

//==============================================================================
void XConsole3rdPartyControlConfigScreen::XactivateScreen (XControlBaseComponent* newControl)
{
    control = newControl;
    StringArray texts;
    storedName.clear();
    if (control != nullptr)
    {
        control->Xget3rdPartyConfigName (storedName);
        const int type = control->Xget3rdPartyConfigDataType();
        const int maximum = control->XgetUIRawMaxValue();
        const int minimum = control->XgetUIRawMinValue();
        texts = { isPositiveAndBelow (type, (int) std::size (C_nameDataTypeLabels)) ? XLabelText::XgetLabel (C_nameDataTypeLabels[type])
                                                                               : XLabelText::XgetLabel (60),
                  XLabelText::XgetLabel (control->Xget3rdPartyConfigDataReadOnly() ? 504 : 503),
                  control->XgetDSPDisplayStirngFromDisplayRawValue (maximum),
                  control->XgetDSPDisplayStirngFromDisplayRawValue (minimum),
                  String (maximum),
                  String (minimum),
                  xnameYesNo (control->Xget3rdPartyConfigToggleEnabled()),
                  xnameYesNo (control->Xget3rdPartyConfigIncrementEnabled()) };
    }
    enteredName = storedName;
    xrevertName();
    for (int k = 0; k < C_fieldCount; ++k)
        fields[k]->setText (texts[k], dontSendNotification);

    setSize (getWidth(), C_group2Top + 250);
    resized();
}

void XConsole3rdPartyControlConfigScreen::XdeActivateScreen()
{
    control = nullptr;
    storedName.clear();
    enteredName.clear();
}

bool XConsole3rdPartyControlConfigScreen::XacceptScreen()
{
    enteredName = nameEditor.getText();
    if (control == nullptr)
        return false;

    const bool deviceIsCabrelon = control->XgetDSPDeviceType() == 0;
    const int limit = deviceIsCabrelon ? C_cabrelonNameLimit : C_nameLimit;

    if (storedName.isEmpty() && enteredName.isNotEmpty())
    {
        if (! control->Xcheck3rdPartyConfigCountRequest())
        {
            xrefuse (XLiteral::XgetString (156) + String (limit));
            return false;
        }
        if (! control->Xset3rdPartyConfigRequest (enteredName))
        {
            xrefuse (XLiteral::XgetString (152));
            return false;
        }
        storedName = enteredName;
        return true;
    }

    if (storedName.isNotEmpty() && enteredName.isEmpty())
    {
        if (! control->Xremove3rdPartyConfigRequest())
        {
            xrefuse (XLiteral::XgetString (153));
            return false;
        }
        storedName.clear();
        return true;
    }

    if (storedName.isNotEmpty() && enteredName != storedName)
    {
        if (! control->Xmodify3rdPartyConfigRequest (enteredName))
        {
            xrefuse (XLiteral::XgetString (152));
            return false;
        }
        storedName = enteredName;
        return true;
    }

    // Nothing to apply: the dialog stays open.
    return false;
}

//==============================================================================
void XConsole3rdPartyControlConfigScreen::xrevertName()
{
    const ScopedValueSetter<bool> guard (reverting, true);
    nameEditor.setText (storedName, dontSendNotification);
}

void XConsole3rdPartyControlConfigScreen::xrefuse (const String& warning)
{
    xrevertName();
    XMessageBox::XshowWarningMessage (warning);
}

void XConsole3rdPartyControlConfigScreen::textEditorTextChanged (TextEditor& editor)
{
    if (&editor != &nameEditor || reverting)
        return;

    const String text = editor.getText();
    String invalid;
    if (! XUtility::Xvalidate3rdPartyControlName (text, invalid))
        xrefuse (XLiteral::XgetString (154) + invalid);
    else if (! XUtility::Xvalidate3rdPartyControlNameLength (text))
        xrefuse (XLiteral::XgetString (280));
}

void XConsole3rdPartyControlConfigScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    if (&editor != &nameEditor || control == nullptr)
        return;

    String text = editor.getText();
    if (text == storedName)
        return;

    if (! control->Xcheck3rdPartyConfigNameRequest (text))
    {
        xrefuse (XLiteral::XgetString (155));
        return;
    }
    screenListeners.call ([] (XDialogScreenListener& listener)
                          { listener.XdialogScreenActionHandler (KorvelDialogScreenActionAccept); });
}

void XConsole3rdPartyControlConfigScreen::textEditorEscapeKeyPressed (TextEditor& editor)
{
    if (&editor == &nameEditor)
        xrevertName();
}

//==============================================================================
void XConsole3rdPartyControlConfigScreen::paint (Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    XConsoleDialogLayout::XpaintGroup (g, w, C_group1Top, 55, XLabelText::XgetLabel (502), 400);
    XConsoleDialogLayout::XpaintGroup (g, w, C_group2Top, 230, XLabelText::XgetLabel (477), 400);
}

void XConsole3rdPartyControlConfigScreen::resized()
{
    const int w = getWidth();
    nameLabel.setBounds (70, 30, 100, 20);
    nameEditor.setBounds (175, 30, w - 260, 20);
    for (int k = 0; k < C_fieldCount; ++k)
    {
        fieldLabels[k]->setBounds (70, 95 + C_nameRowStep * k, 100, 20);
        fields[k]->setBounds (175, 95 + C_nameRowStep * k, w - 260, 20);
    }
}
