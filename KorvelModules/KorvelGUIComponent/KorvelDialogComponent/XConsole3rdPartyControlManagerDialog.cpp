/*
 * Hosts the control manager screen in a dialog: the project passes straight through to the screen,
 * which is let go again on deactivation, and Ok closes with C_okResult.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlManagerDialog.h"

XConsole3rdPartyControlManagerDialog::XConsole3rdPartyControlManagerDialog()
    : XConsoleScreenDialog (false)
{
    xshowScreen (&screen, 920);
    setSize (940, 580);
}

XConsole3rdPartyControlManagerDialog::~XConsole3rdPartyControlManagerDialog()
{
    // The member screen is destroyed before the base class, so the base gives up its pointer
    // first.
    xshowScreen (nullptr, 0);
}

void XConsole3rdPartyControlManagerDialog::XsetupDialog (XProjectContainer* project)
{
    screen.XactivateScreen (project);
}

void XConsole3rdPartyControlManagerDialog::XdeactivateDialog()
{
    screen.XdeActivateScreen();
}

void XConsole3rdPartyControlManagerDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_okResult);
}
