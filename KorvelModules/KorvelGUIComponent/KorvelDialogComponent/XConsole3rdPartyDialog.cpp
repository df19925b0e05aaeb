/*
 * Holds the editing screen in a scroll window and turns Ok and Cancel into a result. XsetupDialog
 * hands the control and its address to the screen, Ok lets the screen accept its edits before
 * closing, and XdeactivateDialog drops the pointers again. Screen and scroll window are static,
 * but live only as long as the singleton dialog.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XConsole3rdPartyDialog::XConsole3rdPartyDialog()
{
    C_3rdPartyScreen = new XConsole3rdPartyScreen();
    C_3rdPartyScroll = new XScrollWindow();
    // The false keeps ownership here: the destructor deletes the screen itself.
    C_3rdPartyScroll->setViewedComponent (C_3rdPartyScreen, false);
    addAndMakeVisible (C_3rdPartyScroll);

    okButton.setButtonText (XLabelText::XgetLabel (79));
    cancelButton.setButtonText (XLabelText::XgetLabel (80));
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setSize (C_dialogWidth, C_dialogHeight);
}

XConsole3rdPartyDialog::~XConsole3rdPartyDialog()
{
    // The exchange clears the static pointer before the delete runs, so XgetScreen cannot hand out
    // a deleted screen.
    delete std::exchange (C_3rdPartyScreen, nullptr);
    delete std::exchange (C_3rdPartyScroll, nullptr);
}

void XConsole3rdPartyDialog::XsetupDialog (XControlBaseComponent* controlToEdit, XDSP3rdPartyParameterID* parameterToEdit,
                                           bool allowRead, bool allowWrite)
{
    control = controlToEdit;
    parameter = parameterToEdit;
    C_3rdPartyScreen->XactivateScreen (control, parameter, allowRead, allowWrite);
}

void XConsole3rdPartyDialog::XdeactivateDialog()
{
    C_3rdPartyScreen->XdeActivateScreen();
    control = nullptr;
    parameter = nullptr;
}

Component* XConsole3rdPartyDialog::Xsetup3rdPartyDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameter,
                                                         bool allowRead, bool allowWrite)
{
    auto* dialog = XgetInstance();
    dialog->XsetupDialog (control, parameter, allowRead, allowWrite);
    return dialog;
}

void XConsole3rdPartyDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyDialog::resized()
{
    const int w = getWidth() - 4;
    const int h = getHeight() - 4;

    C_3rdPartyScroll->setBounds (0, 0, w, h - 50);
    // At the default width of 845, w is 841 and the screen gets its minimum of 825; at 904, w is
    // 900 and it gets 880, leaving 20 pixels beside it.
    C_3rdPartyScreen->setSize (w < C_dialogWidth ? C_screenMinimumWidth : w - 20, C_3rdPartyScreen->getHeight());
    okButton.setBounds (w / 2 - 110, h - 35, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 35, 70, 30);
}

void XConsole3rdPartyDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        C_3rdPartyScreen->XacceptScreen();
        XcloseDialog (C_resultOk);
    }
    else
    {
        XcloseDialog (C_resultCancel);
    }
}
