#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XDeviceGenericParameterID;

/*  A control-logic block bound to one parameter address of a device of the project (a DSP
    parameter, a generic-protocol or Lua-driven device's value). */
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    ~XCTLIOModuleComponent() override = default;

    //==============================================================================
    // Added virtual operations, in slot order.

    // Binds the address to the project's devices, by device project ID: its physical device ID
    // (0 when the map lacks the device) and, for a generic-protocol address, the device's
    // attribute list when the map holds one.
    virtual void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                      XDeviceGenericParameterMap& genericAttributes) = 0;
    // The protocol of a generic-protocol address, unless listed already; the three-list forms
    // add the protocol's name, ID and the address's device attributes (not owned) once per name.
    virtual void XdetermineGenericProtocol (Array<KorvelObjectID>& protocolIDs) = 0;
    virtual void XdetermineGenericProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                            Array<XDeviceGenericParameterID*>& attributeLists) = 0;
    virtual void XdetermineLuaDriverProtocol (Array<KorvelObjectID>& protocolIDs) = 0;
    virtual void XdetermineLuaDriverProtocol (StringArray& names, Array<KorvelObjectID>& protocolIDs,
                                              Array<XDeviceGenericParameterID*>& attributeLists) = 0;
    // A generic-protocol address of a device in the map takes that device's driver ID.
    virtual void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverOfDevice) = 0;

protected:
    XCTLIOModuleComponent() = default;

private:
    JUCE_LEAK_DETECTOR (XCTLIOModuleComponent)
};
