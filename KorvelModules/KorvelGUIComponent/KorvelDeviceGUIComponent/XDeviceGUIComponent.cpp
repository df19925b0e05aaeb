#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIEditRequest.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

const Colour XDeviceGUIComponent::C_mappedLineColour { 0xFF808080 };
const Colour XDeviceGUIComponent::C_unmappedLineColour { 0xFFA52A2A };

XDeviceGUIComponent::XDeviceGUIComponent (XComponent* model)
    : XGUICardConnectivityComponent (model)
{
    xsetSizeLimits (C_minimumWidth, C_minimumHeight, C_maximumWidth, C_maximumHeight);
}

XDeviceGUIComponent::~XDeviceGUIComponent() = default;

XBaseDevice* XDeviceGUIComponent::xgetDevice() const
{
    return dynamic_cast<XBaseDevice*> (XgetDataModel());
}

void XDeviceGUIComponent::xupdateExtraHeight()
{
    auto* device = xgetDevice();
    if (device == nullptr)
        return;

    const bool both = device->XisSupportConfigMapping() && device->XisSupportControlMapping();
    extraHeight = extraBottomSpace + (both ? C_mappingLineStep : 0);
}

//==============================================================================
void XDeviceGUIComponent::XobjectInitialize()
{
    xupdateExtraHeight();
    XGUICardConnectivityComponent::XobjectInitialize();

    if (showImage)
        xloadDevicePicture();

    borderColour = Colours::black;
    baseColour = XGUIConstant::C_deviceDefaultBaseColour;
    mappingStateShown = true;
}

void XDeviceGUIComponent::xloadDevicePicture()
{
    if (auto* device = xgetDevice())
        xloadNamedPicture (device->XgetDeviceImageName());
}

void XDeviceGUIComponent::XobtainDataFromModel()
{
    xupdateExtraHeight();
    XGUICardConnectivityComponent::XobtainDataFromModel();
}

int64 XDeviceGUIComponent::XgetDeviceID()
{
    if (auto* device = xgetDevice())
        return device->XgetDeviceID();

    XLogger::Xlog (XLogLevelError, "XDeviceGUIComponent->XgetDeviceID : Null data model");
    return 0;
}

//==============================================================================
void XDeviceGUIComponent::paint (Graphics& g)
{
    auto* device = moving ? nullptr : xgetDevice();
    const Colour ownBase = baseColour;

    if (device != nullptr)
    {
        const bool config = device->XisSupportConfigMapping();
        const bool mapped = mappingStateShown && device->XisDeviceMappedAndConnected();
        mappable = config && ! mapped;
        if (mappingStateShown && mappable)
            baseColour = XcolourWithAlpha (XGUIConstant::C_deviceMappableBaseColour, C_mappableAlpha);
    }

    XGUICardConnectivityComponent::paint (g);
    baseColour = ownBase;

    if (device != nullptr)
        xpaintMappingLines (g, *device);
}

void XDeviceGUIComponent::xpaintMappingLines (Graphics& g, XBaseDevice& device)
{
    const int w = getWidth();
    int lineY = getHeight() - C_mappingLineHeight;
    g.setFont (XLookAndFeel::C_fontSizeSmall);

    if (device.XisSupportConfigMapping())
    {
        const bool mapped = mappingStateShown && device.XisDeviceMappedAndConnected();
        const auto mac = mapped ? device.XgetDeviceMac() : std::nullopt;
        g.setColour (mac.has_value() ? C_mappedLineColour : C_unmappedLineColour);
        g.drawText ("Mac : " + (mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : String ("Not Mapped")),
                    0, lineY, w, C_mappingLineHeight, Justification::centred, true);
        lineY -= C_mappingLineStep;
    }

    if (device.XisSupportControlMapping())
    {
        const bool ipSet = device.XisDeviceControlIPSet();
        g.setColour (ipSet ? C_mappedLineColour : C_unmappedLineColour);
        g.drawText ("Control IP : " + (ipSet ? device.XgetControlDeviceIP() : String ("Not Defined")),
                    0, lineY, w, C_mappingLineHeight, Justification::centred, true);
    }
}

//==============================================================================
bool XDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode && XisSupportDragAndDrop())
        XGUIEditRequest::XaddEditItems (*menu);

    XGUICardConnectivityComponent::XpreparePopup (menu);
    return true;
}

void XDeviceGUIComponent::XperformPopupAction (int itemID)
{
    if (auto request = XGUIEditRequest::XrequestOf (itemID))
        xcallEditListeners (request);
    else
        XGUICardConnectivityComponent::XperformPopupAction (itemID);
}

//==============================================================================
String XDeviceGUIComponent::XcandidateItemText (const XPhysicalDevice& unit)
{
    const auto mac = unit.XgetDeviceMac();
    return unit.XgetDeviceName() + " <" + (mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : String())
           + ">" + (unit.XisDeviceOnline() ? "" : " [OFF]");
}

bool XDeviceGUIComponent::xaddSeriesUnitItems (XBaseDevice& device, PopupMenu& units)
{
    auto& candidates = candidateDeviceList;
    candidates.clearQuick();
    candidateFlagList.clearQuick();

    StringArray models;
    if (auto* taldor = dynamic_cast<XTaldorBaseDevice*> (&device); taldor != nullptr && ! taldor->XgetDevicePhysicalModelSeriesModelNames().isEmpty())
        models = taldor->XgetDevicePhysicalModelSeriesModelNames();
    else
        models.add (device.XgetDevicePhysicalModelName());

    // After the program's end there is no registry: no unit to map to.
    const auto registry = XPhysicalDeviceManager::XgetInstance();
    if (registry == nullptr)
        return false;

    bool found = false;
    for (const auto& model : models)
        // An entry whose unit has not told its model yet reports none: an empty name matches
        // nothing here.
        if (model.isNotEmpty())
            found = registry->XgetDeviceListForModel (model, candidates) || found;

    const int64 mapped = device.XgetMappedDeviceID();
    for (int i = 0; i < candidates.size(); ++i)
    {
        const int64 id = candidates.getUnchecked (i);
        auto* unit = registry->XgetDevice (id);
        if (unit == nullptr)
            continue;

        const auto mac = unit->XgetDeviceMac();
        const String text = unit->XgetDeviceName() + " (" + unit->XgetDeviceModelDescription() + ") <"
                          + XUtility::XconvertMacAddressToString (mac.has_value() ? mac->data() : nullptr) + ">"
                          + (unit->XisDeviceOnline() ? "" : " [OFF]");
        units.addItem (C_itemFirstCandidate + i, text, true, id == mapped);
    }
    return found;
}

bool XDeviceGUIComponent::xmapOrUnmapCandidate (int itemID, const String& owner, bool unmapOnlyWhenConnected, bool checkFlags)
{
    auto* device = xgetDevice();
    if (device == nullptr)
        return false;

    const int64 position = (int64) itemID - C_itemFirstCandidate;
    const bool valid = position >= 0 && position < candidateDeviceList.size()
                       && (! checkFlags || position < candidateFlagList.size());
    if (! valid)
    {
        XLogger::Xlog (XLogLevelDebug, owner + "->XperformPopupAction Unable to map device : ");
        return false;
    }

    const int64 chosen = candidateDeviceList[(int) position];
    const bool mappedToChosen = (int64) device->XgetMappedDeviceID() == chosen
                                && (! unmapOnlyWhenConnected || device->XisDeviceMappedAndConnected());
    if (mappedToChosen)
        device->XunMapPhysicalDevice();
    else
        device->XmapPhysicalDevice (chosen);

    repaint();
    return true;
}
