/*
 * Puts the bill of materials screen into a dialog and passes set-up, deactivation and the closing
 * button on to it.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMDialog.h"

XConsoleBOMDialog::XConsoleBOMDialog()
    : XConsoleScreenDialog (false)
{
    xshowScreen (&screen, 880);
    setSize (900, 580);
}

XConsoleBOMDialog::~XConsoleBOMDialog()
{
    // The screen is a member and is destroyed before the base class, so the base has to let go of
    // it here.
    xshowScreen (nullptr, 0);
}

void XConsoleBOMDialog::XclearInstance()
{
    if (C_Singleton != nullptr)
        C_Singleton->XdeactivateDialog();
    XSingletonDialog<XConsoleBOMDialog>::XclearInstance();
}

void XConsoleBOMDialog::XsetupDialog (XProjectContainer* project)
{
    screen.XactivateScreen (project);
}

void XConsoleBOMDialog::XdeactivateDialog()
{
    screen.XdeActivateScreen();
}

void XConsoleBOMDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_okResult);
}
