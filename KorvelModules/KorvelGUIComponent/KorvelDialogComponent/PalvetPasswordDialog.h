#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class PalvetConfigConfirmScreen;

/*  The controller's full-screen password dialog: one password entry screen, finishing with 0 for
    OK or Return and 1 for CANCEL or Escape. It judges nothing: its owner reads the typed text
    with XgetPassword and compares it. The owner takes it out of the window between uses. */
class PalvetPasswordDialog : public XBaseDialog,
                             public Component,
                             public XSingletonDialog<PalvetPasswordDialog>
{
public:
    PalvetPasswordDialog();
    ~PalvetPasswordDialog() override;

    // Shows the text and empties the field; nothing happens without a screen.
    void XsetMessage (String message, bool passwordWanted);
    // The typed text, or an empty text without a screen.
    String XgetPassword() const;

    // 13 finishes with 0, 3 with 1; other actions are ignored.
    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;

    static constexpr int C_resultAccepted = 0;
    static constexpr int C_resultCancelled = 1;

    static PalvetConfigConfirmScreen* C_passwordScreen;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetPasswordDialog)
};
