#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelSystem/XMappedDevice.h"
#include <memory>
#include <optional>

class XDeviceGenericParameterID;
class XGenericParameterIDDescription;

/*  The device interface of the object model: every modelled unit of a project or of a
    controller configuration is one. It does three things:
    - it binds the modelled device to the registry entry of the real unit ("mapping", by the
      unit's 64-bit device ID) and stays registered as that entry's status listener (and Dante
      listener, for a Dante-capable entry) for as long as the binding lasts;
    - it keeps a second, independent binding for devices reached over IP without discovery: a
      control IP address and the pseudo device ID derived from it;
    - it declares, with neutral defaults, everything the project, the compile and push steps,
      the views and the dialogs ask of a device; the card-based and module-based bases and the
      device kinds override what they answer differently.
    It also gives every device the Dante data of its mapped unit, neutral while unmapped.

    The device is a container of child objects; a concrete device gets the object protocol from
    its other primary base (a card- or module-connectivity component). The registry owns the
    entry: when it deletes the entry the entry tells its listeners and the device unmaps itself,
    so the reference never dangles. Message thread only, like the whole model. */
class XBaseDevice : public XBaseContainer,
                    public XPhysicalDeviceStatusListener,
                    public XPhysicalDanteDeviceStatusListener,
                    public XMappedDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (listeners registered, its ID taken),
    // without a registry look-up and without touching the modified state.
    explicit XBaseDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Unmaps through this class's own operation (the derived parts are gone by then).
    ~XBaseDevice() override;

    //==============================================================================
    // The device interface, in slot order, after the container's slots.
    virtual uint16 XgetDeviceProjectPermID();                                 // 0
    virtual String XgetDeviceModel();                                         // the mapped unit's model name
    virtual String XgetDevicePhysicalModelName();                             // empty
    virtual String XgetDevicePhysicalProcessorName();                         // empty
    virtual bool XisDeviceFixedArchitecture();                                // true
    virtual bool XisDeviceFixedModules();                                     // false
    // Mapped and connected, and the unit reports itself online.
    virtual bool XisOnline();
    // Whether this device uses the control IP address already; the message is set when it does.
    virtual bool XcheckConfigIPUsed (const String& ipAddress, String& message);   // false
    virtual KorvelObjectID XgetNetworkViewGUIObjectID();                      // 410000
    // Unmaps first (through the virtual unmapping), then looks the ID up in the registry and
    // registers as listener of its entry. False, unmapped, when the registry has no such entry.
    virtual bool XmapPhysicalDevice (int64 deviceID);
    // Leaves the entry's listener lists and clears the binding; always true.
    // These four mark the device modified when they succeed, for the kinds that ask for it.
    virtual bool XunMapPhysicalDevice();
    // Stores the text (not validated) and derives the control device ID from it; always true.
    virtual bool XsetControlDeviceID (const String& ipAddress);
    // Empties the control IP address and sets the control device ID to 0; always true.
    virtual bool XclearControlDeviceID();
    virtual bool XisDSPDevice();                                              // false
    virtual bool XisSupportImportDesign();                                    // false
    virtual bool XisSupportExportDesign();                                    // false
    virtual bool XisSupportConfigMapping();                                   // false
    virtual bool XisSupportControlMapping();                                  // false
    // The device's generic control parameter; null unless a kind created it.
    virtual XDeviceGenericParameterID* XgetGenericControlDeviceParameter();
    // The device-attribute descriptions of the protocol or driver that controls the device; null.
    virtual const OwnedArray<XGenericParameterIDDescription>* XgetGenericControlDeviceParamDescription();
    // The Dante channel names of the unit onto the device's points; does nothing here.
    virtual void XupdateDanteIONamesFromPhysicalDevice (int& inputCount, int& outputCount);
    virtual String XgetDeviceVendor();                                        // "Unknown"
    // The mapped unit's image, else "device_default_png".
    virtual String XgetDeviceImageName();
    virtual KorvelDSPType XgetDSPDeviceType();                                // 0
    // The mapped unit's count of points of that type and direction; 0 while unmapped.
    virtual int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour);
    virtual uint16 XgetDeviceMaxAudioIO();                                    // 0 for each limit
    virtual uint16 XgetDeviceMaxNetworkAudioIO();
    virtual uint16 XgetDeviceMaxLogicIO();
    virtual uint16 XgetDeviceMaxControlIO();
    virtual uint16 XgetDeviceMaxTriggerIO();
    virtual uint16 XgetDeviceMaxReservedIO();
    virtual uint16 XgetDeviceMaxHWChannel();
    virtual uint16 XgetDeviceHWModuleID();
    virtual uint16 XgetDeviceMaxCPUChannel();
    virtual uint16 XgetDeviceCPUModuleID();
    virtual uint16 XgetDeviceMaxSysChannel();
    virtual uint16 XgetDeviceSysModuleID();
    // The first four maps of the compile; does nothing here.
    virtual void XsaveDevicePreProcessing (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                           XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes);
    // The maps of every device and of the DSP devices (component ID to device ID), the generic
    // control parameters, the DSP types; then whether and where the device is pushed. True and
    // nothing touched here.
    virtual bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                 XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                 bool& pushDevice, String& targetName, bool& targetOnline,
                                 KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status);
    virtual bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message);          // true
    virtual bool XpushProjectPreProcessing (KorvelResultStatus& status, String& message);       // true
    // The second flag leaves the Dante channel configuration alone.
    virtual bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool firstFlag,
                                               bool keepDanteConfiguration, String& message);  // true
    virtual bool XpushProjectPostProcessing (KorvelResultStatus& status, String& message);      // true
    virtual bool XretreveDataFromPhysicalDevice (KorvelResultStatus& status, String& message);  // true
    // The mapped entry is going away: unmap (through the virtual unmapping).
    void XdeviceDestroyedHandler (XComponent* component) override;

    //==============================================================================
    // The binding (message thread).
    int64 XgetDeviceID() const;                                  // the mapped unit's, 0 while unmapped
    std::optional<XDeviceMacAddress> XgetDeviceMac() const;      // none while unmapped
    std::optional<XDeviceIPv4Address> XgetDeviceIp() const;      // none while unmapped
    String XgetDevicePhysicalName() const;                       // empty while unmapped
    // Refreshes the cached online flag from the mapped unit, then returns the cached flag (so an
    // unmapped device answers the last state it saw).
    bool XgetDeviceOnline();
    void XsetDeviceOnline (bool online) noexcept                 { onlineFlag = online; }
    bool XisDeviceMappedAndConnected() const noexcept            { return mappedDeviceID != 0 && physicalDevice != nullptr; }
    // The mapped device ID field (the interface of the system ports reads it unsigned).
    uint64 XgetMappedDeviceID() override                         { return (uint64) mappedDeviceID; }
    int64 XgetControlMappedDeviceID() const noexcept             { return controlDeviceID; }
    bool XisDeviceControlIPSet() const noexcept                  { return controlIPAddress.isNotEmpty(); }
    const String& XgetControlDeviceIP() const noexcept           { return controlIPAddress; }
    // A unit is mapped and it is a Dante unit or carries a Dante proxy.
    bool XhasDanteProxy() const;

    // The control device ID of a control IP address: 0x0F00000000000000 OR the address's 32-bit
    // value; text that is no dotted IPv4 address counts as 0.
    static int64 XcomputeControlDeviceID (const String& ipAddress);

    //==============================================================================
    // The Dante data of the mapped unit, asked of it while mapped; the neutral value while not.
    String XgetDanteDeviceName() override;
    String XgetDanteDeviceVendor() const;
    String XgetDanteDeviceProductType() const;
    String XgetDanteDeviceProductVersion() const;
    String XgetDanteDeviceModelName() const;
    String XgetDanteDeviceSWVersion() const;
    String XgetDanteDeviceFWVersion() const;
    unsigned long long XgetDanteDeviceSRate() const;
    Array<unsigned long long> XgetDanteDeviceAvailableSRate() const;
    unsigned long long XgetDanteDeviceEnc() const;
    Array<unsigned long long> XgetDanteDeviceAvailabeEnc() const;
    unsigned long long XgetDanteDeviceUnicastLatency() const;
    unsigned long long XgetDanteDeviceLatencyFPP() const;
    unsigned long long XgetDanteDeviceLatencyMin() const;
    unsigned int XgetDanteDeviceCapability() const;
    int XgetDanteDeviceClockState (int interface) const;
    int XgetDanteDeviceClockServoState() const;                  // 6
    String XgetDanteDeviceClockStateName (int interface) const;
    String XgetDanteDeviceClockServoStateName() const;
    bool XgetDanteDeviceClockPreferredMaster() const;
    int XgetDanteDeviceClockDrift() const;
    int XgetDanteDeviceClockMaxDrift() const;
    uint16 XgetDanteDeviceClockCapabilityFlag() const;
    int XgetDanteNumOfInterface() const;
    // Per interface, 0 or 1: a higher number is logged (while mapped) and gives the neutral value.
    bool XgetDanteInterfaceOnline (int interface) const;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceIp (int interface) const;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceSubnetMask (int interface) const;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceGateway (int interface) const;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceDNS (int interface) const;
    bool XgetDanteDeviceDHCP (int interface) const;
    std::optional<XDeviceMacAddress> XgetDanteDeviceMac (int interface) const;
    int XgetDanteInterfaceSpeed (int interface) const;
    int XgetDanteInterfaceTxUtil (int interface) const;
    int XgetDanteInterfaceTxError (int interface) const;
    int XgetDanteInterfaceRxUtil (int interface) const;
    int XgetDanteInterfaceRxError (int interface) const;
    uint16 XgetDanteInterfaceFlags (int interface) const;
    int XgetDanteNumOfInput() const;
    int XgetDanteNumOfOutput() const;
    // The unit's channel tables (owned by its proxy, XDanteDeviceProxy::C_maxChannels entries
    // each); null while unmapped or when the unit has none.
    const XPhysicalDevice::XTextChannels* XgetDanteTransmitChannelNames() const;
    const XPhysicalDevice::XTextChannels* XgetDanteTransmitChannelLabels() const;
    const XPhysicalDevice::XFlagChannels* XgetDanteTransmitChannelMuteStates() const;
    const XPhysicalDevice::XFlagChannels* XgetDanteTransmitChannelEnableStates() const;
    const XPhysicalDevice::XRateChannels* XgetDanteTransmitChannelSamplingRates() const;
    const XPhysicalDevice::XTextChannels* XgetDanteReceiveChannelNames() const;
    const XPhysicalDevice::XTextChannels* XgetDanteReceiveConnectionNames() const;
    const XPhysicalDevice::XFlagChannels* XgetDanteReceiveChannelMuteStates() const;
    const XPhysicalDevice::XRateChannels* XgetDanteReceiveChannelSamplingRates() const;
    String XgetDanteTransmitChannelName (int channel) const;
    String XgetDanteTransmitChannelLabel (int channel) const;
    bool XgetDanteTransmitChannelMuteState (int channel) const;      // true while unmapped
    bool XgetDanteTransmitChannelEnableState (int channel) const;
    int XgetDanteTransmitChannelSamplingRate (int channel) const;
    String XgetDanteReceiveChannelName (int channel) const;
    String XgetDanteReceiveConnectionName (int channel) const;
    bool XgetDanteReceiveChannelMuteState (int channel) const;       // true while unmapped
    int XgetDanteReceiveChannelSamplingRate (int channel) const;

    //==============================================================================
    static const String C_allowedXMLNode[];                 // the nine child element tags
    static constexpr int C_allowedXMLNodeCount = 9;
    static const String C_deviceDefaultScreenName;          // "Page 1"
    static const String C_korvelVendorName;                 // "Korvel"
    static const String C_deviceDefaultImageName;           // "device_default_png"
    static const String C_3rdPartyVendorName;               // "Unknown"
    static const Array<unsigned long long> C_emptyAvailableList;

    static constexpr int64 C_controlDeviceIDBase = 0x0F00000000000000LL;
    static constexpr KorvelObjectID C_genericNetworkViewObjectID = 410000;

    // The device element's mapping attributes, each written as blank, name, "=" and the quoted value.
    static const String C_mappedDeviceIDTag;                // "MAPPED_DEVICE_ID"
    static const String C_mappedControlIPTag;               // "MAPPED_CONTROL_IP"

protected:
    // The mapped registry entry; null while unmapped.
    XPhysicalDevice* xgetMappedPhysicalDevice() const noexcept     { return physicalDevice; }
    // The mapped entry when it is a Dante unit or carries a Dante proxy now; null otherwise.
    XPhysicalDevice* xgetDanteCapableUnit() const;

    // The stored fields, set without any mapping, registry look-up or modified mark (the element
    // readers and clones).
    void xsetMappedDeviceID (int64 deviceID) noexcept              { mappedDeviceID = deviceID; }
    // Stores the control IP text; with `recomputeID` the control device ID is derived from it.
    void xsetControlDeviceIP (const String& ipAddress, bool recomputeID);
    // Takes ownership of a generic control parameter created by a device kind.
    void xsetGenericControlDeviceParameter (std::unique_ptr<XDeviceGenericParameterID> parameter);

    // The two mapping attributes of an element: MAPPED_DEVICE_ID as a signed 64-bit decimal
    // (0 when missing), MAPPED_CONTROL_IP as text (empty when missing); the control device ID
    // derived from the text when `recomputeControlID`. Changes no binding.
    void xreadMappingAttributes (const XmlElement& element, bool recomputeControlID = true);
    // Writes MAPPED_DEVICE_ID when the mapped device ID is not 0 and MAPPED_CONTROL_IP (escaped
    // for XML) when the control IP is not empty; false as soon as a write fails.
    bool xwriteMappingAttributes (FileOutputStream* stream) const;
    // Copies the mapping into `target` so that it equals this device's: the control binding
    // through the target's own operations when it differs, and the mapped device ID through the
    // target's own mapping or unmapping when it differs (an ID the registry does not know is
    // kept unmapped, as a read element keeps it). The undo system restores by cloning.
    void xcloneMappingTo (XBaseDevice& target) const;

    // Set by the family bases (Cabrelon and Taldor) whose successful mapping, unmapping and
    // changes of the control binding mark the device and its parents modified.
    bool bindingMarksModified = false;

private:
    // Marks the device and its parents modified when the binding changed and the kind asks for it.
    bool xmodifiedWhen (bool changed);
    // Registers as the entry's listener (and Dante listener when the entry is Dante-capable).
    void xregisterWith (XPhysicalDevice& entry);
    // The unmapping of this class itself.
    void xunmap();
    static bool xisDanteCapable (const XPhysicalDevice& entry);

    // The mapped unit's answer, or `none` while unmapped.
    template <typename Answer, typename Ask>
    Answer xaskUnit (Answer none, Ask&& ask) const
    {
        return physicalDevice != nullptr ? Answer (ask (*physicalDevice)) : none;
    }
    // The same for a per-interface getter: a number of 2 or more is logged and not passed on.
    template <typename Answer, typename Ask>
    Answer xaskUnitInterface (int interface, const char* operation, Answer none, Ask&& ask) const;

    int64 mappedDeviceID = 0;
    XPhysicalDevice* physicalDevice = nullptr;     // not owned
    String controlIPAddress;
    int64 controlDeviceID = 0;
    std::unique_ptr<XDeviceGenericParameterID> genericControlParameter;
    bool onlineFlag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBaseDevice)
};
