#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPasswordDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPasswordScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr int C_passwordDialogLabelOk = 79;
    constexpr int C_passwordScreenNarrowest = 480;
}

XConsoleProjectPasswordDialog::XConsoleProjectPasswordDialog()
    : okButton (XLabelText::XgetLabel (C_passwordDialogLabelOk))
{
    C_passwordScreen = new XConsoleProjectPasswordScreen();
    C_passwordScroll = new XScrollWindow();
    C_passwordScroll->setViewedComponent (C_passwordScreen, false);
    okButton.addListener (this);
    addAndMakeVisible (C_passwordScroll);
    addAndMakeVisible (okButton);
    setSize (C_initialWidth, C_initialHeight);
}

XConsoleProjectPasswordDialog::~XConsoleProjectPasswordDialog()
{
    okButton.removeListener (this);
    C_passwordScroll->setViewedComponent (nullptr, false);
    delete std::exchange (C_passwordScreen, nullptr);
    delete std::exchange (C_passwordScroll, nullptr);
}

void XConsoleProjectPasswordDialog::XsetupDialog (XProjectContainer* newProject)
{
    project = newProject;
    C_passwordScreen->XactivateScreen (project);
}

void XConsoleProjectPasswordDialog::XdeactivateDialog()
{
    C_passwordScreen->XdeActivateScreen();
    project = nullptr;
}

void XConsoleProjectPasswordDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleProjectPasswordDialog::resized()
{
    XConsoleDialogLayout::XlayOutDialog (*this, *C_passwordScroll, *C_passwordScreen, C_passwordScreenNarrowest, okButton, nullptr);
}

void XConsoleProjectPasswordDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_okResult);
}
