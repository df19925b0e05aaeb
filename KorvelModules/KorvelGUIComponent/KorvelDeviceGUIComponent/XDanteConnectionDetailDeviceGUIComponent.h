#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"

class XDanteConnectionDetailDevice;

/*  The common base of the Dante routing views (matrix, strips, overview tile): a Dante device
    card over a connection-detail device whose channels are its points. The editors place and size
    these views themselves, so the view neither reads its position and size from the model after
    initialisation nor writes them back, and it shows no mapping state. Every change the Dante
    device broadcasts makes the hosting editor lay out and repaint all its views.

    The getters answer the device's Dante questions; without a connection-detail device as model
    they give an empty string, 0 or null. Message thread only. */
class XDanteConnectionDetailDeviceGUIComponent : public XDanteDeviceGUIComponent
{
public:
    explicit XDanteConnectionDetailDeviceGUIComponent (XComponent* model);
    ~XDanteConnectionDetailDeviceGUIComponent() override = default;

    void XobjectInitialize() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;

    using XTextChannels = XPhysicalDevice::XTextChannels;

    String XgetDanteDeviceName();
    int XgetDanteNumOfInput();
    int XgetDanteNumOfOutput();
    const XTextChannels* XgetTransmitChannelNames();
    const XTextChannels* XgetReceiveChannelNames();
    const XTextChannels* XgetReceiveConnectionNames();
    String XgetTransmitChannelName (int channel);
    String XgetReceiveChannelName (int channel);
    String XgetReceiveConnectionName (int channel);

    // Grid pitch of the routing views' channel points.
    static constexpr int C_channelPitch = 13;

protected:
    // The model as a connection-detail device, or null.
    XDanteConnectionDetailDevice* xgetDetailDevice() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteConnectionDetailDeviceGUIComponent)
};
