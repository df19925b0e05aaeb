#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"

/*  The controller's full-screen about screen: the product title, logo and version, the legal
    notice, the terms of use, the web address and OK, over the background picture. */
class PalvetAboutScreen : public PalvetBaseScreen
{
public:
    PalvetAboutScreen();
    ~PalvetAboutScreen() override;

    Button& XgetOkButton() noexcept    { return okButton; }

    // Where the title, version and logo are drawn, from the last layout.
    Rectangle<int> XgetTitleBounds() const noexcept      { return titleBox; }
    Rectangle<int> XgetVersionBounds() const noexcept    { return versionBox; }
    Rectangle<int> XgetLogoBounds() const noexcept       { return logoBox; }

    static constexpr const char* C_productTitle = "PALVET CONTROLLER";
    static constexpr const char* C_webAddress = "https://www.korvel.example";

    void paint (Graphics& g) override;
    void resized() override;
    // OK sends action 0 to the screen listeners.
    void buttonClicked (Button* button) override;

private:
    Label noticeLabel;
    Label termsLabel;
    Label webAddressLabel;
    TextButton okButton;
    Rectangle<int> logoBox, titleBox, noticeBox, termsBox, webAddressBox, okBox, versionBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetAboutScreen)
};

/*  Shows the about screen and finishes with 0 when its OK is pressed. */
class PalvetAboutDialog : public XBaseDialog,
                          public Component,
                          public XSingletonDialog<PalvetAboutDialog>
{
public:
    PalvetAboutDialog();
    ~PalvetAboutDialog() override;

    // Action 0 finishes with 0; other actions are ignored.
    void XdialogScreenActionHandler (KorvelDialogScreenAction action) override;

    static PalvetAboutScreen* C_aboutScreen;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetAboutDialog)
};
