#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"

/*  Collection of the protocols, drivers and processors a page's controls address, and the
    remaps of their devices and drivers. */

namespace
{
    XDSPGenericParameterID* xcachedGeneric (int type, int wanted, XDSPGenericParameterID* generic)
    {
        return type == wanted ? generic : nullptr;
    }

    void xcollect (XDSPGenericParameterID* address, StringArray& deviceIPs, Array<unsigned int>& protocolIDs,
                   Array<XDeviceGenericParameterID*>& deviceParameters)
    {
        if (address == nullptr || deviceIPs.contains (address->XgetDeviceIPString()))
            return;
        deviceIPs.add (address->XgetDeviceIPString());
        protocolIDs.add (address->XgetProtocolID());
        deviceParameters.add (address);
    }
}

void XControlBaseComponent::XdetermineGenericProtocol (Array<unsigned int>& protocolIDs)
{
    if (auto* address = xcachedGeneric (controlType, C_controlTypeGeneric, genericParameter))
        protocolIDs.addIfNotAlreadyThere (address->XgetProtocolID());
}

void XControlBaseComponent::XdetermineGenericProtocol (StringArray& deviceIPs, Array<unsigned int>& protocolIDs,
                                                       Array<XDeviceGenericParameterID*>& deviceParameters)
{
    xcollect (xcachedGeneric (controlType, C_controlTypeGeneric, genericParameter), deviceIPs, protocolIDs, deviceParameters);
}

void XControlBaseComponent::XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs)
{
    if (auto* address = xcachedGeneric (controlType, C_controlTypeLuaDriver, genericParameter))
        driverIDs.addIfNotAlreadyThere (address->XgetProtocolID());
}

void XControlBaseComponent::XdetermineLuaDriverProtocol (StringArray& deviceIPs, Array<unsigned int>& driverIDs,
                                                         Array<XDeviceGenericParameterID*>& deviceParameters)
{
    xcollect (xcachedGeneric (controlType, C_controlTypeLuaDriver, genericParameter), deviceIPs, driverIDs, deviceParameters);
}

void XControlBaseComponent::XdetermineTaldorDeviceList (Array<int64>& deviceIDs)
{
    if (controlType != C_controlTypeOwnProcessor)
        return;
    for (auto* address : parameterList)
        if (dynamic_cast<XDSPKorvelParameterID*> (address) != nullptr)
            deviceIDs.addIfNotAlreadyThere ((int64) address->XgetDevicePhysicalID());
}

void XControlBaseComponent::XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPType dspType)
{
    if (controlType != C_controlTypeOwnProcessor)
        return;
    for (auto* address : parameterList)
        if (auto* own = dynamic_cast<XDSPKorvelParameterID*> (address))
            own->XsetDSPDeviceType (dspType);
}

void XControlBaseComponent::XupdateTaldorControlObjectTargetDeviceID (short projectDeviceID, int64 physicalDeviceID)
{
    if (controlType != C_controlTypeOwnProcessor)
        return;
    for (auto* address : parameterList)
        if (auto* own = dynamic_cast<XDSPKorvelParameterID*> (address))
            if (own->XgetDSPDeviceType() == KorvelDSPTypeTaldor)
            {
                own->XsetDeviceProjectPermID ((unsigned short) projectDeviceID);
                own->XsetDevicePhysicalID ((unsigned long long) physicalDeviceID);
            }
}

void XControlBaseComponent::XupdateUIObjectLuaDriverID (KorvelObjectID driverID)
{
    if (auto* address = dynamic_cast<XDSPGenericParameterID*> (parameterList[0]))
    {
        controlType = C_controlTypeLuaDriver;
        bool changed = false;
        address->XsetProtocolID ((unsigned int) driverID, changed);
    }
}

void XControlBaseComponent::XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice)
{
    auto* address = dynamic_cast<XDSPGenericParameterID*> (parameterList[0]);
    if (address == nullptr)
        return;

    const auto device = (short) address->XgetDeviceProjectPermID();
    if (driverIDsByDevice.contains (device))
    {
        bool changed = false;
        address->XsetProtocolID ((unsigned int) driverIDsByDevice[device], changed);
    }
}

bool XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&,
                                                                 XDeviceDSPTypeMap&)
{
    // The compile's device binding comes with the remap work; until then a compile says so.
    XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID: not available yet");
    return false;
}
