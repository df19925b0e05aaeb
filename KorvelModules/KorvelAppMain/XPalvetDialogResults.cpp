#include "KorvelAppMain/XPalvet.h"

#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlExitDialog.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

//==============================================================================
void XPalvet::xputDialogUp (XBaseDialog* dialog, Component* component, int dialogID, bool takeMenuBarAway)
{
    xhideControlScreens();
    if (menuBar != nullptr)
        menuBar->XenableAllButtons (false);

    dialog->XsetDialogID (dialogID);
    dialog->XaddDialogButtonListener (this);

    component->setBounds (getLocalBounds());
    currentDialog = component;
    currentBaseDialog = dialog;
    addAndMakeVisible (component);
    component->toFront (true);
    dialogShown = true;
    if (closingOverlay.getParentComponent() == this)
        closingOverlay.toFront (false);

    if (takeMenuBarAway)
        xtakeMenuBarAway();
    repaint();
}

void XPalvet::xtakeMenuBarAway()
{
    if (menuBar != nullptr && menuBar->getParentComponent() == this)
    {
        menuBar->XmenuBarDisplayed (false);
        removeChildComponent (menuBar.get());
    }
}

void XPalvet::xtakeDialogDown (XBaseDialog* dialog, Component* component)
{
    if (dialog != nullptr)
        dialog->XremoveDialogButtonListener (this);
    currentDialog = nullptr;
    currentBaseDialog = nullptr;
    if (component != nullptr && component->getParentComponent() == this)
        removeChildComponent (component);
    dialogShown = false;
    xrestoreControlScreens();
    if (menuBar != nullptr)
        menuBar->XenableAllButtons (true);
    repaint();
}

void XPalvet::xtakeCurrentDialogDown()
{
    xtakeDialogDown (currentBaseDialog, currentDialog);
}

void XPalvet::xremoveOutstandingDialog()
{
    xtakeCurrentDialogDown();
}

void XPalvet::xshowPasswordDialog (const String& message, int dialogID)
{
    auto* password = PalvetPasswordDialog::XgetInstance();
    password->XsetMessage (message, true);
    xputDialogUp (password, password, dialogID, false);
}

// A page asked for while a dialog was up is served once no dialog is up any more.
void XPalvet::xserveWaitingPageRequest()
{
    if (dialogShown || waitingPageRequest < 0)
        return;
    const int page = std::exchange (waitingPageRequest, -1);
    XmenuPageChangeHandler (page);
}

//==============================================================================
void XPalvet::XmenuButtonActionHandler (KorvelControlMenuButtonID button)
{
    switch ((int) button)
    {
        case 0:
            if (! dialogShown)
            {
                auto* exitDialog = XControlExitDialog::XgetInstance();
                xputDialogUp (exitDialog, exitDialog, 10, true);
            }
            break;

        case 1:
        case 2:
            if (! dialogShown)
            {
                const int passwordID = (int) button == 1 ? 7 : 9;
                if (controlDevice != nullptr && controlDevice->XgetConfigPassword().isNotEmpty())
                {
                    xshowPasswordDialog (XLabelText::XgetLabel (952), passwordID);
                }
                else
                {
                    xhideControlScreens();
                    if (menuBar != nullptr)
                        menuBar->XenableAllButtons (false);
                    XdialogButtonPressedHandler (passwordID, 0);
                }
            }
            break;

        case 3:
            if (! dialogShown)
            {
                auto* about = PalvetAboutDialog::XgetInstance();
                xputDialogUp (about, about, 4, true);
            }
            break;

        case 4:
            if (! dialogShown && ! pageDisplays.isEmpty())
            {
                auto* selection = PalvetScreenSelectionDialog::XgetInstance();
                Array<XControlDisplay*> displays;
                for (auto* display : pageDisplays)
                    displays.add (display);
                selection->XsetScreensSelection (&displays, getWidth(), getHeight());
                xputDialogUp (selection, selection, 3, true);
            }
            break;

        case 5:
            xlogoutPage();
            break;

        case 6:
            if (menuBar != nullptr && menuBar->getParentComponent() == this)
            {
                menuBar->XmenuBarDisplayed (false);
                removeChildComponent (menuBar.get());
            }
            break;

        default:
            XLogger::Xlog (XLogLevelError, "XPalvet->XmenuButtonActionHandler: Invalid Button ID");
            break;
    }
}

//==============================================================================
void XPalvet::XdialogButtonPressedHandler (int dialogID, int result)
{
    switch (dialogID)
    {
        case 1:
        case 4:
            xtakeCurrentDialogDown();
            break;

        case 2:
            xtakeCurrentDialogDown();
            if (PalvetNetworkConfigDialog::XgetInstance()->XneedReloadConfig())
            {
                // A new panel file waits like any other reload when an event is pending; its load
                // starts the netlist check afresh.
                reloadRequest = true;
                xserveRemoteRequests();
            }
            break;

        case 3:
        {
            xtakeCurrentDialogDown();
            const int page = result - 1;
            if (page >= 0 && page != currentPage)
                XmenuPageChangeHandler (page);
            else if (currentPage < 0)
                xwaitForAnyPageLogin();
            break;
        }

        case 5:   xhostAddressChosen (result); break;
        case 6:   xpagePasswordAnswered (result); break;
        case 7:
        case 9:   xconfigurationPasswordAnswered (dialogID, result); break;
        case 8:   xaccessPasswordAnswered (result); break;

        case 10:
            if (result == 0)
            {
                XcheckAndPrepareToExitApplication();
                if (timerEvent == C_eventNone || timerEvent == C_eventIdentifyBlink || timerEvent == C_eventHousekeeping)
                    xarmEvent (C_eventQuit, settings.quitDelayMs);
            }
            else
            {
                xtakeCurrentDialogDown();
            }
            break;

        case 11:
            xtakeCurrentDialogDown();
            xarmEvent (C_eventStartup, settings.startupDelayMs);
            break;

        default:
            break;
    }

    xserveWaitingPageRequest();
}

void XPalvet::xhostAddressChosen (int result)
{
    xtakeCurrentDialogDown();

    StringArray ips, macs;
    XUtility::XgetSystemFilteredIPAddressList (ips);
    XUtility::XgetSystemFilteredMacAddressList (macs);

    if (result <= 0 || result > ips.size())
    {
        XLogger::Xlog (XLogLevelError, "XPalvet->XdialogButtonPressedHandler: User did not select IP address. Abort!");
        XMessageBox::XshowOkCancelMessage (XLiteral::XgetString (26));
        xrequestQuit();
        return;
    }

    const int index = result - 1;
    auto* system = XSystemSetting::XgetInstance();
    String mac = C_offlineMacAddress;
    if (macs.contains (system->LAST_USED_MAC, true))
        mac = system->LAST_USED_MAC;
    else if (index < macs.size())
        mac = macs[index];
    else if (! macs.isEmpty())
        mac = macs[0];

    xinitializeOwnIdentity (ips[index], ips, mac);
    xarmEvent (C_eventServices, settings.servicesDelayMs);
}

void XPalvet::xpagePasswordAnswered (int result)
{
    xtakeCurrentDialogDown();
    const bool pageShown = isPositiveAndBelow (currentPage, pageDisplays.size());

    if (result == 0 && isPositiveAndBelow (pendingPage, pageDisplays.size()))
    {
        const String entered = PalvetPasswordDialog::XgetInstance()->XgetPassword();
        if (entered == pagePasswords[pendingPage])
        {
            enteredPasswords.set (pendingPage, entered);
            xchangePage (pendingPage);
        }
        else if (! pageShown)
        {
            xwaitForAnyPageLogin();
        }
        else
        {
            xshowPasswordDialog (XLabelText::XgetLabel (948), 6);
        }
        return;
    }

    if (! pageShown)
        xwaitForAnyPageLogin();
}

void XPalvet::xconfigurationPasswordAnswered (int dialogID, int result)
{
    // The page stays hidden: the settings or network dialog follows, or the page comes back.
    if (currentBaseDialog != nullptr)
        currentBaseDialog->XremoveDialogButtonListener (this);
    if (currentDialog != nullptr && currentDialog->getParentComponent() == this)
        removeChildComponent (currentDialog);
    currentDialog = nullptr;
    currentBaseDialog = nullptr;
    dialogShown = false;

    const String configPassword = controlDevice != nullptr ? controlDevice->XgetConfigPassword() : String();
    const bool accepted = result == 0
                          && (configPassword.isEmpty() || PalvetPasswordDialog::XgetInstance()->XgetPassword() == configPassword);

    if (accepted)
    {
        if (dialogID == 7)
        {
            auto* config = PalvetConfigDialog::XgetInstance();
            config->XloadDialogData();
            xputDialogUp (config, config, 1, true);
        }
        else
        {
            auto* network = PalvetNetworkConfigDialog::XgetInstance();
            network->XloadDialogData();
            xputDialogUp (network, network, 2, true);
        }
        return;
    }

    xrestoreControlScreens();
    if (menuBar != nullptr)
        menuBar->XenableAllButtons (true);
    repaint();
}

void XPalvet::xaccessPasswordAnswered (int result)
{
    xtakeCurrentDialogDown();

    if (result == 0)
    {
        const String entered = PalvetPasswordDialog::XgetInstance()->XgetPassword();
        if (controlDevice != nullptr && entered == controlDevice->XgetAccessPassword())
        {
            accessGranted = true;
            accessCountdown = controlDevice->XgetAccessTimeout();
            // The page the user asked for opens, also when it was chosen from the log-in wait.
            if (isPositiveAndBelow (pendingPage, pageDisplays.size()))
                XmenuPageChangeHandler (pendingPage);
            else
                xwaitForAnyPageLogin();
        }
        else
        {
            xshowPasswordDialog (XLiteral::XgetString (488), 8);
        }
        return;
    }

    // Cancelled: the panel stays closed. A page that was on show goes, and the user logs in
    // again from the page selection.
    xremoveCurrentPage();
    xwaitForAnyPageLogin();
}
