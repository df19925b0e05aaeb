#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditorListener.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverListener.h"
#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XTabSelectionTitleBar.h"

class XLuaDriverContainer;
class XGenericParameterIDDescription;
class XLuaEditorTitleBar;

/*  The workspace panel of one Lua device driver: under the driver-editor title bar a tab strip
    switches between the driver's definition editor, its script editor with the console, and the
    driver's control-interface pages (edited as in any multi-page panel). The title bar's testing
    button asks for a real device's address and parameters, runs the driver's script against it
    through the Lua driver manager, binds the pages to that device and shows the script's console;
    pressing it again stops the script and returns to design mode.

    Threads: all on the message thread except the console reports of the script processor,
    which may come from its own thread. They only store the latest text under consoleLock and
    make sure the 10 ms hand-over timer runs (started on the message thread); the timer hands the
    text to the script editor. The timer is never restarted by a report, so a script that writes
    every few milliseconds still shows its console, always the newest text. */
class XLuaDriverEditorPanel : public XMultiPageEditorPanel,
                              public XTabSelectionTitleBarListener,
                              public XLuaDeviceDriverListener,
                              public XLuaDriverScriptEditorListener,
                              public Timer
{
public:
    explicit XLuaDriverEditorPanel (XBaseTitleBarPanel* parent);
    XLuaDriverEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes titleBarType);
    ~XLuaDriverEditorPanel() override;

    // The container's editors: the page editors, the definition editor and the script editor,
    // all owned by the panel from here on.
    void XsetLuaDriverEditors (XBaseObject* owner, Array<XBaseObject*>& editors, XBaseContainer* container);

    void XtitleButtonActionHandler (int button) override;
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID) override;
    void resized() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;

    // The script processor's reports; the console one from any thread.
    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override;
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* address, var& value) override;
    void XLuaDeviceDriverConsoleLogUpdated (String& text) override;

    // The script editor's requests.
    // The driver under test runs the script in place of its own, never waiting for a script in
    // progress: a new processor starts it once the old one has let go of its endpoints. False,
    // with a warning, when it cannot (its processor went meanwhile); when the edited script then
    // does not run (its start failed, or was dropped because the driver was stopped first), the
    // edit stays unapplied and Apply offers it again.
    bool XscriptApplied (String& script) override;
    void XconsoleLogClear() override;

    void XtitleBarSelectionChanged (int tab, const String& name) override;
    void timerCallback() override;

    void XsetSaveButton();
    void XclearSaveButton();
    bool XisDriverOnlineTestMode() const noexcept    { return isDriverTesting; }

    // For owners and tests.
    int XgetCurrentTab() const noexcept                              { return currentTab; }
    XBaseEditor* XgetDriverEditor() const noexcept                   { return driverEditor; }
    XBaseEditor* XgetScriptEditor() const noexcept                   { return scriptEditor; }
    XTabSelectionTitleBar* XgetTabSelectionBar() const noexcept      { return tabSelectionBar.get(); }
    const String& XgetDeviceIPAddress() const noexcept               { return deviceIPAddress; }
    XDeviceGenericParameterID& XgetDeviceParameterID() noexcept      { return deviceParameterID; }
    XLuaDeviceDriverProcessor* XgetDriverProcessor() const noexcept  { return driverProcessor.get(); }
    // The ID of the device under test: 0x0F in the top byte, the address in the low 32 bits.
    static int64 XgetTestDeviceID (const unsigned char* addressBytes) noexcept;

    static constexpr int C_deviceDialogID = 1;
    static constexpr int C_tabBarDepth = 25;
    static constexpr unsigned int C_noDriverID = 9999999;
    static constexpr int C_consoleDelayMs = 10;

private:
    void xbuildPanel();
    // The processor whose console the panel shows from now on (none: null), in place of the one
    // it listened to.
    void xlistenTo (XLuaDeviceDriverProcessor::Ptr processor);
    // On the message thread: the edit of that Apply did not run.
    void xeditNotRun (int apply);
    void xstopListening();
    void xgoOnline (bool online, bool);
    void xleaveTesting();
    void xopenDeviceDialog();
    // Back to design mode after a refused start (or on leaving): title bar, selection, side panels.
    void xshowDesignMode();
    void xshowTestingMode (int64 deviceID);
    void xsetSidePanelsMode (KorvelGUIOperatingMode mode);
    void xsetTitleColour (const Colour& colour);
    void xdeleteDriverEditors();
    void xshowTab (int tab, XBaseEditor* shown);
    XLuaEditorTitleBar* xgetLuaTitleBar() const;

    // Starts the hand-over timer on the message thread.
    struct XConsoleTimerStarter : public AsyncUpdater
    {
        explicit XConsoleTimerStarter (XLuaDriverEditorPanel& owner) : panel (owner) {}
        void handleAsyncUpdate() override    { panel.startTimer (C_consoleDelayMs); }
        XLuaDriverEditorPanel& panel;
    };

    static constexpr int C_tabMarginSide = 2;
    static constexpr int C_driverTab = 0;
    static constexpr int C_scriptTab = 1;
    static constexpr int C_interfaceTab = 2;
    static constexpr int C_deviceDialogWidth = 640;
    static constexpr int C_deviceDialogTitleLabel = 640;
    static constexpr int C_saveBeforeModeMessage = 435;
    static constexpr int C_scriptModifiedMessage = 440;
    static constexpr int C_invalidAddressMessage = 53;

    bool isDriverTesting = false;
    int currentTab = C_interfaceTab;
    Label tabBackground;
    std::unique_ptr<XTabSelectionTitleBar> tabSelectionBar;
    XBaseEditor* driverEditor = nullptr;
    XBaseEditor* scriptEditor = nullptr;
    XLuaDriverContainer* driverContainer = nullptr;
    unsigned int driverID = C_noDriverID;
    String deviceIPAddress;
    XDeviceGenericParameterID deviceParameterID;
    // Held while the panel uses it, so that it outlives the processor that reads it.
    XLuaDeviceDriverDefinition::Ptr driverDefinition;
    // The descriptions the device dialog shows while it is open.
    Array<XGenericParameterIDDescription*> deviceDescriptions;
    // The manager owns the processor; the panel's count keeps it alive while it listens to it.
    XLuaDeviceDriverProcessor::Ptr driverProcessor;
    int applyCount = 0;                   // the Applies so far: the latest one's edit is the one shown

    CriticalSection consoleLock;
    String pendingConsoleText;            // guarded by consoleLock
    bool consoleTimerArmed = false;       // guarded by consoleLock
    XBaseEditor* consoleEditor = nullptr; // the script editor, for the reports; guarded by consoleLock
    XConsoleTimerStarter consoleTimerStarter { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaDriverEditorPanel)
};
