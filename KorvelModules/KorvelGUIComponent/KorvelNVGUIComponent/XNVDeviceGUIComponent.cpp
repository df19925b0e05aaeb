#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "BinaryData.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelUtility/XUtility.h"

namespace XNVTile
{
    constexpr int C_labelIdentify = 958;
    constexpr int C_tooltipIdentify = 221;
    constexpr int C_labelRemove = 38;
    constexpr int C_labelSamplingRate = 806;
    constexpr int C_tooltipSamplingRate = 185;
    constexpr int C_labelLoading = 932;
    constexpr int C_tooltipLoading = 219;
    constexpr int C_labelLoadError = 933;
    constexpr int C_tooltipLoadError = 220;
    constexpr int C_labelNoData = 784;
    constexpr int C_labelIPIssue = 785;
    constexpr int C_labelTCPError = 782;
    constexpr int C_tooltipIPIssue = 176;
    constexpr int C_tooltipTCPError = 174;
    constexpr int C_tooltipNoData = 175;
    constexpr int C_tooltipBusy = 27;
    constexpr int C_tooltipMute = 28;
    constexpr int C_tooltipUpgradeFailed = 217;
    constexpr int C_labelOn = 25;
    constexpr int C_labelOff = 26;
    constexpr int C_captionLabels[5] = { 21, 22, 23, 24, 381 };

    constexpr int C_messageFirmwareTitle = 215;
    constexpr int C_messageTouchPanelNotice = 209;
    constexpr int C_messageRecoveryWarning = 328;
    constexpr int C_messageExportTitle = 135;
    constexpr int C_messageExported = 137;
    constexpr int C_messageExportFailed = 136;

    constexpr int C_labelLogin = 27, C_labelLogout = 28, C_labelSetup = 29, C_labelMute = 31, C_labelUnmute = 32,
                  C_labelFlash = 33, C_labelStopFlash = 34, C_labelReboot = 37, C_labelReconnect = 931;
    constexpr int C_itemLogin = 1, C_itemLogout = 2, C_itemMute = 8, C_itemUnmute = 9, C_itemFlash = 10, C_itemStopFlash = 11,
                  C_itemReboot = 14, C_itemReconnect = 22;
    constexpr int C_messageProceed = 36, C_messageClear = 73, C_messageReboot = 31, C_messageRebootNote = 477;
    constexpr int C_labelFirmwareVeil = 624;
    constexpr float C_veilAlpha = 0.7f;
    constexpr int C_veilLines = 10;

    constexpr float C_overlayFontHeight = 25.0f;
    constexpr float C_overlayAlpha = 0.5f;
    constexpr int C_iconRowLeft = 8;
    constexpr int C_iconRowGap = 7;
    constexpr int C_rowHeight = 15;
    constexpr float C_bodyCorner = 5.0f;
}

const XNVDeviceGUIComponent::XFaultLine XNVDeviceGUIComponent::C_ampWarningLines[5] = {
    { 0x4000, "Amp DC voltage fault\n" },
    { 0x8000, "Amp over current fault\n" },
    { 0x10000, "Amp over voltage fault\n" },
    { 0x20000, "Amp under voltage fault\n" },
    { 0x80000, "Amp over temp warning\n" }
};

const XNVDeviceGUIComponent::XFaultLine XNVDeviceGUIComponent::C_ampShutdownLines[2] = {
    { 0x40000, "Amp over temp fault. Shutdown!\n" },
    { 0x100000, "Amp fault shutdown\n" }
};

namespace XNVTile
{
    template <size_t count>
    String xfaultText (const XNVDeviceGUIComponent::XFaultLine (&lines)[count], unsigned int word)
    {
        String text;
        for (const auto& line : lines)
            if ((word & line.bit) != 0)
                text << line.text;
        return text;
    }
}

XNVDeviceGUIComponent::XNVDeviceGUIComponent (XComponent* model)
    : XGUINamedComponent (model),
      tileColour (XGUIConstant::C_networkViewDeviceColour)
{
    identifyButton.setButtonText (XLabelText::XgetLabel (XNVTile::C_labelIdentify));
    identifyButton.setTooltip (XTooltips::XgetString (XNVTile::C_tooltipIdentify));
    identifyButton.addListener (this);

    if (auto* device = xgetPhysicalDevice())
    {
        device->XaddOnlineStatusChangedListener (this);

        int size = 0;
        const String name = device->XgetDeviceImageName();
        if (const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size); data != nullptr && size > 0)
            deviceImage = ImageCache::getFromMemory (data, size);

        if (deviceImage.isValid())
        {
            deviceImageWidth = deviceImage.getWidth();
            deviceImageHeight = deviceImage.getHeight();
        }
        else
        {
            deviceImage = Image();
        }
    }
}

XNVDeviceGUIComponent::~XNVDeviceGUIComponent()
{
    if (auto* device = xgetPhysicalDevice())
        device->XremoveOnlineStatusChangedListener (this);

    identifyButton.removeListener (this);
    removeAllChildren();
}

//==============================================================================
XPhysicalDevice* XNVDeviceGUIComponent::xgetPhysicalDevice() const
{
    return dynamic_cast<XPhysicalDevice*> (XgetDataModel());
}

void XNVDeviceGUIComponent::XobjectInitialize()
{
    XGUINamedComponent::XobjectInitialize();
    XsetUseModelPosition (false);
    XsetUseModelSize (false);
    deviceStatusFlag = C_unsetWord;
    deviceLocalStatusFlag = C_unsetWord;
}

void XNVDeviceGUIComponent::XaddDeviceActionListener (XNVDeviceGUIComponentListener* listener)
{
    if (listener == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XNVDeviceGUIComponent->XaddDeviceActionListener : Null listener");
        return;
    }
    deviceActionListeners.add (listener);
}

void XNVDeviceGUIComponent::XremoveDeviceActionListener (XNVDeviceGUIComponentListener* listener)
{
    if (listener == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XNVDeviceGUIComponent->XremoveDeviceActionListener : Null listener");
        return;
    }
    deviceActionListeners.remove (listener);
}

void XNVDeviceGUIComponent::xcallDeviceActionListeners (const std::function<void (XNVDeviceGUIComponentListener&)>& call)
{
    // A copy: a listener may remove itself, or have the tile deleted, during its call.
    const auto listeners = deviceActionListeners.getListeners();
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

int64 XNVDeviceGUIComponent::XgetDeviceID() const
{
    auto* device = xgetPhysicalDevice();
    return device != nullptr ? device->XgetDeviceID() : 0;
}

bool XNVDeviceGUIComponent::XisDeviceOnline() const
{
    auto* device = xgetPhysicalDevice();
    return device != nullptr && device->XgetDeviceOnline();
}

void XNVDeviceGUIComponent::XsetDeviceFlashingState (XBaseObject* target)
{
    auto* cabrelon = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (cabrelon == nullptr)
        return;

    const bool flashing = (cabrelon->XgetDeviceStatusFlag() & C_statusFlashing) != 0;
    if (target == static_cast<XBaseObject*> (cabrelon))
    {
        if (! flashing)
            cabrelon->XflashDeviceFrontPanel (true);
    }
    else if (flashing)
    {
        cabrelon->XflashDeviceFrontPanel (false);
    }
}

//==============================================================================
Component* XNVDeviceGUIComponent::XgetPart (XPart part) const
{
    switch (part)
    {
        case XPart::busyIcon:                   return busyIcon.get();
        case XPart::muteIcon:                   return muteIcon.get();
        case XPart::clockOkIcon:                return clockOkIcon.get();
        case XPart::clockErrorIcon:             return clockErrorIcon.get();
        case XPart::firmwareOutdatedIcon:       return firmwareOutdatedIcon.get();
        case XPart::firmwareUpgradeFailedIcon:  return firmwareUpgradeFailedIcon.get();
        case XPart::firmwareIncompatibleIcon:   return firmwareIncompatibleIcon.get();
        case XPart::ampWarningIcon:             return ampWarningIcon.get();
        case XPart::ampShutdownIcon:            return ampShutdownIcon.get();
        case XPart::readyStatusLabel:           return readyStatusLabel.get();
        case XPart::samplingRateErrorLabel:     return samplingRateErrorLabel.get();
        case XPart::loadStatusLabel:            return loadStatusLabel.get();
        case XPart::flashingOverlay:            return flashingOverlay.get();
        case XPart::recoveryOverlay:            return recoveryOverlay.get();
        case XPart::progressBar:                return progressBar.get();
    }
    return nullptr;
}

bool XNVDeviceGUIComponent::XisPartShown (XPart part) const
{
    auto* child = XgetPart (part);
    return child != nullptr && child->getParentComponent() == this && child->isVisible();
}

void XNVDeviceGUIComponent::xplaceOpenButton (TextButton& button)
{
    button.setBounds (60, getHeight() - 30, getWidth() - 120, 20);
}

void XNVDeviceGUIComponent::xrequestOpenControl (XPhysicalDevice* device, bool simple)
{
    const int tileX = XgetComponentX(), tileY = XgetComponentY();
    // The display may open a panel or a dialog here: the tile is not used afterwards.
    xcallDeviceActionListeners ([device, tileX, tileY, simple] (XNVDeviceGUIComponentListener& l)
    {
        if (simple)
            l.XnvComponentSimpleDeviceOpenControlRequestHandler (device, tileX, tileY);
        else
            l.XnvComponentOpenControlRequestHandler (device, tileX, tileY);
    });
}

void XNVDeviceGUIComponent::xshowChild (Component* child)
{
    if (child == nullptr)
        return;
    if (child->getParentComponent() != this)
        addAndMakeVisible (child);
    else
        child->setVisible (true);
}

void XNVDeviceGUIComponent::xhideChild (Component* child)
{
    if (child != nullptr && child->getParentComponent() == this)
        removeChildComponent (child);
}

ImageComponent& XNVDeviceGUIComponent::xicon (std::unique_ptr<ImageComponent>& icon, const Image& picture, const String& tooltip)
{
    if (icon == nullptr)
    {
        icon = std::make_unique<ImageComponent>();
        icon->setImage (picture);
        icon->setTooltip (tooltip);
        icon->setInterceptsMouseClicks (true, false);
    }
    return *icon;
}

std::unique_ptr<Label> XNVDeviceGUIComponent::xmakeOverlay (const String& text)
{
    auto overlay = std::make_unique<Label>();
    overlay->setInterceptsMouseClicks (false, true);
    overlay->setFont (Font (XNVTile::C_overlayFontHeight));
    overlay->setText (text, dontSendNotification);
    overlay->setJustificationType (Justification::centred);
    overlay->setColour (Label::textColourId, Colours::lime);
    overlay->setColour (Label::backgroundColourId, Colours::black.withAlpha (XNVTile::C_overlayAlpha));
    return overlay;
}

void XNVDeviceGUIComponent::xapplyIdentifyRule()
{
    auto* cabrelon = xgetDeviceAs<XCabrelonPhysicalDevice>();
    if (cabrelon != nullptr && cabrelon->XisSupportFlash() && (deviceStatusFlag & C_statusFlashing) == 0)
        xshowChild (&identifyButton);
    else
        xhideChild (&identifyButton);
}

//==============================================================================
void XNVDeviceGUIComponent::xupdateDeviceStatusFlag (unsigned int w)
{
    if (w == deviceStatusFlag)
        return;
    deviceStatusFlag = w;

    if ((w & C_statusBusy) != 0)
        xshowChild (&xicon (busyIcon, XGUIConstant::C_deviceBusyImageData, XTooltips::XgetString (XNVTile::C_tooltipBusy)));
    else
        xhideChild (busyIcon.get());

    if ((w & C_statusMute) != 0)
        xshowChild (&xicon (muteIcon, XGUIConstant::C_deviceMuteImageData, XTooltips::XgetString (XNVTile::C_tooltipMute)));
    else
        xhideChild (muteIcon.get());

    if ((w & C_statusFlashing) != 0)
    {
        if (flashingOverlay == nullptr)
            flashingOverlay = xmakeOverlay ("Flashing");
        xshowChild (flashingOverlay.get());
    }
    else
    {
        xhideChild (flashingOverlay.get());
    }

    xapplyIdentifyRule();

    if ((w & C_statusRecovery) != 0)
    {
        if (recoveryOverlay == nullptr)
            recoveryOverlay = xmakeOverlay ("FW Recovery");
        xshowChild (recoveryOverlay.get());
    }
    else
    {
        xhideChild (recoveryOverlay.get());
    }

    if ((w & C_statusSamplingRate) != 0)
    {
        if (samplingRateErrorLabel == nullptr)
        {
            samplingRateErrorLabel = std::make_unique<Label>();
            samplingRateErrorLabel->setText (XLabelText::XgetLabel (XNVTile::C_labelSamplingRate), dontSendNotification);
            samplingRateErrorLabel->setTooltip (XTooltips::XgetString (XNVTile::C_tooltipSamplingRate));
            samplingRateErrorLabel->setColour (Label::backgroundColourId, Colours::red);
            samplingRateErrorLabel->setColour (Label::textColourId, Colours::white);
        }
        xshowChild (samplingRateErrorLabel.get());
    }
    else
    {
        xhideChild (samplingRateErrorLabel.get());
    }

    if ((w & C_statusUpgradeFailed) != 0)
        xshowChild (&xicon (firmwareUpgradeFailedIcon, XGUIConstant::C_warningIconImageData,
                            XTooltips::XgetString (XNVTile::C_tooltipUpgradeFailed)));
    else
        xhideChild (firmwareUpgradeFailedIcon.get());

    xshowFaultIcon (ampWarningIcon, XGUIConstant::C_warningIconImageData, XNVTile::xfaultText (C_ampWarningLines, w));
    xshowFaultIcon (ampShutdownIcon, XGUIConstant::C_errorIconImageData, XNVTile::xfaultText (C_ampShutdownLines, w));

    // A failed load outranks the running one until the local word clears it.
    if ((w & C_statusLoading) != 0 && (deviceLocalStatusFlag & C_localLoadError) == 0)
        xshowLoadStatus (XNVTile::C_labelLoading, XNVTile::C_tooltipLoading, Colours::white, Colours::grey);
    else
        xhideChild (loadStatusLabel.get());

    resized();
}

void XNVDeviceGUIComponent::xshowFaultIcon (std::unique_ptr<ImageComponent>& icon, const Image& picture, const String& lines)
{
    if (lines.isEmpty())
    {
        xhideChild (icon.get());
        return;
    }
    auto& shown = xicon (icon, picture, {});
    shown.setTooltip (lines);
    xshowChild (&shown);
}

void XNVDeviceGUIComponent::xshowLoadStatus (int label, int tooltip, Colour background, Colour text)
{
    if (loadStatusLabel == nullptr)
        loadStatusLabel = std::make_unique<Label>();
    loadStatusLabel->setText (XLabelText::XgetLabel (label), dontSendNotification);
    loadStatusLabel->setTooltip (XTooltips::XgetString (tooltip));
    loadStatusLabel->setColour (Label::backgroundColourId, background);
    loadStatusLabel->setColour (Label::textColourId, text);
    xshowChild (loadStatusLabel.get());
}

void XNVDeviceGUIComponent::xupdateDeviceLocalStatusFlag (unsigned int w)
{
    if (w == deviceLocalStatusFlag)
        return;
    deviceLocalStatusFlag = w;

    auto* device = xgetPhysicalDevice();
    const auto record = device != nullptr ? device->XgetDeviceIDObj() : nullptr;
    if ((w & C_localProgress) != 0 && record != nullptr)
    {
        if (progressBar == nullptr)
            progressBar = std::make_unique<ProgressBar> (progressValue);
        xrefreshProgress();
        xshowChild (progressBar.get());
    }
    else
    {
        xhideChild (progressBar.get());
    }

    if ((w & C_localLoadError) != 0)
        xshowLoadStatus (XNVTile::C_labelLoadError, XNVTile::C_tooltipLoadError, Colours::red, Colours::white);
    else
        xhideChild (loadStatusLabel.get());

    resized();
}

void XNVDeviceGUIComponent::xrefreshProgress()
{
    auto* device = xgetPhysicalDevice();
    const auto record = device != nullptr ? device->XgetDeviceIDObj() : nullptr;
    if (record == nullptr)
        return;

    progressValue = record->XgetDeviceCurrentProgress();
    if (progressBar != nullptr)
        progressBar->setTextToDisplay (record->XgetDeviceCurrentProgressName());
}

void XNVDeviceGUIComponent::XobtainDataFromModel()
{
    if (auto* device = xgetPhysicalDevice())
    {
        const unsigned int status = device->XgetDeviceStatusFlag();
        if (status != deviceStatusFlag)
            xupdateDeviceStatusFlag (status);

        const unsigned int local = device->XgetDeviceLocalStatusFlag();
        if (local != deviceLocalStatusFlag)
            xupdateDeviceLocalStatusFlag (local);

        xrefreshProgress();
        xapplyIdentifyRule();
    }
    XGUINamedComponent::XobtainDataFromModel();
}

//==============================================================================
void XNVDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XComponent*, bool)
{
    repaint();
}

void XNVDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XComponent* component, KorvelDeviceReadyStatus status)
{
    if (readyStatusLabel == nullptr)
    {
        readyStatusLabel = std::make_unique<Label>();
        readyStatusLabel->setFont (Font (XLookAndFeel::C_fontSizeLarge));
        readyStatusLabel->setText (XLabelText::XgetLabel (XNVTile::C_labelNoData), dontSendNotification);
        readyStatusLabel->setColour (Label::backgroundColourId, Colours::yellow);
        readyStatusLabel->setColour (Label::textColourId, Colours::black);
    }

    if (status == KorvelDeviceReadyStatusFailed)
    {
        bool otherSubnet = false;
        if (auto* device = dynamic_cast<XPhysicalDevice*> (component))
        {
            const auto ip = device->XgetDeviceIp();
            const auto mask = device->XgetDeviceSubnetMask();
            const StringArray hosts = XSystemSetting::XgetInstance()->hostIPList;
            otherSubnet = ip.has_value() && mask.has_value()
                          && ! XUtility::XvalidateInterfacesSameSubnet (ip->data(), hosts, mask->data());
        }
        readyStatusLabel->setText (XLabelText::XgetLabel (otherSubnet ? XNVTile::C_labelIPIssue : XNVTile::C_labelTCPError), dontSendNotification);
        readyStatusLabel->setTooltip (XTooltips::XgetString (otherSubnet ? XNVTile::C_tooltipIPIssue : XNVTile::C_tooltipTCPError));
        readyStatusLabel->setColour (Label::backgroundColourId, Colours::red);
        readyStatusLabel->setColour (Label::textColourId, Colours::white);
    }
    else if (status == KorvelDeviceReadyStatusWaitingForProject)
    {
        readyStatusLabel->setTooltip (XTooltips::XgetString (XNVTile::C_tooltipNoData));
        readyStatusLabel->setText (XLabelText::XgetLabel (XNVTile::C_labelNoData), dontSendNotification);
        readyStatusLabel->setColour (Label::backgroundColourId, Colours::yellow);
        readyStatusLabel->setColour (Label::textColourId, Colours::black);
    }

    if (status == KorvelDeviceReadyStatusNotSet || status == KorvelDeviceReadyStatusReady)
        xhideChild (readyStatusLabel.get());
    else
        xshowChild (readyStatusLabel.get());

    resized();
}

void XNVDeviceGUIComponent::XdeviceStatusFlagChangedHandler (XComponent*)
{
    if (auto* device = xgetPhysicalDevice())
    {
        const unsigned int status = device->XgetDeviceStatusFlag();
        if (status != deviceStatusFlag)
            xupdateDeviceStatusFlag (status);
    }
}

void XNVDeviceGUIComponent::XdeviceLocalStatusFlagChangedHandler (XComponent*)
{
    auto* device = xgetPhysicalDevice();
    if (device == nullptr)
        return;

    // Progress reports arrive as local-status notices with the word unchanged.
    xrefreshProgress();

    const unsigned int local = device->XgetDeviceLocalStatusFlag();
    if (local != deviceLocalStatusFlag)
    {
        xupdateDeviceLocalStatusFlag (local);
        repaint();
    }
}

void XNVDeviceGUIComponent::XdeviceNetworkTestResultChangedHandler (XComponent*)
{
    repaint();
}

void XNVDeviceGUIComponent::buttonClicked (Button* button)
{
    if (button != &identifyButton)
        return;

    if (auto* device = xgetPhysicalDevice())
        xcallDeviceActionListeners ([device] (XNVDeviceGUIComponentListener& l) { l.XnvComponentLocateDeviceRequestHandler (device); });
}

//==============================================================================
bool XNVDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    auto* device = xgetPhysicalDevice();
    if (device == nullptr || ! device->XgetDeviceOnline())
    {
        menu->addSeparator();
        menu->addItem (C_itemRemove, XLabelText::XgetLabel (XNVTile::C_labelRemove), true);
    }
    return true;
}

void XNVDeviceGUIComponent::XperformPopupAction (int id)
{
    if (id == C_itemRemove)
    {
        // The display may delete the tile here: nothing of the tile is used afterwards.
        xcallDeviceActionListeners ([this] (XNVDeviceGUIComponentListener& l) { l.XnvComponentDeleteRequestHandler (this); });
        return;
    }
    XGUINamedComponent::XperformPopupAction (id);
}

void XNVDeviceGUIComponent::mouseDoubleClick (const MouseEvent& event)
{
    // The setup action may open a modal dialog whose owner removes the tile meanwhile.
    Component::SafePointer<Component> alive (this);
    XperformPopupAction (C_itemSetup);
    if (alive != nullptr)
        XGUINamedComponent::mouseDoubleClick (event);
}

//==============================================================================
void XNVDeviceGUIComponent::resized()
{
    XGUINamedComponent::resized();
    ++layoutCount;

    const int w = getWidth();
    const int h = getHeight();

    for (auto* overlay : { flashingOverlay.get(), recoveryOverlay.get() })
        if (overlay != nullptr && overlay->isVisible())
            overlay->setBounds (0, 0, w, h);

    for (auto* label : { samplingRateErrorLabel.get(), loadStatusLabel.get() })
        if (label != nullptr && label->isVisible())
            label->setBounds (w - 100 - XGUIConstant::C_danteIconImageWidth, 19, 96, 13);

    if (busyIcon != nullptr && busyIcon->isVisible())
        busyIcon->setBounds ((w - XGUIConstant::C_deviceBusyImageWidth) / 2, (h - XGUIConstant::C_deviceBusyImageHeight) / 2,
                             XGUIConstant::C_deviceBusyImageWidth, XGUIConstant::C_deviceBusyImageHeight);

    const int rowY = h - XGUIConstant::C_deviceMuteImageHeight - XNVTile::C_iconRowGap;
    int rowX = XNVTile::C_iconRowLeft;
    const struct { ImageComponent* icon; int width, height; } row[] = {
        { muteIcon.get(), XGUIConstant::C_deviceMuteImageWidth, XGUIConstant::C_deviceMuteImageHeight },
        { clockOkIcon.get(), XGUIConstant::C_deviceClockOKImageWidth, XGUIConstant::C_deviceClockOKImageHeight },
        { clockErrorIcon.get(), XGUIConstant::C_deviceClockErrorImageWidth, XGUIConstant::C_deviceClockErrorImageHeight },
        { firmwareOutdatedIcon.get(), XGUIConstant::C_warningIconImageWidth, XGUIConstant::C_warningIconImageHeight },
        { firmwareUpgradeFailedIcon.get(), XGUIConstant::C_warningIconImageWidth, XGUIConstant::C_warningIconImageHeight },
        { firmwareIncompatibleIcon.get(), XGUIConstant::C_errorIconImageWidth, XGUIConstant::C_errorIconImageHeight },
        { ampWarningIcon.get(), XGUIConstant::C_warningIconImageWidth, XGUIConstant::C_warningIconImageHeight },
        { ampShutdownIcon.get(), XGUIConstant::C_errorIconImageWidth, XGUIConstant::C_errorIconImageHeight }
    };
    for (const auto& entry : row)
        if (entry.icon != nullptr && entry.icon->getParentComponent() == this && entry.icon->isVisible())
        {
            entry.icon->setBounds (rowX, rowY, entry.width, entry.height);
            rowX += entry.width;
        }

    if (readyStatusLabel != nullptr && readyStatusLabel->getParentComponent() == this && readyStatusLabel->isVisible())
        readyStatusLabel->setBounds (6, 19, 61, 13);

    if (progressBar != nullptr)
        progressBar->setBounds (37, 2, w - 40, 15);

    identifyButton.setBounds (w - 50, h - 30, 40, 20);
}

void XNVDeviceGUIComponent::paint (Graphics& g)
{
    auto* device = xgetPhysicalDevice();
    if (device == nullptr)
        return;

    const int w = XgetComponentWidth();
    const int h = XgetComponentHeight();

    borderColour = Colours::transparentBlack;
    XGUINamedComponent::paint (g);
    int top = paintCursor;

    g.setColour (tileColour);
    g.fillRoundedRectangle ((float) 3, (float) top, (float) (w - 6), (float) (h - top - 2), XNVTile::C_bodyCorner);

    if (deviceImage.isValid())
    {
        g.drawImageAt (deviceImage, (w - deviceImageWidth - 6) / 2, top + 3);
        if (device->XhasDanteProxy() || dynamic_cast<XDantePhysicalDevice*> (device) != nullptr)
            g.drawImageAt (XGUIConstant::C_danteIconImageData, w - XGUIConstant::C_danteIconImageWidth - 3, top + 3);
        top += deviceImageHeight + 6;
        paintCursor = top;
    }

    xpaintDetailRows (g, *device, top, w);

    const bool online = device->XgetDeviceOnline();
    g.setColour (online ? Colours::green : Colours::red);
    g.fillRoundedRectangle (5.0f, 3.0f, 30.0f, 13.0f, 5.0f);
    g.setColour (Colours::white);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (XLabelText::XgetLabel (online ? XNVTile::C_labelOn : XNVTile::C_labelOff), 6, 3, 26, 13, Justification::centred, false);

    paintCursor = top + 4 * XNVTile::C_rowHeight;
}

void XNVDeviceGUIComponent::xpaintDetailRows (Graphics& g, XPhysicalDevice& device, int top, int w)
{
    const auto mac = device.XgetDeviceMac();
    const auto ip = device.XgetDeviceIp();
    String address = ip.has_value() ? XUtility::XconvertIpAddressToString (ip->data()) : String();
    address << (device.XgetDeviceDHCPEnableFlag() ? " (DHCP)" : " (FIXED IP)");
    if (device.XisWanBasedDevice())
        address << " (Remote)";

    const String values[5] = { mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : String(), address,
                               device.XgetDeviceModelDescription(), device.XgetDeviceVendor(), device.XgetDeviceVersionString() };

    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    for (int row = 0; row < 5; ++row)
    {
        const int y = top + row * XNVTile::C_rowHeight;
        g.setColour (Colours::lightgrey);
        g.drawText (XLabelText::XgetLabel (XNVTile::C_captionLabels[row]), 3, y, 90, XNVTile::C_rowHeight, Justification::centredRight, true);
        g.setColour (Colours::white);
        g.drawText (values[row], 98, y, w - 97, XNVTile::C_rowHeight, Justification::centredLeft, true);
    }
}

//==============================================================================
bool XNVDeviceGUIComponent::xaskAboutDevice (const std::function<bool()>& ask)
{
    // The question runs a nested message loop, in which the device's entry, and the tile with
    // it, may be let go: the tile is checked through a safe pointer before it is looked at.
    const Component::SafePointer<Component> alive (this);
    const auto* asked = xgetPhysicalDevice();
    if (! ask())
        return false;
    return alive != nullptr && asked != nullptr && xgetPhysicalDevice() == asked;
}

bool XNVDeviceGUIComponent::xconfirm (const StringArray& parts)
{
    const String text = parts.joinIntoString (String());
    return xaskAboutDevice ([&text] { return XMessageBox::XshowOkCancelMessage (text); });
}

bool XNVDeviceGUIComponent::xwarnAboutDevice (const String& text)
{
    return xaskAboutDevice ([&text]
    {
        XMessageBox::XshowWarningMessage (text);
        return true;
    });
}

File XNVDeviceGUIComponent::xchooseDeviceFile (bool save, int titleMessage, const String& pattern)
{
    auto* settings = XSystemSetting::XgetInstance();
    const String title = XLiteral::XgetString (titleMessage);
    File chosen;
    const bool stillBound = xaskAboutDevice ([&]
    {
        chosen = save ? XFileChooserBox::XbrowseForFileToSave (title, settings->lastBrowsedFolder, pattern)
                      : XFileChooserBox::XbrowseForFileToOpen (title, settings->lastBrowsedFolder, pattern);
        return chosen != File();
    });
    if (chosen != File())
        settings->lastBrowsedFolder = chosen.getParentDirectory();
    return stillBound ? chosen : File();
}

File XNVDeviceGUIComponent::xchooseFirmwareFile (const String& pattern, const String& missingLog)
{
    const File file = xchooseDeviceFile (false, XNVTile::C_messageFirmwareTitle, pattern);
    if (file != File() && ! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelDebug, missingLog + file.getFullPathName());
        return {};
    }
    return file;
}

void XNVDeviceGUIComponent::xupgradeFromChosenFile (XCabrelonPhysicalDevice& device, int firmwareType, int upgradeKind,
                                                   const String& pattern, const String& missingLog)
{
    File file = xchooseFirmwareFile (pattern, missingLog);
    if (file == File())
        return;

    String error;
    if (! device.XperformDeviceFirmwareUpgrade ((KorvelFirmwareType) firmwareType, (KorvelTaldorFWUpgradeType) upgradeKind, file, error))
        xwarnAboutDevice (error);
    else if (firmwareType == KorvelFirmwareTypePalvetController)
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (XNVTile::C_messageTouchPanelNotice));
}

void XNVDeviceGUIComponent::xrecoverFromChosenFile (XCabrelonPhysicalDevice& device, int firmwareType, const String& missingLog)
{
    if (! xconfirm ({ XLiteral::XgetString (XNVTile::C_messageRecoveryWarning) }))
        return;

    File file = xchooseFirmwareFile ("*.xfw", missingLog);
    if (file == File())
        return;

    String error;
    if (! device.XperformDeviceNetworkRecovery ((KorvelFirmwareType) firmwareType, file, error))
        xwarnAboutDevice (error);
}

void XNVDeviceGUIComponent::xexportDesignToChosenFile (const std::function<bool (File&)>& exporter)
{
    File file = xchooseDeviceFile (true, XNVTile::C_messageExportTitle, "*.sxml");
    if (file == File())
        return;

    if (exporter (file))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (XNVTile::C_messageExported));
    else
        xwarnAboutDevice (XLiteral::XgetString (XNVTile::C_messageExportFailed));
}

void XNVDeviceGUIComponent::xaddDeviceCommandItems (PopupMenu& menu, const XCabrelonPhysicalDevice* device, bool online)
{
    using namespace XNVTile;
    const auto has = [device] (bool (XCabrelonPhysicalDevice::*query)() const) { return device != nullptr && (device->*query)(); };
    if (has (&XCabrelonPhysicalDevice::XisDeviceHasPassword))
    {
        const bool valid = device->XisDevicePasswordValid();
        menu.addItem (C_itemLogin, XLabelText::XgetLabel (C_labelLogin), online && ! valid);
        menu.addItem (C_itemLogout, XLabelText::XgetLabel (C_labelLogout), online && valid);
        menu.addSeparator();
    }
    menu.addItem (C_itemSetup, XLabelText::XgetLabel (C_labelSetup), true);
    menu.addSeparator();
    if (has (&XCabrelonPhysicalDevice::XisSupportMute))
    {
        const bool muted = device->XisDeviceMute();
        menu.addItem (C_itemMute, XLabelText::XgetLabel (C_labelMute), online && ! muted);
        menu.addItem (C_itemUnmute, XLabelText::XgetLabel (C_labelUnmute), online && muted);
        menu.addSeparator();
    }
    if (has (&XCabrelonPhysicalDevice::XisSupportFlash))
    {
        const bool flashing = device->XisDeviceFlashing();
        menu.addItem (C_itemFlash, XLabelText::XgetLabel (C_labelFlash), online && ! flashing);
        menu.addItem (C_itemStopFlash, XLabelText::XgetLabel (C_labelStopFlash), online && flashing);
        menu.addSeparator();
    }
}

void XNVDeviceGUIComponent::xaddRemoteAndRebootItems (PopupMenu& menu, const XCabrelonPhysicalDevice* device, bool online)
{
    using namespace XNVTile;
    if (device != nullptr && device->XisWanBasedDevice())
    {
        menu.addItem (C_itemReconnect, XLabelText::XgetLabel (C_labelReconnect), ! online);
        menu.addSeparator();
    }
    if (device != nullptr && device->XisSupportRemoteReset())
    {
        menu.addItem (C_itemReboot, XLabelText::XgetLabel (C_labelReboot), online);
        menu.addSeparator();
    }
}

void XNVDeviceGUIComponent::xconfirmClearUserData (XCabrelonPhysicalDevice& device)
{
    using namespace XNVTile;
    if (xconfirm ({ XLiteral::XgetString (C_messageClear), device.XgetDeviceName(), XLiteral::XgetString (C_messageProceed) }))
        device.XperformClearAllUserData();
}

void XNVDeviceGUIComponent::xconfirmReboot (XCabrelonPhysicalDevice& device, const String& owner)
{
    using namespace XNVTile;
    XLogger::Xlog (XLogLevelDebug, owner + "XperformPopupAction ID pressed : " + String (14));
    if (xconfirm ({ XLiteral::XgetString (C_messageReboot), device.XgetDeviceName(), XLiteral::XgetString (C_messageRebootNote),
                    XLiteral::XgetString (C_messageProceed) }))
        device.XremoteResetDevice();
}

void XNVDeviceGUIComponent::xpaintFirmwareVeil (Graphics& g)
{
    using namespace XNVTile;
    const int w = XgetComponentWidth();
    const int h = XgetComponentHeight();
    g.setColour (Colours::white.withAlpha (C_veilAlpha));
    g.fillRect (0, 0, w, h);
    g.setColour (Colours::red);
    g.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    g.drawFittedText (XLabelText::XgetLabel (C_labelFirmwareVeil), 0, 0, w, h, Justification::centred, C_veilLines);
}

void XNVDeviceGUIComponent::xdisplaySetupDialog (Component& dialog, int titleLabel)
{
    XModalDialog::XdisplayModalDialog (&dialog, XLabelText::XgetLabel (titleLabel), true, true, 0);
}
