#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvetControlPort.h"
#include "KorvelAppMain/XPalvetMenuBar.h"
#include "KorvelAppMain/XPalvetServiceWorker.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogButtonListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"

#include <functional>
#include <memory>

class XBaseDialog;
class XDeviceGenericParameterID;
class XTaldorControlDevice;

// The root's intervals and counts. The defaults are the controller's behaviour; tests shorten
// them or keep the process-wide resources alive between cases.
struct XPalvetSettings
{
    int startupDelayMs = 50;            // construction to event 1, and event 1 again after the first-run about
    int addressRetryMs = 2000;          // event 1 again while the host has no IPv4 address
    int addressRetryCount = 30;         // attempts after which the controller runs offline
    int servicesDelayMs = 1000;         // event 1 (or the address choice) to event 2
    int housekeepingDefaultMs = 10000;  // housekeeping tick while DSP_3RD_PARTY_PERIODIC_READ is 0
    int identifyBlinkMs = 1000;         // half period of the identify overlay
    int requestDelayMs = 10;            // identify, reload after a remote request or a new panel file
    int clearDataDelayMs = 50;          // reload after the panel file was deleted remotely
    int quitDelayMs = 50;               // event 3 after the exit dialog's OK
    int closingPaintWaitMs = 2000;      // the longest a quit waits for the closing overlay's paint
    int busyRetryMs = 20;               // a timer callback that arrives inside a running event
    int serviceStopWaitMs = 10000;      // wait for each service thread at shut-down
    // After a panel load, the network ticks that must pass without any served processor seen
    // loading (since the load, or since the last load seen of any of them, online now or not)
    // before one that has not been seen loading since counts, and that it must itself have been
    // seen online for: a push loads the panel and its processors side by side, and each
    // processor's load begins when its own unit takes it.
    int netlistPanelSettleTicks = 10;
    // How long one load still under way holds that wait, in network ticks from the tick it was
    // first seen: a unit whose load never ends (a push abandoned between its netlist init and its
    // run) holds the others' comparison at most this plus netlistPanelSettleTicks.
    int netlistLoadHoldTicks = 10;
    // The destructor releases the process-wide singletons and ends the network layer. A test
    // process that builds several roots turns this off and keeps them for the next case.
    bool releaseProcessResources = true;
};

/*  The content of the main window and the conductor of the controller: it starts everything from
    one re-armed timer (event 1 start-up, 2 services, 3 quit, 4 reload, 5-7 identify,
    8 housekeeping), owns the loaded panel and one page display per page, hosts every full-screen
    dialog and answers the menu bar, the pages, the dialogs and the designer tool's requests.

    Everything runs on the message thread. The control port's requests arrive on connection
    threads and only post themselves to the message thread; the root keeps the latest of each
    and applies it when the pending event allows. An event never runs inside another: a blocking
    message box inside an event runs a nested message loop, and a timer callback arriving there
    re-arms itself instead of running. */
class XPalvet : public XControlMenuBarListener,
                public XControlPanelPageChangeListener,
                public XSelectableDisplayListener,
                public XPalvetControlPort,
                public XDialogButtonListener,
                public Component,
                public Timer
{
public:
    XPalvet();
    ~XPalvet() override;

    // Menu bar.
    void XmenuButtonActionHandler (KorvelControlMenuButtonID button) override;
    void XmenuPageChangeHandler (int page) override;

    // Pages.
    void XpageChangeRequestHandler (const String& name) override;
    void XpageLogoutRequestHandler() override;
    void XpanelLogoutRequestHandler() override;

    // Page displays (only swipes matter to the controller).
    void XdisplaySelectedRequest (XBaseContainer* container) override;
    void XdisplayPresetModifiedRequest (unsigned short presetID) override;
    void XdisplaySwipeRequest (KorvelSwipeType swipe) override;
    void XdisplayZoomChangeRequest (float zoom) override;

    // Dialogs.
    void XdialogButtonPressedHandler (int dialogID, int result) override;

    void timerCallback() override;
    void paint (Graphics& g) override;
    void resized() override;
    void mouseDown (const MouseEvent& event) override;

    // The control port's requests, from any thread: each is posted to the message thread and
    // applied when the pending event allows (the latest of each kind is kept until then).
    void XcontrolPortIdentifyRequested (bool on) override;
    void XcontrolPortReloadRequested() override;
    void XcontrolPortClearDataRequested() override;

    // The close button and the exit dialog: the closing overlay goes up; always true.
    bool XcheckAndPrepareToExitApplication();
    // Whether a quit may come now: the services stop behind the closing overlay, so a quit waits
    // until the overlay has been painted. A loaded machine may paint it well after the quit's
    // first tick; a root that paints nothing (not on the screen) may quit closingPaintWaitMs
    // after the overlay went up. True when no overlay is up.
    bool XmayQuitBehindTheClosingOverlay() const;
    // Sleep and wake: the pages' log-outs here, the services' suspend and resume on the root's
    // service worker, in the order asked (the message thread never waits for their threads).
    void XgoToSuspendMode();
    void XwakeUpFromSuspendMode();
    // True while no sleep or wake of the services is queued or running.
    bool XisServiceWorkIdle() const;

    // Builds the pages from "ControlPanelConfig.xml"; true when a panel file was read.
    bool XloadControlPanelFromConfig();
    // Compares the served processors' netlists with the panel file; true when no settled
    // processor differs. Every load of the panel starts its check afresh. The check of a load is
    // done once it found a difference or no processor online was still taking a netlist; until
    // then the housekeeping runs it again, and after it whenever what a processor runs changes.
    bool XvalidateDSPDeviceConfig (const Array<int64>& deviceIDs, const StringArray& netlistHashes, String& message);
    // The housekeeping's check: the warning is up while a settled processor differs, and is
    // taken down when they come to match.
    bool XisNetlistWarningUp() const noexcept           { return netlistWarningUp; }

    //==============================================================================
    // What tests and the shell read.
    int XgetTimerEvent() const noexcept                 { return timerEvent; }
    int XgetCurrentPage() const noexcept                { return currentPage; }
    int XgetPendingPage() const noexcept                { return pendingPage; }
    int XgetNumberOfPages() const noexcept              { return pageDisplays.size(); }
    XControlDisplay* XgetPageDisplay (int index) const  { return pageDisplays[index]; }
    Component* XgetCurrentDialog() const noexcept       { return currentDialog; }
    bool XisDialogShown() const noexcept                { return dialogShown; }
    bool XisAccessGranted() const noexcept              { return accessGranted; }
    bool XisSplashShown() const noexcept                { return splashShown; }
    bool XisPanelLoadFailed() const noexcept            { return panelLoadFailed; }
    bool XisIdentifyShown() const                       { return identifyOverlay.getParentComponent() == this; }
    bool XisClosing() const                             { return closingOverlay.getParentComponent() == this; }
    XPalvetMenuBar* XgetMenuBar() const noexcept        { return menuBar.get(); }
    XTaldorControlDevice* XgetControlDevice() const noexcept  { return controlDevice.get(); }
    const String& XgetEnteredPassword (int page) const  { return enteredPasswords.getReference (page); }
    int XgetLogoutCountdown() const noexcept            { return logoutCountdown; }
    int XgetHomeCountdown() const noexcept              { return homeCountdown; }
    int XgetAccessCountdown() const noexcept            { return accessCountdown; }
    int XgetHousekeepingInterval() const noexcept       { return housekeepingInterval; }

    //==============================================================================
    static const String C_nullIPAddress;                        // "0.0.0.0"
    static constexpr const char* C_panelFileName = "ControlPanelConfig.xml";
    static constexpr const char* C_offlineMacAddress = "00-00-00-00-00-66";
    static constexpr int C_pageDisplayObjectID = 215000;
    static constexpr int C_controlDeviceObjectID = 701003;

    // Read when a root is built; tests set them before.
    static XPalvetSettings C_settings;

    // Asks the running application to quit (event 3, and the end of a refused address choice).
    // The shell installs it; without one nothing quits. Tests install their own.
    static void XsetQuitRequestHandler (std::function<void()> handler);

private:
    enum PalvetTimerEvent : int
    {
        C_eventNone = 0,
        C_eventStartup = 1,
        C_eventServices = 2,
        C_eventQuit = 3,
        C_eventReload = 4,
        C_eventIdentifyOn = 5,
        C_eventIdentifyOff = 6,
        C_eventIdentifyBlink = 7,
        C_eventHousekeeping = 8
    };

    // Events (XPalvet.cpp).
    void xarmEvent (int event, int delayMs);
    void xarmHousekeeping();
    void xrunEvent (int event);
    void xstartupEvent();
    void xservicesEvent();
    void xreloadEvent();
    void xhousekeepingEvent();
    void xinitializeOwnIdentity (const String& ip, const StringArray& ips, const String& mac);
    void xshowPortWarning (const Array<int>& failedPorts);
    void xserveRemoteRequests();
    void xrequestQuit();
    void xstopServices();

    // Panel and pages (XPalvetPanel.cpp).
    void xcleanupAllScreens();
    void xdiscardPages();
    bool xregisterGenericProtocols (const StringArray& ips, const Array<unsigned int>& ids,
                                    const Array<XDeviceGenericParameterID*>& parameters, String& errorText);
    bool xregisterLuaDeviceDrivers (const StringArray& ips, const Array<unsigned int>& ids,
                                    const Array<XDeviceGenericParameterID*>& parameters, String& errorText);
    int xsearchNextUnlockedPage (int first) const;
    // The netlist check of the housekeeping and what it compares.
    void xcheckServedNetlists();
    // A warning up or posted has nothing left to say: taken down, or not shown.
    void xwithdrawNetlistWarning();
    StringArray xservedNetlists (const Array<int64>& deviceIDs, int count);
    bool xservedNetlistsChanged();
    // The processors of the last check whose settled hash differs from the panel's, for the log.
    String xdescribeNetlistMismatches (const Array<int64>& deviceIDs, const StringArray& netlistHashes) const;
    // True when the processor's state (of xservedNetlists) is a hash the panel's differs from.
    static bool xdiffers (const String& served, const String& panelHash);
    bool xisPageUnlocked (int page) const;
    bool xisAccessWithdrawn() const;
    void xchangePage (int page);
    void xhideControlScreens();
    void xrestoreControlScreens();
    void xwaitForAnyPageLogin();
    void xlogoutPage();
    void xaskAccessPassword();
    void xremoveCurrentPage();

    // Dialogs (XPalvetDialogResults.cpp).
    void xputDialogUp (XBaseDialog* dialog, Component* component, int dialogID, bool takeMenuBarAway);
    void xtakeDialogDown (XBaseDialog* dialog, Component* component);
    void xtakeCurrentDialogDown();
    void xremoveOutstandingDialog();
    void xshowPasswordDialog (const String& message, int dialogID);
    void xtakeMenuBarAway();
    void xhostAddressChosen (int result);
    void xpagePasswordAnswered (int result);
    void xconfigurationPasswordAnswered (int dialogID, int result);
    void xaccessPasswordAnswered (int result);
    void xserveWaitingPageRequest();

    //==============================================================================
    std::unique_ptr<XPalvetMenuBar> menuBar;
    std::unique_ptr<TooltipWindow> tooltipWindow;
    Component* currentDialog = nullptr;
    XBaseDialog* currentBaseDialog = nullptr;
    std::unique_ptr<XTaldorControlDevice> controlDevice;
    OwnedArray<XControlDisplay> pageDisplays;
    Array<bool> pageSynchronised;
    StringArray pagePasswords;
    StringArray enteredPasswords;
    int currentPage = -1;
    int pendingPage = -1;
    int timerEvent = C_eventNone;
    // The closing overlay notes its first paint after it went up.
    struct XClosingOverlay : public Label
    {
        void paint (Graphics& g) override
        {
            Label::paint (g);
            painted = true;
        }

        bool painted = false;
        uint32 putUpAtMs = 0;
    };

    XClosingOverlay closingOverlay;
    Label identifyOverlay;
    bool identifyBlinkState = false;
    int menuBarHeight = 100;
    int housekeepingInterval = 0;
    bool accessGranted = false;
    int logoutCountdown = -1;
    int homeCountdown = -1;
    int accessCountdown = -1;
    bool splashShown = true;
    bool panelLoadFailed = false;
    bool dialogShown = false;
    int addressRetryCounter = 0;
    Image logoImage, backgroundImage, alertImage;
    bool configurationValidated = false;
    // What each served processor ran at the last check (see xservedNetlists).
    StringArray comparedNetlists;
    // The served processors' loads of the panel's push have settled (netlistPanelSettleTicks):
    // those not seen loading since the panel load count from then on, until the next load.
    bool servedLoadsSettled = false;
    // The network tick of the last panel load (XNetworkTimerManager::XgetTickCount).
    uint64 panelLoadTick = 0;
    // The netlist warning is up (or posted), whether the last check still wants it, and whether
    // a check withdrew it while it was up.
    bool netlistWarningUp = false;
    bool netlistWarningWanted = false;
    bool netlistWarningWithdrawn = false;
    String netlistWarning;

    // An event is running (a nested message loop may be inside it).
    bool eventRunning = false;
    // Remote requests kept until the pending event lets them run: -1 none, 0 off, 1 on.
    int identifyRequest = -1;
    bool reloadRequest = false;
    bool clearDataRequest = false;
    // A page asked for while a dialog was up, served when the dialog has gone; -1 none.
    int waitingPageRequest = -1;
    // Event 2 started the services and proxy managers; a load restarts the generic service alone.
    bool servicesStarted = false;
    bool networkUsed = false;
    // Runs the services' sleep and wake; stopped first at the root's end.
    std::unique_ptr<XPalvetServiceWorker> serviceWorker;
    // Panel loads so far: a device found unreachable after a load is reported only while that load holds.
    int panelLoads = 0;
    // Copied by the control port's hooks on connection threads; made here, on the message thread.
    Component::SafePointer<XPalvet> selfReference { this };
    XPalvetSettings settings;

    static std::function<void()> C_quitRequestHandler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPalvet)
};
