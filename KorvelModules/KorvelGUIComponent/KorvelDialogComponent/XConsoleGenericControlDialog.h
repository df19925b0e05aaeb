#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XControlBaseComponent;
class XConsoleGenericControlScreen;
class XDSPGenericParameterID;
class XScrollWindow;

/*  The generic-protocol control dialog: the screen that edits a control's generic parameter ID
    in a scroll window above "Ok" and "Cancel". "Ok" writes the screen's working copy into the
    control's ID and ends with 0; "Cancel", the close button and Escape end with 1 and write
    nothing. */
class XConsoleGenericControlDialog : public XBaseDialog,
                                     public Component,
                                     public Button::Listener,
                                     public XSingletonDialog<XConsoleGenericControlDialog>
{
public:
    XConsoleGenericControlDialog();
    ~XConsoleGenericControlDialog() override;

    void XsetupDialog (XControlBaseComponent* control, XDSPGenericParameterID* id);
    void XdeactivateDialog();

    // The dialog set up for the control and its ID, as the control views' dialog provider hands it out.
    static Component* XsetupGenericControlDialog (XControlBaseComponent* control, XDSPGenericParameterID* id);

    static XConsoleGenericControlScreen* XgetScreen() noexcept    { return C_genericScreen; }
    Button& XgetOkButton() noexcept                                { return okButton; }
    Button& XgetCancelButton() noexcept                            { return cancelButton; }

    static constexpr int C_resultOk = 0;
    static constexpr int C_resultCancel = 1;

    int XgetCancelResult() const override    { return C_resultCancel; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    static inline XScrollWindow* C_genericScroll = nullptr;
    static inline XConsoleGenericControlScreen* C_genericScreen = nullptr;

    XControlBaseComponent* control = nullptr;
    XDSPGenericParameterID* controlParamID = nullptr;
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleGenericControlDialog)
};
