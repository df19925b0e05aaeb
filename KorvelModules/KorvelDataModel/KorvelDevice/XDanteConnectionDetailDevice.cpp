#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include <functional>
#include <type_traits>

XDanteConnectionDetailDevice::XDanteConnectionDetailDevice (XPhysicalDevice* physicalDevice)
    : XDanteDevice (physicalDevice)
{
}

XDanteConnectionDetailDevice::~XDanteConnectionDetailDevice() = default;

//==============================================================================
void XDanteConnectionDetailDevice::XobjectInitialize()
{
    nameDescription.clear();
    XDanteDevice::XobjectInitialize();
    XsetNonEditable (true);
}

void XDanteConnectionDetailDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XDanteDevice::XobjectClone (target, flag);

    auto* copy = dynamic_cast<XDanteConnectionDetailDevice*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteConnectionDetailDevice::XobjectClone: Invalid object type!");
        return;
    }

    copy->nameDescription = nameDescription;
}

KorvelObjectID XDanteConnectionDetailDevice::XgetNetworkViewGUIObjectID()
{
    return C_danteNetworkViewObjectID;
}

void XDanteConnectionDetailDevice::XsetNumOfDanteInputOutput (int, int inputs, int outputs)
{
    // The counts come from the unit: a count the point lists cannot hold leaves the points alone.
    // Routing points only: a detail device has no network ports.
    if (xcheckDanteChannelCounts (0, inputs, outputs, "XDanteConnectionDetailDevice::XsetNumOfDanteInputOutput"))
        xinstallChannelPoints (KorvelIOCardDanteDetail, 0, inputs, outputs);
}

//==============================================================================
void XDanteConnectionDetailDevice::xnotifyInput (KorvelDanteConnectionChangeType type, int channel)
{
    connectionListeners.call ([this, type, channel] (XDanteConnectionListener& listener)
                              { listener.XdanteConnectionInputModifiedHandler (type, this, channel); });
}

void XDanteConnectionDetailDevice::xnotifyOutput (KorvelDanteConnectionChangeType type, int channel)
{
    connectionListeners.call ([this, type, channel] (XDanteConnectionListener& listener)
                              { listener.XdanteConnectionOutputModifiedHandler (type, this, channel); });
}

void XDanteConnectionDetailDevice::XdeviceDanteIdentityChangedHandler (const String& name, const String& vendor, const String& model)
{
    XDanteDevice::XdeviceDanteIdentityChangedHandler (name, vendor, model);
    XsetName (name);
    XinvokeDataModelUpdatedCallback();
}

void XDanteConnectionDetailDevice::XdeviceDanteDeviceDetailChangedHandler()
{
    detailListeners.call ([] (XDanteDetailListener& listener) { listener.XdanteDeviceDetailUpdatedHandler(); });
}

// Which notifications refresh the views: those that change what a device view shows (names,
// labels, transmit mutes).
void XDanteConnectionDetailDevice::XdeviceDanteTransmitNameChanged (bool confirmed, int channel, const String&)
{
    xnotifyOutput (confirmed ? KorvelDanteTransmitNameConfirmed : KorvelDanteTransmitNameChanged, channel);
    XinvokeDataModelUpdatedCallback();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitLabelChanged (bool confirmed, int channel, const String&)
{
    xnotifyOutput (confirmed ? KorvelDanteTransmitLabelConfirmed : KorvelDanteTransmitLabelChanged, channel);
    XinvokeDataModelUpdatedCallback();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitMuteChanged (bool confirmed, int channel, bool)
{
    xnotifyOutput (confirmed ? KorvelDanteTransmitMuteConfirmed : KorvelDanteTransmitMuteChanged, channel);
    XinvokeDataModelUpdatedCallback();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitEnabledChanged (bool confirmed, int channel, bool)
{
    xnotifyOutput (confirmed ? KorvelDanteTransmitEnableConfirmed : KorvelDanteTransmitEnableChanged, channel);
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitSamplingChanged (int channel, int)
{
    xnotifyOutput (KorvelDanteTransmitSamplingRateChanged, channel);
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveNameChanged (bool confirmed, int channel, const String&)
{
    xnotifyInput (confirmed ? KorvelDanteReceiveNameConfirmed : KorvelDanteReceiveNameChanged, channel);
    XinvokeDataModelUpdatedCallback();
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveMuteChanged (bool confirmed, int channel, bool)
{
    xnotifyInput (confirmed ? KorvelDanteReceiveMuteConfirmed : KorvelDanteReceiveMuteChanged, channel);
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveConnectionChanged (bool confirmed, int channel, const String&)
{
    xnotifyInput (confirmed ? KorvelDanteReceiveConnectionConfirmed : KorvelDanteReceiveConnectionChanged, channel);
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveSamplingChanged (int channel, int)
{
    xnotifyInput (KorvelDanteReceiveSamplingRateChanged, channel);
}

//==============================================================================
void XDanteConnectionDetailDevice::XaddDanteConnectionListener (XDanteConnectionListener* listener)
{
    connectionListeners.add (listener);
}

void XDanteConnectionDetailDevice::XremoveDanteConnectionListener (XDanteConnectionListener* listener)
{
    connectionListeners.remove (listener);
}

void XDanteConnectionDetailDevice::XaddDanteDetailListener (XDanteDetailListener* listener)
{
    detailListeners.add (listener);
}

void XDanteConnectionDetailDevice::XremoveDanteDetailListener (XDanteDetailListener* listener)
{
    detailListeners.remove (listener);
}

//==============================================================================
XIO* XDanteConnectionDetailDevice::XgetDantePoint (bool output, int channel) const noexcept
{
    const int count = output ? XgetNumberOfOutputConnection() : XgetNumberOfInputConnection();
    if (! isPositiveAndBelow (channel, count))
        return nullptr;

    // Past the end of its list the point is null as well.
    return output ? XgetOutputPoint (channel) : XgetInputPoint (channel);
}

XSystemDanteConnectionDetailIO* XDanteConnectionDetailDevice::XgetChannelPoint (bool output, int channel) const noexcept
{
    return dynamic_cast<XSystemDanteConnectionDetailIO*> (XgetDantePoint (output, channel));
}

void XDanteConnectionDetailDevice::XclearAllConnectionName()
{
    for (const bool output : { false, true })
    {
        const int count = output ? XgetNumberOfOutputConnection() : XgetNumberOfInputConnection();
        for (int channel = 0; channel < count; ++channel)
            if (auto* point = XgetChannelPoint (output, channel))
                point->XclearConnectionName();
    }
}

void XDanteConnectionDetailDevice::XclearInputConnectionName (int channel)
{
    if (auto* point = XgetChannelPoint (false, channel))
        point->XclearConnectionName();
}

void XDanteConnectionDetailDevice::XclearOutputConnectionName (int channel)
{
    if (auto* point = XgetChannelPoint (true, channel))
        point->XclearConnectionName();
}

void XDanteConnectionDetailDevice::XaddInputConnectionName (int channel, const String& text)
{
    if (auto* point = XgetChannelPoint (false, channel))
        point->XaddConnectionName (text);
}

void XDanteConnectionDetailDevice::XaddOutputConnectionName (int channel, const String& text)
{
    if (auto* point = XgetChannelPoint (true, channel))
        point->XaddConnectionName (text);
}

//==============================================================================
bool XDanteConnectionDetailDevice::XisCabrelonBasedDenteDevice (XPhysicalDevice*& unit)
{
    auto* mapped = xgetMappedPhysicalDevice();
    const bool cabrelonBased = mapped != nullptr && mapped->XhasDanteProxy()
                            && dynamic_cast<XTaldorDeviceProxy*> (mapped->XgetDeviceProxy()) == nullptr;
    unit = cabrelonBased ? mapped : nullptr;
    return cabrelonBased;
}

template <typename Command, typename... Arguments>
auto XDanteConnectionDetailDevice::xforward (Command command, Arguments&&... arguments)
{
    using Answer = std::invoke_result_t<Command, XPhysicalDevice&, Arguments...>;
    auto* unit = xgetDanteCapableUnit();
    if constexpr (std::is_void_v<Answer>)
    {
        if (unit != nullptr)
            std::invoke (command, *unit, std::forward<Arguments> (arguments)...);
    }
    else
    {
        // The outcome itself comes back as notifications; the answer tells whether the unit took
        // the command at all.
        return unit != nullptr ? std::invoke (command, *unit, std::forward<Arguments> (arguments)...) : Answer {};
    }
}

void XDanteConnectionDetailDevice::XenableDanteIfstatPeriodicQuery (bool on)
{
    xforward (&XPhysicalDevice::XenableDanteIfstatPeriodicQuery, on);
}

bool XDanteConnectionDetailDevice::XcleanupAndDisconnectDevice()      { return xforward (&XPhysicalDevice::XcleanupAndDisconnectDevice); }
bool XDanteConnectionDetailDevice::XsendDeviceSoftReset()             { return xforward (&XPhysicalDevice::XsendDeviceSoftReset); }
bool XDanteConnectionDetailDevice::XsendDeviceIdentify()              { return xforward (&XPhysicalDevice::XsendDeviceIdentify); }
bool XDanteConnectionDetailDevice::XsendDeviceIfstatQuery()           { return xforward (&XPhysicalDevice::XsendDeviceIfstatQuery); }
bool XDanteConnectionDetailDevice::XsendDeviceIfstatClearError()      { return xforward (&XPhysicalDevice::XsendDeviceIfstatClearError); }

bool XDanteConnectionDetailDevice::XconfigDeviceClockingPerferredMaster (bool on)
{
    return xforward (&XPhysicalDevice::XconfigDeviceClockingPerferredMaster, on);
}

bool XDanteConnectionDetailDevice::XconfigDeviceClockingSlaveOnly (bool on)
{
    return xforward (&XPhysicalDevice::XconfigDeviceClockingSlaveOnly, on);
}

bool XDanteConnectionDetailDevice::XconfigDeviceSamplingRate (unsigned long long rate)
{
    return xforward (&XPhysicalDevice::XconfigDeviceSamplingRate, rate);
}

bool XDanteConnectionDetailDevice::XconfigDeviceEncodingFormat (unsigned long long encoding)
{
    return xforward (&XPhysicalDevice::XconfigDeviceEncodingFormat, encoding);
}

bool XDanteConnectionDetailDevice::XconfigDeviceInterfaceDynamic (int interface)
{
    return xforward (&XPhysicalDevice::XconfigDeviceInterfaceDynamic, interface);
}

bool XDanteConnectionDetailDevice::XconfigDeviceInterfaceStatic (int interface, int address, int mask, int gateway, int dns)
{
    return xforward (&XPhysicalDevice::XconfigDeviceInterfaceStatic, interface, address, mask, gateway, dns);
}

bool XDanteConnectionDetailDevice::XconfigDeviceUnicastPerformance (unsigned long long latency, unsigned long long framesPerPacket)
{
    return xforward (&XPhysicalDevice::XconfigDeviceUnicastPerformance, latency, framesPerPacket);
}

bool XDanteConnectionDetailDevice::XconfigConnectDeviceReceiveChannel (unsigned int channel, const String& transmitterDevice,
                                                                       const String& transmitterChannel)
{
    // The unit takes the transmit channel before the transmitting device.
    return xforward (&XPhysicalDevice::XconfigConnectDeviceReceiveChannel, channel, transmitterChannel, transmitterDevice);
}

bool XDanteConnectionDetailDevice::XconfigClearDeviceReceiveChannel (unsigned int channel)
{
    return xforward (&XPhysicalDevice::XconfigClearDeviceReceiveChannel, channel);
}

bool XDanteConnectionDetailDevice::XconfigSetDeviceReceiveChannelName (unsigned int channel, const String& name)
{
    return xforward (&XPhysicalDevice::XconfigSetDeviceReceiveChannelName, channel, name);
}

bool XDanteConnectionDetailDevice::XconfigSetDeviceTransmitChannelLabel (unsigned int channel, const String& label)
{
    return xforward (&XPhysicalDevice::XconfigSetDeviceTransmitChannelLabel, channel, label);
}

bool XDanteConnectionDetailDevice::XconfigSetDeviceReceiveChannelMute (unsigned int channel, bool muted)
{
    return xforward (&XPhysicalDevice::XconfigSetDeviceReceiveChannelMute, channel, muted);
}

bool XDanteConnectionDetailDevice::XconfigSetDeviceTransmitChannelMute (unsigned int channel, bool muted)
{
    return xforward (&XPhysicalDevice::XconfigSetDeviceTransmitChannelMute, channel, muted);
}

bool XDanteConnectionDetailDevice::XconfigSetDeviceTransmitChannelEnable (unsigned int channel, bool enabled)
{
    return xforward (&XPhysicalDevice::XconfigSetDeviceTransmitChannelEnable, channel, enabled);
}

bool XDanteConnectionDetailDevice::XconfigSetDeviceName (const String& name)
{
    return xforward (&XPhysicalDevice::XconfigSetDeviceName, name);
}
