#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

/*  The confirmation list shown before a project goes online ("Load Design to Device(s)"): the
    list screen in a scroll window, "Ok" and "Cancel". Ok saves a changed skip-Dante choice and
    ends with 0; Cancel, and the window's close button, end with -1. However the dialog ends, the
    screen lets go of the caller's arrays then, so that nothing reads them after the caller has
    moved on (the caller's choices written so far stay in its arrays). Message thread only. */
class XConsoleGoOnlineDialog : public XBaseDialog,
                               public Component,
                               public Button::Listener,
                               public XSingletonDialog<XConsoleGoOnlineDialog>
{
public:
    XConsoleGoOnlineDialog();
    ~XConsoleGoOnlineDialog() override;

    // Hands everything to the screen, which builds the list (see XConsoleGoOnlineScreen).
    void XsetupDialog (Array<String>* deviceNames, Array<bool>* mappedFlags, Array<String>* physicalNames,
                       Array<bool>* onlineFlags, Array<bool>* selectedFlags, Array<bool>* loadFlags,
                       bool* skipDanteFlag, Array<bool>* backupMasterFlags, String backupNote, bool backupFits,
                       Array<KorvelDSPNetlistModifiedType>* comparisonResults);
    void XdeactivateDialog();

    static constexpr int C_okResult = 0;
    static constexpr int C_cancelResult = -1;
    int XgetCancelResult() const override    { return C_cancelResult; }

    XConsoleGoOnlineScreen& XgetScreen() noexcept    { return screen; }
    XScrollWindow& XgetScrollWindow() noexcept       { return scroll; }
    TextButton& XgetOkButton() noexcept              { return okButton; }
    TextButton& XgetCancelButton() noexcept          { return cancelButton; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    // Taken out of its window however it ended: the screen lets go of the caller's arrays.
    void parentHierarchyChanged() override;

private:
    TextButton okButton;
    TextButton cancelButton;
    // Set-ups so far, and their count when a window last took the dialog.
    int setupCount = 0;
    int setupCountWhenShown = -1;
    // The screen goes before its scroll window.
    XScrollWindow scroll;
    XConsoleGoOnlineScreen screen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleGoOnlineDialog)
};
