#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

class XTaldorDevice;

/*  "Device Option Configuration": the option cards, Dante card and project roles of a Taldor
    device that was just dropped into a project. Every choice is applied to the device as it is
    made; "Ok" only closes the dialog (result 0). The opener sets it up for the device and shows
    it with XModalDialog (resizable, not closed by Escape, dialog ID 2).

    One instance for the process; its screen and scroll window are members and live as long. */
class XDeviceCardConfigDialog : public XBaseDialog,
                                public Component,
                                public Button::Listener,
                                public XSingletonDialog<XDeviceCardConfigDialog>
{
public:
    XDeviceCardConfigDialog();
    ~XDeviceCardConfigDialog() override;

    // Activates the screen for the device.
    void XsetupDialog (XTaldorDevice* device);

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    XDeviceCardConfigScreen& XgetScreen() noexcept    { return configScreen; }
    XScrollWindow& XgetScrollWindow() noexcept        { return configScroll; }
    TextButton& XgetOkButton() noexcept               { return okButton; }

    static constexpr int C_dialogWidth = 750;
    static constexpr int C_dialogHeight = 760;
    static constexpr int C_buttonAreaHeight = 40;
    static constexpr int C_buttonWidth = 70;
    static constexpr int C_buttonHeight = 30;
    static constexpr int C_okResult = 0;

private:
    XDeviceCardConfigScreen configScreen;
    XScrollWindow configScroll;
    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceCardConfigDialog)
};
