#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPalvetScreenParts.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

XScrollWindow* PalvetConfigDialog::C_configScroll = nullptr;
PalvetConfigScreen* PalvetConfigDialog::C_configScreen = nullptr;
XScrollWindow* PalvetConfigDialog::C_configAdvanceScroll = nullptr;
PalvetConfigAdvanceScreen* PalvetConfigDialog::C_configAdvanceScreen = nullptr;
PalvetConfigConfirmScreen* PalvetConfigDialog::C_confirmScreen = nullptr;
PalvetConfigHelpScreen* PalvetConfigDialog::C_helpScreen = nullptr;

namespace
{
    // The page's width, less the vertical bar's thickness when its window shows the bar.
    template <class Page>
    void xsetPageWidth (Page& page, XScrollWindow& window, int width)
    {
        page.XsetScreenWidth (width);
        if (window.getVerticalScrollBar().isVisible())
            page.XsetScreenWidth (width - PalvetConfigDialog::C_scrollBarThickness);
    }
}

PalvetConfigDialog::PalvetConfigDialog()
{
    auto* settings = XSystemSetting::XgetInstance();
    XPalvetScreenParts::XsetUpLabel (heading, XLiteral::XgetString (25), settings->mediumLabelLookAndFeel.get(),
                                     PalvetBaseScreen::C_captionColour, Justification::centredTop);

    const std::pair<TextButton*, int> buttons[] = { { &basicButton, 665 }, { &advancedButton, 666 },
                                                    { &okButton, 943 }, { &cancelButton, 944 } };
    for (const auto& [button, label] : buttons)
        XPalvetScreenParts::XsetUpButton (*button, label, this);

    C_configScreen = new PalvetConfigScreen();
    C_configScroll = XPalvetScreenParts::XmakeScrollWindow (*C_configScreen, C_scrollBarThickness);
    C_configAdvanceScreen = new PalvetConfigAdvanceScreen();
    C_configAdvanceScroll = XPalvetScreenParts::XmakeScrollWindow (*C_configAdvanceScreen, C_scrollBarThickness);
    C_confirmScreen = new PalvetConfigConfirmScreen();
    C_helpScreen = new PalvetConfigHelpScreen();

    C_configScreen->XaddScreenListener (this);
    C_configAdvanceScreen->XaddScreenListener (this);
    C_confirmScreen->XaddScreenListener (this);
    C_helpScreen->XaddScreenListener (this);

    addAndMakeVisible (heading);
    addChildComponent (basicButton);
    addAndMakeVisible (advancedButton);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (C_configScroll);
    addChildComponent (C_configAdvanceScroll);
    addChildComponent (C_confirmScreen);
    addChildComponent (C_helpScreen);
    setSize (480, 260);
}

PalvetConfigDialog::~PalvetConfigDialog()
{
    XPalvetScreenParts::XclearLooks ({ &heading, &basicButton, &advancedButton, &okButton, &cancelButton });

    XPalvetScreenParts::XdeleteScrollWindow (C_configScroll);
    XPalvetScreenParts::XdeleteScrollWindow (C_configAdvanceScroll);
    delete std::exchange (C_configScreen, nullptr);
    delete std::exchange (C_configAdvanceScreen, nullptr);
    delete std::exchange (C_confirmScreen, nullptr);
    delete std::exchange (C_helpScreen, nullptr);
}

void PalvetConfigDialog::XloadDialogData()
{
    if (C_configScreen != nullptr)
        C_configScreen->XloadDialogData();
    if (C_configAdvanceScreen != nullptr)
        C_configAdvanceScreen->XloadDialogData();
}

int PalvetConfigDialog::xgetDialogBottomMinHeight() const
{
    return displayState == 0 || displayState == 1 ? 170 : 0;
}

void PalvetConfigDialog::xdisplayBasicSetup (bool basic)
{
    basicPage = basic;
    C_configScroll->setVisible (basic);
    advancedButton.setVisible (basic);
    C_configAdvanceScroll->setVisible (! basic);
    basicButton.setVisible (! basic);
    displayState = basic ? 0 : 1;
    resized();
}

void PalvetConfigDialog::XshowScreens (bool settingsPage, bool confirmation, bool helpPage)
{
    (basicPage ? C_configScroll : C_configAdvanceScroll)->setVisible (settingsPage);
    (basicPage ? (Component&) advancedButton : (Component&) basicButton).setVisible (settingsPage);
    C_helpScreen->setVisible (helpPage);
    C_confirmScreen->setVisible (confirmation);
    okButton.setVisible (settingsPage);
    cancelButton.setVisible (settingsPage);
    heading.setVisible (settingsPage);

    if (settingsPage)
        displayState = basicPage ? 0 : 1;
    else if (helpPage)
        displayState = 2;
    else if (confirmation)
        displayState = 3;
    resized();
}

void PalvetConfigDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    // The help button's action, the caption that titles its page and the help text.
    static constexpr int helpPages[][3] = { { KorvelDialogScreenActionHelp1, 265, 670 },
                                            { KorvelDialogScreenActionHelp2, 273, 671 },
                                            { KorvelDialogScreenActionHelp3, 534, 672 },
                                            { KorvelDialogScreenActionHelp4, 667, 673 } };
    for (const auto& page : helpPages)
    {
        if (page[0] == (int) action)
        {
            C_helpScreen->XsetMessages (XLabelText::XgetLabel (page[1]), XLabelText::XgetLabel (page[2]));
            XshowScreens (false, false, true);
            return;
        }
    }

    if (action == KorvelDialogScreenActionHelpReturn)
        XshowScreens (true, false, false);
}

bool PalvetConfigDialog::xstoreSettings()
{
    if (C_configScreen == nullptr || C_configAdvanceScreen == nullptr)
        return false;

    XControlConfigScreen::XstoreBasicChoices (C_configScreen->XgetLanguageSelectedID(), C_configScreen->XgetIpAddress());
    XControlConfigAdvanceScreen::XstoreChoices (C_configAdvanceScreen->XgetToranceSelectedID(), C_configAdvanceScreen->XgetPeriodicDSPSyncSelectedID(),
                                                C_configAdvanceScreen->Xget3rdPartyPeriodicSyncSelectedID(), C_configAdvanceScreen->XgetFullRead());
    auto* settings = XSystemSetting::XgetInstance();
    // Saved whether anything changed or not; a failed save is logged by the settings.
    settings->XsaveSystemXML();
    return true;
}

void PalvetConfigDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        xdisplayBasicSetup (true);
        XcloseDialog (xstoreSettings() ? C_resultSaved : C_resultCancelled);
    }
    else if (button == &cancelButton)
    {
        xdisplayBasicSetup (true);
        XcloseDialog (C_resultCancelled);
    }
    else if (button == &basicButton && ! basicPage)
    {
        xdisplayBasicSetup (true);
    }
    else if (button == &advancedButton && basicPage)
    {
        xdisplayBasicSetup (false);
    }
}

void PalvetConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    const bool landscape = w > h;
    const int left = w * 13 / 20, right = w * 7 / 20;

    int bottom = 0;
    if (displayState == 0 || displayState == 1)
    {
        const int reserve = landscape ? 0 : xgetDialogBottomMinHeight();
        int basicBottom = 0, advancedBottom = 0;
        C_configScreen->xrepositionScreenElement (h, reserve, basicBottom);
        C_configAdvanceScreen->xrepositionScreenElement (h, reserve, advancedBottom);
        bottom = jmin (basicBottom, advancedBottom);
    }
    else if (displayState == 2)
    {
        C_helpScreen->xrepositionScreenElement (h, 0, bottom);
    }

    const int pageWidth = landscape ? left : w;
    for (auto* window : { C_configScroll, C_configAdvanceScroll })
        window->setBounds (0, 0, pageWidth, landscape ? h : h - bottom);
    xsetPageWidth (*C_configScreen, *C_configScroll, pageWidth);
    xsetPageWidth (*C_configAdvanceScreen, *C_configAdvanceScroll, pageWidth);
    C_confirmScreen->setBounds (0, 0, w, h);
    C_helpScreen->XsetScreenWidth (w);

    if (landscape)
    {
        const int buttonWidth = (int) (0.9 * right);
        const int x = left + (right - buttonWidth) / 2;
        const int y = (h - 255) / 2;
        basicButton.setBounds (x, y, buttonWidth, 55);
        advancedButton.setBounds (x, y, buttonWidth, 55);
        okButton.setBounds (x, y + 70, buttonWidth, 55);
        cancelButton.setBounds (x, y + 140, buttonWidth, 55);
        heading.setBounds (x, y + 215, buttonWidth, 60);
    }
    else
    {
        const int buttonWidth = jmin (350, (int) (0.9 * w));
        const int x = (w - buttonWidth) / 2;
        int y = h - bottom;
        basicButton.setBounds (x, y, buttonWidth, 55);
        advancedButton.setBounds (x, y, buttonWidth, 55);
        y += 65;
        const int half = (int) (0.48 * buttonWidth);
        okButton.setBounds (x, y, half, 55);
        cancelButton.setBounds (x + half + (buttonWidth - 2 * half), y, half, 55);
        y += 65;
        heading.setBounds (x, y, buttonWidth, 60);
    }
}
