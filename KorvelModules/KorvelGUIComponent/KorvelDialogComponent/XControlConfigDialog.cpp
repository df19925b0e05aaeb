/*
 * Builds the settings dialog from two scrollable pages that take turns in the same area, plus a
 * confirm screen that covers the whole dialog. The screens and scroll windows hang on static
 * pointers, which the constructor sets and the destructor deletes and clears, so the code relies
 * on one live dialog at a time. XloadDialogData fills the pages from XSystemSetting; "Ok" reads
 * them back, stores the choices in the settings object and then has that object write its file.
 * Page changes go through xdisplayBasicSetup, which keeps the page flag and the visible parts in
 * step.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfirmScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

namespace XControlConfigDialogParts
{
    // The caller owns both the returned window and the page: the `false` given to
    // setViewedComponent keeps the window from deleting the page, so the destructor has to delete
    // each of them itself.
    XScrollWindow* xmakeScroll (Component& page)
    {
        auto* scroll = new XScrollWindow();
        scroll->XsetScrollBar (true, false);
        scroll->XshowVerticalScrollBarInAllPlatform (true);
        scroll->XsetScrollBarThickness (XControlConfigDialog::C_scrollBarThickness);
        scroll->setViewedComponent (&page, false);
        return scroll;
    }
}

// Null except while a dialog exists. A second dialog alive at the same time would overwrite these
// pointers, and the first destructor to run would then delete the wrong objects.
XScrollWindow* XControlConfigDialog::C_configScroll = nullptr;
XControlConfigScreen* XControlConfigDialog::C_configScreen = nullptr;
XScrollWindow* XControlConfigDialog::C_configAdvanceScroll = nullptr;
XControlConfigAdvanceScreen* XControlConfigDialog::C_configAdvanceScreen = nullptr;
XControlConfirmScreen* XControlConfigDialog::C_confirmScreen = nullptr;

XControlConfigDialog::XControlConfigDialog()
    : basicButton (XLabelText::XgetLabel (665)),
      advancedButton (XLabelText::XgetLabel (666)),
      okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    C_configScreen = new XControlConfigScreen();
    C_configScreen->XaddScreenListener (this);
    C_configScroll = XControlConfigDialogParts::xmakeScroll (*C_configScreen);
    C_configAdvanceScreen = new XControlConfigAdvanceScreen();
    C_configAdvanceScroll = XControlConfigDialogParts::xmakeScroll (*C_configAdvanceScreen);
    C_confirmScreen = new XControlConfirmScreen();
    C_confirmScreen->XaddScreenListener (this);

    messageLabel.setText (XLiteral::XgetString (25), dontSendNotification);
    messageLabel.setColour (Label::textColourId, Colours::red);
    messageLabel.setFont (Font (XLookAndFeel::C_fontSizeMedium));
    messageLabel.setJustificationType (Justification::centred);
    messageLabel.setInterceptsMouseClicks (false, false);

    for (auto* button : { &basicButton, &advancedButton, &okButton, &cancelButton })
        button->addListener (this);

    // The initial visibility has to match `basicPageShown = true`: the basic page and the Advanced
    // button show, while the advanced page, the Basic button and the confirm screen are added
    // hidden.
    addAndMakeVisible (C_configScroll);
    addChildComponent (C_configAdvanceScroll);
    addChildComponent (C_confirmScreen);
    addAndMakeVisible (messageLabel);
    addChildComponent (basicButton);
    addAndMakeVisible (advancedButton);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    // Comes last because setSize calls resized() at once, and resized() uses the scroll windows
    // and screens without a null check.
    setSize (480, 260);
}

XControlConfigDialog::~XControlConfigDialog()
{
    // The scroll windows let go of their pages first, so that neither keeps a pointer to a page
    // deleted below. The listeners are also removed while the screens still exist.
    C_configScroll->setViewedComponent (nullptr, false);
    C_configAdvanceScroll->setViewedComponent (nullptr, false);
    C_configScreen->XremoveScreenListener (this);
    C_confirmScreen->XremoveScreenListener (this);
    removeAllChildren();
    // std::exchange clears the static pointer before the delete runs, so code reached during the
    // deletion finds null and not a half-destroyed object.
    delete std::exchange (C_confirmScreen, nullptr);
    delete std::exchange (C_configAdvanceScreen, nullptr);
    delete std::exchange (C_configAdvanceScroll, nullptr);
    delete std::exchange (C_configScreen, nullptr);
    delete std::exchange (C_configScroll, nullptr);
}

// Has to run before "Ok" can be pressed. The constructors select nothing, and storing such pages
// would put an empty address in LAST_USED_IP and turn FULL_PARAM_READ off.
void XControlConfigDialog::XloadDialogData()
{
    if (C_configScreen != nullptr)
        C_configScreen->XloadDialogData();
    if (C_configAdvanceScreen != nullptr)
        C_configAdvanceScreen->XloadDialogData();
}

void XControlConfigDialog::XshowConfirmScreen (bool show)
{
    C_configScroll->setVisible (! show);
    C_confirmScreen->setVisible (show);
    // The casts give the list one element type; without them the loop could not deduce a type from
    // buttons and a label.
    for (Component* part : { (Component*) &advancedButton, (Component*) &okButton, (Component*) &cancelButton,
                             (Component*) &messageLabel })
        part->setVisible (! show);
}

void XControlConfigDialog::xdisplayBasicSetup (bool basic)
{
    basicPageShown = basic;
    C_configScroll->setVisible (basic);
    C_configAdvanceScroll->setVisible (! basic);
    basicButton.setVisible (! basic);
    advancedButton.setVisible (basic);
}

void XControlConfigDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        // Switching the page changes visibility only, so the selections on both pages can still be
        // read below. After a failed write the dialog therefore stays open on the basic page.
        xdisplayBasicSetup (true);
        if (C_configScreen == nullptr || C_configAdvanceScreen == nullptr)
        {
            XcloseDialog (C_resultCancel);
            return;
        }

        // The choices reach the settings object before the file is written, and a failed write
        // does not take them back: a later "Cancel" closes the dialog with them still in memory.
        XControlConfigScreen::XstoreBasicChoices (C_configScreen->XgetLanguageSelectedID(), C_configScreen->XgetIpAddress());
        XControlConfigAdvanceScreen::XstoreChoices (C_configAdvanceScreen->XgetToranceSelectedID(),
                                                    C_configAdvanceScreen->XgetPeriodicDSPSyncSelectedID(),
                                                    C_configAdvanceScreen->Xget3rdPartyPeriodicSyncSelectedID(),
                                                    C_configAdvanceScreen->XgetFullRead());

        // Written whether anything changed or not. A file that cannot be written is no silent
        // outcome: the user is told and the dialog stays, so that "Ok" tries again.
        auto* settings = XSystemSetting::XgetInstance();
        if (! settings->XsaveSystemXML())
        {
            XMessageBox::XshowWarningMessage ("The settings could not be written to \""
                                              + settings->systemDataFolder.XgetCopy() + "/" + XSystemSetting::C_settingsFileName
                                              + "\". The changes are kept until the application ends; press Ok to try again.");
            return;
        }
        XcloseDialog (C_resultOk);
    }
    else if (button == &cancelButton)
    {
        xdisplayBasicSetup (true);
        XcloseDialog (C_resultCancel);
    }
    else if (button == &basicButton && ! basicPageShown)
    {
        xdisplayBasicSetup (true);
    }
    else if (button == &advancedButton && basicPageShown)
    {
        xdisplayBasicSetup (false);
    }
}

void XControlConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The scroll windows are sized before the pages, because XsetScreenWidth derives the page
    // height from the parent's height. At 480 x 260 the page area is 165 high, the page button
    // sits at y 165, Ok and Cancel at 205 and the message at 240.
    C_configScroll->setSize (w, h - 95);
    C_configAdvanceScroll->setSize (w, h - 95);
    C_configScreen->XsetScreenWidth (w);
    C_configAdvanceScreen->XsetScreenWidth (w);
    C_confirmScreen->setBounds (0, 0, w, h);
    messageLabel.setBounds (0, h - 20, w, 15);
    okButton.setBounds (w / 2 - 110, h - 55, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 55, 70, 30);
    basicButton.setBounds ((w - 200) / 2, h - 95, 200, 30);
    advancedButton.setBounds ((w - 200) / 2, h - 95, 200, 30);
}
