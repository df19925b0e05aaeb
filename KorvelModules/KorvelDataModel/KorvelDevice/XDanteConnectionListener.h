#pragma once

#include "KorvelJuceGraphicsHeader.h"

class XBaseDevice;

// What changed on one channel of a Dante unit, as a connection-detail device reports it. A change
// is a value the unit reported by itself; a confirmation is a value that arrived unchanged while
// the unit's proxy waited for it (the unit took a change that was asked of it).
enum KorvelDanteConnectionChangeType : int
{
    // Receive channels (the device's inputs).
    KorvelDanteReceiveNameChanged = 0,
    KorvelDanteReceiveMuteChanged = 1,
    KorvelDanteReceiveSamplingRateChanged = 2,
    KorvelDanteReceiveConnectionChanged = 3,     // the subscription
    KorvelDanteReceiveNameConfirmed = 4,
    KorvelDanteReceiveMuteConfirmed = 5,
    KorvelDanteReceiveConnectionConfirmed = 6,
    // Transmit channels (the device's outputs).
    KorvelDanteTransmitNameChanged = 7,
    KorvelDanteTransmitLabelChanged = 8,
    KorvelDanteTransmitMuteChanged = 9,
    KorvelDanteTransmitSamplingRateChanged = 10,
    KorvelDanteTransmitEnableChanged = 11,
    KorvelDanteTransmitNameConfirmed = 12,
    KorvelDanteTransmitLabelConfirmed = 13,
    KorvelDanteTransmitMuteConfirmed = 14,
    KorvelDanteTransmitEnableConfirmed = 15
};

/*  Told by a connection-detail device about each change of one of its unit's channels: the
    channel screen of the Dante setup dialog and the routing container. `device` is the detail
    device (its abstract-device part), `channel` the receive (input side) or transmit (output
    side) channel from 0, as the unit reported it. The new value is not passed: the listener
    reads it from the device's Dante getters. Message thread only. */
class XDanteConnectionListener
{
public:
    virtual ~XDanteConnectionListener() = default;

    virtual void XdanteConnectionInputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) = 0;
    virtual void XdanteConnectionOutputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) = 0;
};

// Told by a connection-detail device that its unit reported new device details (identity,
// versions, clocking, network): the setup screens and the routing overview. Message thread only.
class XDanteDetailListener
{
public:
    virtual ~XDanteDetailListener() = default;

    virtual void XdanteDeviceDetailUpdatedHandler() = 0;
};
