#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintDialog.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintScreen.h"

namespace
{
    constexpr int C_narrowestScreenWidth = 480;
}

XConsoleProjectPrintDialog::XConsoleProjectPrintDialog()
    : XConsoleScreenDialog (false)
{
    C_PrintScreen = new XConsoleProjectPrintScreen();
    xshowScreen (C_PrintScreen, C_narrowestScreenWidth);
    setSize (700, 580);
}

XConsoleProjectPrintDialog::~XConsoleProjectPrintDialog()
{
    C_PrintScreen->XdeActivateScreen();
    xshowScreen (nullptr, 0);
    delete std::exchange (C_PrintScreen, nullptr);
}

void XConsoleProjectPrintDialog::XsetupDialog (XProjectContainer* project)
{
    C_PrintScreen->XactivateScreen (project);
    resized();
}

void XConsoleProjectPrintDialog::XdeactivateDialog()
{
    C_PrintScreen->XdeActivateScreen();
}

void XConsoleProjectPrintDialog::buttonClicked (Button* button)
{
    if (button != &okButton)
        return;
    C_PrintScreen->XdeActivateScreen();
    XcloseDialog (C_resultOk);
}
