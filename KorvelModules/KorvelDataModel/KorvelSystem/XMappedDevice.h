#pragma once

#include "KorvelJuceGraphicsHeader.h"

/*  What a device of the model tells the system ports that stand for its connectors: the physical
    device it is mapped to. A port of any other owner (a system component, no owner) reports no
    device. The device model's base class implements it. */
class XMappedDevice
{
public:
    virtual ~XMappedDevice() = default;

    // The Dante device name of the mapped physical device; empty when the device is not mapped.
    virtual String XgetDanteDeviceName() = 0;
    // The 64-bit device ID of the mapped physical device.
    virtual uint64 XgetMappedDeviceID() = 0;
};
