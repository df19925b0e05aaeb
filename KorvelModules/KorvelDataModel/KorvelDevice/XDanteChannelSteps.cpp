#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteChannelSteps.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"

namespace XDanteChannelSteps
{
    Array<XSystemNetworkAudioIO*> XgetNetworkAudioPoints (const XConnectivityComponent& component, bool outputs)
    {
        Array<XSystemNetworkAudioIO*> points;
        const int count = outputs ? component.XgetNumberOfOutputConnection() : component.XgetNumberOfInputConnection();
        for (int index = 0; index < count; ++index)
            if (auto* point = dynamic_cast<XSystemNetworkAudioIO*> (outputs ? component.XgetOutputPoint (index)
                                                                              : component.XgetInputPoint (index)))
                points.add (point);
        return points;
    }

    String XchannelText (const XPhysicalDevice::XTextChannels* table, int index)
    {
        return table != nullptr && isPositiveAndBelow (index, XDanteDeviceProxy::C_maxChannels) ? (*table)[(size_t) index]
                                                                                                 : String();
    }

    int XboundedChannelCount (int count)
    {
        return jlimit (0, (int) XDanteDeviceProxy::C_maxChannels, count);
    }

    void XsetTransmitMutes (XPhysicalDevice& unit, int count, bool muted)
    {
        for (int channel = 0; channel < count; ++channel)
            unit.XconfigSetDeviceTransmitChannelMute ((unsigned int) channel, muted);
    }

    void XpushChannels (XPhysicalDevice& unit, const Array<XSystemNetworkAudioIO*>& outputs,
                        const Array<XSystemNetworkAudioIO*>& inputs, bool keepEmptyLabels)
    {
        const auto differs = [keepEmptyLabels] (const String& label, const String& name)
        {
            return (label.isNotEmpty() || ! keepEmptyLabels) && label != name;
        };

        const auto* transmitNames = unit.XgetDanteTransmitChannelNames();
        for (int channel = 0; channel < outputs.size(); ++channel)
        {
            const String label = outputs.getUnchecked (channel)->XgetPointLabel();
            if (differs (label, XchannelText (transmitNames, channel)))
                unit.XconfigSetDeviceTransmitChannelLabel ((unsigned int) channel, label);
        }
        for (int channel = outputs.size(); channel < XboundedChannelCount (unit.XgetDanteNumOfOutput()); ++channel)
            unit.XconfigSetDeviceTransmitChannelLabel ((unsigned int) channel, String());

        const auto* receiveNames = unit.XgetDanteReceiveChannelNames();
        for (int channel = 0; channel < inputs.size(); ++channel)
        {
            auto* point = inputs.getUnchecked (channel);
            const String label = point->XgetPointLabel();
            if (differs (label, XchannelText (receiveNames, channel)))
                unit.XconfigSetDeviceReceiveChannelName ((unsigned int) channel, label);

            String sourceDevice, sourceChannel;
            point->XgetConnectedDanteSourceInfo (sourceDevice, sourceChannel);
            if (sourceDevice.isEmpty())
                unit.XconfigClearDeviceReceiveChannel ((unsigned int) channel);
            else
                unit.XconfigConnectDeviceReceiveChannel ((unsigned int) channel, sourceChannel, sourceDevice);
        }
        for (int channel = inputs.size(); channel < XboundedChannelCount (unit.XgetDanteNumOfInput()); ++channel)
            unit.XconfigClearDeviceReceiveChannel ((unsigned int) channel);
    }
}
