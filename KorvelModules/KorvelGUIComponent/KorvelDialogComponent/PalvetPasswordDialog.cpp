#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"

PalvetConfigConfirmScreen* PalvetPasswordDialog::C_passwordScreen = nullptr;

PalvetPasswordDialog::PalvetPasswordDialog()
{
    C_passwordScreen = new PalvetConfigConfirmScreen();
    C_passwordScreen->XaddScreenListener (this);
    addAndMakeVisible (C_passwordScreen);
    setSize (250, 300);
}

PalvetPasswordDialog::~PalvetPasswordDialog()
{
    if (C_passwordScreen != nullptr)
        C_passwordScreen->XremoveScreenListener (this);
    delete std::exchange (C_passwordScreen, nullptr);
}

void PalvetPasswordDialog::XsetMessage (String message, bool passwordWanted)
{
    if (C_passwordScreen != nullptr)
        C_passwordScreen->XsetMessage (message, passwordWanted);
}

String PalvetPasswordDialog::XgetPassword() const
{
    return C_passwordScreen != nullptr ? C_passwordScreen->XgetPassword() : String();
}

void PalvetPasswordDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    if (action == KorvelDialogScreenActionConfirm)
        XcloseDialog (C_resultAccepted);
    else if (action == KorvelDialogScreenActionCancel)
        XcloseDialog (C_resultCancelled);
}

void PalvetPasswordDialog::resized()
{
    if (C_passwordScreen != nullptr)
        C_passwordScreen->setBounds (getLocalBounds());
}
