#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

class XBaseDevice;
class XPhysicalDevice;
class XProjectEditor;
class XProjectTitleBar;

/*  The editor panel of a project's system view under the project title bar. Its online switch
    takes the project online (save question, the project's pre-check, the go-online dialog, the
    load, then the loaded devices watched until every one is ready, with a "please wait" overlay
    and the mean load progress meanwhile) and offline again (optionally reading the devices'
    run-time parameters back). Its combo box recalls presets; its tile buttons tile the child
    panels; a change of the project shows the save button.

    The mode flips to online at once and the work starts on the panel's 200 ms timer, so the
    overlay is up before the pre-check runs. Going offline switches the periodic re-read of
    other makers' devices off and closes their pooled connections only when the project really
    went offline: a failure leaves the project online with both as they were.

    The panel leaves every registration it made (project, preset list, modal dialogs, watched
    devices) and stops its timer when it goes. Message thread only; monitorLock guards the
    watch list and its flag. */
class XProjectEditorPanel : public XEditorPanel,
                            public XPhysicalDeviceStatusListener,
                            public XProjectPresetContainerListener,
                            public XProject3rdPartyConfigListener,
                            public XModalDialogResultListener,
                            public Timer
{
public:
    explicit XProjectEditorPanel (XBaseTitleBarPanel* parent);
    XProjectEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type);
    ~XProjectEditorPanel() override;

    bool XisProjectOnline() const noexcept    { return projectOnline; }
    // Goes offline, asking whether to read the run-time parameters back.
    void XsetProjectToOffline();
    void XsetSaveButton();
    void XclearSaveButton();

    // Overrides of the editor and title-bar panels.
    void XtitleButtonActionHandler (int button) override;
    void XtitleComboBoxActionHandler (int itemID) override;
    void resized() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void XsetEditor (XBaseEditor* editor) override;
    void XpanelCloseHandler (Component* panel) override;
    void XeditContainerRequest (unsigned short componentID, KorvelContainerComponentType kind,
                                XBaseContainer* container, int flag) override;
    void XeditDSPParameterRequest (unsigned short componentID, XDSPModuleComponent* module) override;
    void XeditAWDSPParameterRequest (unsigned short componentID, XAWDSPModuleComponent* module) override;
    void XeditDSPMicPreParameterRequest (unsigned short componentID, const String& name, XDSPModuleComponent* first,
                                         XDSPModuleComponent* second, XDSPModuleComponent* third) override;
    void XeditCTLParameterRequest (unsigned short componentID, XCTLModuleComponent* module) override;
    void XeditDeviceControlContainerRequest (unsigned short componentID, XBaseDevice* device) override;
    void XeditSimpleDSPDeviceParameterRequest (unsigned short componentID, XBaseDevice* device,
                                               const String& name, XDSPModuleComponent* module) override;

    // The watched devices.
    void XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status) override;
    void XdeviceLocalStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceDestroyedHandler (XComponent* device) override;

    void XpresetModified (XBaseObject* presetList) override;
    void X3rdPartyConfigModified() override;
    void XmodalDialogResultCallback (int dialogID, int result) override;
    void timerCallback() override;

    // For owners and tests.
    bool XisMonitoring() const;
    double XgetLoadProgress() const noexcept          { return loadProgress; }
    Label& XgetPleaseWaitLabel() noexcept             { return pleaseWaitLabel; }
    ProgressBar& XgetProgressBar() noexcept           { return *progressBar; }
    Array<XPhysicalDevice*> XgetMonitoredDevices() const;

    static constexpr int C_goOnlineDialogID = 1;
    static constexpr int C_goOnlineDelayMs = 200;

private:
    void xinitialise();
    void xgoOnline (bool goOnline, bool askToSave);
    bool xgoOnlinePreProcessingCheck();
    void xupdateTileButtons();
    void xshowOverlay();
    void xhideOverlay();
    void xstartMonitorDeviceList();
    void xstopMonitorDeviceList();
    void xclearDeviceMonitorList();
    bool xcheckMonitoredDeviceReady();
    void xfillPresetItems (XProjectPresetContainer& presets);
    void xsetTitleColour (const Colour& colour);
    void xleaveProjectRegistrations();
    XProjectTitleBar* xgetProjectTitleBar() const;
    XProjectEditor* xgetProjectEditor() const;

    static constexpr int C_switchOfflineWhileLoadingMessage = 168;
    static constexpr int C_alreadyGoingOnlineMessage = 85;
    static constexpr int C_readBackMessage = 173;
    static constexpr int C_offlineErrorMessage = 9;
    static constexpr int C_onlineErrorMessage = 8;
    static constexpr int C_saveBeforeLoadMessage = 469;
    static constexpr int C_presetOnlineDoneMessage = 95;
    static constexpr int C_presetOfflineDoneMessage = 96;
    static constexpr int C_presetOnlineErrorMessage = 97;
    static constexpr int C_presetOfflineErrorMessage = 98;
    static constexpr int C_pleaseWaitLabel = 275;
    static constexpr int C_goOnlineDialogTitleLabel = 174;
    static constexpr unsigned short C_noPresetID = 200;
    static constexpr int C_minimumTiledPanels = 2;
    static constexpr int C_maximumTiledPanels = 4;

    bool projectOnline = false;
    uint32 goOnlineArmedAt = 0;              // the views' clock when the online switch armed the timer
    bool monitoring = false;                 // guarded by monitorLock
    CriticalSection monitorLock;
    Label pleaseWaitLabel;
    double loadProgress = 0.0;
    std::unique_ptr<ProgressBar> progressBar;
    Array<XPhysicalDevice*> monitoredDevices;   // guarded by monitorLock

    // The registrations made in XsetEditor, left when the panel goes.
    XProjectContainer* registeredProject = nullptr;
    XProjectPresetContainer* registeredPresets = nullptr;

    // The go-online work lists.
    Array<XBaseDevice*> loadDevices;
    Array<String> loadDeviceNames;
    Array<bool> loadDeviceMapped;
    Array<String> loadMappedDeviceNames;
    Array<bool> loadFlagsB;
    Array<bool> loadFlagsC;
    Array<KorvelDSPNetlistModifiedType> loadNetlistChanges;
    Array<bool> loadFlagsD;
    Array<bool> loadFlagsE;
    String loadText;
    bool loadFlag = false;
    bool loadOption = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectEditorPanel)
};
