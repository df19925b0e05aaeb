#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

/*  Asks "Exit Control Panel?" with Ok (result 0) and Cancel (result 1). */
class XControlExitDialog : public XBaseDialog,
                           public Component,
                           public Button::Listener,
                           public XSingletonDialog<XControlExitDialog>
{
public:
    XControlExitDialog();
    ~XControlExitDialog() override;

    Button& XgetOkButton() noexcept        { return okButton; }
    Button& XgetCancelButton() noexcept    { return cancelButton; }
    Label& XgetMessageLabel() noexcept     { return messageLabel; }

    static constexpr int C_resultExit = 0;
    static constexpr int C_resultStay = 1;

    void resized() override;
    void buttonClicked (Button* button) override;

private:
    Label messageLabel;
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlExitDialog)
};
