#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"

class XConnectivityComponent;
class XSystemNetworkAudioIO;

/*  The Dante steps every device kind with network-audio points shares with its mapped unit:
    muting the transmit channels around a push, sending the labels, names and subscriptions,
    and reading the channel tables the unit hands out. The unit's tables hold
    XDanteDeviceProxy::C_maxChannels entries; past them, or without a table, a channel has no
    name. */
namespace XDanteChannelSteps
{
    // The network-audio points of the component's input or output list, in list order.
    Array<XSystemNetworkAudioIO*> XgetNetworkAudioPoints (const XConnectivityComponent& component, bool outputs);

    // Entry `index` of a channel table of the unit; an empty text outside the table or without one.
    String XchannelText (const XPhysicalDevice::XTextChannels* table, int index);

    // A channel count reported by the unit, bounded by its tables.
    int XboundedChannelCount (int count);

    // Mutes or unmutes transmit channels 0 to count - 1.
    void XsetTransmitMutes (XPhysicalDevice& unit, int count, bool muted);

    // Transmit side: each output's label where it differs from the unit's name, then an empty
    // label for every further transmit channel below the unit's output count. Receive side:
    // each input's name where it differs and its subscription (cleared without a source), then
    // every further receive channel below the unit's input count cleared. With `keepEmptyLabels`
    // a point without a label leaves the unit's label or name as it is.
    void XpushChannels (XPhysicalDevice& unit, const Array<XSystemNetworkAudioIO*>& outputs,
                        const Array<XSystemNetworkAudioIO*>& inputs, bool keepEmptyLabels);
}
