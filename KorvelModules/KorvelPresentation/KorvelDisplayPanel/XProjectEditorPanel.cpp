/*
 * Runs the panel around a project's editor: its title bar buttons, its preset list and the switch
 * between online and offline. Going online is a chain: xgoOnline arms a timer, the timer runs the
 * pre-check and opens a dialog, the dialog's result pushes the project, and the pushed devices are
 * monitored until all are ready. A cancel or failure along the way comes back through xgoOnline
 * with false. Going offline during monitoring just drops the monitoring; otherwise the editor
 * takes the project offline. The monitored list and its flag are shared under monitorLock.
 */
#include "KorvelPresentation/KorvelDisplayPanel/XProjectEditorPanel.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XProjectEditor.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XProjectTitleBar.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XMessageBox.h"
#include <vector>

XProjectEditorPanel::XProjectEditorPanel (XBaseTitleBarPanel* parent)
    : XEditorPanel (parent)
{
    xinitialise();
}

XProjectEditorPanel::XProjectEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type)
    : XEditorPanel (parent, type)
{
    xinitialise();
}

// Common end of both constructors, which differ only in the title bar type they hand to the base.
// The panel starts offline, with nothing monitored and the overlay not yet added as a child.
void XProjectEditorPanel::xinitialise()
{
    projectOnline = false;
    if (auto* bar = xgetProjectTitleBar())
    {
        bar->XsetOnlineState (false);
        xsetTitleColour (XGUIConstant::C_editorProjectTitleBarColour);
    }

    pleaseWaitLabel.setText (XLabelText::XgetLabel (C_pleaseWaitLabel), dontSendNotification);
    pleaseWaitLabel.setColour (Label::backgroundColourId, XGUIConstant::C_projectGoingOnlineColour);
    pleaseWaitLabel.setColour (Label::textColourId, XGUIConstant::C_projectGoingOnlineTextColour);
    pleaseWaitLabel.setJustificationType (Justification::centred);
    pleaseWaitLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle, Font::plain));

    // The bar keeps a reference to loadProgress and polls it, so writing that member is all it
    // takes to move the bar. The member has to outlive the bar.
    progressBar = std::make_unique<ProgressBar> (loadProgress);
    progressBar->setPercentageDisplay (true);

    const ScopedLock guard (monitorLock);
    monitoring = false;
    monitoredDevices.clear();
}

// Takes the panel out of everything that may still call it: the timer, the modal dialog, the
// monitored devices, then the project and its presets. A registration left behind would call into
// a deleted panel.
XProjectEditorPanel::~XProjectEditorPanel()
{
    stopTimer();
    XModalDialog::XremoveDialogResultListener (this);
    {
        const ScopedLock guard (monitorLock);
        for (auto* device : monitoredDevices)
            device->XremoveOnlineStatusChangedListener (this);
        monitoring = false;
        monitoredDevices.clear();
    }
    xleaveProjectRegistrations();
    removeChildComponent (&pleaseWaitLabel);
    if (progressBar != nullptr)
        removeChildComponent (progressBar.get());
}

// Runs before another editor is set and again on destruction. The pointers are nulled afterwards,
// so a second call does nothing.
void XProjectEditorPanel::xleaveProjectRegistrations()
{
    if (registeredProject != nullptr)
        registeredProject->XremoveProject3rdPartyConfigModifiedListener (this);
    if (registeredPresets != nullptr)
        registeredPresets->XremoveProjectPresetModifiedListener (this);
    registeredProject = nullptr;
    registeredPresets = nullptr;
}

// Null when there is no title bar or it is of another type; callers then skip the project-specific
// work.
XProjectTitleBar* XProjectEditorPanel::xgetProjectTitleBar() const
{
    return dynamic_cast<XProjectTitleBar*> (XgetTitleBar());
}

XProjectEditor* XProjectEditorPanel::xgetProjectEditor() const
{
    return dynamic_cast<XProjectEditor*> (XgetEditor());
}

void XProjectEditorPanel::xsetTitleColour (const Colour& colour)
{
    if (auto* bar = XgetTitleBar())
    {
        auto copy = colour;
        bar->XsetTitleBarColour (copy);
    }
}

//==============================================================================
void XProjectEditorPanel::XsetProjectToOffline()
{
    // The second argument asks the user about reading back first, so a cancel there leaves the
    // project online. On a project already offline the call only logs an error.
    xgoOnline (false, true);
}

void XProjectEditorPanel::XsetSaveButton()
{
    if (auto* bar = XgetTitleBar())
    {
        bar->XshowButton (KorvelTitleBarSave);
        bar->XreorderTitleBarButtons();
    }
}

void XProjectEditorPanel::XclearSaveButton()
{
    if (auto* bar = XgetTitleBar())
    {
        bar->XhideButton (KorvelTitleBarSave);
        bar->XreorderTitleBarButtons();
    }
}

void XProjectEditorPanel::changeListenerCallback (ChangeBroadcaster*)
{
    XsetSaveButton();
}

// Swaps the editor and ties the panel to the new project and its presets. An editor of another
// kind still gets the save button but no registrations and no preset list.
void XProjectEditorPanel::XsetEditor (XBaseEditor* editor)
{
    // Must come before the base call: the old project and presets are reached through the stored
    // pointers, which the new editor's replace below.
    xleaveProjectRegistrations();
    XEditorPanel::XsetEditor (editor);

    auto* bar = xgetProjectTitleBar();
    if (bar == nullptr)
        return;

    XsetSaveButton();
    auto* projectEditor = dynamic_cast<XProjectEditor*> (editor);
    if (projectEditor == nullptr)
        return;

    auto* project = projectEditor->XgetEditingProject();
    auto* presets = projectEditor->XgetProjectPreset();
    if (project != nullptr && presets != nullptr)
    {
        project->XaddProject3rdPartyConfigModifiedListener (this);
        presets->XaddProjectPresetModifiedListener (this);
        // Remembered so that xleaveProjectRegistrations can unregister from exactly these two
        // objects, whatever editor the panel shows by then.
        registeredProject = project;
        registeredPresets = presets;
        xfillPresetItems (*presets);
        projectEditor->XsetEditorComponentPresetHighlightState (presets->XgetLastAppliedOfflinePreset());
    }
    projectEditor->XsetEditorComponent3rdPartyControlConfigHighlightState();
}

// Rebuilds the title bar's preset list from the container, both when an editor is set and when the
// presets change.
void XProjectEditorPanel::xfillPresetItems (XProjectPresetContainer& presets)
{
    auto* bar = xgetProjectTitleBar();
    if (bar == nullptr)
        return;

    StringArray names;
    if (const auto* list = presets.XgetPresetNamePointers())
        names = *list;
    // The array has C_presetSlots entries whatever the number of names. With 3 names, entries 0 to
    // 2 point to them and the rest stay null; names beyond the last slot are left out. The
    // pointers refer to the local names array, which ends with this method.
    std::vector<String*> items ((size_t) XProjectTitleBar::C_presetSlots, nullptr);
    for (int index = 0; index < jmin (names.size(), XProjectTitleBar::C_presetSlots); ++index)
        items[(size_t) index] = &names.getReference (index);
    bar->XsetPresetItems (items.data(), presets.XgetLastAppliedOfflinePreset());
}

void XProjectEditorPanel::XpresetModified (XBaseObject* presetList)
{
    if (auto* presets = dynamic_cast<XProjectPresetContainer*> (presetList))
        xfillPresetItems (*presets);
}

void XProjectEditorPanel::X3rdPartyConfigModified()
{
    XsetPanelComponent3rdPartyControlConfigHighlightState();
}

//==============================================================================
// Child requests: the editor panel's, then the tile buttons follow the open children.

void XProjectEditorPanel::XpanelCloseHandler (Component* panel)
{
    // The base handler goes first here and in the requests below, because xupdateTileButtons
    // counts the child panels as the handler leaves them.
    XEditorPanel::XpanelCloseHandler (panel);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditContainerRequest (unsigned short componentID, KorvelContainerComponentType kind,
                                                 XBaseContainer* container, int flag)
{
    XEditorPanel::XeditContainerRequest (componentID, kind, container, flag);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditDSPParameterRequest (unsigned short componentID, XDSPModuleComponent* module)
{
    XEditorPanel::XeditDSPParameterRequest (componentID, module);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditAWDSPParameterRequest (unsigned short componentID, XAWDSPModuleComponent* module)
{
    XEditorPanel::XeditAWDSPParameterRequest (componentID, module);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditDSPMicPreParameterRequest (unsigned short componentID, const String& name, XDSPModuleComponent* first,
                                                          XDSPModuleComponent* second, XDSPModuleComponent* third)
{
    XEditorPanel::XeditDSPMicPreParameterRequest (componentID, name, first, second, third);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditCTLParameterRequest (unsigned short componentID, XCTLModuleComponent* module)
{
    XEditorPanel::XeditCTLParameterRequest (componentID, module);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditDeviceControlContainerRequest (unsigned short componentID, XBaseDevice* device)
{
    XEditorPanel::XeditDeviceControlContainerRequest (componentID, device);
    xupdateTileButtons();
}

void XProjectEditorPanel::XeditSimpleDSPDeviceParameterRequest (unsigned short componentID, XBaseDevice* device,
                                                                const String& name, XDSPModuleComponent* module)
{
    XEditorPanel::XeditSimpleDSPDeviceParameterRequest (componentID, device, name, module);
    xupdateTileButtons();
}

// Shows at most one of the two tile buttons. While tiled, only the resume button is there,
// whatever the number of children. Otherwise the tile button needs an open count from
// C_minimumTiledPanels to C_maximumTiledPanels, both included, and no maximised child.
void XProjectEditorPanel::xupdateTileButtons()
{
    auto* bar = XgetTitleBar();
    if (bar == nullptr)
        return;

    if (childPanelsTiled)
    {
        bar->XhideButton (KorvelTitleBarTile);
        bar->XshowButton (KorvelTitleBarResumeFromTile);
    }
    else
    {
        bar->XhideButton (KorvelTitleBarResumeFromTile);
        const int open = XgetNumberOfChildPanels();
        if (open >= C_minimumTiledPanels && open <= C_maximumTiledPanels && ! XisAnyChildPanelMaximized())
            bar->XshowButton (KorvelTitleBarTile);
        else
            bar->XhideButton (KorvelTitleBarTile);
    }
    // Comes last because showing and hiding above changes which buttons have to be arranged.
    bar->XreorderTitleBarButtons();
}

//==============================================================================
void XProjectEditorPanel::XtitleButtonActionHandler (int button)
{
    switch (button)
    {
        case KorvelTitleBarTile:
            // The flag makes a repeated press harmless: children already tiled are not tiled
            // again. It is set before xupdateTileButtons, which reads it to choose the button.
            if (! childPanelsTiled)
            {
                childPanelsTiled = true;
                XtileOpenedChildPanels();
                xupdateTileButtons();
            }
            break;

        case KorvelTitleBarResumeFromTile:
            if (childPanelsTiled)
            {
                childPanelsTiled = false;
                XresumeTileOpenedChildPanels();
                xupdateTileButtons();
            }
            break;

        case KorvelTitleBarOnline:
            // The question comes up only while devices are still loading. A false answer returns
            // before anything has changed.
            if (projectOnline && XisMonitoring()
                && ! xaskWhileOpen ([] { return XMessageBox::XshowYesNoMessage (XLiteral::XgetString (C_switchOfflineWhileLoadingMessage)); }))
                return;
            xgoOnline (! projectOnline, true);
            break;

        default:
            XEditorPanel::XtitleButtonActionHandler (button);
            break;
    }
}

// Switches the mode in two halves: first the work for the wanted direction, which decides newMode,
// then the visible state if newMode differs from projectOnline. Each early return leaves the mode
// as it was. askToSave matters only when going offline with no monitoring running.
void XProjectEditorPanel::xgoOnline (bool goOnline, bool askToSave)
{
    if (goOnline == projectOnline)
    {
        XLogger::Xlog (XLogLevelError, String ("XProjectEditorPanel::xgoOnline: Already in the same mode. Abort! Mode is :")
                                           + (projectOnline ? "Online" : "Offline"));
        return;
    }

    auto* bar = xgetProjectTitleBar();
    if (bar == nullptr)
        return;

    bool newMode = projectOnline;
    if (goOnline)
    {
        if (XisMonitoring())
        {
            if (xwarnWhileOpen (XLiteral::XgetString (C_alreadyGoingOnlineMessage)))
                xstopMonitorDeviceList();
            return;
        }
        goOnlineArmedAt = XGUIClock::XgetMillisecondCounter();
        // Going online is only armed here. The mode and the overlay change within this call, and
        // the pre-check follows from timerCallback. That is why a later failure can call xgoOnline
        // with false: projectOnline is already true by then.
        startTimer (C_goOnlineDelayMs);
        newMode = true;
    }
    else if (XisMonitoring())
    {
        // The devices go on loading by themselves; nothing is asked or read back.
        xstopMonitorDeviceList();
        // Also drops a pending pre-check, which would otherwise run on a project that is offline
        // again.
        stopTimer();
        newMode = false;
    }
    else
    {
        bool readBack = false;
        if (askToSave)
        {
            // A choice of 0 abandons the switch and the project stays online, 1 goes offline with
            // read-back, and another value goes offline without it.
            int choice = 0;
            if (! xaskWhileOpen ([&choice]
                                 {
                                     choice = XMessageBox::XshowSaveDiscardCancelMessage (XLiteral::XgetString (C_readBackMessage));
                                     return choice != 0;
                                 }))
                return;
            readBack = choice == 1;
        }

        xclearDeviceMonitorList();
        String message;
        KorvelResultStatus status = KorvelResultStatusOK;
        bool offline = false;
        // The post-processing runs only after the editor has gone offline, and both must succeed.
        // The message shown on failure therefore comes from the step that failed.
        if (auto* editor = xgetProjectEditor())
            offline = editor->XprojectGoOffline (status, message)
                      && editor->XprojectGoOfflineSuccessPostProcessing (readBack, status, message);
        else
        {
            message << "\n" << XLiteral::XgetString (XProjectEditor::C_noProjectMessage);
            status = KorvelResultStatusError;
        }

        if (offline)
        {
            // Only a project that went offline stops reading other makers' devices and lets go of
            // their connections: one that stays online keeps both.
            if (const auto dspValues = XDSPProxyManager::XgetInstance())
                dspValues->Xenable3rdPartyProxyPeriodicSync (false);
            X3rdPartyService::XgetInstance()->XclearOpenedConnections();
            newMode = false;
        }
        else if (! xwarnWhileOpen (XLiteral::XgetString (C_offlineErrorMessage) + message))
            return;
        // Reached after success and after a failure whose warning was shown. After a failure
        // newMode is still true, so the comparison below returns and the project stays online.
        xhideOverlay();
    }

    if (newMode == projectOnline)
        return;

    projectOnline = newMode;
    bar->XsetOnlineState (projectOnline);
    XsetPanelSelected (nullptr);
    // Only the way back to editing sets this panel's mode here. The run-time mode waits until the
    // dialog is accepted, in XmodalDialogResultCallback, whereas the two side panels switch at
    // once.
    if (! projectOnline)
        XsetPanelOperatingMode (KorvelGUIEditingMode, 0, nullptr);
    const auto mode = projectOnline ? KorvelGUIRunTimeMode : KorvelGUIEditingMode;
    XComponentSelectionPanel::XgetInstance()->XsetPanelOperatingMode (mode);
    XObjectPropertyPanel::XgetInstance()->XsetPanelOperatingMode (mode);
    xsetTitleColour (projectOnline ? XGUIConstant::C_editorProjectOnlineTitleBarColour : XGUIConstant::C_editorProjectTitleBarColour);
    if (projectOnline)
        xshowOverlay();
}

void XProjectEditorPanel::timerCallback()
{
    // The wait is measured on the views' clock, so that a test decides when it has passed.
    const auto waited = XGUIClock::XgetMillisecondCounter() - goOnlineArmedAt;
    // A timer that fires early is set again for the remainder: with a delay of 500 ms and 480 ms
    // waited, it restarts for 20 ms.
    if (waited < (uint32) C_goOnlineDelayMs)
    {
        startTimer (C_goOnlineDelayMs - (int) waited);
        return;
    }

    // A JUCE timer repeats until stopped; without this the pre-check would run again while its own
    // message boxes or dialog are open.
    stopTimer();
    // The pre-check can show messages, during which the panel may be deleted. The pointer is
    // tested before xgoOnline touches any member.
    const Component::SafePointer<Component> alive (this);
    if (! xgoOnlinePreProcessingCheck() && alive != nullptr)
        xgoOnline (false, false);
}

// Returns true once the dialog has been put up, leaving the rest to XmodalDialogResultCallback.
// False means that going online ends here, and timerCallback then takes the project offline again.
bool XProjectEditorPanel::xgoOnlinePreProcessingCheck()
{
    auto* editor = xgetProjectEditor();
    if (editor == nullptr)
        return false;

    if (editor->XisContentModified())
    {
        if (! xaskWhileOpen ([] { return XMessageBox::XshowYesCancelMessage (XLiteral::XgetString (C_saveBeforeLoadMessage)); }))
            return false;
        // The save may ask for a file name: the panel and its editor are looked up again after it.
        const Component::SafePointer<Component> alive (this);
        XBaseTitleBarPanel::XtitleButtonActionHandler (KorvelTitleBarSave);
        if (alive == nullptr || (editor = xgetProjectEditor()) == nullptr)
            return false;
    }

    // These lists are members because the dialog gets their addresses and the push reads them
    // after the dialog has closed; locals would be gone by then. Clearing them removes what an
    // earlier attempt left.
    loadDevices.clear();
    loadDeviceNames.clear();
    loadDeviceMapped.clear();
    loadMappedDeviceNames.clear();
    loadFlagsB.clear();
    loadFlagsC.clear();
    loadNetlistChanges.clear();
    loadFlagsD.clear();
    loadFlagsE.clear();
    loadText = {};
    loadFlag = false;

    String message;
    KorvelResultStatus status = KorvelResultStatusOK;
    const bool passed = editor->XprojectGoOnlinePreProcessingCheck (loadDevices, loadDeviceNames, loadDeviceMapped, loadMappedDeviceNames,
                                                                    loadFlagsB, loadFlagsC, loadNetlistChanges, loadFlagsD, loadFlagsE,
                                                                    loadText, loadFlag, message, status);
    // Only a failed check with an error status stops here. A failed check with any other status
    // still opens the dialog.
    if (passed || status != KorvelResultStatusError)
    {
        // Registered before the dialog is shown so that its result reaches this panel; the
        // callback removes the registration again.
        XModalDialog::XaddDialogResultListener (this);
        auto* dialog = XConsoleGoOnlineDialog::XgetInstance();
        dialog->XsetupDialog (&loadDeviceNames, &loadDeviceMapped, &loadMappedDeviceNames, &loadFlagsB, &loadFlagsC, &loadFlagsD,
                              &loadOption, &loadFlagsE, loadText, loadFlag, &loadNetlistChanges);
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_goOnlineDialogTitleLabel), true, false, C_goOnlineDialogID);
        return true;
    }

    xwarnWhileOpen (message + XLiteral::XgetString (C_onlineErrorMessage));
    return false;
}

// Second half of going online. A cancel returns the project to offline without a question; an
// accept pushes the project and starts monitoring the devices that the push reports.
void XProjectEditorPanel::XmodalDialogResultCallback (int dialogID, int result)
{
    // Another owner's dialog leaves this panel's registration as it is.
    if (dialogID != C_goOnlineDialogID)
        return;

    XModalDialog::XremoveDialogResultListener (this);
    // Empties the list of the previous attempt, so a push that fails leaves no old devices in it.
    xclearDeviceMonitorList();

    if (result == XConsoleGoOnlineDialog::C_cancelResult)
    {
        xgoOnline (false, false);
        return;
    }

    auto* editor = xgetProjectEditor();
    if (editor == nullptr)
        return;

    XsetPanelOperatingMode (KorvelGUIRunTimeMode, 0, nullptr);
    // The push fills a list of the panel's own; the monitored list takes it under the lock
    // afterwards, so that no lock is held across the push nor across the warning below.
    Array<XPhysicalDevice*> pushed;
    String message;
    if (editor->XprojectGoOnline (pushed, loadDevices, loadFlagsB, loadFlagsC, loadNetlistChanges, loadFlagsD, loadOption, message))
    {
        {
            const ScopedLock guard (monitorLock);
            monitoredDevices = pushed;
        }
        XsynchronizePanel3rdPartyControlDataFromNetwork();
        // The list has to be filled before this call, which registers the panel with the devices
        // in it at that moment.
        xstartMonitorDeviceList();
        // The first check is made by hand: devices that were ready before the panel registered may
        // report no further change. With an empty list it finds nothing to wait for and finishes
        // at once.
        XdeviceReadyStatusChangedHandler (nullptr, KorvelDeviceReadyStatusWaitingForProject);
    }
    else if (xwarnWhileOpen (message))
        xgoOnline (false, false);
}

//==============================================================================
// Monitoring.

bool XProjectEditorPanel::XisMonitoring() const
{
    const ScopedLock guard (monitorLock);
    return monitoring;
}

Array<XPhysicalDevice*> XProjectEditorPanel::XgetMonitoredDevices() const
{
    // Returns a copy, so the caller can walk the list without holding the lock.
    const ScopedLock guard (monitorLock);
    return monitoredDevices;
}

// Sets the flag and registers with the devices under one lock. A second start is refused, so the
// panel does not register with the same list twice.
void XProjectEditorPanel::xstartMonitorDeviceList()
{
    const ScopedLock guard (monitorLock);
    if (monitoring)
    {
        XLogger::Xlog (XLogLevelError, "XProjectEditorPanel::xstartMonitorDevieList: Monitoring already started! Error!");
        return;
    }
    monitoring = true;
    for (auto* device : monitoredDevices)
        device->XaddOnlineStatusChangedListener (this);
}

void XProjectEditorPanel::xstopMonitorDeviceList()
{
    {
        // The inner scope releases the lock before the overlay is removed, so no component work is
        // done under it.
        const ScopedLock guard (monitorLock);
        if (! monitoring)
        {
            XLogger::Xlog (XLogLevelError, "XProjectEditorPanel::xstopMonitorDevieList: Monitoring NOT started! Error!");
            return;
        }
        for (auto* device : monitoredDevices)
            device->XremoveOnlineStatusChangedListener (this);
        monitoring = false;
    }
    xhideOverlay();
}

// Refused while monitoring, because the list is what xstopMonitorDeviceList uses to unregister.
// Emptying it first would leave the panel registered with devices it no longer knows.
void XProjectEditorPanel::xclearDeviceMonitorList()
{
    const ScopedLock guard (monitorLock);
    if (monitoring)
    {
        XLogger::Xlog (XLogLevelError, "XProjectEditorPanel::xclearDeviceMonitorList: Monitoring in progress! Cannot clear list! Error!");
        return;
    }
    monitoredDevices.clear();
}

// True when there is nothing left to wait for. One device that is not ready is enough for false:
// with 3 devices and 2 ready, the answer is false and nothing is finished yet. When all are ready,
// the closing work is done here before returning.
bool XProjectEditorPanel::xcheckMonitoredDeviceReady()
{
    const ScopedLock guard (monitorLock);
    if (! monitoring)
    {
        XLogger::Xlog (XLogLevelError, "XProjectEditorPanel::xcheckMonitoredDeviceReady: Monitoring NOT started! Error!");
        return true;
    }

    for (auto* device : monitoredDevices)
        if (device->XisDeviceReady() != KorvelDeviceReadyStatusReady)
            return false;

    // Runs with monitorLock held. JUCE's CriticalSection is re-entrant, so calls back into this
    // panel on the same thread can take the lock again, while other threads wait.
    if (auto* editor = xgetProjectEditor())
    {
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        editor->XprojectGoOnlineSuccessPostProcessing (status, message);
    }
    // Starts the periodic reading that the way offline switches off, and only after every
    // monitored device is ready.
    if (const auto dspValues = XDSPProxyManager::XgetInstance())
        dspValues->Xenable3rdPartyProxyPeriodicSync (true);
    return true;
}

// The arguments are not used: any device's change rechecks the whole list, which is why the first
// call can pass null.
void XProjectEditorPanel::XdeviceReadyStatusChangedHandler (XComponent*, KorvelDeviceReadyStatus)
{
    if (! xcheckMonitoredDeviceReady())
        return;

    xstopMonitorDeviceList();
    // Has to follow the stop, since the list cannot be cleared while monitoring is on.
    xclearDeviceMonitorList();
    xhideOverlay();
    if (auto* bar = xgetProjectTitleBar())
        bar->XclearCurrentPresetSelection();
}

// Sets the bar to the mean progress of the monitored devices. A device that is not loading counts
// as 1.0, so with one of three at 0.4 and the others done the bar shows (0.4 + 1 + 1) / 3 = 0.8.
// The empty list returns early, which also avoids dividing by zero.
void XProjectEditorPanel::XdeviceLocalStatusFlagChangedHandler (XComponent*)
{
    const ScopedLock guard (monitorLock);
    if (monitoredDevices.isEmpty())
        return;

    double sum = 0.0;
    for (auto* device : monitoredDevices)
    {
        const auto record = device->XgetDeviceIDObj();
        if (record == nullptr)
            continue;
        sum += record->XisDeviceActionInProgress() && device->XisDeviceLoadingInProgress() ? record->XgetDeviceCurrentProgress() : 1.0;
    }
    loadProgress = sum / monitoredDevices.size();
}

// Takes a destroyed device out of the list; otherwise the loops over monitoredDevices would follow
// a dangling pointer. All its entries go, even if it was listed more than once.
void XProjectEditorPanel::XdeviceDestroyedHandler (XComponent* device)
{
    if (auto* physical = dynamic_cast<XPhysicalDevice*> (device))
    {
        const ScopedLock guard (monitorLock);
        physical->XremoveOnlineStatusChangedListener (this);
        monitoredDevices.removeAllInstancesOf (physical);
    }
}

//==============================================================================
void XProjectEditorPanel::XtitleComboBoxActionHandler (int itemID)
{
    // A JUCE combo box uses 0 for no selection, so real items start at 1 and item 1 stands for
    // preset 0.
    if (itemID <= 0)
        return;

    const auto presetID = (unsigned short) (itemID - 1);
    if (presetID > C_noPresetID)
    {
        XLogger::Xlog (XLogLevelError, "XProjectEditorPanel::XtitleComboBoxActionHandler: Invalid presetID :" + String (presetID));
        return;
    }

    auto* editor = xgetProjectEditor();
    auto* presets = editor != nullptr ? editor->XgetProjectPreset() : nullptr;
    if (presets == nullptr)
        return;

    // C_noPresetID is accepted without activating anything: it is only recorded and highlighted,
    // and no done message follows.
    if (presetID == C_noPresetID || editor->XprojectActivatePreset (projectOnline, presetID))
    {
        // Online and offline keep separate records. The offline one is what XsetEditor highlights
        // when the project is next put into a panel.
        if (projectOnline)
            presets->XsetLastAppliedOnlinePreset (presetID);
        else
            presets->XsetLastAppliedOfflinePreset (presetID);
        XsetPanelComponentPresetHighlightState (presetID);
        if (presetID != C_noPresetID)
            XMessageBox::XshowInfoMessage (XLiteral::XgetString (projectOnline ? C_presetOnlineDoneMessage : C_presetOfflineDoneMessage));
    }
    else
        xwarnWhileOpen (XLiteral::XgetString (projectOnline ? C_presetOnlineErrorMessage : C_presetOfflineErrorMessage));
}

//==============================================================================
void XProjectEditorPanel::xshowOverlay()
{
    loadProgress = 0.0;
    addAndMakeVisible (pleaseWaitLabel);
    addAndMakeVisible (*progressBar);
    pleaseWaitLabel.toFront (false);
    // The order matters: the bar covers y 30 to 45 and the label starts at 33, so the bar must be
    // raised last to stay visible over it.
    progressBar->toFront (false);
}

// Can be called when the overlay is not showing, as JUCE ignores the removal of a component that
// is not a child. The ready handler relies on this, since stopping the monitoring has already
// hidden it.
void XProjectEditorPanel::xhideOverlay()
{
    removeChildComponent (&pleaseWaitLabel);
    removeChildComponent (progressBar.get());
}

void XProjectEditorPanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // Set before the base lays the panel out. An 800 by 600 panel gives the project a minimum of
    // 796 by 568.
    if (auto* editor = xgetProjectEditor())
        editor->XsetEditingProjectMinimumSize (width - 4, height - 32);
    XEditorPanel::resized();
    // The overlay is placed even while hidden, so it has the right bounds when shown. At 800 by
    // 600 the label takes 800 by 567 from y 33.
    pleaseWaitLabel.setBounds (0, 33, width, height - 33);
    if (progressBar != nullptr)
        progressBar->setBounds (2, 30, width - 4, 15);
}
