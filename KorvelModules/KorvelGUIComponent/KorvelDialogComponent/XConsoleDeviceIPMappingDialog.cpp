#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"

XConsoleDeviceIPMappingDialog::XConsoleDeviceIPMappingDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    scroll.setViewedComponent (&screen, false);
    scroll.XsetBackgroundColour (XGUIConstant::C_dialogScreenBackgroundColour);
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (scroll);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setWantsKeyboardFocus (true);
    setSize (C_dialogWidth, 130);
}

XConsoleDeviceIPMappingDialog::~XConsoleDeviceIPMappingDialog()
{
    scroll.setViewedComponent (nullptr, false);
}

void XConsoleDeviceIPMappingDialog::XsetupDialog (const String& ipAddress, XDeviceGenericParameterID* attributes,
                                                  Array<XGenericParameterIDDescription*>* descriptions)
{
    screen.XactivateScreen (ipAddress, attributes, descriptions);
}

void XConsoleDeviceIPMappingDialog::XdeactivateDialog()
{
    screen.XdeActivateScreen();
}

void XConsoleDeviceIPMappingDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        screen.XcommitPendingEdits();
        if (auto* target = screen.XgetCallerAttributes())
            target->XcopyFromDeviceIDObject (&screen.XgetWorkingAttributes());
        XcloseDialog (C_okResult);
    }
    else if (button == &cancelButton)
    {
        XcloseDialog (C_cancelResult);
    }
}

void XConsoleDeviceIPMappingDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDeviceIPMappingDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scroll.setBounds (0, 0, w - 4, h - 54);
    // A narrow dialog keeps the screen's width and scrolls.
    screen.setSize (w >= 644 ? w - 24 : 620, screen.getHeight());
    okButton.setBounds ((w - 4) / 2 - 110, h - 39, 70, 30);
    cancelButton.setBounds ((w - 4) / 2 + 40, h - 39, 70, 30);
}

void XConsoleDeviceIPMappingDialog::focusGained (FocusChangeType)
{
    screen.grabKeyboardFocus();
}
