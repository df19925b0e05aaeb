/*
 * Ties a control's addresses to the devices and drivers of the project: it reports which ones the
 * control needs and rewrites the references when they change. The reporting methods append to
 * arrays the caller owns, so one set can be passed from control to control and duplicates are
 * dropped across them. Where controlType is tested, a control of another kind does nothing. For a
 * control that does not serve all devices, the remap at the end derives each physical ID from the
 * address's project ID, so project IDs must be right before it runs.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"

/*  Collection of the protocols, drivers and processors a page's controls address, and the
    remaps of their devices and drivers. */

namespace
{
    // Device project IDs that stand for the project's master device of an option: the
    // scheduler's and the project controller's.
    constexpr unsigned short C_schedulerMasterDevice = 65535;
    constexpr unsigned short C_controllerMasterDevice = 65534;

    // Generic and Lua driver controls share the one genericParameter pointer, so the kind decides
    // which collection the address joins. A null pointer passes through, so callers test a single
    // result for both cases.
    XDSPGenericParameterID* xcachedGeneric (int type, int wanted, XDSPGenericParameterID* generic)
    {
        return type == wanted ? generic : nullptr;
    }

    void xcollect (XDSPGenericParameterID* address, StringArray& deviceIPs, Array<unsigned int>& protocolIDs,
                   Array<XDeviceGenericParameterID*>& deviceParameters)
    {
        if (address == nullptr || deviceIPs.contains (address->XgetDeviceIPString()))
            return;
        // The three arrays grow together, so entry i of each describes one device, provided the
        // caller passes them in with equal lengths. The first address seen for an IP string wins:
        // a second one at that IP with another protocol adds nothing. The pointer itself is
        // stored, so it must not be used after the address is deleted.
        deviceIPs.add (address->XgetDeviceIPString());
        protocolIDs.add (address->XgetProtocolID());
        deviceParameters.add (address);
    }
}

void XControlBaseComponent::XdetermineGenericProtocol (Array<unsigned int>& protocolIDs)
{
    // This overload goes by protocol alone: two devices that both use protocol 7 give one entry
    // here, but two in the overload that also collects IP strings.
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
    // The cast filters twice: it passes over addresses of other classes and, since a dynamic_cast
    // of null gives null, over empty slots.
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
    // Only addresses already marked as Taldor move to the new device. That mark has to be set, as
    // XupdateKorvelDSPParameterDSPDeviceType does, before this runs.
    for (auto* address : parameterList)
        if (auto* own = dynamic_cast<XDSPKorvelParameterID*> (address))
            if (own->XgetDSPDeviceType() == KorvelDSPTypeTaldor)
            {
                // Both IDs change together, because a later remap starts from the project ID and
                // would otherwise look up the former device. A negative short wraps: -2 is stored
                // as 65534.
                own->XsetDeviceProjectPermID ((unsigned short) projectDeviceID);
                own->XsetDevicePhysicalID ((unsigned long long) physicalDeviceID);
            }
}

void XControlBaseComponent::XupdateUIObjectLuaDriverID (KorvelObjectID driverID)
{
    // JUCE's operator[] gives null outside the array, so an empty list ends here. The kind changes
    // only once the first address proves to be generic.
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
    // A JUCE HashMap returns a default value for an absent key. Without this test, a device
    // missing from the map would have its protocol ID overwritten with that default.
    if (driverIDsByDevice.contains (device))
    {
        bool changed = false;
        address->XsetProtocolID ((unsigned int) driverIDsByDevice[device], changed);
    }
}

bool XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& allDevices, XDeviceIDMap& dspDevices,
                                                                 XDeviceGenericParameterMap& genericParameters,
                                                                 XDeviceDSPTypeMap& dspTypes)
{
    // A generic address also takes its device's attributes of the project, when it has some.
    auto bindAttributes = [&genericParameters] (XDSPParameterID& address, unsigned short projectID)
    {
        if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (&address))
            if (projectID != 0 && genericParameters.contains ((short) projectID))
                generic->XcopyFromDeviceIDObject (genericParameters[(short) projectID]);
    };

    if (toAllDevices)
    {
        // The control serves every DSP processor of the project.
        allDeviceIDs.clearQuick();
        allDSPTypes.clearQuick();
        // One pass fills both arrays, so entry i of each belongs to the same processor. The order
        // is the hash map's, not that of the project IDs.
        for (XDeviceIDMap::Iterator device (dspDevices); device.next();)
        {
            allDeviceIDs.add (device.getValue());
            allDSPTypes.add (dspTypes[device.getKey()]);
        }

        for (auto* address : parameterList)
        {
            if (address == nullptr)
                continue;
            // With no DSP processor in the project the addresses keep the physical IDs they had.
            if (! allDeviceIDs.isEmpty())
                address->XsetDevicePhysicalID ((unsigned long long) allDeviceIDs.getFirst());
            bindAttributes (*address, address->XgetDeviceProjectPermID());
        }

        // One own-processor address per processor, each with its processor's DSP type.
        if (dynamic_cast<XDSPKorvelParameterID*> (parameterList[0]) != nullptr)
            xexpandToAllDeviceDSPParameterList (parameterList[0]);
        return true;
    }

    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());

    for (auto* address : parameterList)
    {
        if (address == nullptr)
            continue;

        // Project ID 0 names no project device, so such an address is skipped and keeps its
        // physical ID.
        const auto projectID = address->XgetDeviceProjectPermID();
        if (projectID == 0)
            continue;

        // An option's master device is the project's to name; outside a project no device has
        // the option, and the address is bound to none rather than to another address's device.
        auto device = projectID;
        // Only the local copy is replaced: 65535 asks the project for option 0 and 65534 for
        // option 1, while the address keeps its marker. A later remap can then resolve it again
        // after the project names another master.
        if (projectID == C_schedulerMasterDevice || projectID == C_controllerMasterDevice)
            device = project != nullptr ? project->XgetProjectOptionMasterDevicePermID (projectID == C_schedulerMasterDevice ? 0 : 1)
                                        : (unsigned short) 0;

        // A device the map lacks gives 0.
        address->XsetDevicePhysicalID ((unsigned long long) (device != 0 ? allDevices[(short) device] : 0));
        bindAttributes (*address, projectID);
    }
    return true;
}
