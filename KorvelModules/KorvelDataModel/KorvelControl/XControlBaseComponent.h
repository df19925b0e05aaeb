#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XDSPParameterID;
class XDeviceGenericParameterID;

/*  A panel control: an element of a page that binds one or more device parameters. This is what
    a page asks of its controls when it walks them (bringing them in step with the devices,
    collecting the protocols, drivers and processors they use, re-targeting them and binding them
    at compile time); the controls themselves implement it. */
class XControlBaseComponent : public XDragableComponent
{
public:
    ~XControlBaseComponent() override = default;

    // Asks the device for the control's current value.
    virtual void XsynchronizeWithRemoteDSPValue() = 0;

    // The control's kind: a 3rd-party parameter, a generic-protocol parameter, a Lua-driver one.
    virtual bool Xis3rdPartyControl() const = 0;
    virtual bool XisGenericControl() const = 0;
    virtual bool XisLuaDriverControl() const = 0;
    // Whether the first address of a 3rd-party or generic control is read periodically.
    virtual bool Xsupport3rdPartyPeriodicRead() const = 0;

    // Collecting what the page's controls use. Each adds its entries when they are not yet
    // listed; the three-list forms keep their lists parallel, one entry per device IP address.
    virtual void XdetermineGenericProtocol (Array<unsigned int>& protocolIDs) = 0;
    virtual void XdetermineGenericProtocol (StringArray& deviceIPs, Array<unsigned int>& protocolIDs,
                                            Array<XDeviceGenericParameterID*>& deviceParameters) = 0;
    virtual void XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs) = 0;
    virtual void XdetermineLuaDriverProtocol (StringArray& deviceIPs, Array<unsigned int>& driverIDs,
                                              Array<XDeviceGenericParameterID*>& deviceParameters) = 0;
    virtual void XdetermineTaldorDeviceList (Array<int64>& deviceIDs) = 0;

    // Re-targeting.
    virtual void XupdateTaldorControlObjectTargetDeviceID (short projectDeviceID, int64 physicalDeviceID) = 0;
    virtual void XupdateUIObjectLuaDriverID (KorvelObjectID driverID) = 0;
    virtual void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice) = 0;

    // Binds the control's parameter addresses to the physical devices of a compile; the maps are
    // keyed by project device ID. Controls for all devices expand to every entry of `allDevices`.
    virtual bool XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& devicePhysicalIDs, XDeviceIDMap& allDevices,
                                                      XDeviceGenericParameterMap& genericParameters,
                                                      XDeviceDSPTypeMap& dspTypes) = 0;

    // The control's first parameter address; none when it has none.
    virtual XDSPParameterID* XgetFirstControlParamID() = 0;

protected:
    XControlBaseComponent() = default;
};
