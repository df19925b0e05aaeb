#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupGeneralScreen.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupParts.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

XIP232DeviceSetupGeneralScreen::XIP232DeviceSetupGeneralScreen()
    : cancelButton (XLabelText::XgetLabel (80)),
      modifyButton (XLabelText::XgetLabel (220))
{
    nameField.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    cancelButton.addListener (this);
    modifyButton.addListener (this);
}

XIP232DeviceSetupGeneralScreen::~XIP232DeviceSetupGeneralScreen()
{
    nameField.removeListener (this);
    cancelButton.removeListener (this);
    modifyButton.removeListener (this);
}

void XIP232DeviceSetupGeneralScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    if (newDevice != nullptr)
        XDeviceSetupScreen::XactivateScreen (newDevice);
    else
        XDeviceSetupScreen::XdeActivateScreen();

    editing = false;
    nameField.removeListener (this);
    nameGroupShown = identityGroupShown = device != nullptr;
    const bool online = device != nullptr && device->XisDeviceOnline();

    if (device != nullptr)
    {
        nameGroupTop = 10;
        XIP232DeviceSetupParts::XshowChild (*this, nameField, true);
        nameField.setText (device->XgetDeviceName(), false);
        XIP232DeviceSetupParts::XsetFieldEnabled (nameField, false);
        XIP232DeviceSetupParts::XshowChild (*this, modifyButton, true);
        modifyButton.setButtonText (XLabelText::XgetLabel (220));
        modifyButton.setEnabled (online);
        identityGroupTop = 75;
    }
    else
    {
        XIP232DeviceSetupParts::XshowChild (*this, nameField, false);
        XIP232DeviceSetupParts::XshowChild (*this, modifyButton, false);
        modifyButton.setEnabled (false);
        identityGroupTop = 10;
    }

    XIP232DeviceSetupParts::XshowChild (*this, cancelButton, false);
    setBounds (0, 0, getWidth(), identityGroupTop + 115);
    resized();
    repaint();
}

void XIP232DeviceSetupGeneralScreen::changeListenerCallback (ChangeBroadcaster* source)
{
    XDeviceSetupScreen::changeListenerCallback (source);
    repaint();
}

void XIP232DeviceSetupGeneralScreen::buttonClicked (Button* button)
{
    if (button == &modifyButton)
    {
        if (editing)
        {
            xtakeName();
            return;
        }
        editing = true;
        modifyButton.setButtonText (XLabelText::XgetLabel (225));
        XIP232DeviceSetupParts::XsetFieldEnabled (nameField, true);
        nameField.addListener (this);
        XIP232DeviceSetupParts::XshowChild (*this, cancelButton, true);
        resized();
        nameField.grabKeyboardFocus();
    }
    else if (button == &cancelButton)
    {
        xcancelNameChange();
    }
}

void XIP232DeviceSetupGeneralScreen::textEditorReturnKeyPressed (TextEditor& editor)
{
    if (&editor == &nameField && editing)
        xtakeName();
}

void XIP232DeviceSetupGeneralScreen::textEditorEscapeKeyPressed (TextEditor& editor)
{
    if (&editor == &nameField && editing)
        xcancelNameChange();
}

void XIP232DeviceSetupGeneralScreen::xtakeName()
{
    if (! xapplyNameChange())
        xcancelNameChange();
}

void XIP232DeviceSetupGeneralScreen::xshowIdle()
{
    XIP232DeviceSetupParts::XsetFieldEnabled (nameField, false);
    modifyButton.setButtonText (XLabelText::XgetLabel (220));
    XIP232DeviceSetupParts::XshowChild (*this, cancelButton, false);
}

void XIP232DeviceSetupGeneralScreen::xcancelNameChange()
{
    editing = false;
    nameField.removeListener (this);
    nameField.setText (device != nullptr ? device->XgetDeviceName() : String(), false);
    xshowIdle();
}

bool XIP232DeviceSetupGeneralScreen::xapplyNameChange()
{
    editing = false;
    nameField.removeListener (this);

    if (XIP232DeviceSetupParts::XasAdapter (device) == nullptr)
        return false;

    const auto name = nameField.getText();
    const auto current = device->XgetDeviceName();
    if (name == current)
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (101));
        return false;
    }
    if (XUtility::XisEmptyString (name))
    {
        nameField.setText (current, false);
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (51));
        return false;
    }
    bool available = false;
    {
        // After the program's end there is no registry to check the name against: nothing is
        // renamed, and nothing asked.
        const auto registry = XPhysicalDeviceManager::XgetInstance();
        if (registry == nullptr)
            return false;
        available = registry->XcheckAvailableDeviceName (name);
    }
    if (! available)
    {
        nameField.setText (current, false);
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (52));
        return false;
    }

    if (xaskAboutDevice ([&name] { return XMessageBox::XshowYesNoMessage (XLiteral::XgetString (103) + "\"" + name + "\"" + XLiteral::XgetString (36)); }))
    {
        // An adapter cannot be renamed from here (see the class comment): say so rather than
        // leave the typed name in the field as if it had been taken.
        XLogger::Xlog (XLogLevelWarning, "XIP232DeviceSetupGeneralScreen->xapplyNameChange: an IP232 adapter cannot be renamed");
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (327));
    }
    return false;
}

void XIP232DeviceSetupGeneralScreen::resized()
{
    if (! nameGroupShown)
        return;
    const int width = getWidth();
    nameField.setBounds (195, nameGroupTop + 20, width - 370, 20);
    modifyButton.setBounds (width - 170, nameGroupTop + 20, 50, 25);
    cancelButton.setBounds (width - 120, nameGroupTop + 20, 50, 25);
}

void XIP232DeviceSetupGeneralScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const int width = getWidth();
    if (nameGroupShown)
    {
        XConsoleDialogLayout::XpaintGroup (g, width, nameGroupTop, 55, XLabelText::XgetLabel (131), 400);
        XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (188), nameGroupTop + 20);
    }
    if (! identityGroupShown)
        return;

    XConsoleDialogLayout::XpaintGroup (g, width, identityGroupTop, 105, XLabelText::XgetLabel (196), 400);
    XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (21), identityGroupTop + 20);
    XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (23), identityGroupTop + 45);
    XIP232DeviceSetupParts::XpaintCaption (g, XLabelText::XgetLabel (192), identityGroupTop + 70);

    if (device == nullptr)
        return;
    const auto mac = device->XgetDeviceMac();
    const String values[] = { mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : String(),
                              device->XgetDeviceModel(), device->XgetDeviceFullVersionString() };
    for (int row = 0; row < 3; ++row)
        g.drawText (values[row], 195, identityGroupTop + 20 + 25 * row, width - 265, 20, Justification::centredLeft, true);
}
