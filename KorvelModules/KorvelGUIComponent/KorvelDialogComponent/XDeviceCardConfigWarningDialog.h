#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

/*  "Device I/O Config Conflict Warning": shown after a project device was mapped to a unit whose
    reported cards differ from the design's. It only informs; "Ok" closes it with 0. The opener
    sets it up for the pair and shows it with XModalDialog (resizable, closed by Escape, dialog
    ID 0).

    One instance for the process; its screen and scroll window are members and live as long. */
class XDeviceCardConfigWarningDialog : public XBaseDialog,
                                       public Component,
                                       public Button::Listener,
                                       public XSingletonDialog<XDeviceCardConfigWarningDialog>
{
public:
    XDeviceCardConfigWarningDialog();
    ~XDeviceCardConfigWarningDialog() override;

    // Both are needed.
    void XsetupDialog (XTaldorDevice* device, XTaldorPhysicalDevice* physical);

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    XDeviceCardConfigWarningScreen& XgetScreen() noexcept    { return warningScreen; }
    XScrollWindow& XgetScrollWindow() noexcept               { return warningScroll; }
    TextButton& XgetOkButton() noexcept                      { return okButton; }
    Label& XgetMismatchLabel() noexcept                      { return mismatchLabel; }

    static constexpr int C_dialogWidth = 600;
    static constexpr int C_dialogHeight = 460;
    static constexpr int C_bottomAreaHeight = 100;
    static constexpr int C_buttonAreaHeight = 40;
    static constexpr int C_buttonWidth = 70;
    static constexpr int C_buttonHeight = 30;
    static constexpr int C_okResult = 0;

private:
    XDeviceCardConfigWarningScreen warningScreen;
    XScrollWindow warningScroll;
    Label mismatchLabel;
    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceCardConfigWarningDialog)
};
