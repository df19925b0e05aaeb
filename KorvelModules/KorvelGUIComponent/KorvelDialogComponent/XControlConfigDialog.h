#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XScrollWindow;
class XControlConfigScreen;
class XControlConfigAdvanceScreen;
class XControlConfirmScreen;

/*  Edits the controller's own settings on two pages in the same place, the basic page (language,
    device name, IP and MAC address) and the advanced page (offline detection, re-sync and polling
    intervals, parameter read mode), with a red reminder that the changes take effect after a
    restart. "Ok" stores the choices, writes the settings file and ends with 1; "Cancel" stores
    nothing and ends with 0. A settings file that cannot be written is reported with a warning
    and the dialog stays open, so that "Ok" writes it again or "Cancel" leaves. */
class XControlConfigDialog : public XBaseDialog,
                             public Component,
                             public Button::Listener,
                             public XSingletonDialog<XControlConfigDialog>
{
public:
    XControlConfigDialog();
    ~XControlConfigDialog() override;

    // Loads both pages from the settings.
    void XloadDialogData();
    // true: the confirm screen alone; false: the pages with their buttons.
    void XshowConfirmScreen (bool show);
    void xdisplayBasicSetup (bool basic);
    bool XisBasicPageShown() const noexcept    { return basicPageShown; }

    // The dialog ignores every screen action.
    void XdialogScreenActionHandler (KorvelDialogScreenAction) override {}
    int XgetCancelResult() const override    { return C_resultCancel; }

    Button& XgetBasicButton() noexcept       { return basicButton; }
    Button& XgetAdvancedButton() noexcept    { return advancedButton; }
    Button& XgetOkButton() noexcept          { return okButton; }
    Button& XgetCancelButton() noexcept      { return cancelButton; }
    Label& XgetMessageLabel() noexcept       { return messageLabel; }

    static constexpr int C_resultOk = 1;
    static constexpr int C_resultCancel = 0;
    static constexpr int C_scrollBarThickness = 35;

    static XScrollWindow* C_configScroll;
    static XControlConfigScreen* C_configScreen;
    static XScrollWindow* C_configAdvanceScroll;
    static XControlConfigAdvanceScreen* C_configAdvanceScreen;
    static XControlConfirmScreen* C_confirmScreen;

    void resized() override;
    void buttonClicked (Button* button) override;

private:
    Label messageLabel;
    TextButton basicButton;
    TextButton advancedButton;
    TextButton okButton;
    TextButton cancelButton;
    bool basicPageShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlConfigDialog)
};
