/*
 * Runs the control panel as a chain of one-shot timer events: start-up finds a network address and
 * sets the panel's own identity, the services event starts the network services and loads the
 * pages, and housekeeping then re-arms itself. timerEvent holds the single pending event, so
 * arming another replaces it, and eventRunning keeps a nested message loop from starting a second
 * one. Control-port requests are posted to the message thread, kept as flags and served between
 * events. Suspend and resume of the services run on a worker, and the destructor takes everything
 * down in a fixed order.
 */
#include "KorvelAppMain/XPalvet.h"
#include "BinaryData.h"

#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleControlDialogProvider.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkShutdown.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyShutdown.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <csignal>

const String XPalvet::C_nullIPAddress ("0.0.0.0");
// The constructor takes its settings from here, so values meant for start-up must be set before
// the panel is made.
XPalvetSettings XPalvet::C_settings;
std::function<void()> XPalvet::C_quitRequestHandler;

namespace
{
    const Colour C_titleColour (0xff2486ff);
    constexpr const char* C_titleText = "PALVET CONTROLLER";
    // The two opacities the identify overlay alternates between; it starts at the low one.
    constexpr float C_identifyAlphaLow = 0.5f;
    constexpr float C_identifyAlphaHigh = 0.8f;

    // An unknown or empty resource gives a null Image, not a failure; paint() tests isValid()
    // before it draws one.
    Image xloadResourceImage (const char* name)
    {
        int size = 0;
        if (const char* data = BinaryData::getNamedResource (name, size); data != nullptr && size > 0)
            return ImageCache::getFromMemory (data, size);
        return {};
    }

    // The network services that run, in the order sleep, wake and shut-down take them, each with
    // its name for the log: the Cabrelon, Taldor and 3rd-party services when the services event
    // started them, the generic-protocol service when that event or a panel load did. Offline,
    // or before the services event, the others never ran: a resume would open their servers for
    // an identity they were never given.
    template <typename Visit>
    void xvisitRunningServices (bool servicesStarted, bool genericStarted, Visit&& visit)
    {
        if (servicesStarted)
        {
            visit (*XCabrelonService::XgetInstance(), "Cabrelon service");
            visit (*XTaldorService::XgetInstance(), "Taldor service");
            visit (*X3rdPartyService::XgetInstance(), "3rd-party service");
        }
        if (genericStarted)
            visit (*XGenericDSPService::XgetInstance(), "generic-protocol service");
    }

    // A size times a factor, cut toward zero as the screens are laid out.
    int xscaled (int size, double factor)
    {
        // A size of 480 with a factor of 0.29 is 139.2 and gives 139.
        return (int) ((double) size * factor);
    }
}

//==============================================================================
XPalvet::XPalvet()
    : serviceWorker (std::make_unique<XPalvetServiceWorker>()),
      settings (C_settings)
{
    // A write to a closed socket must fail with an error, not end the process.
    std::signal (SIGPIPE, SIG_IGN);

    XOem::XsetOem ((KorvelOemID) 0);
    auto* system = XSystemSetting::XgetInstance();
    system->XinitializeApplication ("TaldorControl", C_titleText, false, true);
    XLogger::Xlog (XLogLevelInfo, "XPalvet->XPalvet: Starting Control Panel");
    // JUCE keeps only a plain pointer to this object, so the destructor sets the default back to
    // null before it cleans up the system settings that hold it.
    if (system->lookAndFeel != nullptr)
        LookAndFeel::setDefaultLookAndFeel (system->lookAndFeel.get());

    logoImage = xloadResourceImage ("KorvelLogo_png");
    backgroundImage = xloadResourceImage ("PalvetBackground_png");
    alertImage = xloadResourceImage ("Alert_png");

    identifyOverlay.setColour (Label::backgroundColourId, Colours::brown.withAlpha (C_identifyAlphaLow));
    // Clicks pass through the overlay, so the pages under it can still be operated while the panel
    // flashes.
    identifyOverlay.setInterceptsMouseClicks (false, false);
    identifyBlinkState = false;

    // The setting is in seconds and the timer in milliseconds: 5 becomes 5000. With 0 the interval
    // stays 0, which xarmHousekeeping() replaces with its default and xhousekeepingEvent() takes
    // as no periodic 3rd-party read.
    housekeepingInterval = system->DSP_3RD_PARTY_PERIODIC_READ * 1000;

    // The size that resized() stored last time, or 800 x 480 if there is none. setSize() calls
    // resized() at once, before a menu bar or any page exists, so resized() has to cope with both
    // being absent.
    const int width = system->LAST_CONTROL_WIDTH;
    const int height = system->LAST_CONTROL_HEIGTH;
    if (width > 0 && height > 0)
        setSize (width, height);
    else
        setSize (800, 480);

    menuBarHeight = 100;
    tooltipWindow = std::make_unique<TooltipWindow> (this, 700);

    system->noNetworkMode = false;

    // The rest of the start-up runs from the timer, so the constructor returns first and the
    // splash screen can be painted.
    xarmEvent (C_eventStartup, settings.startupDelayMs);
    splashShown = true;
    panelLoadFailed = false;
    dialogShown = false;
}

// The order matters: first the timer, so that no event begins half-way through, then the queued
// sleep and wake work, then the pages, the services and last the process-wide objects.
XPalvet::~XPalvet()
{
    // The program's end: the window has closed and nothing is shown any more, so the message
    // thread may wait (bounded) for the threads it stops.
    const XMessageThreadCheck::XAllowedWait ending ("the controller's end, its window closed");
    stopTimer();

    // A sleep or wake still queued runs before the services stop; a worker that outlives its
    // wait is kept, never deleted under its running thread.
    if (! serviceWorker->XfinishAndStop (settings.serviceStopWaitMs))
        serviceWorker.release();
    // The dialog can outlive this panel, so it must not keep the panel as its listener.
    if (currentBaseDialog != nullptr)
        currentBaseDialog->XremoveDialogButtonListener (this);

    xdiscardPages();

    // networkUsed covers more than servicesStarted, because a panel load can have started the
    // generic-protocol service alone; xstopServices() tells the two cases apart.
    if (networkUsed)
        xstopServices();

    controlDevice.reset();

    // Only with this flag set does the panel's end also take down the process-wide singletons;
    // otherwise they stay in place after it.
    if (settings.releaseProcessResources)
    {
        // The device registry goes before the proxies its entries are bound to, for good: its
        // list file is written with its last change first, and a call that reaches it later
        // finds none.
        XPhysicalDeviceManager::XclearInstance (XAfterClear::noneEver);
        // The proxy layer ends for good: a call that reaches one of its managers later finds none.
        XProxyShutdown::XshutdownProxies();
        // The network tick and the clean-up thread end here, in the layer's own order, instead
        // of one by one: neither may outlive the framework.
        XNetworkShutdown::XshutdownNetwork();
        XGUIConstant::XcleanupConstant();
        XConsoleControlDialogProvider::XremoveProvider();
        XDialogManager::XcleanupDialogs();
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        XSystemSetting::XsingletonCleanup();
        tooltipWindow.reset();
        XDSPModuleComponent::XcleanupGlobalCopyBuffer();
        // The editors' copied components hold definitions: they go before the libraries.
        XBaseEditor::XcleanupEditorSystem();
        XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
        XMouseMoveEventFilter::XclearInstance();
    }

    XLogger::Xlog (XLogLevelInfo, "XPalvet->~XPalvet: Exiting Control");
    // Already empty if the block above ran, and resetting an empty pointer does nothing; this
    // serves the case where the process resources are kept.
    tooltipWindow.reset();
    if (menuBar != nullptr)
        menuBar->XremoveButtonClickListener (this);
}

// Stops what event 2 (or a load) started: proxy managers first, then each service with its
// thread; a thread that outlives its wait is logged and left alone, never killed.
void XPalvet::xstopServices()
{
    // The services event starts the proxy managers and registers the command listener in the same
    // run that sets this flag, so without it there is nothing of theirs to undo. A manager that
    // has already gone comes back as null and is passed over.
    if (servicesStarted)
    {
        if (const auto cabrelonDevices = XCabrelonDeviceProxyManager::XgetInstance())
            cabrelonDevices->XstopService();
        if (const auto taldorDevices = XTaldorDeviceProxyManager::XgetInstance())
            taldorDevices->XstopService();
        if (const auto dspValues = XDSPProxyManager::XgetInstance())
            dspValues->XstopService();
        XTaldorService::XgetInstance()->XremoveControlCommandListener (this);
    }

    xvisitRunningServices (servicesStarted, networkUsed, [this] (auto& service, const char* name)
    {
        // The service is told to stop before the wait for its thread, and its client is stopped
        // afterwards even if the thread stayed. The waits follow one another, so with all four
        // services running they can add up to four times serviceStopWaitMs.
        service.XstopService();
        if (! XNetworkIO::XstopThread (&service, settings.serviceStopWaitMs))
            XLogger::Xlog (XLogLevelError, String ("XPalvet->~XPalvet: ") + name + " thread did not stop; left running");
        service.XstopClient();
    });

    // With both flags down, a second call would visit no service.
    servicesStarted = false;
    networkUsed = false;
}

// The handler is static and so shared by the whole process: setting it again replaces the earlier
// one, and while it is empty a quit request does nothing.
void XPalvet::XsetQuitRequestHandler (std::function<void()> handler)
{
    C_quitRequestHandler = std::move (handler);
}

void XPalvet::xrequestQuit()
{
    if (C_quitRequestHandler)
        C_quitRequestHandler();
}

//==============================================================================
void XPalvet::xarmEvent (int event, int delayMs)
{
    // Whatever was pending is overwritten, and startTimer() restarts a running timer with the new
    // interval. A delay of 0 becomes 1 ms.
    timerEvent = event;
    startTimer (jmax (1, delayMs));
}

void XPalvet::xarmHousekeeping()
{
    xarmEvent (C_eventHousekeeping, housekeepingInterval > 0 ? housekeepingInterval : settings.housekeepingDefaultMs);
}

void XPalvet::timerCallback()
{
    // JUCE timers repeat until stopped. Stopping here makes each event one-shot, so a handler that
    // arms nothing leaves the chain at rest.
    stopTimer();

    // A blocking box inside the running event delivers this callback from its nested loop: the
    // event waits for the running one to end.
    if (eventRunning)
    {
        // timerEvent is left untouched, so the retry finds the same pending event.
        startTimer (jmax (1, settings.busyRetryMs));
        return;
    }

    // The pending event is cleared before the handler runs, because the handler may arm the next
    // one; clearing afterwards would wipe that out. Housekeeping may stay marked, since
    // xserveRemoteRequests() treats it like no event at all.
    const int event = timerEvent;
    if (event != C_eventHousekeeping)
        timerEvent = C_eventNone;

    eventRunning = true;
    xrunEvent (event);
    eventRunning = false;

    // Requests that arrived while the event ran were held back by eventRunning and get their turn
    // here.
    xserveRemoteRequests();
}

void XPalvet::xrunEvent (int event)
{
    switch (event)
    {
        case C_eventStartup:        xstartupEvent(); break;
        case C_eventServices:       xservicesEvent(); break;
        // Quitting waits until the closing overlay has been painted or its time has run out; until
        // then the event re-arms itself every busyRetryMs.
        case C_eventQuit:
            if (XmayQuitBehindTheClosingOverlay())
                xrequestQuit();
            else
                xarmEvent (C_eventQuit, settings.busyRetryMs);
            break;
        case C_eventReload:         xreloadEvent(); break;
        case C_eventHousekeeping:   xhousekeepingEvent(); break;

        case C_eventIdentifyOn:
            identifyOverlay.setBounds (getLocalBounds());
            addAndMakeVisible (identifyOverlay);
            identifyOverlay.toFront (false);
            xarmEvent (C_eventIdentifyBlink, settings.identifyBlinkMs);
            break;

        case C_eventIdentifyOff:
            removeChildComponent (&identifyOverlay);
            xarmHousekeeping();
            break;

        // Blinking re-arms itself in the one timer and so takes the place of housekeeping: the
        // page time-outs and the netlist check stand still until some event arms housekeeping
        // again, as the identify-off event does.
        case C_eventIdentifyBlink:
            identifyBlinkState = ! identifyBlinkState;
            identifyOverlay.setColour (Label::backgroundColourId,
                                       Colours::brown.withAlpha (identifyBlinkState ? C_identifyAlphaHigh : C_identifyAlphaLow));
            identifyOverlay.repaint();
            xarmEvent (C_eventIdentifyBlink, settings.identifyBlinkMs);
            break;

        default:
            XLogger::Xlog (XLogLevelError, "XPalvet::timerCallback: Unexpected timer event type!");
            break;
    }
}

//==============================================================================
void XPalvet::xstartupEvent()
{
    auto* system = XSystemSetting::XgetInstance();

    // This event can run several times, after the about screen and for each address retry, so the
    // menu bar is made and its listener added only once.
    if (menuBar == nullptr)
    {
        menuBar = std::make_unique<XPalvetMenuBar>();
        menuBar->XaddButtonClickListener (this);
    }

    // The first run shows the about screen before anything else; its answer starts event 1 again.
    if (system->EULA_VERSIOIN != 1)
    {
        // Stored before the dialog goes up, so that the next run of this event passes this block,
        // even if the program ends with the dialog still open.
        system->EULA_VERSIOIN = 1;
        system->XsaveSystemXML();
        auto* about = PalvetAboutDialog::XgetInstance();
        xputDialogUp (about, about, 11, true);
        return;
    }

    // Address retries come back through here with the counter above 0 and must not initialise the
    // libraries again.
    if (addressRetryCounter == 0)
    {
        XGUIConstant::XinitializeConstant();
        XConsoleControlDialogProvider::XinstallProvider();
        XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController);
    }

    StringArray ips;
    XUtility::XgetSystemFilteredIPAddressList (ips);

    if (ips.isEmpty())
    {
        // With an addressRetryCount of 3, the first three runs without an address arm another try
        // and the fourth goes on offline.
        ++addressRetryCounter;
        if (addressRetryCounter <= settings.addressRetryCount)
        {
            xarmEvent (C_eventStartup, settings.addressRetryMs);
            return;
        }
        XLogger::Xlog (XLogLevelWarning, "XPalvet->timerCallback: No network address found; running offline");
        system->noNetworkMode = true;
        // The identity is set up offline as well, with an empty address and a fixed MAC, before
        // the services event runs.
        xinitializeOwnIdentity ({}, ips, C_offlineMacAddress);
        xarmEvent (C_eventServices, settings.servicesDelayMs);
        return;
    }

    // A single address is taken without asking. With several, the one used last wins if it is
    // still among them, and otherwise the user has to choose.
    String chosen;
    if (ips.size() == 1)
        chosen = ips[0];
    else if (ips.contains (system->LAST_USED_IP, true))
        chosen = system->LAST_USED_IP;

    if (chosen.isEmpty())
    {
        auto* selection = PalvetNetworkSelectionDialog::XgetInstance();
        selection->XsetSelectionStringArray (XLiteral::XgetString (27), ips);
        // No event is armed on this path, so start-up rests while the dialog is up.
        xputDialogUp (selection, selection, 5, false);
        splashShown = false;
        repaint();
        return;
    }

    StringArray macs;
    XUtility::XgetSystemFilteredMacAddressList (macs);
    // The MAC used last is preferred if it is still present, then the first one found; the offline
    // constant remains if the system reports none.
    String mac = C_offlineMacAddress;
    if (macs.contains (system->LAST_USED_MAC, true))
        mac = system->LAST_USED_MAC;
    else if (! macs.isEmpty())
        mac = macs[0];

    xinitializeOwnIdentity (chosen, ips, mac);
    xarmEvent (C_eventServices, settings.servicesDelayMs);
}

void XPalvet::xinitializeOwnIdentity (const String& ip, const StringArray& ips, const String& mac)
{
    XSystemSetting::XgetInstance()->XinitializeSystemDevice (new XTaldorDeviceID(), mac, ip, ips, false);
}

void XPalvet::xshowPortWarning (const Array<int>& failedPorts)
{
    String text = XLiteral::XgetString (116);
    for (auto port : failedPorts)
        text << "    " << port << "\n";
    text << XLiteral::XgetString (117);
    // Should this box run a nested message loop, eventRunning holds back timer events until the
    // services event has finished.
    XMessageBox::XshowWarningMessage (text);
}

void XPalvet::xservicesEvent()
{
    auto* system = XSystemSetting::XgetInstance();
    splashShown = false;

    // Offline, this event raises neither service flag, so services it never started are not
    // suspended or stopped later. No panel is loaded from here either, so panelLoadFailed keeps
    // its value.
    if (system->noNetworkMode)
    {
        resized();
        repaint();
        xarmHousekeeping();
        return;
    }

    // Both flags go up before the first service starts, so a suspend or a shut-down that comes
    // during the start already counts the services in.
    networkUsed = true;
    servicesStarted = true;
    XDeviceID* own = system->systemDevice.get();
    Array<int> failedPorts;

    // Each service starts its client first, then its server side, and its thread last. A port that
    // cannot be opened is reported to the user but holds up neither this thread nor the other
    // services.
    auto* cabrelon = XCabrelonService::XgetInstance();
    cabrelon->XstartClient();
    if (! cabrelon->XstartService (own, false, false, failedPorts))
        xshowPortWarning (failedPorts);
    cabrelon->startThread();

    auto* taldor = XTaldorService::XgetInstance();
    // Registered before the service and its thread start, so that no early command misses this
    // panel.
    taldor->XaddControlCommandListener (this);
    taldor->XstartClient();
    if (! taldor->XstartService (own, true, true, true, false, failedPorts))
        xshowPortWarning (failedPorts);
    taldor->startThread();

    auto* thirdParty = X3rdPartyService::XgetInstance();
    thirdParty->XstartClient();
    thirdParty->XstartService();
    thirdParty->startThread();

    auto* generic = XGenericDSPService::XgetInstance();
    generic->XstartClient();
    generic->XstartService();
    generic->XstartServiceThread();   // a thread that would not start is logged there

    const auto behaviour = system->FULL_PARAM_READ ? KorvelDSPDeviceProxyBehaviourFullRead
                                                   : KorvelDSPDeviceProxyBehaviourPartialRead;
    // The managers are null once the proxy layer has ended, hence the test on each.
    if (const auto cabrelonDevices = XCabrelonDeviceProxyManager::XgetInstance())
        cabrelonDevices->XstartService (behaviour);
    if (const auto taldorDevices = XTaldorDeviceProxyManager::XgetInstance())
        taldorDevices->XstartService (behaviour, KorvelTaldorDeviceProxyModeController);
    if (const auto dspValues = XDSPProxyManager::XgetInstance())
        dspValues->XstartService();

    // The load starts the netlist check afresh.
    panelLoadFailed = ! XloadControlPanelFromConfig();
    repaint();

    // Lays out the pages just loaded and the menu bar, which did not exist yet when the
    // constructor set the size.
    resized();
    cabrelon->XsendDeviceInfoRequest();

    xarmHousekeeping();
}

void XPalvet::xreloadEvent()
{
    xremoveOutstandingDialog();
    // The error screen follows what the reload found, not the load before it.
    panelLoadFailed = ! XloadControlPanelFromConfig();
    // Lowers the flag that xserveRemoteRequests() raised for a reload request, whether or not the
    // load succeeded.
    XSystemSetting::XgetInstance()->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusUpdatingConfig, false);
    resized();
    repaint();
    xarmHousekeeping();
}

void XPalvet::xhousekeepingEvent()
{
    // The time this pass takes off the countdowns. It must be worked out before the interval is
    // read again below, as it stands for the wait that has just ended. With a tick of 5000, a
    // countdown of 30000 runs out on the sixth pass.
    const int tick = housekeepingInterval > 0 ? housekeepingInterval : settings.housekeepingDefaultMs;

    xcheckServedNetlists();

    if (housekeepingInterval > 0 && isPositiveAndBelow (currentPage, pageDisplays.size()))
        pageDisplays[currentPage]->XsynchronizeAll3rdPartyControlWithRemoteDSPValue();

    // Read again on every pass, so that a changed setting takes effect with the next arming and no
    // restart is needed.
    housekeepingInterval = XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ * 1000;

    if (isPositiveAndBelow (currentPage, pageDisplays.size()))
    {
        auto* display = pageDisplays[currentPage];

        // The page time-outs act only on a page that is on show: never behind a dialog, where
        // changing the page would bring a page back in front of the dialog.
        if (! dialogShown)
        {
            // Beyond the first page the return home goes first, and the logout countdown stands
            // still while the home countdown runs. A countdown at 0 or below has expired and does
            // not fire again until it is set anew.
            if (currentPage > 0 && display->XisTimeoutHome() && homeCountdown > 0)
            {
                homeCountdown -= tick;
                if (homeCountdown <= 0)
                    xchangePage (0);
            }
            else if (display->XisTimeoutLogout() && logoutCountdown > 0)
            {
                logoutCountdown -= tick;
                if (logoutCountdown <= 0)
                    XmenuButtonActionHandler ((KorvelControlMenuButtonID) 5);
            }
        }

        // Unlike the page time-outs, this one also runs on behind a dialog. It is idle while
        // access is not granted, without an access password, or with a time-out of 0.
        if (controlDevice != nullptr && accessGranted && controlDevice->XgetAccessPassword().isNotEmpty()
            && controlDevice->XgetAccessTimeout() > 0)
        {
            accessCountdown -= tick;
            if (accessCountdown <= 0)
            {
                // The access dialog replaces whatever dialog is up.
                if (dialogShown)
                    xremoveOutstandingDialog();
                accessGranted = false;
                pendingPage = currentPage;
                xaskAccessPassword();
            }
        }
    }

    xarmHousekeeping();
}

//==============================================================================
// Remote requests are kept here until they may run: never inside a running event, identify
// while nothing but housekeeping or blinking is pending, reload while nothing or housekeeping
// is; clearing the data replaces whatever is pending.
void XPalvet::xserveRemoteRequests()
{
    if (eventRunning)
        return;

    if (clearDataRequest)
    {
        // A waiting reload request is dropped too, because clearing the data ends in the same
        // reload event.
        clearDataRequest = false;
        reloadRequest = false;
        xarmEvent (C_eventReload, settings.clearDataDelayMs);
        return;
    }

    // If the pending event does not allow it, the request stays set and is tried again after the
    // next timer event.
    if (reloadRequest && (timerEvent == C_eventNone || timerEvent == C_eventHousekeeping))
    {
        reloadRequest = false;
        // The updating flag is raised, and broadcast if the network is in use, before the reload
        // itself, which follows requestDelayMs later.
        XSystemSetting::XgetInstance()->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusUpdatingConfig, true);
        if (networkUsed)
            XTaldorService::XgetInstance()->XforceBraodcastDeviceHeartbeatAndStatusFlag();
        xarmEvent (C_eventReload, settings.requestDelayMs);
        return;
    }

    // identifyRequest is -1 for none, 0 for off and 1 for on, so a newer request replaces one
    // still waiting. A blinking overlay may be interrupted, or the off request could never end it.
    if (identifyRequest >= 0
        && (timerEvent == C_eventNone || timerEvent == C_eventIdentifyBlink || timerEvent == C_eventHousekeeping))
    {
        const bool on = identifyRequest == 1;
        identifyRequest = -1;
        XSystemSetting::XgetInstance()->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusFlashing, on);
        xarmEvent (on ? C_eventIdentifyOn : C_eventIdentifyOff, settings.requestDelayMs);
    }
}

void XPalvet::XcontrolPortIdentifyRequested (bool on)
{
    // Posted to the message thread, because the request flags and the timer event are used there
    // without a lock. The lambda holds a component reference instead of `this`, so a request
    // delivered after the panel has gone does nothing. The two requests below work the same way.
    MessageManager::callAsync ([self = selfReference, on]
    {
        if (auto* root = self.getComponent())
        {
            root->identifyRequest = on ? 1 : 0;
            root->xserveRemoteRequests();
        }
    });
}

void XPalvet::XcontrolPortReloadRequested()
{
    MessageManager::callAsync ([self = selfReference]
    {
        if (auto* root = self.getComponent())
        {
            root->reloadRequest = true;
            root->xserveRemoteRequests();
        }
    });
}

void XPalvet::XcontrolPortClearDataRequested()
{
    MessageManager::callAsync ([self = selfReference]
    {
        if (auto* root = self.getComponent())
        {
            root->clearDataRequest = true;
            root->xserveRemoteRequests();
        }
    });
}

//==============================================================================
void XPalvet::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // A height of 1100 gets the taller bar, 1099 still the lower one. In an 800 x 480 window the
    // bar takes the strip from y = 380 to 480.
    menuBarHeight = height >= 1100 ? 150 : 100;

    if (menuBar != nullptr)
    {
        menuBar->XsetMenuBarSize (menuBarHeight);
        menuBar->XsetworkAreaSize (width, height);
        menuBar->setBounds (0, height - menuBarHeight, width, menuBarHeight);
    }

    // Pages and overlays get the whole area, including the strip where the menu bar lies.
    for (auto* display : pageDisplays)
        display->setBounds (0, 0, width, height);
    identifyOverlay.setBounds (0, 0, width, height);
    closingOverlay.setBounds (0, 0, width, height);
    if (currentDialog != nullptr)
        currentDialog->setBounds (0, 0, width, height);

    auto* system = XSystemSetting::XgetInstance();
    system->LAST_CONTROL_WIDTH = width;
    system->LAST_CONTROL_HEIGTH = height;
    system->XsaveSystemXML();
}

void XPalvet::mouseDown (const MouseEvent&)
{
    XdisplaySwipeRequest ((KorvelSwipeType) 0);
}

bool XPalvet::XcheckAndPrepareToExitApplication()
{
    // Only the first call starts the wait for the overlay. Repeated close requests keep the
    // original time, so they cannot put off the quit.
    if (! XisClosing())
    {
        closingOverlay.painted = false;
        closingOverlay.putUpAtMs = Time::getMillisecondCounter();
    }
    closingOverlay.setColour (Label::backgroundColourId, Colours::black.withAlpha (0.6f));
    closingOverlay.setColour (Label::textColourId, Colours::white);
    closingOverlay.setFont (Font (25.0f));
    closingOverlay.setText (XLiteral::XgetString (21), dontSendNotification);
    closingOverlay.setJustificationType (Justification::centred);
    closingOverlay.setBounds (getLocalBounds());
    addAndMakeVisible (closingOverlay);
    closingOverlay.toFront (false);
    return true;
}

bool XPalvet::XmayQuitBehindTheClosingOverlay() const
{
    // The unsigned difference stays right when the millisecond counter wraps: put up at 4294967000
    // and asked at 204, it gives 500.
    return ! XisClosing() || closingOverlay.painted
        || Time::getMillisecondCounter() - closingOverlay.putUpAtMs >= (uint32) jmax (0, settings.closingPaintWaitMs);
}

void XPalvet::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // A square window counts as portrait.
    const bool landscape = w > h;

    g.fillAll (Colours::black);
    if (backgroundImage.isValid())
    {
        int imageWidth = backgroundImage.getWidth();
        int imageHeight = backgroundImage.getHeight();
        // An image at least as wide as the window is scaled to its width; a narrower one keeps its
        // size and is centred. Both stand on the bottom edge: 1600 x 900 in an 800 x 480 window
        // becomes 800 x 450 with its top at 30. The int64 keeps the product from overflowing.
        if (imageWidth >= w && imageWidth > 0)
        {
            imageHeight = (int) ((int64) imageHeight * w / imageWidth);
            imageWidth = w;
        }
        g.drawImage (backgroundImage, (w - imageWidth) / 2, h - imageHeight, imageWidth, imageHeight,
                     0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
    }

    // Keeps the ratio 527 : 123, multiplying before dividing so that the fraction is not lost
    // early: a width of 256 gives a height of 59. The height is returned even without an image, so
    // the text below keeps its position.
    auto drawLogo = [&] (int logoWidth, int top)
    {
        const int logoHeight = logoWidth * 123 / 527;
        if (logoImage.isValid())
            g.drawImage (logoImage, (w - logoWidth) / 2, top, logoWidth, logoHeight,
                         0, 0, logoImage.getWidth(), logoImage.getHeight());
        return logoHeight;
    };

    if (splashShown)
    {
        const int logoWidth = xscaled (w, landscape ? 0.32 : 0.468);
        const int logoHeight = drawLogo (logoWidth, xscaled (h, landscape ? 0.29 : 0.25));

        g.setColour (C_titleColour);
        g.setFont (20.0f);
        const int titleTop = xscaled (h, landscape ? 0.37 : 0.28) + logoHeight;
        g.drawText (C_titleText, (w - 350) / 2, titleTop, 350, 25, Justification::centredTop, true);

        g.setColour (Colours::white);
        g.setFont (15.0f);
        const int versionTop = xscaled (h, landscape ? 0.67 : 0.9);
        g.drawText ("V " + XSystemSetting::XgetInstance()->softwareVersion, (w - 350) / 2, versionTop, 350, 25,
                    Justification::centredTop, true);
        return;
    }

    // The error screen needs a failed load and no dialog on show; otherwise the background is all
    // that is painted here.
    if (dialogShown || ! panelLoadFailed)
        return;

    const int logoWidth = xscaled (w, 0.28);
    const int logoTop = xscaled (h, landscape ? 0.12 : 0.09);
    const int logoHeight = drawLogo (logoWidth, logoTop);

    g.setColour (C_titleColour);
    g.setFont (20.0f);
    const int titleWidth = xscaled (w, 0.9);
    g.drawText (C_titleText, (w - titleWidth) / 2, xscaled (h, 0.02) + logoTop + logoHeight, titleWidth, 25,
                Justification::centredTop, true);

    const int alertSize = landscape ? 56 : 80;
    const int alertTop = xscaled (h, 0.32);
    if (alertImage.isValid())
        g.drawImage (alertImage, (w - alertSize) / 2, alertTop, alertSize, alertSize,
                     0, 0, alertImage.getWidth(), alertImage.getHeight());

    // In an 800 x 480 window the alert starts at 153 and is 56 high, and the gap is 24, so the two
    // texts start at 233 and 313.
    const int gap = xscaled (h, 0.05);
    const int firstTop = alertTop + alertSize + gap;
    const int secondTop = firstTop + 56 + gap;

    g.setFont (28.0f);
    g.setColour (C_titleColour);
    g.drawFittedText (XLabelText::XgetLabel (950), 0, firstTop, w, 60, Justification::centredTop, 2);
    g.setColour (Colours::white);
    g.drawFittedText (XLabelText::XgetLabel (951), 0, secondTop, w, 60, Justification::centredTop, 3);
}

//==============================================================================
void XPalvet::XgoToSuspendMode()
{
    for (int i = 0; i < pageDisplays.size(); ++i)
    {
        auto* display = pageDisplays[i];
        // Pages with both a password and a logout time-out lose the password entered, so it has to
        // be given again after waking. Other pages keep their state.
        if (display->XgetPanelPassword().isNotEmpty() && display->XisTimeoutLogout())
        {
            pageSynchronised.set (i, false);
            enteredPasswords.set (i, {});
        }
    }

    // Closing the servers waits for their threads: on the worker.
    serviceWorker->Xpost ([started = servicesStarted, used = networkUsed]
    {
        // The flags were copied when the work was posted, so the worker reads no member of a panel
        // that may change or go in the meantime.
        xvisitRunningServices (started, used, [] (auto& service, const char*) { service.XsuspendService(); });
    });
}

void XPalvet::XwakeUpFromSuspendMode()
{
    // After the suspend queued before it; the processors are asked again on the message thread
    // once the services run (the reads themselves go to the proxies' workers).
    serviceWorker->Xpost ([started = servicesStarted, used = networkUsed, self = selfReference]
    {
        xvisitRunningServices (started, used, [] (auto& service, const char*) { service.XresumeServie(); });

        MessageManager::callAsync ([self]
        {
            // Tested on the message thread, just before use, since the panel may have gone while
            // the services resumed.
            if (self == nullptr)
                return;

            const auto dspValues = XDSPProxyManager::XgetInstance();
            const auto cabrelonDevices = XCabrelonDeviceProxyManager::XgetInstance();
            if (dspValues == nullptr || cabrelonDevices == nullptr)
                return;

            // The IDs are collected first and then looked up one by one; an ID for which no
            // Cabrelon proxy is found is passed over.
            Array<long long> deviceIDs;
            dspValues->XgetAllDSPProxyDeviceID (deviceIDs);
            for (auto deviceID : deviceIDs)
                if (auto* proxy = cabrelonDevices->XgetCabrelonDeviceProxy ((int64) deviceID))
                    proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {});
        });
    });

    // This part does not wait for the services. If the page on show was locked by the suspend, the
    // next unlocked page replaces it; a negative index means there is none, and the page is taken
    // off until someone logs in.
    if (isPositiveAndBelow (currentPage, pageDisplays.size()) && ! xisPageUnlocked (currentPage))
    {
        const int next = xsearchNextUnlockedPage (currentPage + 1);
        if (next >= 0)
        {
            xchangePage (next);
        }
        else
        {
            pageDisplays[currentPage]->XcheckControlDisplayTaldorSubscriptionState (false, true);
            xremoveCurrentPage();
            xwaitForAnyPageLogin();
        }
    }
}

bool XPalvet::XisServiceWorkIdle() const
{
    // The pointer is null after the destructor has let go of a worker that would not stop; that
    // counts as idle.
    return serviceWorker == nullptr || serviceWorker->XisIdle();
}
