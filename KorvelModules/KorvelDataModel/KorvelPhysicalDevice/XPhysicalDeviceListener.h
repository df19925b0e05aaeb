#pragma once

#include "KorvelJuceGraphicsHeader.h"

class XComponent;
enum KorvelDeviceReadyStatus : int;

/*  The listener interfaces of the physical device registry and of its entries. The device
    argument is always the registry entry itself. Whoever registers a listener removes it before
    the listener is destroyed; the entries and the registry own none of their listeners. */

// Entries added to and removed from the registry.
class XPhysicalDeviceListener
{
public:
    virtual ~XPhysicalDeviceListener() = default;

    virtual void XdeviceAddedHandler (XComponent* device) = 0;
    virtual void XdeviceRemovedHandler (XComponent* device) = 0;
    virtual void XdeviceDanteAddedHandler (XComponent* device) = 0;
};

// The status of one entry. Every handler does nothing unless overridden.
class XPhysicalDeviceStatusListener
{
public:
    virtual ~XPhysicalDeviceStatusListener() = default;

    virtual void XdeviceOnlineStatusChangedHandler (XComponent* /*device*/, bool /*online*/) {}
    virtual void XdeviceReadyStatusChangedHandler (XComponent* /*device*/, KorvelDeviceReadyStatus /*status*/) {}
    virtual void XdeviceNameChangedHandler (XComponent* /*device*/, const String& /*name*/) {}
    virtual void XdeviceDanteComponentAddedHandler (XComponent* /*device*/) {}
    virtual void XdeviceStatusFlagChangedHandler (XComponent* /*device*/) {}
    virtual void XdeviceLocalStatusFlagChangedHandler (XComponent* /*device*/) {}
    virtual void XdeviceNetworkTestResultChangedHandler (XComponent* /*device*/) {}
    // A USB load or recovery: (false, false) none, (true, false) completed, (false, true) failed.
    virtual void XdeviceUSBStatusChangedHandler (XComponent* /*device*/, bool /*completed*/, bool /*failed*/) {}
    // Called first thing in the entry's destructor: the entry must not be used afterwards.
    virtual void XdeviceDestroyedHandler (XComponent* /*device*/) {}
};

// The Dante side of one entry. Every handler does nothing unless overridden. In the per-channel
// handlers the first argument is true when the device confirmed a change that was asked for, and
// false when the device reported a new value by itself.
class XPhysicalDanteDeviceStatusListener
{
public:
    virtual ~XPhysicalDanteDeviceStatusListener() = default;

    virtual void XdeviceDanteIdentityChangedHandler (const String& /*name*/, const String& /*vendor*/, const String& /*model*/) {}
    // `mac` (6 bytes) and `ip` (4 bytes) are null when the device gave none; valid during the call only.
    virtual void XdeviceDanteInterfaceChangedHandler (int /*interfaceCount*/, int /*interface*/,
                                                      const unsigned char* /*mac*/, const unsigned char* /*ip*/) {}
    virtual void XdeviceDanteDeviceOnlineStatusChangedHandler (XComponent* /*device*/, bool /*online*/) {}
    virtual void XdeviceDanteInterfaceOnlineStatusChangedHandler (int /*interface*/, bool /*online*/, int /*speed*/) {}
    virtual void XdeviceDanteDeviceDetailChangedHandler() {}
    virtual void XdeviceDanteNumberIOChangedHandler (int /*inputs*/, int /*outputs*/) {}
    virtual void XdeviceDanteTransmitNameChanged (bool /*confirmed*/, int /*channel*/, const String& /*name*/) {}
    virtual void XdeviceDanteTransmitLabelChanged (bool /*confirmed*/, int /*channel*/, const String& /*label*/) {}
    virtual void XdeviceDanteTransmitEnabledChanged (bool /*confirmed*/, int /*channel*/, bool /*enabled*/) {}
    virtual void XdeviceDanteTransmitMuteChanged (bool /*confirmed*/, int /*channel*/, bool /*muted*/) {}
    virtual void XdeviceDanteTransmitSamplingChanged (int /*channel*/, int /*rate*/) {}
    virtual void XdeviceDanteReceiveNameChanged (bool /*confirmed*/, int /*channel*/, const String& /*name*/) {}
    virtual void XdeviceDanteReceiveMuteChanged (bool /*confirmed*/, int /*channel*/, bool /*muted*/) {}
    virtual void XdeviceDanteReceiveConnectionChanged (bool /*confirmed*/, int /*channel*/, const String& /*connection*/) {}
    virtual void XdeviceDanteReceiveSamplingChanged (int /*channel*/, int /*rate*/) {}
    virtual void XdeviceDanteUnicastLatencyChanged() {}
    virtual void XdeviceDanteClockingStatusChanged() {}
    virtual void XdeviceDanteIfstatChanged (int /*interface*/) {}
};
