#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModuleComponentListener.h"
#include "KorvelDataModel/KorvelControl/XControlComponentListener.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include "KorvelID/XControlGraphID.h"
#include "KorvelID/XDSPParameterID.h"
#include <memory>

class XCompilableComponent;
class XDSPProxy;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;
class XDSPKorvelParameterID;
class XDeviceGenericParameterID;

/*  The model object behind every panel control (buttons, dials, graphs, LEDs, meters, wall-panel
    keys, mini-panel and CAN-panel items, preset buttons, text boxes).

    A control is bound to one or more device parameters, each given by a parameter address that
    the control owns; the first address stands for "the" parameter wherever one is meant. Of it
    the control caches the parameter definition (own processor and Bellaforte kinds) or the
    address itself (3rd-party, generic-protocol and Lua-driver kinds), and from that it converts
    values between the device's integer scale (DSP raw), its own integer scale (UI raw) and the
    number and text the user reads.

    Values move in one of two data value modes: online (1), through one shared value proxy per
    address; offline (0), as the current values of one schematic module. Views follow the control
    through XControlComponentListener.

    Everything here belongs to the message thread and takes no lock: proxies reach the control
    only through their change messages. Every attribute, child and list read from an element is
    outside input (the controller's panel file arrives over the network) and is bounded. */
class XControlBaseComponent : public XDragableComponent,
                              public XComponentDestroyedListener,
                              public XModuleComponentListener
{
public:
    ~XControlBaseComponent() override;

    //==============================================================================
    // Control kinds (XgetControlType).
    static constexpr int C_controlTypeOwnProcessor = 1;
    static constexpr int C_controlType3rdParty = 2;
    static constexpr int C_controlTypeGeneric = 3;
    static constexpr int C_controlTypeLuaDriver = 4;
    static constexpr int C_controlTypeBellaforte = 5;

    // Data value modes.
    static constexpr int C_dataValueModeOffline = 0;
    static constexpr int C_dataValueModeOnline = 1;

    // The unset values of the UI raw range, target, network delay and DSP raw value.
    static constexpr int C_unsetUIRawMax = 2147483647;
    static constexpr int C_unsetUIRawMin = -2147483647;
    static constexpr int C_unsetUIRawStep = 2147483647;
    static constexpr int C_unsetUIRawTarget = -1;
    static constexpr int C_unsetNetworkDelay = -1;
    static constexpr int C_unsetDSPRawValue = -1;

    // Protocol ID ranges of generic-protocol and Lua-driver addresses.
    static constexpr unsigned int C_genericProtocolIDFirst = 2000000;
    static constexpr unsigned int C_genericProtocolIDLast = 3999999;
    static constexpr unsigned int C_luaDriverIDFirst = 4000000;
    static constexpr unsigned int C_luaDriverIDLast = 5999999;

    // Graph bindings: one slot per graph type.
    static constexpr int C_graphSlotCount = KorvelControlGraphTypeCount;
    // The console graph form's mark of a loudspeaker graph (bindings of types 0, 5 and 6).
    static constexpr int C_loudSpeakerGraphType = 100;

    // The most parameter addresses a control holds, and the most devices a to-all-devices
    // control lists: each becomes an address with its own proxy and subscription. Far above
    // what the designer lets a control hold (32); what a file brings beyond it is logged and
    // left out.
    static constexpr int C_maxNumberOfDSPParameters = 256;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // Only the control's own mark: kept so for every kind, as a save may clear it in its write.
    bool XpropagateChildModifiedState (bool modified) final;
    // Asks for the memory that writing the control reads beyond the control itself, without
    // waiting for it: a page warms all its controls so before it writes them, and their cache
    // misses overlap instead of coming one after another. Stage 0 fetches what the control
    // points at (its address list and graph bindings); stage 1, once that has arrived, the
    // addresses. Changes nothing.
    void XprefetchForWriting (int stage) const noexcept;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                            XWebControlMap& parameterPages, int& pageIndex, int& objectCounter) override;
    bool XgenerateWebConfigFiles (FileOutputStream* config, XWebControlMap& parameterPages) override;
    void XcloneDynamicDisplayNames (XBaseObject* target) override;
    void XclearDynamicDisplayNames() override;

    //==============================================================================
    // Added virtual operations, in slot order.

    // Binds the addresses to the physical devices of a compile; the maps are keyed by project
    // device ID: all devices, the DSP processors (the device list of a to-all-devices control),
    // generic device attributes, DSP types.
    virtual bool XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& allDevices, XDeviceIDMap& dspDevices,
                                                      XDeviceGenericParameterMap& genericParameters,
                                                      XDeviceDSPTypeMap& dspTypes);
    // Kind 1: the DSP type of every own-processor address.
    virtual void XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPType dspType);
    virtual const String& XgetDisplayString();
    virtual const StringArray& XgetParameterStringList();
    // The text of a DSP raw value, and of a UI raw value.
    virtual String XgetDSPDisplayStringFromDSPValue (int raw);
    virtual String XgetDSPDisplayStirngFromDisplayRawValue (int raw);
    // Display number to DSP raw value: stores the result as the control's DSP raw value (when
    // accepted) and returns that field.
    virtual var& XconvertDisplayDoubleToDSPRawValue (double number);
    // Display number to UI raw value; a refused number gives the current UI raw value.
    virtual int XconvertDisplayDoubleToDisplayRawValue (double number);
    virtual int XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double number);
    virtual double XconvertDisplayRawValueToDisplayDouble (int raw);
    virtual void XsetDSPParameterDeviceProjectID (unsigned short deviceProjectID);
    virtual void XsetDSPParameterModuleID (unsigned short moduleID);
    // Takes state and value from the first proxy.
    virtual void XsynchronizeWithProxyDSPValue();
    // Asks the first proxy to read the value from its device.
    virtual void XsynchronizeWithRemoteDSPValue();
    void XcomponentDestroyedHandler (XBaseObject* component) override;
    void XcurrentValueUpdatedHandler (unsigned int key, bool all) override;
    void XnumOfFrequencyBandUpdatedHandler (unsigned int count) override;
    void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override;
    virtual void xattachOfflineDSPModule (XCompilableComponent* module);
    virtual void xdetachOfflineDSPModule();
    virtual void xdetachAllDSPProxy();
    virtual bool xremapAllDSPProxy();
    virtual bool xremapAllDSPProxyToNewDevice (int64 deviceID, XDeviceGenericParameterID* deviceAttributes);
    virtual void xupdateObjectDSPValue (const var& value);

    // Virtual so that the pages' stand-in controls can answer for the kinds not built yet.
    virtual bool Xis3rdPartyControl() const;
    virtual bool XisGenericControl() const;
    virtual bool XisLuaDriverControl() const;
    virtual bool Xsupport3rdPartyPeriodicRead() const;
    virtual XDSPParameterID* XgetFirstControlParamID();
    virtual String XgetDSPParameterModDefName();
    virtual bool XIsUseAux();
    virtual int XgetNumberOfDSPParameters();
    // 0 Cabrelon, 1 Taldor, 2 not bound to an own-processor address.
    virtual int XgetDSPDeviceType();
    // The first address's channel, 0 without one.
    virtual unsigned char XgetDSPParameterChannelID();

    //==============================================================================
    // Collection of what a page's controls use (each adds its entries when not yet listed; the
    // three-list forms keep their lists parallel, one entry per device IP text), and remaps.
    virtual void XdetermineGenericProtocol (Array<unsigned int>& protocolIDs);
    virtual void XdetermineGenericProtocol (StringArray& deviceIPs, Array<unsigned int>& protocolIDs,
                                            Array<XDeviceGenericParameterID*>& deviceParameters);
    virtual void XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs);
    virtual void XdetermineLuaDriverProtocol (StringArray& deviceIPs, Array<unsigned int>& driverIDs,
                                              Array<XDeviceGenericParameterID*>& deviceParameters);
    virtual void XdetermineTaldorDeviceList (Array<int64>& deviceIDs);
    virtual void XupdateTaldorControlObjectTargetDeviceID (short projectDeviceID, int64 physicalDeviceID);
    virtual void XupdateUIObjectLuaDriverID (KorvelObjectID driverID);
    virtual void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice);

    //==============================================================================
    // Expandable-page hooks and address setters: a module's control panel is drawn once for one
    // channel, and the page copies each control per channel of the module it is shown for.
    virtual void XsetDSPParameterChannelID (unsigned char channelID);
    virtual void XsetDSPParameterAuxID (unsigned char auxID);
    virtual void XsetAWDSPParameterOffset (int offset);
    virtual void XsetAWDSPParameterModuleName (const String& moduleName);
    virtual void XsetUIRawMaxValue (int maximum);
    virtual void XsetUIRawMinValue (int minimum);
    virtual void XsetUIRawStep (int step);
    void XsetUIRawTargetValue (int target) noexcept    { uiRawTargetValue = target; }
    // A disabled control sends nothing to the device; tells no listener.
    virtual void XsetOnlineControlDisabled (bool disabled);
    // Rebuilds the parameter-key set from every address.
    virtual void XregenerateDSPParamHash();

    //==============================================================================
    // Kind and flag tests.
    int XgetControlType() const noexcept         { return controlType; }
    bool XisBellaforteControl() const noexcept   { return controlType == C_controlTypeBellaforte; }
    bool XisPeriodicBroadcast() const noexcept   { return periodicBroadcast; }
    bool XisControllable() const noexcept        { return ! nonControllable && ! offlineLocked; }
    bool XisMultiControllable() const noexcept   { return ! nonControllable; }
    bool XisOnlineControlDisabled() const noexcept { return onlineControlDisabled; }
    bool XisSupportPresetSetting() const;
    bool XisBinaryData() const;
    bool XcheckMiniControlType (KorvelDSPParameterMiniControlType type) const;
    bool XcheckSimilarParameterID (XControlBaseComponent* other);

    //==============================================================================
    // Range and unit, limited by the cached definition.
    int XgetUIRawMaxValue() const;
    int XgetUIRawMinValue() const;
    int XgetUIRawStep() const;
    String XgetUIUnitString() const;

    //==============================================================================
    // The parameter list.
    String XgetFirstControlParamDescriptionName();
    // Kinds 1 and 5: takes ownership and appends; false (the caller keeps it) for the others.
    bool XaddDSPParameter (XDSPParameterID* address);
    // Kinds 1, 3, 4, 5: removes and deletes the address; false (the caller keeps it) for kind 2.
    bool XremoveDSPParameter (XDSPParameterID* address);
    void XupdateDSPParameterCache();
    bool XmergeDSPParameters (XControlBaseComponent* other);
    bool XclearAllDSPControlParameters();
    void XcreateInitial3rdPartyControlParameter();
    void XcreateInitialGenericControlParameter();
    void XcreateInitialLuaDriverControlParameter();
    void Xsynchronize3rdPartyParamToControlConfig();
    void XsynchronizeGenericParamToControlConfig();

    //==============================================================================
    // Values.
    const var& XgetDSPRawValue() const noexcept        { return dspRawValue; }
    int XgetUIRawValue() const noexcept                { return uiRawValue; }
    double XgetUIValue() const noexcept                { return uiValue; }
    double XgetUIValueWithCorrectDecimal() const noexcept { return uiValueWithCorrectDecimal; }
    int XgetUIRawTargetValue() const noexcept          { return uiRawTargetValue; }
    bool XgetShowValueUnit() const noexcept            { return showUnit; }

    int XgetDSPMaxValue() const;
    int XgetDSPMinValue() const;
    int XgetPrecision() const;
    int XgetNumOfDecimal() const;
    const Array<int>& XgetParameterValueList() const;
    bool XhasLookupTable() const;
    double XconvertDSPtoDoubleDisplayValue (int raw);

    //==============================================================================
    // Online state and value modes.
    bool XisOnline() const noexcept;
    bool XisControllingOnlineDevice() const noexcept   { return dataValueMode == C_dataValueModeOnline; }
    bool XisControlToAllDevices() const noexcept       { return toAllDevices; }
    void XsetControlToAllDevices (bool flag) noexcept  { toAllDevices = flag; }
    int XgetDSPTaldorProcessType();

    // Reconnects to the proxies of the addresses; leaves the data value mode as it is.
    void XconnectOnlineDSPProxyMode();
    // Enters online mode for the device (generic device attributes may be null).
    void XconnectOnlineDSPProxyMode (int64 deviceID, XDeviceGenericParameterID* deviceAttributes);
    void XdisconnectOnlineDSPProxyMode();
    // Enters offline mode on the module, or on the last offline module when null.
    virtual void XconnectOfflineDataValueMode (XCompilableComponent* module);
    void XclearLastOfflineDataValueModule();

    // The user's change; false, with nothing stored or sent, when the kind refuses the value's
    // type or the value has nowhere to go (offline without a module, an invalid data value mode).
    bool XupdateNetworkDSPValue (int uiRaw);
    bool XupdateNetworkDSPValue (const String& text);
    bool XupdateNetworkDSPValue (double number);
    bool XupdateNetworkDSPValue (bool flag);
    bool XupdateNetworkDSPValue (const MemoryBlock& block);
    void XsubscribeTaldorDSPValueUpdate (bool subscribe);
    void XobtainDSPWriteCommandString (String& text);
    void XobtainDSPReadCommandString (String& text);

    //==============================================================================
    // Presets and 3rd-party configurations of the offline module; tooltips; listeners.
    bool XhasPresetDefined (uint16 preset);
    bool XsetCurrentValueToPreset (uint16 preset);
    bool XremovePresetValue (uint16 preset);
    XComponent* XgetDSPComponentProjectObject();
    bool Xhas3rdPartyConfigDefined();
    bool Xget3rdPartyConfigName (String& name);
    bool Xcheck3rdPartyConfigNameRequest (String& name);
    // Whether the module's device may take one more 3rd-party configuration; false when not bound to one.
    bool Xcheck3rdPartyConfigCountRequest();
    bool Xset3rdPartyConfigRequest (String& name);
    bool Xmodify3rdPartyConfigRequest (String& name);
    bool Xremove3rdPartyConfigRequest();
    int Xget3rdPartyConfigDataType();
    bool Xget3rdPartyConfigDataReadOnly();
    bool Xget3rdPartyConfigToggleEnabled();
    bool Xget3rdPartyConfigIncrementEnabled();
    String Xget3rdPartyTaldorControlTargetString();
    String Xget3rdPartyTaldorControlPrecision();
    const String& XgetObjectToolTips() const noexcept    { return toolTips; }
    void XaddControlComponentListener (XControlComponentListener* listener);
    void XremoveControlComponentListener (XControlComponentListener* listener);

    //==============================================================================
    // Attribute openers: a blank, the name, "=" and a double quote.
    static const String C_thirdPartyTag;
    static const String C_3rdPartyTag;
    static const String C_genericTag;
    static const String C_luaDriverTag;
    static const String C_bellaforteTag;
    static const String C_showUnitTag;
    static const String C_maxTag;
    static const String C_minTag;
    static const String C_stepTag;
    static const String C_valueTag;
    static const String C_controlDescriptionTag;
    static const String C_nonControllableTag;
    static const String C_onlineDisableTag;
    static const String C_useAuxTag;
    static const String C_alwaysOnlineTag;
    static const String C_networkDelayTag;
    static const String C_toAllDevicesTag;
    static const String C_allDeviceIDTag;
    static const String C_allDSPTypeTag;
    // The definition attributes written for Cabrelon touch panels.
    static const String C_definitionMaxTag;
    static const String C_definitionMinTag;
    static const String C_definitionStepTag;
    static const String C_definitionUnitTag;
    static const String C_definitionPrecisionTag;
    static const String C_definitionMapStringTag;
    static const String C_definitionStringPrefix;   // "STR_"

    // The preset module names of the two processor families.
    static const String C_cabrelonPresetModuleDefName;   // "CPU____0"
    static const String C_taldorPresetModuleDefName;     // "VKRCPU_0"

    // Returned as the option lists when no definition is cached.
    static const StringArray C_emptyStringArray;
    static const Array<int> C_emptyValueArray;

    // How option texts in one attribute are split: token separator and quote character.
    static const String C_optionSeparator;   // ","
    static const String C_optionQuote;       // "'"

    // The precision choice texts, by precision 0 to 4.
    static const StringArray C_precisionChoiceText;

protected:
    XControlBaseComponent();

    //==============================================================================
    // The attributes XupdateXMLAttribute writes, gathered into the control's element, so that a
    // control goes out in one write. A kind with attributes of its own overrides this (the
    // base's gathering first, then its own) and makes its XupdateXMLAttribute the same
    // gathering. This form hands what was gathered to the stream and lets XupdateXMLAttribute
    // write, so that a kind writing to the stream itself keeps every attribute.
    virtual bool xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third);
    // The base's own part of it: the component's, the geometry's, the control's and, with the
    // raw ranges asked for, the definition block.
    bool xgatherBaseControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third);

    //==============================================================================
    // The parameter cache: fills the cache references and the value fields from the address;
    // returns the definition for kinds 1 and 5 when one was found.
    XParameterDefinition* xobtainDSPParameterCache (XDSPParameterID* address);
    // One own-processor address per listed device.
    void xexpandToAllDeviceDSPParameterList (XDSPParameterID* address);
    // Detaches proxies and module, forgets the last module, deletes every address.
    void xremoveToAllDeviceDSPParameterList();
    // Recomputes the UI raw value, display values and string from the DSP raw value and tells
    // the listeners.
    void xforceUpdateDisplayString();
    // Kind 4: the address's DSP range follows the control's stored UI range.
    void xupdateLuaControlParameterMaxMinFromUI();
    void xupdateToolTips();

    // Appends an owned address and adds its key to the key set.
    void xappendDSPParameter (XDSPParameterID* address, int key);
    // An empty address of the class a kind uses; null for a kind outside 1 to 5.
    static XDSPParameterID* xcreateDSPParameterOfType (int type);
    // An empty address of the class of `address`. A file may give a control address children of
    // another kind's class; a copy keeps them as they are, as the original writes them.
    static XDSPParameterID* xcreateDSPParameterLike (const XDSPParameterID& address);
    void xcallOnlineStatusChanged (bool online);
    void xcallValueChanged();
    // Asks for the lines of the control, its first proxy and its definition that a device value
    // reads; changes nothing.
    void xprefetchDeviceValueWay() const noexcept;
    // Listens to a proxy and holds one reference to it; the release undoes both.
    void xholdDSPProxy (XDSPProxy& proxy);
    void xreleaseDSPProxy (XDSPProxy& proxy);
    // A remap that could not obtain every proxy: logs the failure, lets the obtained proxies go
    // (xdetachAllDSPProxy), takes the control offline and tells the listeners; false.
    bool xabandonRemap (const String& failure);

    // The graph binding of a slot; null when the slot is free or out of range.
    XControlGraphID* xgetGraphControlID (int slot) const noexcept
    {
        return isPositiveAndBelow (slot, C_graphSlotCount) ? graphSlots[(size_t) slot].get() : nullptr;
    }

    //==============================================================================
    // What a device value's way through the control reads and writes, kept together: a proxy's
    // change message meets the control cold, and these fill two cache lines rather than eight.
    int controlType = C_controlTypeOwnProcessor;
    int dataValueMode = C_dataValueModeOnline;
    int uiRawValue = 0;
    bool showUnit = true;
    bool deviceOnline = true;
    bool alwaysOnline = false;
    bool toAllDevices = false;
    // A definition-based control's text is written when it is read: a device value marks it
    // stale with what it is to show (the raw value and whether the unit follows, as they were
    // when the value came), and the first reader writes it. Meters and LEDs take many more
    // values than anyone reads texts of.
    bool displayStringStale = false;
    bool staleDisplayUnit = false;
    int staleDisplayRaw = 0;
    // The cache: the definition is held from the library (moduleDefinitionHolder keeps it
    // alive); the addresses are the first of the list and are forgotten whenever that address
    // is deleted.
    XParameterDefinition* parameterDefinition = nullptr;
    double uiValue = 0.0;
    double uiValueWithCorrectDecimal = 0.0;
    // The first of proxyList (null while it is empty): the proxy whose messages a control of one
    // parameter meets, recognised without reading the list.
    XDSPProxy* firstProxy = nullptr;
    var dspRawValue { C_unsetDSPRawValue };
    String displayString;
    Array<XDSPProxy*> proxyList;
    ListenerList<XControlComponentListener> controlListeners;

    OwnedArray<XDSPParameterID> parameterList;
    HashMap<int, int> parameterKeySet { 101 };
    std::unique_ptr<XControlGraphID> graphSlots[(size_t) C_graphSlotCount];

    int uiRawMax = C_unsetUIRawMax;
    int uiRawMin = C_unsetUIRawMin;
    int uiRawStep = C_unsetUIRawStep;
    int uiRawTargetValue = C_unsetUIRawTarget;
    String controlDescription;
    bool onlineControlDisabled = false;
    bool nonControllable = false;
    bool useAux = false;
    int networkDelay = C_unsetNetworkDelay;
    Array<int64> allDeviceIDs;
    Array<KorvelDSPType> allDSPTypes;
    // A value equal to the current one is still sent (buttons, preset buttons, wall keys).
    bool writeUnchanged = false;
    bool offlineLocked = false;
    bool periodicBroadcast = false;
    bool subscribed = false;

    XObjectDefinition::Ptr moduleDefinitionHolder;   // keeps parameterDefinition alive
    XDSP3rdPartyParameterID* thirdPartyParameter = nullptr;
    XDSPGenericParameterID* genericParameter = nullptr;

    String toolTips;

    XCompilableComponent* offlineModule = nullptr;
    XCompilableComponent* lastOfflineModule = nullptr;

private:
    // The user's value: whether it has somewhere to go in the data value mode (logged when not),
    // and handing it to the proxies or the offline module.
    bool xcheckUserValueDestination() const;
    // Text, number and truth values: kinds 1 and 5 with a definition, 3 and 4 with an address.
    bool xacceptUserValueType (const char* refusal) const;
    String xuserValueUnit() const;
    void xhandOnUserValue (const var& offlineValue);
    // The proxies of every address, named in the log by the remap that asked; a failure lets
    // the obtained ones go and takes the control offline.
    bool xobtainAllDSPProxies (const char* operation);
    // Forgets the last offline module and stops watching it for its destruction.
    void xforgetLastOfflineModule();

    void xsetParameterDefinition (XObjectDefinition* moduleDefinition, XParameterDefinition* definition);
    void xforgetCachedAddress (const XDSPParameterID* address) noexcept;
    // Deletes every address and empties the key set; the cache forgets them.
    void xdeleteAllDSPParameters();
    // An unset UI range and step take the address's DSP range and step 1.
    template <typename Address>
    void xtakeUnsetRangeFrom (const Address* address);
    void xsetValuesFromDefinition (int raw);
    // The display text of a stale mark, written by the cached definition.
    void xwriteStaleDisplayString();
    // The display text for a writer that replaces it: a stale mark is dropped.
    String& xreplaceDisplayString() noexcept
    {
        displayStringStale = false;
        return displayString;
    }
    // An address-based control's text of a UI raw value, with the address's unit when shown.
    template <typename Address>
    void xsetDisplayStringFromAddress (const Address& address, int uiRaw)
    {
        auto& text = xreplaceDisplayString();
        text = address.XconvertUIRawToUIString (uiRaw);
        if (showUnit)
            text << address.XgetDisplayUnit();
    }
    bool xreadAddressChildren (XmlElement* element);
    bool xreadGraphChildren (XmlElement* element);
    bool xreadConsoleGraph (XmlElement* element);
    bool xgatherDefinitionAttributes (XXMLPieces& pieces, FileOutputStream* stream);

    JUCE_LEAK_DETECTOR (XControlBaseComponent)
};
