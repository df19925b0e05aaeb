#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"

class XSystemDanteConnectionDetailIO;

/*  A live model of one Dante unit on the network, for the designer's Dante tools (the Dante
    setup dialogs and the routing views), never part of a project. It is mapped to its unit from
    construction and adds to the Dante device:
    - its channels as routing points: one channel point per receive channel (input) and one per
      transmit channel (output), sized from the unit's channel counts, and no network ports;
    - every Dante command of the unit as an operation of its own, handed to the mapped unit;
    - the unit's Dante notifications turned into calls of its detail listeners (setup screens,
      routing overview) and connection listeners (channel screen, routing container).
    The model changes only through the unit's notifications: a command touches no point, name or
    listener. Listeners are not owned; each registers and removes itself, and may remove itself
    while it is being called. Message thread only. */
class XDanteConnectionDetailDevice : public XDanteDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given; size 250 x 120.
    explicit XDanteConnectionDetailDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDanteConnectionDetailDevice() override;

    //==============================================================================
    // The Dante device's slots.
    // Empties the name description; the user cannot edit the device.
    void XobjectInitialize() override;
    // The card-based device's clone, then the name description.
    void XobjectClone (XBaseObject* target, bool flag) override;
    KorvelObjectID XgetNetworkViewGUIObjectID() override;
    // One channel point per receive channel (input) and per transmit channel (output); the
    // interface count is not used. A count below 0 or above 256 is logged and leaves the points.
    void XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs) override;
    // The unit's new Dante name becomes the device's name.
    void XdeviceDanteIdentityChangedHandler (const String& name, const String& vendor, const String& model) override;

    // The unit's Dante notifications, passed on to the listeners (see the .cpp for which change
    // type each gives and which ones refresh the views).
    void XdeviceDanteDeviceDetailChangedHandler() override;
    void XdeviceDanteTransmitNameChanged (bool confirmed, int channel, const String& name) override;
    void XdeviceDanteTransmitLabelChanged (bool confirmed, int channel, const String& label) override;
    void XdeviceDanteTransmitEnabledChanged (bool confirmed, int channel, bool enabled) override;
    void XdeviceDanteTransmitMuteChanged (bool confirmed, int channel, bool muted) override;
    void XdeviceDanteTransmitSamplingChanged (int channel, int rate) override;
    void XdeviceDanteReceiveNameChanged (bool confirmed, int channel, const String& name) override;
    void XdeviceDanteReceiveMuteChanged (bool confirmed, int channel, bool muted) override;
    void XdeviceDanteReceiveConnectionChanged (bool confirmed, int channel, const String& connection) override;
    void XdeviceDanteReceiveSamplingChanged (int channel, int rate) override;

    //==============================================================================
    // Listeners: adding one twice keeps one entry, removing an absent one does nothing.
    void XaddDanteConnectionListener (XDanteConnectionListener* listener);
    void XremoveDanteConnectionListener (XDanteConnectionListener* listener);
    void XaddDanteDetailListener (XDanteDetailListener* listener);
    void XremoveDanteDetailListener (XDanteDetailListener* listener);

    // Free text the routing views show beside the device name.
    const String& XgetDanteDeviceNameDescription() const noexcept    { return nameDescription; }
    void XsetDanteDeviceNameDescription (const String& text)         { nameDescription = text; }

    // The subscription text beside the channel points (kept by their views). A channel without
    // a channel point does nothing.
    void XclearAllConnectionName();
    void XclearInputConnectionName (int channel);
    void XclearOutputConnectionName (int channel);
    void XaddInputConnectionName (int channel, const String& text);
    void XaddOutputConnectionName (int channel, const String& text);

    // Input (output) point `channel`; null past the points. XgetChannelPoint gives it only when
    // it is a channel point.
    XIO* XgetDantePoint (bool output, int channel) const noexcept;
    XSystemDanteConnectionDetailIO* XgetChannelPoint (bool output, int channel) const noexcept;

    // Whether the unit is a Cabrelon-family device with a Dante interface (its Dante addresses
    // are then set through the unit's own network settings): mapped, carrying a Dante proxy, and
    // not of the Taldor family. `unit` is the mapped unit then, null otherwise.
    bool XisCabrelonBasedDenteDevice (XPhysicalDevice*& unit);

    //==============================================================================
    // The unit's Dante commands, handed to the mapped unit when it is a Dante unit or carries a
    // Dante proxy; otherwise nothing happens. Their effect comes back as notifications; the
    // commands give the unit's answer (false without a unit, or when the unit refused it).
    void XenableDanteIfstatPeriodicQuery (bool on);
    bool XcleanupAndDisconnectDevice();
    bool XsendDeviceSoftReset();
    bool XsendDeviceIdentify();
    bool XsendDeviceIfstatQuery();
    bool XsendDeviceIfstatClearError();
    bool XconfigDeviceClockingPerferredMaster (bool on);
    bool XconfigDeviceClockingSlaveOnly (bool on);
    bool XconfigDeviceSamplingRate (unsigned long long rate);
    bool XconfigDeviceEncodingFormat (unsigned long long encoding);
    bool XconfigDeviceInterfaceDynamic (int interface);
    // The four address values after the interface go to the unit in the order given.
    bool XconfigDeviceInterfaceStatic (int interface, int address, int mask, int gateway, int dns);
    bool XconfigDeviceUnicastPerformance (unsigned long long latency, unsigned long long framesPerPacket);
    // Subscribes receive `channel` to transmit channel `transmitterChannel` of the unit whose
    // Dante name is `transmitterDevice`.
    bool XconfigConnectDeviceReceiveChannel (unsigned int channel, const String& transmitterDevice,
                                             const String& transmitterChannel);
    bool XconfigClearDeviceReceiveChannel (unsigned int channel);
    bool XconfigSetDeviceReceiveChannelName (unsigned int channel, const String& name);
    bool XconfigSetDeviceTransmitChannelLabel (unsigned int channel, const String& label);
    bool XconfigSetDeviceReceiveChannelMute (unsigned int channel, bool muted);
    bool XconfigSetDeviceTransmitChannelMute (unsigned int channel, bool muted);
    bool XconfigSetDeviceTransmitChannelEnable (unsigned int channel, bool enabled);
    bool XconfigSetDeviceName (const String& name);

private:
    // Every connection listener's input (output) handler with this device and the channel.
    void xnotifyInput (KorvelDanteConnectionChangeType type, int channel);
    void xnotifyOutput (KorvelDanteConnectionChangeType type, int channel);

    // Hands a command to the Dante-capable unit; nothing without one.
    template <typename Command, typename... Arguments>
    auto xforward (Command command, Arguments&&... arguments);

    ListenerList<XDanteConnectionListener> connectionListeners;
    ListenerList<XDanteDetailListener> detailListeners;
    String nameDescription;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteConnectionDetailDevice)
};
