#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

void XBaseDialog::XaddDialogButtonListener (XDialogButtonListener* listener)
{
    if (listener != nullptr)
        dialogButtonListeners.add (listener);
}

void XBaseDialog::XremoveDialogButtonListener (XDialogButtonListener* listener)
{
    dialogButtonListeners.remove (listener);
}

void XBaseDialog::XexitDialog (int result)
{
    // The list is walked from its last entry, so the most recently added listener hears first.
    const auto id = dialogId;
    dialogButtonListeners.call ([id, result] (XDialogButtonListener& listener)
                                { listener.XdialogButtonPressedHandler (id, result); });
}

void XBaseDialog::XcloseDialog (int result)
{
    auto* face = dynamic_cast<Component*> (this);
    if (face != nullptr)
    {
        if (auto* window = face->findParentComponentOfClass<DialogWindow>())
        {
            window->exitModalState (result);
            return;
        }
    }
    XexitDialog (result);
}
