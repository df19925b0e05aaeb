#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XCompilableComponent;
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

    //==============================================================================
    // Expandable-page hooks: a module's control panel is drawn once for one channel, and the
    // page copies each control per channel of the module it is shown for and binds each copy
    // to its module, channel and range through these.

    // The module definition name that the control's parameter addresses name.
    virtual String XgetDSPParameterModDefName() = 0;
    // Whether the copies of a grid are told apart by their aux index (the column).
    virtual bool XIsUseAux() = 0;
    virtual int XgetNumberOfDSPParameters() = 0;
    // 0 Cabrelon, 1 Taldor, 2 not bound to a processor parameter.
    virtual int XgetDSPDeviceType() = 0;
    // The channel of the control's parameter addresses; 255 for none.
    virtual unsigned char XgetDSPParameterChannelID() = 0;
    virtual void XsetDSPParameterChannelID (unsigned char channelID) = 0;
    virtual void XsetDSPParameterAuxID (unsigned char auxID) = 0;
    virtual void XsetAWDSPParameterOffset (int offset) = 0;
    virtual void XsetAWDSPParameterModuleName (const String& moduleName) = 0;
    virtual void XsetDSPParameterModuleID (unsigned short moduleID) = 0;
    virtual void XsetDSPParameterDeviceProjectID (unsigned short deviceProjectID) = 0;
    virtual void XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPType dspType) = 0;
    virtual void XsetUIRawMaxValue (int maximum) = 0;
    // A disabled control sends nothing to the device (its channel is not there).
    virtual void XsetOnlineControlDisabled (bool disabled) = 0;
    // Recomputes the proxy keys after the addresses changed.
    virtual void XregenerateDSPParamHash() = 0;
    // Binds the control to the module's offline values; the module may be none.
    virtual void XconnectOfflineDataValueMode (XCompilableComponent* module) = 0;

protected:
    XControlBaseComponent() = default;
};
