#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"

XConsoleDocumentDataDialog::XConsoleDocumentDataDialog()
{
    xshowScreen (&screen, 480);
    setSize (630, 490);
}

XConsoleDocumentDataDialog::~XConsoleDocumentDataDialog()
{
    xshowScreen (nullptr, 0);
}

void XConsoleDocumentDataDialog::XsetupDialog (XProjectContainer* project, XDocumentContainer* document)
{
    screen.XactivateScreen (project, document);
}

void XConsoleDocumentDataDialog::XdeactivateDialog()
{
    screen.XdeActivateScreen();
}

void XConsoleDocumentDataDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        screen.XacceptScreen();
        XcloseDialog (C_okResult);
    }
    else if (button == &cancelButton)
    {
        XcloseDialog (C_cancelResult);
    }
}
