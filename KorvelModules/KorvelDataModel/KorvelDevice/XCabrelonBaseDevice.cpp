#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonBaseDevice.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelDevice/XDanteChannelSteps.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"

namespace XCabrelonBaseDeviceParts
{
    // Messages of the message table.
    constexpr XLiteralID C_configIPUsedMessage = 233;
    constexpr XLiteralID C_configIPUsedByMessage = 234;
    constexpr XLiteralID C_configIPRetryMessage = 235;

    // The frame of a device block in a DXF drawing is always drawn in this colour.
    constexpr unsigned int C_dxfFrameColour = 0xFF000000;

    // The editor of one child page by its kind, in the order the kinds are told apart; 0 for
    // a kind that has none here.
    KorvelObjectID xeditorIDForChild (const XBaseObject* child)
    {
        if (dynamic_cast<const XSchematicContainer*> (child) != nullptr)          return XCabrelonBaseDevice::C_schematicEditorID;
        if (dynamic_cast<const XControlPanelMiniContainer*> (child) != nullptr)   return XCabrelonBaseDevice::C_miniPageEditorID;
        if (dynamic_cast<const XControlPanelPCContainer*> (child) != nullptr)     return XCabrelonBaseDevice::C_pcPageEditorID;
        if (dynamic_cast<const XControlPanelTouchContainer*> (child) != nullptr)  return XCabrelonBaseDevice::C_touchPageEditorID;
        if (dynamic_cast<const XControlPanelWebContainer*> (child) != nullptr)    return XCabrelonBaseDevice::C_webPageEditorID;
        if (dynamic_cast<const XTaldorControlPanelContainer*> (child) != nullptr) return XCabrelonBaseDevice::C_touchPageEditorID;
        return 0;
    }
}

//==============================================================================
XCabrelonBaseDevice::XCabrelonBaseDevice (XPhysicalDevice* physicalDevice)
    : XBaseDevice (physicalDevice)
{
    // A binding that changed marks the device and its parents modified.
    bindingMarksModified = true;
    XsetComponentSize (C_deviceWidth, C_deviceHeight);
}

XCabrelonBaseDevice::~XCabrelonBaseDevice() = default;

const XCabrelonDeviceDefinition* XCabrelonBaseDevice::xgetCabrelonDefinition() const
{
    return dynamic_cast<const XCabrelonDeviceDefinition*> (XgetObjectDefinitionCache());
}

void XCabrelonBaseDevice::XobjectInitialize()
{
    // The sizable part's initialisation shrinks every component to its default; a device keeps
    // the block size its constructor gave it.
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    XModuleConnectivityComponent::XobjectInitialize();
    XsetComponentSize (width, height);
    xsetAllowedNames (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO,
                      XIO::C_SystemAllowedIOCount);
    // The project container accepts the device on paste.
    xsetAllowedContainerMask (XgetAllowedContainerMask() | 0x0001u);
}

void XCabrelonBaseDevice::XobjectClone (XBaseObject* target, bool flag)
{
    auto* copy = dynamic_cast<XCabrelonBaseDevice*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonBaseDevice::XobjectClone: Invalid object type!");
        return;
    }

    XModuleConnectivityComponent::XobjectClone (target, flag);
    // Undo restores a device by cloning a kept copy back into it: the mapping is part of what
    // the copy must carry.
    xcloneMappingTo (*copy);
}

//==============================================================================
bool XCabrelonBaseDevice::XloadXMLAttribute (XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXMLAttribute (element))
        return false;

    xreadMappingAttributes (*element);
    return true;
}

bool XCabrelonBaseDevice::XloadXML (XmlElement* element)
{
    if (! XConnectivityComponent::XloadXML (element))
        return false;

    // A unit the registry does not know (yet) leaves the device unmapped with its ID kept.
    const auto id = (int64) XgetMappedDeviceID();
    if (id > 0)
        XmapPhysicalDevice (id);
    return true;
}

bool XCabrelonBaseDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third) && xwriteMappingAttributes (stream);
}

//==============================================================================
bool XCabrelonBaseDevice::XpropagateChildModifiedState (bool modified)
{
    XConnectivityComponent::XpropagateChildModifiedState (modified);
    XsetChildModifiedState (modified);
    return true;
}

unsigned short XCabrelonBaseDevice::XgetAssociatedDeviceProjectID()
{
    return XgetComponentID();
}

uint16 XCabrelonBaseDevice::XgetDeviceProjectPermID()
{
    return XgetComponentID();
}

//==============================================================================
// Model data: the definition's answer, or the default without a Cabrelon definition.
#define KORVEL_DEFINITION_GETTER(Type, Name, Fallback, Getter)                  \
    Type XCabrelonBaseDevice::Name()                                           \
    {                                                                          \
        const auto* definition = xgetCabrelonDefinition();                    \
        return definition != nullptr ? Type (definition->Getter()) : Type (Fallback); \
    }

KORVEL_DEFINITION_GETTER (String, XgetDevicePhysicalModelName, String(), XgetPhysicalModel)
KORVEL_DEFINITION_GETTER (String, XgetDevicePhysicalProcessorName, String(), XgetProcessorName)
KORVEL_DEFINITION_GETTER (bool, XisDeviceFixedArchitecture, true, XisFixedArchitecture)
KORVEL_DEFINITION_GETTER (bool, XisSupportImportDesign, false, XisSupportImportDesign)
KORVEL_DEFINITION_GETTER (bool, XisSupportExportDesign, false, XisSupportExportDesign)
KORVEL_DEFINITION_GETTER (bool, XisSupportConfigMapping, false, XisSupportConfigMapping)
KORVEL_DEFINITION_GETTER (bool, XisSupportControlMapping, false, XisSupportControlMapping)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxAudioIO, XBaseDevice::XgetDeviceMaxAudioIO(), XgetMaxIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxNetworkAudioIO, 0, XgetMaxNetworkIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxLogicIO, 0, XgetMaxLogicIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxReservedIO, 0, XgetMaxReservedIO)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxHWChannel, 0, XgetMaxHWChannel)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceHWModuleID, 0, XgetHWModuleID)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxCPUChannel, 0, XgetMaxCPUChannel)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceCPUModuleID, 0, XgetCPUModuleID)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceMaxSysChannel, 0, XgetMaxSysChannel)
KORVEL_DEFINITION_GETTER (uint16, XgetDeviceSysModuleID, 0, XgetSysModuleID)

#undef KORVEL_DEFINITION_GETTER

KorvelDSPType XCabrelonBaseDevice::XgetDSPDeviceType()
{
    const auto* definition = xgetCabrelonDefinition();
    return definition != nullptr ? (KorvelDSPType) definition->XgetKorvelDSPDeviceType() : XBaseDevice::XgetDSPDeviceType();
}

String XCabrelonBaseDevice::XgetDeviceModel()
{
    const auto* definition = xgetCabrelonDefinition();
    return definition != nullptr ? definition->XgetDefinitionName() : XBaseDevice::XgetDeviceModel();
}

KorvelObjectID XCabrelonBaseDevice::XgetNetworkViewGUIObjectID()
{
    if (const auto* definition = xgetCabrelonDefinition())
        return definition->XgetDeviceNetworkViewObjectID();

    XLogger::Xlog (XLogLevelWarning,
                   "XCabrelonBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain Network View Object ID! Trying Generic Object");
    return XBaseDevice::XgetNetworkViewGUIObjectID();
}

int XCabrelonBaseDevice::XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour)
{
    const auto* definition = xgetCabrelonDefinition();
    const bool input = behaviour == KorvelIOBehaviorInput, output = behaviour == KorvelIOBehaviorOutput;
    if (definition != nullptr && (input || output))
    {
        switch (type)
        {
            case KorvelIOTypeSystemAudio:   return input ? definition->XgetNumIn() : definition->XgetNumOut();
            case KorvelIOTypeNetworkAudio:  return input ? definition->XgetNumNetworkIn() : definition->XgetNumNetworkOut();
            case KorvelIOTypeSystemLogic:   return input ? definition->XgetNumLogicIn() : definition->XgetNumLogicOut();
            default:                        break;
        }
    }
    return XBaseDevice::XgetNumIOPoints (type, behaviour);
}

//==============================================================================
int XCabrelonBaseDevice::XgetPhysicalDeviceFirmwareStatus() const
{
    auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (xgetMappedPhysicalDevice());
    return cabrelon != nullptr ? cabrelon->XgetDeviceFirmwareStatus() : 0;
}

bool XCabrelonBaseDevice::XisPhysicalDeviceHasPassword() const
{
    auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (xgetMappedPhysicalDevice());
    return cabrelon != nullptr && cabrelon->XisDeviceHasPassword();
}

bool XCabrelonBaseDevice::XisPhysicalDevicePasswordValid() const
{
    auto* cabrelon = dynamic_cast<XCabrelonPhysicalDevice*> (xgetMappedPhysicalDevice());
    return cabrelon != nullptr && cabrelon->XisDevicePasswordValid();
}

//==============================================================================
bool XCabrelonBaseDevice::XcheckConfigIPUsed (const String& ipAddress, String& message)
{
    if (XgetControlDeviceIP() != ipAddress)
        return false;

    message = XLiteral::XgetString (XCabrelonBaseDeviceParts::C_configIPUsedMessage) + ipAddress + XLiteral::XgetString (XCabrelonBaseDeviceParts::C_configIPUsedByMessage)
            + XgetComponentName() + XLiteral::XgetString (XCabrelonBaseDeviceParts::C_configIPRetryMessage);
    return true;
}

bool XCabrelonBaseDevice::XtriggerConnectivityComponentCheckLabelName (bool flag, XComponent* point, XComponent* other,
                                                                       String& label, String& message)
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

bool XCabrelonBaseDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent*, XComponent*, bool, String&)
{
    return true;
}

bool XCabrelonBaseDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*, String&)
{
    return true;
}

//==============================================================================
void XCabrelonBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& inputCount, int& outputCount)
{
    auto* unit = xgetDanteCapableUnit();
    if (unit == nullptr)
    {
        XLogger::Xlog (XLogLevelWarning, "XCabrelonBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored");
        return;
    }

    // The counts come from the unit; a name past its tables counts as empty.
    inputCount = unit->XgetDanteNumOfInput();
    if (const auto* names = unit->XgetDanteReceiveChannelNames())
        for (auto* point : XDanteChannelSteps::XgetNetworkAudioPoints (*this, false))
            if (point->XgetPointDanteIndex() < inputCount)
                point->XsetPointLabel (XDanteChannelSteps::XchannelText (names, point->XgetPointDanteIndex()));

    outputCount = unit->XgetDanteNumOfOutput();
    if (const auto* names = unit->XgetDanteTransmitChannelNames())
        for (auto* point : XDanteChannelSteps::XgetNetworkAudioPoints (*this, true))
            if (point->XgetPointDanteIndex() < outputCount)
                point->XsetPointLabel (XDanteChannelSteps::XchannelText (names, point->XgetPointDanteIndex()));
}

bool XCabrelonBaseDevice::XpushProjectPreProcessing (KorvelResultStatus& status, String& message)
{
    if (! XBaseDevice::XpushProjectPreProcessing (status, message))
        return false;
    if (auto* unit = xgetDanteCapableUnit())
        XDanteChannelSteps::XsetTransmitMutes (*unit, XDanteChannelSteps::XgetNetworkAudioPoints (*this, true).size(), true);
    return true;
}

bool XCabrelonBaseDevice::XpushProjectPostProcessing (KorvelResultStatus& status, String& message)
{
    if (! XBaseDevice::XpushProjectPostProcessing (status, message))
        return false;
    if (auto* unit = xgetDanteCapableUnit())
        XDanteChannelSteps::XsetTransmitMutes (*unit, XDanteChannelSteps::XgetNetworkAudioPoints (*this, true).size(), false);
    return true;
}

bool XCabrelonBaseDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool firstFlag,
                                                        bool keepDanteConfiguration, String& message)
{
    XBaseDevice::XpushProjectToPhysicalDevice (physicalDevices, firstFlag, keepDanteConfiguration, message);

    // Transmit channels pair with the unit's outputs and receive channels with its inputs; a
    // point without a label leaves the unit's own.
    if (auto* unit = xgetDanteCapableUnit())
        XDanteChannelSteps::XpushChannels (*unit, XDanteChannelSteps::XgetNetworkAudioPoints (*this, true),
                                           XDanteChannelSteps::XgetNetworkAudioPoints (*this, false), true);
    return true;
}

//==============================================================================
namespace XCabrelonBaseDeviceParts
{
    // The point's getters are not const; reading them changes nothing.
    bool xsameKind (const XIO& point, int type, int behaviour)
    {
        auto& io = const_cast<XIO&> (point);
        return io.XgetIOIDPtr().XgetPointType() == type && io.XgetPointBehavior() == behaviour;
    }
}

int XCabrelonBaseDevice::XgetSchematicIndexOfPoint (const XIO* point) const
{
    if (point == nullptr)
        return -1;

    auto* io = const_cast<XIO*> (point);
    const int type = io->XgetIOIDPtr().XgetPointType(), behaviour = io->XgetPointBehavior();
    const bool output = behaviour == KorvelIOBehaviorOutput;
    const int count = output ? XgetNumberOfOutputConnection() : XgetNumberOfInputConnection();
    int position = 0;
    for (int index = 0; index < count; ++index)
    {
        const auto* candidate = output ? XgetOutputPoint (index) : XgetInputPoint (index);
        if (candidate == point)
            return position;
        if (candidate != nullptr && XCabrelonBaseDeviceParts::xsameKind (*candidate, type, behaviour))
            ++position;
    }
    return -1;
}

XIO* XCabrelonBaseDevice::XgetPointAtSchematicIndex (int type, int behaviour, int index) const
{
    const bool output = behaviour == KorvelIOBehaviorOutput;
    const int count = output ? XgetNumberOfOutputConnection() : XgetNumberOfInputConnection();
    int position = 0;
    for (int at = 0; at < count && index >= 0; ++at)
    {
        auto* candidate = output ? XgetOutputPoint (at) : XgetInputPoint (at);
        if (candidate != nullptr && XCabrelonBaseDeviceParts::xsameKind (*candidate, type, behaviour) && position++ == index)
            return candidate;
    }
    return nullptr;
}

//==============================================================================
bool XCabrelonBaseDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelSingle;
    auto* first = XgetNumberOfChild() > 0 ? XgetAllChildrenArray().getFirst() : nullptr;
    const KorvelObjectID id = XCabrelonBaseDeviceParts::xeditorIDForChild (first);

    const bool onePerPage = dynamic_cast<XControlPanelPCContainer*> (first) != nullptr
                         || dynamic_cast<XControlPanelTouchContainer*> (first) != nullptr
                         || dynamic_cast<XTaldorControlPanelContainer*> (first) != nullptr;
    const bool single = dynamic_cast<XSchematicContainer*> (first) != nullptr
                     || dynamic_cast<XControlPanelMiniContainer*> (first) != nullptr;

    if (single)
    {
        auto* editor = XBaseObject::XcreateObject (id, owner, first);
        if (editor == nullptr)
            return false;
        editors.add (editor);
        return true;
    }

    if (! onePerPage)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonBaseDevice::XcreateObjectEditor: Not able to obtain child for device");
        return false;
    }

    // One editor per page of the first page's kind, in display order.
    panelType = KorvelEditingPanelMultiPage;
    const auto& firstType = typeid (*first);
    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*this))
    {
        if (typeid (*child) != firstType)
            continue;
        if (auto* editor = XBaseObject::XcreateObject (id, owner, child))
            editors.add (editor);
    }
    return true;
}

XBaseObject* XCabrelonBaseDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child == nullptr || ! XgetAllChildrenArray().contains (child))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonBaseDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    const KorvelObjectID id = XCabrelonBaseDeviceParts::xeditorIDForChild (child);
    if (id == 0)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonBaseDevice::XcreateObjectEditorForChild: Not able to obtain child for device");
        return nullptr;
    }
    return XBaseObject::XcreateObject (id, owner, child);
}

//==============================================================================
bool XCabrelonBaseDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XModuleConnectivityComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    String manufacturer = XgetManufacturerOverride();
    String model = XgetModelOverride();
    bool readOnly = false;

    if (const auto* definition = xgetCabrelonDefinition())
    {
        readOnly = definition->XgetManufacturer() != C_3rdPartyVendorName;
        // A maker the definition does not name: the user's texts, where given.
        manufacturer = readOnly || manufacturer.isEmpty() ? definition->XgetManufacturer() : manufacturer;
        model = readOnly || model.isEmpty() ? definition->XgetDefinitionDescription() : model;
    }

    list.XaddPropertyData (KorvelPropertyManufacturer, readOnly, manufacturer);
    list.XaddPropertyData (KorvelPropertyModel, readOnly, model);
    return true;
}

void XCabrelonBaseDevice::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem,
                                        int& mainCount, int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonBaseDevice::XfillBOMList: null bomData");
        return;
    }

    const auto* definition = xgetCabrelonDefinition();
    const auto userOr = [] (const String& user, const String& fallback) { return user.isNotEmpty() ? user : fallback; };
    entry->manufacturer = userOr (XgetManufacturerOverride(), definition != nullptr ? definition->XgetManufacturer() : String());
    entry->model = userOr (XgetModelOverride(), definition != nullptr ? definition->XgetDefinitionDescription() : String());

    XConnectivityComponent::XfillBOMList (entry, addToList, added, list, mainItem, mainCount, subCount);
}

bool XCabrelonBaseDevice::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                              unsigned int& handle, unsigned int)
{
    if (! XConnectivityComponent::XprintDXFAttribute (stream, origin, extent, handle, XCabrelonBaseDeviceParts::C_dxfFrameColour))
        return false;

    const Point<int> corner = origin != nullptr ? *origin : Point<int>();
    auto* writer = XDxfDocWriter::XgetInstance();
    auto* image = writer->XaddImage (XgetDeviceImageName(), handle);
    return image != nullptr
        && XDxfDocWriter::XwriteImage (stream, handle, { corner.x + XgetComponentX() + 3, corner.y - XgetComponentY() - 19 },
                                       XgetComponentWidth() - 4, 15, *image);
}
