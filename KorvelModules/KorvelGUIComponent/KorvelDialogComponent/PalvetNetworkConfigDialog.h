#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XScrollWindow;
class PalvetNetworkConfigScreen;
class PalvetNetworkConfigConfirmScreen;
class PalvetConfigConfirmScreen;

/*  The network configuration dialog: installs, as this controller's panel file, one of the
    controller designs that the Taldor DSP processors on the network hold. Its list screen
    searches and lists the designs; a design with a load password goes through the password
    screen ("Incorrect password" empties the field and stays), every design through the
    confirmation screen, whose YES installs it. The dialog ends with 1 after YES (whether the
    install succeeded or not: the owner asks XneedReloadConfig) and 0 after CANCEL or Escape,
    and always returns to the list for its next showing. */
class PalvetNetworkConfigDialog : public XBaseDialog,
                                  public Component,
                                  public XSingletonDialog<PalvetNetworkConfigDialog>
{
public:
    PalvetNetworkConfigDialog();
    ~PalvetNetworkConfigDialog() override;

    // Starts a new search on the list screen.
    void XloadDialogData();
    // Whether a design was installed since the last search started.
    bool XneedReloadConfig() const;
    // The list (first flag), the password screen (second flag without the first), or the
    // confirmation screen (neither).
    void XshowConfigScreen (bool list, bool password);

    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;
    void resized() override;

    static constexpr int C_resultInstalled = 1;
    static constexpr int C_resultCancelled = 0;
    static constexpr int C_scrollBarThickness = 35;

    static XScrollWindow* C_networkConfigScroll;
    static PalvetNetworkConfigScreen* C_networkConfigScreen;
    static PalvetNetworkConfigConfirmScreen* C_confirmScreen;
    static PalvetConfigConfirmScreen* C_passwordScreen;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetNetworkConfigDialog)
};
