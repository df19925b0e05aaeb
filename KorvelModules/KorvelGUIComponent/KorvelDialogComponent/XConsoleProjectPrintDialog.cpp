#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintDialog.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr int C_narrowestScreenWidth = 480;
}

XConsoleProjectPrintDialog::XConsoleProjectPrintDialog()
    : okButton (XLabelText::XgetLabel (79))
{
    C_PrintScreen = new XConsoleProjectPrintScreen();
    C_PrintScroll = new XScrollWindow();
    C_PrintScroll->setViewedComponent (C_PrintScreen, false);
    addAndMakeVisible (C_PrintScroll);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (700, 580);
}

XConsoleProjectPrintDialog::~XConsoleProjectPrintDialog()
{
    C_PrintScreen->XdeActivateScreen();
    C_PrintScroll->setViewedComponent (nullptr, false);
    delete std::exchange (C_PrintScreen, nullptr);
    delete std::exchange (C_PrintScroll, nullptr);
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

void XConsoleProjectPrintDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleProjectPrintDialog::resized()
{
    XConsoleDialogLayout::XlayOutDialog (*this, *C_PrintScroll, *C_PrintScreen, C_narrowestScreenWidth, okButton, nullptr);
}

void XConsoleProjectPrintDialog::buttonClicked (Button* button)
{
    if (button != &okButton)
        return;
    C_PrintScreen->XdeActivateScreen();
    XcloseDialog (C_resultOk);
}
