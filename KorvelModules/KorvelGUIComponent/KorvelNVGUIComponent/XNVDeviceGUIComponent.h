#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUINamedComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"

#include <functional>
#include <memory>

class XBaseObject;
class XCabrelonPhysicalDevice;
class XPhysicalDevice;

// What a network-view tile asks of the display that shows it.
class XNVDeviceGUIComponentListener
{
public:
    virtual ~XNVDeviceGUIComponentListener() = default;

    // The user asked to take the tile's device out of the view.
    virtual void XnvComponentDeleteRequestHandler (XBaseObject* tile) = 0;
    // The user asked to open the device's control view; x and y are the tile's position.
    virtual void XnvComponentOpenControlRequestHandler (XBaseObject* device, int x, int y) = 0;
    // The user pressed "Identify" on the tile of this physical device.
    virtual void XnvComponentLocateDeviceRequestHandler (XBaseObject* device) = 0;
    // As the open request, for devices opened without a full editor.
    virtual void XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* device, int x, int y) = 0;
};

/*  The network-view tile of one device of the physical-device registry: the device's picture and
    identity rows, its online badge, and its two status words turned into icons, labels, full-tile
    overlays and a progress bar; an "Identify" button and a context menu whose requests go to the
    tile's device action listeners (the display).

    The model is the registry entry; the tile never owns it and tests its class every time it
    uses it. The child icons and labels are made the first time a status shows them and only
    detached afterwards. The display places and sizes the tile itself, so neither position nor
    size is taken from the model. Both stored status words start at 0xFFFFFFFF, so the first word
    the tile reads is always applied.

    A listener call may delete the tile (the display removes a tile from inside its delete
    request): the tile touches nothing of itself after calling its listeners.

    Message thread only: the entry calls the status handlers from its action-message callback. */
class XNVDeviceGUIComponent : public XGUINamedComponent,
                              public XPhysicalDeviceStatusListener,
                              public Button::Listener
{
public:
    explicit XNVDeviceGUIComponent (XComponent* model);
    ~XNVDeviceGUIComponent() override;

    void XobjectInitialize() override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void mouseDoubleClick (const MouseEvent& event) override;

    void XdeviceOnlineStatusChangedHandler (XComponent* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XComponent* device, KorvelDeviceReadyStatus status) override;
    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceLocalStatusFlagChangedHandler (XComponent* device) override;
    void XdeviceNetworkTestResultChangedHandler (XComponent* device) override;

    void buttonClicked (Button* button) override;

    // Apply a status word or a local status word to the tile (a word equal to the stored one
    // changes nothing).
    virtual void xupdateDeviceStatusFlag (unsigned int statusWord);
    virtual void xupdateDeviceLocalStatusFlag (unsigned int localWord);

    // A listener is kept once; null is a caller error (logged, ignored).
    void XaddDeviceActionListener (XNVDeviceGUIComponentListener* listener);
    void XremoveDeviceActionListener (XNVDeviceGUIComponentListener* listener);

    // The model's device ID, 0 without a physical device.
    int64 XgetDeviceID() const;
    // The model's online flag, false without a physical device.
    bool XisDeviceOnline() const;
    // Identify support for the display: starts flashing when `target` is this tile's device and
    // it is not flashing, stops it when `target` is another object and it is; Cabrelon-family
    // devices only.
    void XsetDeviceFlashingState (XBaseObject* target);

    //==============================================================================
    // What the tests and the display read.
    unsigned int XgetAppliedStatusFlag() const noexcept        { return deviceStatusFlag; }
    unsigned int XgetAppliedLocalStatusFlag() const noexcept   { return deviceLocalStatusFlag; }
    int XgetLayoutCount() const noexcept                       { return layoutCount; }
    TextButton& XgetIdentifyButton() noexcept                  { return identifyButton; }
    Colour XgetTileColour() const noexcept                     { return tileColour; }
    double XgetProgressValue() const noexcept                  { return progressValue; }

    // The children by their role (null until first needed).
    enum class XPart
    {
        busyIcon, muteIcon, clockOkIcon, clockErrorIcon, firmwareOutdatedIcon, firmwareUpgradeFailedIcon,
        firmwareIncompatibleIcon, ampWarningIcon, ampShutdownIcon,
        readyStatusLabel, samplingRateErrorLabel, loadStatusLabel, flashingOverlay, recoveryOverlay, progressBar
    };
    Component* XgetPart (XPart part) const;
    // True when the part exists, is a child of the tile and is visible.
    bool XisPartShown (XPart part) const;

    static constexpr unsigned int C_unsetWord = 0xFFFFFFFFu;

    // Status word bits the base shows.
    static constexpr unsigned int C_statusBusy = 0x1;
    static constexpr unsigned int C_statusFlashing = 0x2;
    static constexpr unsigned int C_statusMute = 0x4;
    static constexpr unsigned int C_statusLoading = 0x20;
    static constexpr unsigned int C_statusRecovery = 0x800;
    static constexpr unsigned int C_statusSamplingRate = 0x1000;
    static constexpr unsigned int C_statusUpgradeFailed = 0x2000;
    // Local status word bits.
    static constexpr unsigned int C_localProgress = 0x1;
    static constexpr unsigned int C_localClockError = 0x2;
    static constexpr unsigned int C_localFirmwareOutdated = 0x4;
    static constexpr unsigned int C_localFirmwareIncompatible = 0x8;
    static constexpr unsigned int C_localLoadError = 0x40;
    static constexpr unsigned int C_localSettingsDiffer = 0x80;

    // Menu items every tile knows.
    static constexpr int C_itemSetup = 3;
    static constexpr int C_itemRemove = 15;

    // The amplifier fault lines, in the order they are listed.
    struct XFaultLine { unsigned int bit; const char* text; };
    static const XFaultLine C_ampWarningLines[5];
    static const XFaultLine C_ampShutdownLines[2];

protected:
    // The model as a physical device (or as the class asked for), else null.
    XPhysicalDevice* xgetPhysicalDevice() const;
    template <typename Device>
    Device* xgetDeviceAs() const                { return dynamic_cast<Device*> (xgetPhysicalDevice()); }

    // Calls every device action listener on a copy of the list. The call may delete the tile:
    // callers return at once afterwards.
    void xcallDeviceActionListeners (const std::function<void (XNVDeviceGUIComponentListener&)>& call);

    // The processors' "Open Device Configuration" bounds, 30 pixels above the tile's bottom.
    void xplaceOpenButton (TextButton& button);
    // Every device action listener gets the open request of the device at the tile's position
    // (the simple one for devices opened without a full editor). The display may open a panel
    // or a dialog there: callers return at once afterwards.
    void xrequestOpenControl (XPhysicalDevice* device, bool simple);

    // Show: add the child when it is not one yet, and make it visible; hide: take it off the tile.
    void xshowChild (Component* child);
    void xhideChild (Component* child);

    // An icon of the row, made at first need with its image and tooltip.
    ImageComponent& xicon (std::unique_ptr<ImageComponent>& icon, const Image& picture, const String& tooltip);
    // The Identify button's rule: shown on a flash-capable Cabrelon-family device while it is not
    // flashing.
    void xapplyIdentifyRule();
    // The stored progress value refreshed from the identity record (the record is replaced, not
    // changed, when the proxy reports progress).
    void xrefreshProgress();

    //==============================================================================
    // The device commands the family tiles share.
    // A blocking question (a box or a chooser) about the tile's device; true only when `ask`
    // answers true and, after the question's nested message loop, the tile is still there and
    // still bound to the device it was bound to when asked. On false a caller touches neither.
    bool xaskAboutDevice (const std::function<bool()>& ask);
    // An OK/Cancel box with the parts joined; true on OK while the tile and its device stay.
    bool xconfirm (const StringArray& parts);
    // A warning about the tile's device. The warning blocks as a question does: true when,
    // after it, the tile is still there and still bound to its device; on false a caller
    // touches neither.
    bool xwarnAboutDevice (const String& text);
    // A native chooser in the settings' browse folder, which then follows the chosen file's
    // folder; File() when cancelled or when the tile or its device went meanwhile.
    File xchooseDeviceFile (bool save, int titleMessage, const String& pattern);
    // The command rows the Cabrelon and control tiles share, in menu order: log-in and log-out
    // (password-protected units), "Device Setup...", mute and unmute, front-panel flashing; and
    // the last ones: the WAN reconnection and the reboot. A null device gives the setup row only.
    static void xaddDeviceCommandItems (PopupMenu& menu, const XCabrelonPhysicalDevice* device, bool online);
    static void xaddRemoteAndRebootItems (PopupMenu& menu, const XCabrelonPhysicalDevice* device, bool online);
    // The firmware chooser (title message 215) with the pattern; an existing file, else File()
    // (a chosen file that is missing is logged at level 4 with `missingLog` and its name).
    File xchooseFirmwareFile (const String& pattern, const String& missingLog);
    // The firmware-file step after the type chose the pattern: the chooser, then the upgrade of
    // an existing file (a refusal shows the device's text; a started Android package the touch
    // panel notice), a missing file logged at level 4 with `missingLog` and the file name.
    void xupgradeFromChosenFile (XCabrelonPhysicalDevice& device, int firmwareType, int upgradeKind,
                                 const String& pattern, const String& missingLog);
    // The firmware recovery: the erase warning, the "*.xfw" chooser, the recovery of an existing
    // file as `firmwareType`; a missing file logged with `missingLog`.
    void xrecoverFromChosenFile (XCabrelonPhysicalDevice& device, int firmwareType, const String& missingLog);
    // The design export: the "*.sxml" chooser (asking before an overwrite), then `exporter` and
    // its success or failure box.
    void xexportDesignToChosenFile (const std::function<bool (File&)>& exporter);
    // "Clear All User Data": the confirmation with the device's name, then the command.
    void xconfirmClearUserData (XCabrelonPhysicalDevice& device);
    // "Reboot Device": logged with the item ("<owner>XperformPopupAction ID pressed : 14"), then
    // the three-part confirmation with the device's name and the reset.
    void xconfirmReboot (XCabrelonPhysicalDevice& device, const String& owner);
    // The veil of a running firmware update: the tile in white at alpha 0.7 and the notice in red.
    void xpaintFirmwareVeil (Graphics& g);
    // A setup dialog of the family given the device and shown titled with the label; no result.
    template <typename Dialog, typename Device>
    static void xshowSetupDialog (Dialog& dialog, Device* device, int titleLabel, void (Dialog::*setup) (XPhysicalDevice*))
    {
        (dialog.*setup) (device);
        xdisplaySetupDialog (dialog, titleLabel);
    }
    static void xdisplaySetupDialog (Component& dialog, int titleLabel);

    // The device picture's size (0 x 0 without one).
    int xgetDeviceImageWidth() const noexcept   { return deviceImageWidth; }
    int xgetDeviceImageHeight() const noexcept  { return deviceImageHeight; }

    Colour tileColour;
    unsigned int deviceStatusFlag = C_unsetWord;
    unsigned int deviceLocalStatusFlag = C_unsetWord;

    std::unique_ptr<ImageComponent> busyIcon, muteIcon, clockOkIcon, clockErrorIcon, firmwareOutdatedIcon,
        firmwareUpgradeFailedIcon, firmwareIncompatibleIcon, ampWarningIcon, ampShutdownIcon;
    std::unique_ptr<Label> readyStatusLabel, samplingRateErrorLabel, loadStatusLabel, flashingOverlay, recoveryOverlay;
    std::unique_ptr<ProgressBar> progressBar;
    TextButton identifyButton;

private:
    std::unique_ptr<Label> xmakeOverlay (const String& text);
    // Shows the icon with the fault lines as its tooltip, or hides it without lines.
    void xshowFaultIcon (std::unique_ptr<ImageComponent>& icon, const Image& picture, const String& lines);
    void xshowLoadStatus (int label, int tooltip, Colour background, Colour text);
    void xpaintDetailRows (Graphics& g, XPhysicalDevice& device, int top, int w);

    ListenerList<XNVDeviceGUIComponentListener> deviceActionListeners;
    Image deviceImage;
    int deviceImageWidth = 0;
    int deviceImageHeight = 0;
    // The progress bar's value: the identity record's progress, refreshed at each local status
    // notification (the bar reads it while it paints).
    double progressValue = 0.0;
    int layoutCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNVDeviceGUIComponent)
};
