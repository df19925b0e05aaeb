/*
 * Runs the panel in which a Lua driver is edited and tried out on a device. Tab changes swap the
 * shown editor, and the page list is visible on the interface tab alone. A test starts at the
 * title button: offer to save, look up the definition, ask for the address, then register the
 * driver and listen to its processor. Leaving drops the listener before it unregisters the driver.
 * Message boxes run nested loops that may delete the panel, so a method checks for that afterwards
 * or makes the box its last use. Console text crosses threads through a locked string and a short
 * timer.
 */
#include "KorvelPresentation/KorvelDisplayPanel/XLuaDriverEditorPanel.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditor.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XLuaEditorTitleBar.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

XLuaDriverEditorPanel::XLuaDriverEditorPanel (XBaseTitleBarPanel* parent)
    : XMultiPageEditorPanel (parent)
{
    xbuildPanel();
}

XLuaDriverEditorPanel::XLuaDriverEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes titleBarType)
    : XMultiPageEditorPanel (parent, titleBarType)
{
    xbuildPanel();
}

// Shared by both constructors, after the base has set up the page list. No driver editors exist
// yet: the tabs only get content in XsetLuaDriverEditors.
void XLuaDriverEditorPanel::xbuildPanel()
{
    if (auto* bar = xgetLuaTitleBar())
    {
        bar->XsetOnlineState (false);
        xsetTitleColour (XGUIConstant::C_editorProjectTitleBarColour);
    }

    // Room for the tab strip: the base's resized() starts the page list this much lower.
    contentInsetTop = C_tabBarDepth;

    tabBackground.setColour (Label::backgroundColourId, XGUIConstant::C_editorColour);
    addAndMakeVisible (tabBackground);

    // The position of a name is its tab number: 0 is the driver, 1 the script, 2 the interface
    // pages. A new order here needs C_driverTab, C_scriptTab and C_interfaceTab changed to match.
    Array<String> tabNames { "Lua Driver", "Driver Script", "Driver Control Interface" };
    tabSelectionBar = std::make_unique<XTabSelectionTitleBar> (tabNames, C_tabBarDepth, XGUIConstant::C_editorColour);
    tabSelectionBar->XaddSelectionListener (this);
    addAndMakeVisible (*tabSelectionBar);
}

XLuaDriverEditorPanel::~XLuaDriverEditorPanel()
{
    // No report reaches the panel once this returns: the processor lets go of it first, then
    // the pending hand-over goes.
    xstopListening();
    // Its update would call startTimer on this panel, so it is cancelled before the timer itself
    // is stopped.
    consoleTimerStarter.cancelPendingUpdate();
    stopTimer();
    XModalDialog::XremoveDialogResultListener (this);
    // A device dialog still up writes into this panel's attributes on OK: it forgets them.
    if (auto* dialog = XConsoleDeviceIPMappingDialog::XfindInstance();
        dialog != nullptr && dialog->XgetScreen().XgetCallerAttributes() == &deviceParameterID)
        dialog->XdeactivateDialog();

    // The container is not owned here; the panel just takes itself off its listener list.
    if (driverContainer != nullptr)
        driverContainer->removeChangeListener (this);
    driverContainer = nullptr;

    // The shown editor is let go before the deletes, so the base keeps no pointer to a dead
    // component. The page editors are left to the base destructor, which runs after this body.
    XclearEditor();
    xdeleteDriverEditors();
    tabSelectionBar->XremoveSelectionListener (this);
    tabSelectionBar.reset();
}

XLuaEditorTitleBar* XLuaDriverEditorPanel::xgetLuaTitleBar() const
{
    // Null when there is no title bar or it is of another kind. Callers then skip the online
    // state, and xgoOnline stops before it changes mode.
    return dynamic_cast<XLuaEditorTitleBar*> (XgetTitleBar());
}

void XLuaDriverEditorPanel::xsetTitleColour (const Colour& colour)
{
    if (auto* bar = XgetTitleBar())
    {
        auto copy = colour;
        bar->XsetTitleBarColour (copy);
    }
}

// Deletes both editors and leaves null pointers, so a repeated call does nothing. The order
// matters: listener off, shown editor cleared, console target cleared, and only then the deletes.
void XLuaDriverEditorPanel::xdeleteDriverEditors()
{
    if (auto* script = dynamic_cast<XLuaDriverScriptEditor*> (scriptEditor))
        script->XremoveScriptListener (this);
    for (auto* editor : { driverEditor, scriptEditor })
        if (editor != nullptr && editor == XgetEditor())
            XclearEditor();

    {
        // From here a console report finds no target and is dropped, instead of being kept for an
        // editor that is about to go.
        const ScopedLock guard (consoleLock);
        consoleEditor = nullptr;
    }
    delete driverEditor;
    delete scriptEditor;
    driverEditor = nullptr;
    scriptEditor = nullptr;
}

//==============================================================================
void XLuaDriverEditorPanel::XsetLuaDriverEditors (XBaseObject* owner, Array<XBaseObject*>& editors, XBaseContainer* container)
{
    // A second call replaces the definition and script editors of the first.
    xdeleteDriverEditors();
    // The registration follows the container: changes in the previous one must no longer bring up
    // this panel's save button.
    if (driverContainer != nullptr)
        driverContainer->removeChangeListener (this);
    driverContainer = nullptr;

    Array<XBaseObject*> pageEditorList;
    // Pages go on to the base, the first definition editor and the first script editor are kept,
    // and the rest, such as a second script editor, is deleted. The null tests work because
    // xdeleteDriverEditors has just cleared both pointers.
    for (auto* object : editors)
    {
        if (dynamic_cast<XControlPanelEditor*> (object) != nullptr)
            pageEditorList.add (object);
        else if (auto* definition = dynamic_cast<XLuaDriverEditor*> (object); definition != nullptr && driverEditor == nullptr)
            driverEditor = definition;
        else if (auto* script = dynamic_cast<XLuaDriverScriptEditor*> (object); script != nullptr && scriptEditor == nullptr)
        {
            scriptEditor = script;
            script->XaddScriptListener (this);
        }
        else
            delete object;   // handed over with the call: nothing is left behind
    }

    {
        // Set under the lock because a report on the processor's thread may be reading the
        // pointer.
        const ScopedLock guard (consoleLock);
        consoleEditor = scriptEditor;
    }

    // The base takes over the pages and selects the first one, which can put a page editor on
    // screen. The tab change at the end of this method replaces it with the definition editor.
    XsetMultiPageEditors (owner, pageEditorList, container);

    driverContainer = dynamic_cast<XLuaDriverContainer*> (container);
    if (driverContainer != nullptr)
        driverContainer->addChangeListener (this);

    // The driver tab shows first, also when the panel showed it before.
    if (currentTab == C_driverTab)
        currentTab = C_interfaceTab;
    // After the line above, tab 0 is compared with current tab 2, so xshowTab runs. Comparing 0
    // with 0 would skip it and leave the page chosen by the base on screen.
    XtitleBarSelectionChanged (C_driverTab, {});
}

void XLuaDriverEditorPanel::XtitleBarSelectionChanged (int tab, const String&)
{
    // The script side learns the names of the controls on the pages just edited.
    if (! isDriverTesting && currentTab == C_interfaceTab && driverContainer != nullptr)
        driverContainer->XupdateAllUIObjectsNameList();

    auto* palette = XComponentSelectionPanel::XgetInstance();
    switch (tab)
    {
        case C_driverTab:
        case C_scriptTab:
            // Choosing the current tab again leaves its editor in place and just sets the palette.
            if (currentTab != tab)
                xshowTab (tab, tab == C_driverTab ? driverEditor : scriptEditor);
            palette->XsetSelectionTree (KorvelSelectionTreeNone);
            break;

        case C_interfaceTab:
            if (currentTab != C_interfaceTab)
                xshowTab (tab, nullptr);
            palette->XsetSelectionTree (KorvelSelectionTreeLuaUIComponents);
            break;

        default:
            break;
    }
}

// The shown argument counts for the driver and script tabs. The interface tab finds its editor
// through currentPageIndex, which survives a visit to the other tabs because
// xdeSelectCurrentEditor resets it only when that page's editor is the one on screen.
void XLuaDriverEditorPanel::xshowTab (int tab, XBaseEditor* shown)
{
    currentTab = tab;
    pageListShown = tab == C_interfaceTab;
    if (pageListShown)
    {
        // A driver without pages shows no definition or script editor on this tab.
        if (XgetEditor() != nullptr && (XgetEditor() == driverEditor || XgetEditor() == scriptEditor))
            XclearEditor();
        // Without pages the index matches no editor and the area stays empty.
        xswitchEditor (currentPageIndex);
        contentInsetLeft = pageListMinimized ? C_minimisedPageListWidth : pageListWidth;
    }
    else
    {
        xenableEditor (shown);
        // The base's resized() recomputes this inset only while pageListShown is true, so the zero
        // stands until the interface tab returns.
        contentInsetLeft = 0;
    }
    pageSelectionDisplay.setVisible (pageListShown);
    resized();
}

//==============================================================================
void XLuaDriverEditorPanel::XtitleButtonActionHandler (int button)
{
    if (button == KorvelTitleBarOnline)
        xgoOnline (! isDriverTesting, true);
    else
        XMultiPageEditorPanel::XtitleButtonActionHandler (button);
}

void XLuaDriverEditorPanel::xgoOnline (bool online, bool)
{
    // The button asks for the opposite of the current mode and so passes this test; it stops a
    // caller that asks for the mode already in force.
    if (online == isDriverTesting)
    {
        XLogger::Xlog (XLogLevelError, String ("XLuaDriverEditorPanel::xgoOnline: Already in the same mode. Abort! Mode is :")
                                           + (isDriverTesting ? "Online" : "Offline"));
        return;
    }

    if (driverContainer != nullptr && driverContainer->XisModified())
    {
        // Unsaved changes must be saved before a switch in either direction. Any answer but yes
        // leaves the mode as it was.
        if (! xaskWhileOpen ([] { return XMessageBox::XshowYesNoMessage (XLiteral::XgetString (C_saveBeforeModeMessage)); }))
            return;
        // Saving runs code outside this class that may close the panel. The SafePointer turns null
        // in that case, and no member may be touched after that.
        Component::SafePointer<Component> alive (this);
        XBaseTitleBarPanel::XtitleButtonActionHandler (KorvelTitleBarSave);
        if (alive == nullptr)
            return;
    }

    if (xgetLuaTitleBar() == nullptr || driverContainer == nullptr)
        return;

    driverID = driverContainer->XgetDriverID();
    if (driverID == C_noDriverID)
        return;
    // Looked up for both directions, so the reference held from here on is to the definition the
    // library returns now.
    driverDefinition = XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition (driverID);
    if (driverDefinition == nullptr)
        return;

    if (isDriverTesting)
        xleaveTesting();
    else
    {
        // Parameters start afresh from the definition for each test, whereas deviceIPAddress is
        // kept, so the dialog offers the last address again. Testing has not begun yet: that
        // happens in XmodalDialogResultCallback once the dialog is accepted.
        deviceDescriptions.clear();
        for (auto* description : driverDefinition->XgetDeviceIDDescription())
            deviceDescriptions.add (description);
        deviceParameterID.XclearData();
        driverDefinition->XinitializeDeviceParameterIDData (&deviceParameterID);
        xopenDeviceDialog();
    }
}

// Settles an unapplied script edit first, since cancelling there must leave the test running
// untouched. After that the pages leave the device, the panel stops listening, and the driver is
// unregistered.
void XLuaDriverEditorPanel::xleaveTesting()
{
    if (auto* script = dynamic_cast<XLuaDriverScriptEditor*> (scriptEditor); script != nullptr && script->XisOnlineModifiedScript())
    {
        // 0 means cancel and makes the question count as refused. 1 writes the edited script to
        // the container, and any other answer puts the container's script back into the editor.
        int choice = 0;
        if (! xaskWhileOpen ([&choice]
                             {
                                 choice = XMessageBox::XshowYesNoCancelMessage (XLiteral::XgetString (C_scriptModifiedMessage));
                                 return choice != 0;
                             }))
            return;   // cancelled, testing goes on; or the panel went with the box
        // The box's loop may have replaced the page's editor.
        script = dynamic_cast<XLuaDriverScriptEditor*> (scriptEditor);
        if (script != nullptr)
        {
            if (choice == 1)
                script->XapplyScriptToContainer();
            else
                script->XupdateUIWithContainer();
        }
    }

    // The pages are taken off the device while its processor is still registered.
    XsetPanelOperatingMode (KorvelGUIEditingMode, 0, nullptr);

    // Listening ends before the unregistering, so reports made while the driver shuts down no
    // longer reach the panel, and its own reference to the processor is gone by then.
    xstopListening();

    String error;
    // Without the manager (after the program's end) nothing is registered any more.
    const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance();
    const bool unregistered = luaDrivers == nullptr
                           || luaDrivers->XunregisterLuaDeviceDriverProcessing (deviceIPAddress, driverDefinition.get(), error);
    // The flags drop even when unregistering failed. The user then sees the error and, if the
    // panel outlived the box, design mode follows all the same.
    isDriverTesting = false;
    XLuaDeviceDriverManager::XsetDebugMode (false);
    if (! unregistered && ! xwarnWhileOpen (error))
        return;
    xshowDesignMode();
}

void XLuaDriverEditorPanel::xopenDeviceDialog()
{
    // Added for this one dialog and removed again when its result arrives, so each opening needs
    // its own call.
    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
    // The dialog gets the addresses of these two members, not copies. The destructor compares the
    // same parameter pointer to tell whether the open dialog belongs to this panel.
    dialog->XsetupDialog (deviceIPAddress, &deviceParameterID, &deviceDescriptions);
    dialog->setSize (C_deviceDialogWidth, XConsoleDeviceIPMappingDialog::XgetDialogHeightFor (deviceDescriptions.size()));
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_deviceDialogTitleLabel), true, true, C_deviceDialogID);
}

int64 XLuaDriverEditorPanel::XgetTestDeviceID (const unsigned char* addressBytes) noexcept
{
    // The shift is made on a uint64 because an int has no bit 56. An address that converts to 1
    // gives 0x0F00000000000001; the sign bit stays clear, so the ID is positive.
    return (int64) (((uint64) 0x0F << 56) | (uint64) XUtility::XconvertIpAddressToInt (addressBytes));
}

void XLuaDriverEditorPanel::XmodalDialogResultCallback (int dialogID, int result)
{
    // Only the device dialog's end is this panel's own: the page dialogs' ends go to the base,
    // and the end of anybody else's dialog leaves the registration as it is.
    if (dialogID != C_deviceDialogID)
    {
        XMultiPageEditorPanel::XmodalDialogResultCallback (dialogID, result);
        return;
    }

    // Taken off before anything else, also on cancel. The retry after an invalid address adds the
    // panel again through xopenDeviceDialog.
    XModalDialog::XremoveDialogResultListener (this);
    // Nothing has to be undone on this way out: the testing flag, the debug mode and the title bar
    // are changed further down.
    if (result == XConsoleDeviceIPMappingDialog::C_cancelResult || driverID == C_noDriverID || driverDefinition == nullptr)
        return;

    const String typed = XConsoleDeviceIPMappingDialog::XgetInstance()->XgetResultIPAddress();
    unsigned char address[4] = {};
    if (! XUtility::XconvertStringToIPAddress (typed, address))
    {
        if (! xwarnWhileOpen (XLiteral::XgetString (C_invalidAddressMessage)))
            return;
        deviceIPAddress = typed;   // the dialog opens again with what the user entered
        xopenDeviceDialog();
        repaint();
        return;
    }

    // The ID comes from the four parsed bytes, while the manager is given the text as typed. That
    // same text finds the processor later, for Apply and for unregistering.
    const int64 deviceID = XgetTestDeviceID (address);
    deviceIPAddress = typed;
    // Both flags are up before the driver is registered, so a script that starts at once already
    // runs in debug mode. A refused start takes them back below.
    isDriverTesting = true;
    XLuaDeviceDriverManager::XsetDebugMode (true);

    if (xgetLuaTitleBar() != nullptr)
    {
        // The pages are bound to the device before the processor exists, so they are in place when
        // the script begins to run.
        xshowTestingMode (deviceID);

        String error;
        const auto manager = XLuaDeviceDriverManager::XgetInstance();
        if (manager != nullptr && manager->XregisterLuaDeviceDriverProcessing (deviceIPAddress, driverDefinition.get(), &deviceParameterID, error))
            xlistenTo (manager->XgetDeviceDriverProcessor (deviceIPAddress));

        // One test covers each way to fail: no manager, a refused registration, or no processor
        // found for the address. It works because driverProcessor is null whenever no test is
        // running.
        if (driverProcessor == nullptr)
        {
            isDriverTesting = false;
            XLuaDeviceDriverManager::XsetDebugMode (false);
            if (! xwarnWhileOpen (error))
                return;
            xshowDesignMode();
        }
    }
    repaint();
}

void XLuaDriverEditorPanel::xshowTestingMode (int64 deviceID)
{
    XsetPanelOperatingMode (KorvelGUIRunTimeMode, deviceID, &deviceParameterID);
    if (auto* bar = xgetLuaTitleBar())
        bar->XsetOnlineState (true);
    XsetPanelSelected (nullptr);
    xsetSidePanelsMode (KorvelGUIRunTimeMode);
    xsetTitleColour (XGUIConstant::C_editorProjectOnlineTitleBarColour);
}

// After a refused start this is what unbinds the pages from the device. On leaving a test they are
// already unbound, and the mode call merely repeats it.
void XLuaDriverEditorPanel::xshowDesignMode()
{
    if (auto* bar = xgetLuaTitleBar())
        bar->XsetOnlineState (false);
    XsetPanelSelected (nullptr);
    XsetPanelOperatingMode (KorvelGUIEditingMode, 0, nullptr);
    xsetSidePanelsMode (KorvelGUIEditingMode);
    xsetTitleColour (XGUIConstant::C_editorProjectTitleBarColour);
}

void XLuaDriverEditorPanel::xsetSidePanelsMode (KorvelGUIOperatingMode mode)
{
    XComponentSelectionPanel::XgetInstance()->XsetPanelOperatingMode (mode);
    XObjectPropertyPanel::XgetInstance()->XsetPanelOperatingMode (mode);
}

void XLuaDriverEditorPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID)
{
    XMultiPageEditorPanel::XsetPanelOperatingMode (mode, deviceID, parameterID);

    // The base loop passes over currentPageIndex, and on the driver and script tabs that page's
    // editor is not the one on screen. It is therefore set here together with the two driver
    // editors, whichever tab is up. Missing ones are null and skipped.
    for (auto* editor : { (XBaseEditor*) dynamic_cast<XControlPanelEditor*> (xgetPageEditor (currentPageIndex)), driverEditor, scriptEditor })
        if (editor != nullptr)
        {
            editor->XsetGUIContainerMode (mode);
            editor->XsetEditingState (mode == KorvelGUIEditingMode);
        }

    // Each page gets the test device, not just the visible one, so changing pages during a test
    // needs no further binding. Outside run-time mode the device goes back to 0 and null.
    for (auto* object : pageEditors)
        if (auto* page = dynamic_cast<XControlPanelEditor*> (object))
        {
            if (mode == KorvelGUIRunTimeMode)
                page->XsetDisplayAssociatedDevice (deviceID, parameterID);
            else
                page->XsetDisplayAssociatedDevice (0, nullptr);
        }
}

//==============================================================================
void XLuaDriverEditorPanel::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID*, var&, bool) {}
// The panel itself takes only console text from the processor; value reports and state queries
// leave their arguments unchanged.
void XLuaDriverEditorPanel::XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, var&) {}

void XLuaDriverEditorPanel::XLuaDeviceDriverConsoleLogUpdated (String& text)
{
    const ScopedLock guard (consoleLock);
    if (consoleEditor == nullptr)
        return;

    // The text replaces the one waiting and is not appended. With reports at 0, 4 and 9 ms, the
    // first arms the timer and the third is what appears after about 10 ms.
    pendingConsoleText = text;
    if (consoleTimerArmed)
        return;   // the running wait shows this text too

    // Raised here and not when the timer really starts, so further reports do not ask for another
    // start while the message thread is still to act on the first.
    consoleTimerArmed = true;
    // A timer belongs to the message thread: a report from the processor's thread has it
    // started there.
    if (MessageManager::existsAndIsCurrentThread())
        startTimer (C_consoleDelayMs);
    else
        consoleTimerStarter.triggerAsyncUpdate();
}

void XLuaDriverEditorPanel::timerCallback()
{
    String text;
    XBaseEditor* editor = nullptr;
    {
        const ScopedLock guard (consoleLock);
        // A JUCE timer repeats until stopped, so this makes it a single shot. Because the flag
        // drops under the same lock, the next report finds it down and arms a new wait.
        stopTimer();
        consoleTimerArmed = false;
        text = pendingConsoleText;
        editor = consoleEditor;
    }

    // Outside the lock: the editor may ask the processor, whose thread may wait for the lock.
    if (auto* script = dynamic_cast<XLuaDriverScriptEditor*> (editor))
        script->XupdateConsoleLog (text);
}

bool XLuaDriverEditorPanel::XscriptApplied (String& script)
{
    // The driver under test runs the edited script in a processor that takes the place of the
    // one that ran it so far: that one's script may be inside a call to a silent device, and
    // Apply never waits for it. The new processor starts the script once the old one has let go
    // of its endpoints, and says on its thread whether it runs.
    String error;
    // Numbers this Apply so that a late failure can be matched to it. If the first edit fails
    // after a second Apply, 1 no longer equals 2 and xeditNotRun ignores it.
    const int apply = ++applyCount;
    const Component::SafePointer<XLuaDriverEditorPanel> panel (this);
    // May be called on the processor's thread, so it does no more than post a message. The panel
    // is looked up when that message runs, and by then it may be gone.
    const auto whenRun = [panel, apply] (bool runs)
    {
        if (! runs)
            MessageManager::callAsync ([panel, apply]
            {
                if (auto* alive = panel.getComponent())
                    alive->xeditNotRun (apply);
            });
    };
    const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance();
    auto restarted = luaDrivers != nullptr ? luaDrivers->XrestartLuaDeviceDriverProcessing (deviceIPAddress, driverProcessor.get(), script, error, whenRun)
                                           : nullptr;
    if (restarted == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverEditorPanel::XscriptApplied: the edited script does not run. " + error);
        // The last use of the panel: the box's nested loop may delete it.
        XMessageBox::XshowWarningMessage (error);
        return false;
    }

    // Reached only with a new processor. After a refusal the panel goes on listening to the one it
    // had.
    xlistenTo (restarted);
    return true;
}

void XLuaDriverEditorPanel::xeditNotRun (int apply)
{
    // An older Apply's edit, or one that testing has left since, is not the one shown.
    if (apply != applyCount || ! isDriverTesting)
        return;

    XLogger::Xlog (XLogLevelError, "XLuaDriverEditorPanel: the edited script does not run; Apply offers it again.");

    if (auto* editor = dynamic_cast<XLuaDriverScriptEditor*> (scriptEditor))
        editor->XsetScriptUnapplied();
}

// The parameter is a counted copy, so the new processor stays alive while xstopListening clears
// the member. A null processor simply ends the listening.
void XLuaDriverEditorPanel::xlistenTo (XLuaDeviceDriverProcessor::Ptr processor)
{
    xstopListening();
    driverProcessor = processor;
    if (driverProcessor == nullptr)
        return;

    // What the processor wrote before the panel listened is shown too.
    driverProcessor->XaddDataUpdatedListener (this);
    // Read after the listener is added, so that output written in between is not missed. It takes
    // the same route as a live report, timer included.
    String console = driverProcessor->XgetConsoleMessage();
    XLuaDeviceDriverConsoleLogUpdated (console);
}

// May be called with nothing to stop: a null processor is skipped, so the destructor and xlistenTo
// need no test of their own.
void XLuaDriverEditorPanel::xstopListening()
{
    if (driverProcessor != nullptr && ! driverProcessor->XremoveDataUpdatedListener (this))
        XLogger::Xlog (XLogLevelError, "XLuaDriverEditorPanel: a console report outlasted the wait");
    driverProcessor = nullptr;
}

void XLuaDriverEditorPanel::XconsoleLogClear()
{
    if (driverProcessor != nullptr)
        driverProcessor->XclearConsoleLog();
}

//==============================================================================
void XLuaDriverEditorPanel::changeListenerCallback (ChangeBroadcaster*)
{
    // The panel listens to the driver container alone, so the source of the change is not
    // examined.
    XsetSaveButton();
}

void XLuaDriverEditorPanel::XsetSaveButton()
{
    if (auto* bar = XgetTitleBar())
    {
        bar->XshowButton (KorvelTitleBarSave);
        bar->XreorderTitleBarButtons();
    }
}

void XLuaDriverEditorPanel::XclearSaveButton()
{
    if (auto* bar = XgetTitleBar())
    {
        bar->XhideButton (KorvelTitleBarSave);
        bar->XreorderTitleBarButtons();
    }
}

void XLuaDriverEditorPanel::resized()
{
    XMultiPageEditorPanel::resized();

    // A strip inset by 2 at the sides and below the title bar. With a panel 800 wide and a title
    // bar 30 high it starts at (2, 32) and is 796 by 25.
    const Rectangle<int> strip (C_tabMarginSide, XgetTitleBarHeight() + C_tabMarginSide, getWidth() - 2 * C_tabMarginSide, C_tabBarDepth);
    if (tabSelectionBar != nullptr)
        tabSelectionBar->setBounds (strip);
    tabBackground.setBounds (strip);

    auto* shown = XgetEditor();
    if (shown == nullptr)
        return;
    // Clamped before the cast to unsigned: a panel 3 wide would give -1, which as an unsigned int
    // is a huge width instead of 0.
    const auto width = (unsigned int) jmax (0, getWidth() - 2 * C_tabMarginSide);
    const auto height = (unsigned int) jmax (0, getHeight());
    if (shown == driverEditor)
        if (auto* definition = dynamic_cast<XLuaDriverEditor*> (shown))
            definition->XsetEditorWidthHeight (width, height);
    if (shown == scriptEditor)
        if (auto* script = dynamic_cast<XLuaDriverScriptEditor*> (shown))
            script->XsetEditorWidthHeight (width, height);
}
