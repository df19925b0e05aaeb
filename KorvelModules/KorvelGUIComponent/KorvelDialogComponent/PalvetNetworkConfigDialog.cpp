#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPalvetScreenParts.h"
#include "KorvelUtility/XLabelText.h"

XScrollWindow* PalvetNetworkConfigDialog::C_networkConfigScroll = nullptr;
PalvetNetworkConfigScreen* PalvetNetworkConfigDialog::C_networkConfigScreen = nullptr;
PalvetNetworkConfigConfirmScreen* PalvetNetworkConfigDialog::C_confirmScreen = nullptr;
PalvetConfigConfirmScreen* PalvetNetworkConfigDialog::C_passwordScreen = nullptr;

PalvetNetworkConfigDialog::PalvetNetworkConfigDialog()
{
    C_networkConfigScreen = new PalvetNetworkConfigScreen();
    C_networkConfigScroll = XPalvetScreenParts::XmakeScrollWindow (*C_networkConfigScreen, C_scrollBarThickness);
    C_confirmScreen = new PalvetNetworkConfigConfirmScreen();
    C_passwordScreen = new PalvetConfigConfirmScreen();

    C_networkConfigScreen->XaddScreenListener (this);
    C_confirmScreen->XaddScreenListener (this);
    C_passwordScreen->XaddScreenListener (this);

    addAndMakeVisible (C_networkConfigScroll);
    addChildComponent (C_confirmScreen);
    addChildComponent (C_passwordScreen);
    setSize (480, 260);
}

PalvetNetworkConfigDialog::~PalvetNetworkConfigDialog()
{
    XPalvetScreenParts::XdeleteScrollWindow (C_networkConfigScroll);
    delete std::exchange (C_networkConfigScreen, nullptr);
    delete std::exchange (C_confirmScreen, nullptr);
    delete std::exchange (C_passwordScreen, nullptr);
}

void PalvetNetworkConfigDialog::XloadDialogData()
{
    if (C_networkConfigScreen != nullptr)
        C_networkConfigScreen->XloadDialogData();
}

bool PalvetNetworkConfigDialog::XneedReloadConfig() const
{
    return C_networkConfigScreen != nullptr && C_networkConfigScreen->XneedReloadConfig();
}

void PalvetNetworkConfigDialog::XshowConfigScreen (bool list, bool password)
{
    C_networkConfigScroll->setVisible (list);
    C_confirmScreen->setVisible (! list && ! password);
    C_passwordScreen->setVisible (password && ! list);
}

void PalvetNetworkConfigDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    switch (action)
    {
        case KorvelDialogScreenActionChoose:
            if (C_networkConfigScreen->XgetApplyPassword().isNotEmpty())
            {
                C_passwordScreen->XsetMessage (XLabelText::XgetLabel (947), true);
                XshowConfigScreen (false, true);
            }
            else
            {
                XshowConfigScreen (false, false);
            }
            break;

        case KorvelDialogScreenActionConfirm:
            if (C_networkConfigScreen->XcheckPassword (C_passwordScreen->XgetPassword()))
                XshowConfigScreen (false, false);
            else
                C_passwordScreen->XsetMessage (XLabelText::XgetLabel (948), true);
            break;

        case KorvelDialogScreenActionAccept:
            // A failed install leaves the panel file and the reload-needed flag as they were; the
            // owner learns the outcome from XneedReloadConfig.
            C_networkConfigScreen->XapplyPalvetConfig (C_passwordScreen->XgetPassword());
            XshowConfigScreen (true, false);
            XcloseDialog (C_resultInstalled);
            break;

        case KorvelDialogScreenActionCancel:
            XshowConfigScreen (true, false);
            XcloseDialog (C_resultCancelled);
            break;

        default:
            break;
    }
}

void PalvetNetworkConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    C_networkConfigScroll->setBounds (0, 0, w, h);
    C_networkConfigScreen->XsetScreenWidth (w);
    C_confirmScreen->XsetScreenWidth (w);
    C_passwordScreen->setBounds (0, 0, w, h);
}
