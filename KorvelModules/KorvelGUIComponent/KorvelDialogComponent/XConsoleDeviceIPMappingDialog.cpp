#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"

XConsoleDeviceIPMappingDialog::XConsoleDeviceIPMappingDialog()
{
    xshowScreen (&screen, 620);
    setWantsKeyboardFocus (true);
    setSize (C_dialogWidth, 130);
}

XConsoleDeviceIPMappingDialog::~XConsoleDeviceIPMappingDialog()
{
    xshowScreen (nullptr, 0);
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

void XConsoleDeviceIPMappingDialog::focusGained (FocusChangeType)
{
    screen.grabKeyboardFocus();
}
