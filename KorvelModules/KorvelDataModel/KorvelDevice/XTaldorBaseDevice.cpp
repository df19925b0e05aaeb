#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteChannelSteps.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <utility>
#include <vector>

const StringArray XTaldorBaseDevice::C_emptyStringArray;

namespace
{
    // Messages of the message table.
    constexpr XLiteralID C_configIPUsedMessage = 233;
    constexpr XLiteralID C_configIPUsedByMessage = 234;
    constexpr XLiteralID C_configIPRetryMessage = 235;

    using XDanteChannelSteps::XchannelText;
}

//==============================================================================
XTaldorBaseDevice::XTaldorBaseDevice (XPhysicalDevice* physicalDevice)
    : XBaseDevice (physicalDevice)
{
    // A binding that changed marks the device and its parents modified.
    bindingMarksModified = true;
    XsetComponentSize (200, 300);
}

XTaldorBaseDevice::~XTaldorBaseDevice() = default;

void XTaldorBaseDevice::XobjectInitialize()
{
    autoMap = true;

    // The sizable part's initialisation shrinks every component to its 10 x 10 default; a
    // device keeps the block size its constructor gave it, so that a new device is drawn whole.
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    XCardConnectivityComponent::XobjectInitialize();
    XsetComponentSize (width, height);
    xsetAllowedNames (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO,
                      XIO::C_SystemAllowedIOCount);
    xsetAllowedContainerMask (XgetAllowedContainerMask() | 0x0001u);
}

void XTaldorBaseDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XCardConnectivityComponent::XobjectClone (target, flag);

    auto* copy = dynamic_cast<XTaldorBaseDevice*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorBaseDevice::XobjectClone: Invalid object type!");
        return;
    }

    // Undo restores a device by cloning a kept copy back into it: the mapping is part of what
    // the copy must carry.
    copy->autoMap = autoMap;
    xcloneMappingTo (*copy);
}

//==============================================================================
bool XTaldorBaseDevice::XloadXMLAttribute (XmlElement* element)
{
    if (! XCardConnectivityComponent::XloadXMLAttribute (element))
        return false;

    xreadMappingAttributes (*element);
    return true;
}

bool XTaldorBaseDevice::XloadXML (XmlElement* element)
{
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;

    // A unit the registry does not know (yet) leaves the device unmapped with its ID kept.
    const auto id = (int64) XgetMappedDeviceID();
    if (autoMap && id > 0)
        XmapPhysicalDevice (id);
    return true;
}

bool XTaldorBaseDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XCardConnectivityComponent::XupdateXMLAttribute (stream, second, third) && xwriteMappingAttributes (stream);
}

//==============================================================================
bool XTaldorBaseDevice::XpropagateChildModifiedState (bool modified)
{
    XConnectivityComponent::XpropagateChildModifiedState (modified);
    XsetChildModifiedState (modified);
    return true;
}

unsigned short XTaldorBaseDevice::XgetAssociatedDeviceProjectID()
{
    return XgetComponentID();
}

uint16 XTaldorBaseDevice::XgetDeviceProjectPermID()
{
    return XgetComponentID();
}

int XTaldorBaseDevice::XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour)
{
    return XgetNumberOfPointForType (type, behaviour);
}

//==============================================================================
// Model data: the definition's answer, or the default without a device definition.
namespace
{
    template <typename Answer, typename Ask>
    Answer xfromDefinition (const XTaldorDeviceDefinition* definition, Answer fallback, Ask&& ask)
    {
        return definition != nullptr ? Answer (ask (*definition)) : fallback;
    }
}

#define KORVEL_DEFINITION_GETTER(Type, Name, Fallback, Getter)                                                 \
    Type XTaldorBaseDevice::Name()                                                                          \
    {                                                                                                       \
        return xfromDefinition<Type> (xgetDeviceDefinition(), Fallback,                                     \
                                      [] (const XTaldorDeviceDefinition& definition) { return definition.Getter(); }); \
    }

KORVEL_DEFINITION_GETTER (String, XgetDevicePhysicalModelName, String(), XgetPhysicalModel)
KORVEL_DEFINITION_GETTER (String, XgetDevicePhysicalProcessorName, String(), XgetProcessorName)
KORVEL_DEFINITION_GETTER (bool, XisDeviceFixedArchitecture, true, XisFixedArchitecture)
KORVEL_DEFINITION_GETTER (bool, XisDeviceFixedModules, false, XisFixedModules)
KORVEL_DEFINITION_GETTER (bool, XisSupportImportDesign, false, XisSupportImportDesign)
KORVEL_DEFINITION_GETTER (bool, XisSupportExportDesign, false, XisSupportExportDesign)
KORVEL_DEFINITION_GETTER (bool, XisSupportControlMapping, false, XisSupportControlMapping)
KORVEL_DEFINITION_GETTER (int, XgetControlDriverType, 0, XgetControlDriverType)
KORVEL_DEFINITION_GETTER (KorvelObjectID, XgetControlProtocolID, C_noControlProtocolID, XgetControlProtocolID)
KORVEL_DEFINITION_GETTER (String, XgetExcludeProjectList, String(), XgetExcludeProjectList)
KORVEL_DEFINITION_GETTER (bool, XisSupportScheduler, false, XisSupportScheduler)
KORVEL_DEFINITION_GETTER (bool, XisSupportController, false, XisSupportController)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxPhantom, 0, XgetMaxPhantom)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxAudioIO, 0, XgetMaxAudioIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxNetworkAudioIO, 0, XgetMaxNetworkIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxLogicIO, 0, XgetMaxLogicIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxControlIO, 0, XgetMaxControlIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxTriggerIO, 0, XgetMaxTriggerIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxReservedIO, 0, XgetMaxReservedIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxHWChannel, 0, XgetMaxHWChannel)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceHWModuleID, 0, XgetHWModuleID)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxCPUChannel, 0, XgetMaxCPUChannel)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceCPUModuleID, 0, XgetCPUModuleID)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxSysChannel, 0, XgetMaxSysChannel)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceSysModuleID, 0, XgetSysModuleID)

#undef KORVEL_DEFINITION_GETTER

KorvelDSPType XTaldorBaseDevice::XgetDSPDeviceType()
{
    const auto* definition = xgetDeviceDefinition();
    return definition != nullptr ? (KorvelDSPType) definition->XgetKorvelDSPDeviceType() : KorvelDSPTypeCabrelon;
}

String XTaldorBaseDevice::XgetDeviceModel()
{
    const auto* definition = xgetDeviceDefinition();
    return definition != nullptr ? definition->XgetDefinitionName() : XBaseDevice::XgetDeviceModel();
}

bool XTaldorBaseDevice::XisSupportConfigMapping()
{
    const auto* definition = xgetDeviceDefinition();
    return definition != nullptr && (definition->XisSupportConfigMapping() || XhasDanteIODefined());
}

const StringArray& XTaldorBaseDevice::XgetDevicePhysicalModelSeriesModelNames()
{
    const auto* definition = xgetDeviceDefinition();
    return definition != nullptr ? definition->XgetSeriesModels() : C_emptyStringArray;
}

String XTaldorBaseDevice::XgetDeviceImageName()
{
    if (xgetMappedPhysicalDevice() != nullptr)
        return XBaseDevice::XgetDeviceImageName();

    const auto* definition = xgetDeviceDefinition();
    return definition != nullptr && definition->XgetDefinitionImageFile().isNotEmpty() ? definition->XgetDefinitionImageFile()
                                                                                       : C_deviceDefaultImageName;
}

KorvelObjectID XTaldorBaseDevice::XgetNetworkViewGUIObjectID()
{
    if (const auto* definition = xgetDeviceDefinition())
        return definition->XgetDeviceNetworkViewObjectID();

    XLogger::Xlog (XLogLevelWarning,
                   "XTaldorBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain Network View Object ID! Trying Generic Object");
    return C_genericNetworkViewObjectID;
}

//==============================================================================
int XTaldorBaseDevice::XgetPhysicalDeviceFirmwareStatus() const
{
    auto* unit = xgetMappedPhysicalDevice();
    if (auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (unit))
        return cabrelon->XgetDeviceFirmwareStatus();
    return dynamic_cast<XDantePhysicalDevice*> (unit) != nullptr ? 2 : 0;
}

bool XTaldorBaseDevice::XisPhysicalDeviceHasPassword() const
{
    auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (xgetMappedPhysicalDevice());
    return cabrelon != nullptr && cabrelon->XisDeviceHasPassword();
}

bool XTaldorBaseDevice::XisPhysicalDevicePasswordValid() const
{
    auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (xgetMappedPhysicalDevice());
    return cabrelon != nullptr && cabrelon->XisDevicePasswordValid();
}

//==============================================================================
bool XTaldorBaseDevice::XcheckConfigIPUsed (const String& ipAddress, String& message)
{
    if (XgetControlDeviceIP() != ipAddress)
        return false;

    message = XLiteral::XgetString (C_configIPUsedMessage) + ipAddress + XLiteral::XgetString (C_configIPUsedByMessage)
            + XgetComponentName() + XLiteral::XgetString (C_configIPRetryMessage);
    return true;
}

bool XTaldorBaseDevice::XtriggerConnectivityComponentCheckLabelName (bool flag, XComponent* point, XComponent* other, String& label,
                                                                     String& message)
{
    auto* io = dynamic_cast<XIO*> (point);
    if (io != nullptr && io->XgetIOIDPtr().XgetPointType() == KorvelIOTypeNetworkAudio
        && io->XgetIOIDPtr().XgetPointBehavior() == KorvelIOBehaviorOutput)
    {
        if (! xcheckDanteChannelLabel (io, false, KorvelIOTypeNetworkAudio, label, message))
            return false;
    }

    return XConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (flag, point, other, label, message);
}

bool XTaldorBaseDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent*, XComponent*, bool, String&)
{
    return true;
}

bool XTaldorBaseDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*, String&)
{
    return true;
}

//==============================================================================
bool XTaldorBaseDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&, bool& pushDevice,
                                        String& targetName, bool& targetOnline, KorvelDSPNetlistModifiedType& modifiedType, String&,
                                        KorvelResultStatus& status)
{
    XPhysicalDevice* target = nullptr;

    if (XisSupportConfigMapping())
    {
        if (! XisDeviceMappedAndConnected())
        {
            pushDevice = false;
            status = KorvelResultStatusWarning;
            return true;
        }
        target = xgetMappedPhysicalDevice();
    }

    // An empty or invalid control IP derives the bare control ID: no address to reach.
    const int64 controlID = XgetControlMappedDeviceID();
    const bool controlReachable = controlID != 0 && controlID != C_controlDeviceIDBase;

    if (XisSupportControlMapping() && ! controlReachable)
    {
        pushDevice = false;
        modifiedType = KorvelDSPNetlistControlIP;
        status = KorvelResultStatusWarning;
        return true;
    }

    pushDevice = true;

    if (target != nullptr)
    {
        modifiedType = KorvelDSPNetlistNotChecked;
        targetOnline = target->XisDeviceOnline();
        targetName = target->XgetDeviceName();
    }
    else if (controlReachable)
    {
        modifiedType = KorvelDSPNetlistControlIP;
        targetOnline = false;
        targetName = XgetControlDeviceIP();
    }
    return true;
}

//==============================================================================
Array<XSystemNetworkAudioIO*> XTaldorBaseDevice::xgetNetworkAudioPoints (bool outputs)
{
    return XDanteChannelSteps::XgetNetworkAudioPoints (*this, outputs);
}

void XTaldorBaseDevice::xsetTransmitMutes (bool muted)
{
    auto* unit = xgetDanteCapableUnit();
    if (unit == nullptr)
        return;

    XDanteChannelSteps::XsetTransmitMutes (*unit, xgetNetworkAudioPoints (true).size(), muted);
}

bool XTaldorBaseDevice::XpushProjectPreProcessing (KorvelResultStatus& status, String& message)
{
    XBaseDevice::XpushProjectPreProcessing (status, message);
    xsetTransmitMutes (true);
    return true;
}

bool XTaldorBaseDevice::XpushProjectPostProcessing (KorvelResultStatus& status, String& message)
{
    XBaseDevice::XpushProjectPostProcessing (status, message);
    xsetTransmitMutes (false);
    return true;
}

bool XTaldorBaseDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool firstFlag,
                                                      bool keepDanteConfiguration, String& message)
{
    XBaseDevice::XpushProjectToPhysicalDevice (physicalDevices, firstFlag, keepDanteConfiguration, message);

    auto* unit = xgetDanteCapableUnit();
    if (keepDanteConfiguration || unit == nullptr)
        return true;

    XDanteChannelSteps::XpushChannels (*unit, xgetNetworkAudioPoints (true), xgetNetworkAudioPoints (false), false);
    return true;
}

void XTaldorBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& inputCount, int& outputCount)
{
    auto* unit = xgetDanteCapableUnit();
    if (unit == nullptr)
    {
        XLogger::Xlog (XLogLevelWarning, "XTaldorBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored");
        return;
    }

    inputCount = unit->XgetDanteNumOfInput();
    if (const auto* names = unit->XgetDanteReceiveChannelNames())
        for (auto* point : xgetNetworkAudioPoints (false))
            if (point->XgetPointDanteIndex() < inputCount)
                point->XsetPointLabel (XchannelText (names, point->XgetPointDanteIndex()));

    outputCount = unit->XgetDanteNumOfOutput();
    const auto* names = unit->XgetDanteTransmitChannelNames();
    const auto* labels = unit->XgetDanteTransmitChannelLabels();
    if (names == nullptr || labels == nullptr)
        return;

    for (auto* point : xgetNetworkAudioPoints (true))
    {
        const int index = point->XgetPointDanteIndex();
        if (index >= outputCount)
            continue;
        const String label = XchannelText (labels, index);
        point->XsetPointLabel (label.isNotEmpty() ? label : XchannelText (names, index));
    }
}

//==============================================================================
bool XTaldorBaseDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XCardConnectivityComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    String manufacturer = XgetManufacturerOverride();
    String model = XgetModelOverride();
    bool fromDefinition = false;

    if (const auto* definition = xgetDeviceDefinition())
    {
        fromDefinition = definition->XgetManufacturer() != C_3rdPartyVendorName;
        if (fromDefinition)
        {
            manufacturer = definition->XgetManufacturer();
            model = definition->XgetDefinitionDescription();
        }
        else
        {
            // A maker the definition does not name: the user's texts, where given.
            if (manufacturer.isEmpty())
                manufacturer = definition->XgetManufacturer();
            if (model.isEmpty())
                model = definition->XgetDefinitionDescription();
        }
    }

    list.XaddPropertyData (KorvelPropertyManufacturer, fromDefinition, manufacturer);
    list.XaddPropertyData (KorvelPropertyModel, fromDefinition, model);
    return true;
}

String XTaldorBaseDevice::xbuildBOMOptionText (const XTaldorDeviceDefinition& definition)
{
    StringArray parts;

    if (definition.XisIOCardConfigurable())
    {
        std::vector<std::pair<String, int>> counts;     // codes in order of first appearance
        const int slots = jmin (definition.XgetDeviceMaxIOSlots(), (int) C_maxSlots);
        for (int slot = 0; slot < slots; ++slot)
        {
            const String& code = XgetOptionCardSKU (slot);
            if (code.isEmpty())
                continue;
            auto found = std::find_if (counts.begin(), counts.end(), [&code] (const auto& count) { return count.first == code; });
            if (found != counts.end())
                ++found->second;
            else
                counts.emplace_back (code, 1);
        }
        for (const auto& [code, count] : counts)
            parts.add (String (count) + " x (" + code + ")");
    }

    if (definition.XisDanteOptionAvailable())
        parts.add ("1 x (" + XgetDanteOptionCardSKU() + ")");

    return parts.joinIntoString (", ");
}

void XTaldorBaseDevice::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem,
                                      int& mainCount, int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorBaseDevice::XfillBOMList: null bomData");
        return;
    }

    const auto* definition = xgetDeviceDefinition();
    const auto userOr = [] (const String& user, const String& fallback) { return user.isNotEmpty() ? user : fallback; };
    entry->manufacturer = userOr (XgetManufacturerOverride(), definition != nullptr ? definition->XgetManufacturer() : String());
    entry->model = userOr (XgetModelOverride(), definition != nullptr ? definition->XgetDefinitionDescription() : String());

    XConnectivityComponent::XfillBOMList (entry, addToList, added, list, mainItem, mainCount, subCount);

    if (definition != nullptr)
        entry->deviceOptions << xbuildBOMOptionText (*definition);
}

//==============================================================================
String XTaldorBaseDevice::xgetMappingLineText() const
{
    if (XisDeviceMappedAndConnected())
    {
        const auto mac = XgetDeviceMac();
        return "Mac : " + (mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : String());
    }
    return "Mac : Not Mapped";
}

bool XTaldorBaseDevice::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                            unsigned int)
{
    if (! XCardConnectivityComponent::XprintDXFAttribute (stream, origin, extent, handle, XDxfDocWriter::C_noColour))
        return false;

    const Point<int> corner = origin != nullptr ? *origin : Point<int>();
    const int x = corner.x + XgetComponentX() + 3;
    const int width = XgetComponentWidth();

    auto* writer = XDxfDocWriter::XgetInstance();
    auto* image = writer->XaddImage (XgetDeviceImageName(), handle);
    if (image == nullptr
        || ! XDxfDocWriter::XwriteImage (stream, handle, { x, corner.y - XgetComponentY() - 19 }, width - 4, 15, *image))
        return false;

    if (! XisSupportConfigMapping())
        return true;

    return XDxfDocWriter::XwriteString (stream, handle, xgetMappingLineText(),
                                        { x, corner.y - XgetComponentY() - XgetComponentHeight() + 12 }, width - 6, 10, 5.0f,
                                        KorvelDXFStringMiddleCentre,
                                        XisDeviceMappedAndConnected() ? C_mappedColour : C_notMappedColour);
}
