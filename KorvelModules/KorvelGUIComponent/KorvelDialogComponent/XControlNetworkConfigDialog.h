#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XScrollWindow;
class XControlNetworkConfigScreen;
class XControlConfirmScreen;

/*  Installs, as this program's panel file, one of the controller configurations the Taldor DSP
    processors on the network hold: the device list (in a scroll window) with "Ok" and "Cancel",
    and in the same place the confirm screen that asks before a configuration is applied (with
    its load password when it has one). "Ok" and every apply end the dialog with 1, "Cancel" with
    0; the opener asks XneedReloadConfig whether a new panel file was written. */
class XControlNetworkConfigDialog : public XBaseDialog,
                                    public Component,
                                    public Button::Listener,
                                    public XSingletonDialog<XControlNetworkConfigDialog>
{
public:
    XControlNetworkConfigDialog();
    ~XControlNetworkConfigDialog() override;

    // Refreshes the device list.
    void XloadDialogData();
    bool XneedReloadConfig() const;
    // true: the list with "Ok" and "Cancel"; false: the confirm screen alone.
    void XshowConfigScreen (bool show);

    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;
    int XgetCancelResult() const override    { return C_resultCancel; }

    Button& XgetOkButton() noexcept         { return okButton; }
    Button& XgetCancelButton() noexcept     { return cancelButton; }

    static constexpr int C_resultOk = 1;
    static constexpr int C_resultCancel = 0;
    static constexpr int C_scrollBarThickness = 35;

    static XScrollWindow* C_networkConfigScroll;
    static XControlNetworkConfigScreen* C_networkConfigScreen;
    static XControlConfirmScreen* C_confirmScreen;

    void resized() override;
    void buttonClicked (Button* button) override;

private:
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlNetworkConfigDialog)
};
