#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XBaseDevice::C_allowedXMLNode[C_allowedXMLNodeCount] = {
    "SCHEMATIC", "MINI_PANEL", "TOUCH_PANEL", "PC_PANEL", "WEB_SERVER",
    "THIRD_PARTY_CONTROL", "SCHEDULER", "TALDOR_PANEL", "EXPANABLE_PANEL"
};
const String XBaseDevice::C_deviceDefaultScreenName ("Page 1");
const String XBaseDevice::C_korvelVendorName ("Korvel");
const String XBaseDevice::C_deviceDefaultImageName ("device_default_png");
const String XBaseDevice::C_3rdPartyVendorName ("Unknown");
const Array<unsigned long long> XBaseDevice::C_emptyAvailableList;
const String XBaseDevice::C_mappedDeviceIDTag ("MAPPED_DEVICE_ID");
const String XBaseDevice::C_mappedControlIPTag ("MAPPED_CONTROL_IP");

//==============================================================================
XBaseDevice::XBaseDevice (XPhysicalDevice* physicalDeviceToMap)
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = C_allowedXMLNodeCount;

    if (physicalDeviceToMap != nullptr)
    {
        xregisterWith (*physicalDeviceToMap);
        physicalDevice = physicalDeviceToMap;
        mappedDeviceID = physicalDeviceToMap->XgetDeviceID();
    }
}

XBaseDevice::~XBaseDevice()
{
    xunmap();
}

//==============================================================================
bool XBaseDevice::xisDanteCapable (const XPhysicalDevice& entry)
{
    return dynamic_cast<const XDantePhysicalDevice*> (&entry) != nullptr || entry.XhasDanteProxy();
}

void XBaseDevice::xregisterWith (XPhysicalDevice& entry)
{
    entry.XaddOnlineStatusChangedListener (this);
    if (xisDanteCapable (entry))
    {
        entry.XaddDanteUpdatedListener (this);
        entry.XaddDanteDetailUpdatedListener (this);
    }
}

void XBaseDevice::xunmap()
{
    if (physicalDevice != nullptr)
    {
        physicalDevice->XremoveOnlineStatusChangedListener (this);
        // Both Dante lists, whatever the entry's Dante proxy is now: the registry pairs and
        // unpairs Dante proxies at any time, and a device left on a list would be called after
        // it is gone. Removing a listener that is not registered changes nothing.
        physicalDevice->XremoveDanteUpdatedListener (this);
        physicalDevice->XremoveDanteDetailUpdatedListener (this);
    }

    physicalDevice = nullptr;
    mappedDeviceID = 0;
}

XPhysicalDevice* XBaseDevice::xgetDanteCapableUnit() const
{
    return physicalDevice != nullptr && xisDanteCapable (*physicalDevice) ? physicalDevice : nullptr;
}

bool XBaseDevice::XhasDanteProxy() const
{
    return xgetDanteCapableUnit() != nullptr;
}

//==============================================================================
bool XBaseDevice::XmapPhysicalDevice (int64 deviceID)
{
    if (physicalDevice != nullptr)
        XunMapPhysicalDevice();

    // After the program's end there is no registry, and nothing to map to.
    const auto registry = XPhysicalDeviceManager::XgetInstance();
    auto* entry = registry != nullptr ? registry->XgetDevice (deviceID) : nullptr;
    if (entry == nullptr)
        return false;

    xregisterWith (*entry);
    mappedDeviceID = deviceID;
    physicalDevice = entry;
    return xmodifiedWhen (true);
}

bool XBaseDevice::XunMapPhysicalDevice()
{
    xunmap();
    return xmodifiedWhen (true);
}

bool XBaseDevice::xmodifiedWhen (bool changed)
{
    // The device is a component through the kind that derives from both.
    if (changed && bindingMarksModified)
        if (auto* component = dynamic_cast<XComponent*> (this))
            component->XpropagateParentModifiedState (true);
    return changed;
}

void XBaseDevice::XdeviceDestroyedHandler (XComponent* component)
{
    if (physicalDevice != nullptr && component == physicalDevice)
        XunMapPhysicalDevice();
}

//==============================================================================
int64 XBaseDevice::XcomputeControlDeviceID (const String& ipAddress)
{
    return C_controlDeviceIDBase | (int64) XUtility::XconvertStringToIPAddress (ipAddress);
}

void XBaseDevice::xsetControlDeviceIP (const String& ipAddress, bool recomputeID)
{
    controlIPAddress = ipAddress;
    if (recomputeID)
        controlDeviceID = XcomputeControlDeviceID (ipAddress);
}

bool XBaseDevice::XsetControlDeviceID (const String& ipAddress)
{
    xsetControlDeviceIP (ipAddress, true);
    return xmodifiedWhen (true);
}

bool XBaseDevice::XclearControlDeviceID()
{
    controlIPAddress.clear();
    controlDeviceID = 0;
    return xmodifiedWhen (true);
}

void XBaseDevice::xsetGenericControlDeviceParameter (std::unique_ptr<XDeviceGenericParameterID> parameter)
{
    genericControlParameter = std::move (parameter);
}

//==============================================================================
void XBaseDevice::xreadMappingAttributes (const XmlElement& element, bool recomputeControlID)
{
    mappedDeviceID = element.getStringAttribute (C_mappedDeviceIDTag).getLargeIntValue();
    xsetControlDeviceIP (element.getStringAttribute (C_mappedControlIPTag), recomputeControlID);
}

bool XBaseDevice::xwriteMappingAttributes (FileOutputStream* stream) const
{
    if (mappedDeviceID != 0 && ! XXMLUtility::XappendAttribute (stream, C_mappedDeviceIDTag, String (mappedDeviceID)))
        return false;

    // The text is the user's: written escaped, so that any text reads back as it was typed.
    return controlIPAddress.isEmpty()
        || XXMLUtility::XappendAttribute (stream, C_mappedControlIPTag, XXMLUtility::XconvertTextForXML (controlIPAddress));
}

void XBaseDevice::xcloneMappingTo (XBaseDevice& target) const
{
    if (target.controlIPAddress != controlIPAddress || target.controlDeviceID != controlDeviceID)
    {
        if (controlIPAddress.isEmpty() && controlDeviceID == 0)
            target.XclearControlDeviceID();
        else
            target.XsetControlDeviceID (controlIPAddress);
    }

    if (target.mappedDeviceID != mappedDeviceID)
    {
        if (mappedDeviceID == 0)
            target.XunMapPhysicalDevice();
        else if (! target.XmapPhysicalDevice (mappedDeviceID))
            target.mappedDeviceID = mappedDeviceID;     // kept unmapped, as a read element keeps it
    }
}

//==============================================================================
uint16 XBaseDevice::XgetDeviceProjectPermID()                      { return 0; }
String XBaseDevice::XgetDevicePhysicalModelName()                  { return {}; }
String XBaseDevice::XgetDevicePhysicalProcessorName()              { return {}; }
bool XBaseDevice::XisDeviceFixedArchitecture()                     { return true; }
bool XBaseDevice::XisDeviceFixedModules()                          { return false; }
bool XBaseDevice::XcheckConfigIPUsed (const String&, String&)      { return false; }
KorvelObjectID XBaseDevice::XgetNetworkViewGUIObjectID()           { return C_genericNetworkViewObjectID; }
bool XBaseDevice::XisDSPDevice()                                   { return false; }
bool XBaseDevice::XisSupportImportDesign()                         { return false; }
bool XBaseDevice::XisSupportExportDesign()                         { return false; }
bool XBaseDevice::XisSupportConfigMapping()                        { return false; }
bool XBaseDevice::XisSupportControlMapping()                       { return false; }
void XBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int&, int&) {}
String XBaseDevice::XgetDeviceVendor()                             { return C_3rdPartyVendorName; }
KorvelDSPType XBaseDevice::XgetDSPDeviceType()                     { return KorvelDSPTypeCabrelon; }
uint16 XBaseDevice::XgetDeviceMaxAudioIO()                         { return 0; }
uint16 XBaseDevice::XgetDeviceMaxNetworkAudioIO()                  { return 0; }
uint16 XBaseDevice::XgetDeviceMaxLogicIO()                         { return 0; }
uint16 XBaseDevice::XgetDeviceMaxControlIO()                       { return 0; }
uint16 XBaseDevice::XgetDeviceMaxTriggerIO()                       { return 0; }
uint16 XBaseDevice::XgetDeviceMaxReservedIO()                      { return 0; }
uint16 XBaseDevice::XgetDeviceMaxHWChannel()                       { return 0; }
uint16 XBaseDevice::XgetDeviceHWModuleID()                         { return 0; }
uint16 XBaseDevice::XgetDeviceMaxCPUChannel()                      { return 0; }
uint16 XBaseDevice::XgetDeviceCPUModuleID()                        { return 0; }
uint16 XBaseDevice::XgetDeviceMaxSysChannel()                      { return 0; }
uint16 XBaseDevice::XgetDeviceSysModuleID()                        { return 0; }

XDeviceGenericParameterID* XBaseDevice::XgetGenericControlDeviceParameter()
{
    return genericControlParameter.get();
}

const OwnedArray<XGenericParameterIDDescription>* XBaseDevice::XgetGenericControlDeviceParamDescription()
{
    return nullptr;
}

String XBaseDevice::XgetDeviceModel()
{
    return xaskUnit (String(), [] (const XPhysicalDevice& unit) { return unit.XgetDeviceModel(); });
}

bool XBaseDevice::XisOnline()
{
    return XisDeviceMappedAndConnected() && physicalDevice->XgetDeviceOnline();
}

String XBaseDevice::XgetDeviceImageName()
{
    return xaskUnit (C_deviceDefaultImageName, [] (const XPhysicalDevice& unit) { return unit.XgetDeviceImageName(); });
}

int XBaseDevice::XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour)
{
    return xaskUnit (0, [type, behaviour] (const XPhysicalDevice& unit) { return unit.XgetNumIOPoints (type, behaviour); });
}

void XBaseDevice::XsaveDevicePreProcessing (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&) {}

bool XBaseDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&, bool&, String&,
                                  bool&, KorvelDSPNetlistModifiedType&, String&, KorvelResultStatus&)
{
    return true;
}

bool XBaseDevice::XvalidateDeviceForSave (KorvelResultStatus&, String&)                                  { return true; }
bool XBaseDevice::XpushProjectPreProcessing (KorvelResultStatus&, String&)                               { return true; }
bool XBaseDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>&, bool, bool, String&)           { return true; }
bool XBaseDevice::XpushProjectPostProcessing (KorvelResultStatus&, String&)                              { return true; }
bool XBaseDevice::XretreveDataFromPhysicalDevice (KorvelResultStatus&, String&)                          { return true; }

//==============================================================================
int64 XBaseDevice::XgetDeviceID() const
{
    return xaskUnit ((int64) 0, [] (const XPhysicalDevice& unit) { return unit.XgetDeviceID(); });
}

std::optional<XDeviceMacAddress> XBaseDevice::XgetDeviceMac() const
{
    return xaskUnit (std::optional<XDeviceMacAddress>(), [] (const XPhysicalDevice& unit) { return unit.XgetDeviceMac(); });
}

std::optional<XDeviceIPv4Address> XBaseDevice::XgetDeviceIp() const
{
    return xaskUnit (std::optional<XDeviceIPv4Address>(), [] (const XPhysicalDevice& unit) { return unit.XgetDeviceIp(); });
}

String XBaseDevice::XgetDevicePhysicalName() const
{
    return xaskUnit (String(), [] (const XPhysicalDevice& unit) { return unit.XgetDeviceName(); });
}

bool XBaseDevice::XgetDeviceOnline()
{
    if (physicalDevice != nullptr)
        onlineFlag = physicalDevice->XgetDeviceOnline();
    return onlineFlag;
}

//==============================================================================
template <typename Answer, typename Ask>
Answer XBaseDevice::xaskUnitInterface (int interface, const char* operation, Answer none, Ask&& ask) const
{
    if (physicalDevice == nullptr)
        return none;

    if (! isPositiveAndBelow (interface, 2))
    {
        XLogger::Xlog (XLogLevelError, String ("XBaseDevice->") + operation + ": Invalid interface Number " + String (interface));
        return none;
    }
    return Answer (ask (*physicalDevice));
}

// Each getter asks the unit's getter of the same name, with the same argument.
#define KORVEL_DANTE_GETTER(Type, Name, None)                                                                 \
    Type XBaseDevice::Name() const                                                                          \
    {                                                                                                       \
        return xaskUnit<Type> (None, [] (const XPhysicalDevice& unit) { return unit.Name(); });               \
    }
#define KORVEL_DANTE_INDEX_GETTER(Type, Name, None)                                                           \
    Type XBaseDevice::Name (int index) const                                                                \
    {                                                                                                       \
        return xaskUnit<Type> (None, [index] (const XPhysicalDevice& unit) { return unit.Name (index); });    \
    }
#define KORVEL_DANTE_INTERFACE_GETTER(Type, Name, None)                                                       \
    Type XBaseDevice::Name (int interface) const                                                            \
    {                                                                                                       \
        return xaskUnitInterface<Type> (interface, #Name, None,                                             \
                                        [interface] (const XPhysicalDevice& unit) { return unit.Name (interface); }); \
    }

String XBaseDevice::XgetDanteDeviceName()
{
    return xaskUnit (String(), [] (const XPhysicalDevice& unit) { return unit.XgetDanteDeviceName(); });
}

KORVEL_DANTE_GETTER (String, XgetDanteDeviceVendor, String())
KORVEL_DANTE_GETTER (String, XgetDanteDeviceProductType, String())
KORVEL_DANTE_GETTER (String, XgetDanteDeviceProductVersion, String())
KORVEL_DANTE_GETTER (String, XgetDanteDeviceModelName, String())
KORVEL_DANTE_GETTER (String, XgetDanteDeviceSWVersion, String())
KORVEL_DANTE_GETTER (String, XgetDanteDeviceFWVersion, String())
KORVEL_DANTE_GETTER (unsigned long long, XgetDanteDeviceSRate, 0)
KORVEL_DANTE_GETTER (Array<unsigned long long>, XgetDanteDeviceAvailableSRate, C_emptyAvailableList)
KORVEL_DANTE_GETTER (unsigned long long, XgetDanteDeviceEnc, 0)
KORVEL_DANTE_GETTER (Array<unsigned long long>, XgetDanteDeviceAvailabeEnc, C_emptyAvailableList)
KORVEL_DANTE_GETTER (unsigned long long, XgetDanteDeviceUnicastLatency, 0)
KORVEL_DANTE_GETTER (unsigned long long, XgetDanteDeviceLatencyFPP, 0)
KORVEL_DANTE_GETTER (unsigned long long, XgetDanteDeviceLatencyMin, 0)
KORVEL_DANTE_GETTER (unsigned int, XgetDanteDeviceCapability, 0)
KORVEL_DANTE_INDEX_GETTER (int, XgetDanteDeviceClockState, 0)
KORVEL_DANTE_GETTER (int, XgetDanteDeviceClockServoState, 6)
KORVEL_DANTE_INDEX_GETTER (String, XgetDanteDeviceClockStateName, String())
KORVEL_DANTE_GETTER (String, XgetDanteDeviceClockServoStateName, String())
KORVEL_DANTE_GETTER (bool, XgetDanteDeviceClockPreferredMaster, false)
KORVEL_DANTE_GETTER (int, XgetDanteDeviceClockDrift, 0)
KORVEL_DANTE_GETTER (int, XgetDanteDeviceClockMaxDrift, 0)
KORVEL_DANTE_GETTER (uint16, XgetDanteDeviceClockCapabilityFlag, 0)
KORVEL_DANTE_GETTER (int, XgetDanteNumOfInterface, 0)
KORVEL_DANTE_INTERFACE_GETTER (bool, XgetDanteInterfaceOnline, false)
KORVEL_DANTE_INTERFACE_GETTER (std::optional<XDeviceIPv4Address>, XgetDanteDeviceIp, std::optional<XDeviceIPv4Address>())
KORVEL_DANTE_INTERFACE_GETTER (std::optional<XDeviceIPv4Address>, XgetDanteDeviceSubnetMask, std::optional<XDeviceIPv4Address>())
KORVEL_DANTE_INTERFACE_GETTER (std::optional<XDeviceIPv4Address>, XgetDanteDeviceGateway, std::optional<XDeviceIPv4Address>())
KORVEL_DANTE_INTERFACE_GETTER (std::optional<XDeviceIPv4Address>, XgetDanteDeviceDNS, std::optional<XDeviceIPv4Address>())
KORVEL_DANTE_INTERFACE_GETTER (bool, XgetDanteDeviceDHCP, false)
KORVEL_DANTE_INTERFACE_GETTER (std::optional<XDeviceMacAddress>, XgetDanteDeviceMac, std::optional<XDeviceMacAddress>())
KORVEL_DANTE_INTERFACE_GETTER (int, XgetDanteInterfaceSpeed, 0)
KORVEL_DANTE_INDEX_GETTER (int, XgetDanteInterfaceTxUtil, 0)
KORVEL_DANTE_INDEX_GETTER (int, XgetDanteInterfaceTxError, 0)
KORVEL_DANTE_INDEX_GETTER (int, XgetDanteInterfaceRxUtil, 0)
KORVEL_DANTE_INDEX_GETTER (int, XgetDanteInterfaceRxError, 0)
KORVEL_DANTE_INDEX_GETTER (uint16, XgetDanteInterfaceFlags, 0)
KORVEL_DANTE_GETTER (int, XgetDanteNumOfInput, 0)
KORVEL_DANTE_GETTER (int, XgetDanteNumOfOutput, 0)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XTextChannels*, XgetDanteTransmitChannelNames, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XTextChannels*, XgetDanteTransmitChannelLabels, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XFlagChannels*, XgetDanteTransmitChannelMuteStates, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XFlagChannels*, XgetDanteTransmitChannelEnableStates, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XRateChannels*, XgetDanteTransmitChannelSamplingRates, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XTextChannels*, XgetDanteReceiveChannelNames, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XTextChannels*, XgetDanteReceiveConnectionNames, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XFlagChannels*, XgetDanteReceiveChannelMuteStates, nullptr)
KORVEL_DANTE_GETTER (const XPhysicalDevice::XRateChannels*, XgetDanteReceiveChannelSamplingRates, nullptr)
KORVEL_DANTE_INDEX_GETTER (String, XgetDanteTransmitChannelName, String())
KORVEL_DANTE_INDEX_GETTER (String, XgetDanteTransmitChannelLabel, String())
KORVEL_DANTE_INDEX_GETTER (bool, XgetDanteTransmitChannelMuteState, true)
KORVEL_DANTE_INDEX_GETTER (bool, XgetDanteTransmitChannelEnableState, false)
KORVEL_DANTE_INDEX_GETTER (int, XgetDanteTransmitChannelSamplingRate, 0)
KORVEL_DANTE_INDEX_GETTER (String, XgetDanteReceiveChannelName, String())
KORVEL_DANTE_INDEX_GETTER (String, XgetDanteReceiveConnectionName, String())
KORVEL_DANTE_INDEX_GETTER (bool, XgetDanteReceiveChannelMuteState, true)
KORVEL_DANTE_INDEX_GETTER (int, XgetDanteReceiveChannelSamplingRate, 0)

#undef KORVEL_DANTE_GETTER
#undef KORVEL_DANTE_INDEX_GETTER
#undef KORVEL_DANTE_INTERFACE_GETTER
