#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteConnectionDetailDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"

XDanteConnectionDetailDeviceGUIComponent::XDanteConnectionDetailDeviceGUIComponent (XComponent* model)
    : XDanteDeviceGUIComponent (model)
{
}

XDanteConnectionDetailDevice* XDanteConnectionDetailDeviceGUIComponent::xgetDetailDevice() const
{
    return dynamic_cast<XDanteConnectionDetailDevice*> (XgetDataModel());
}

void XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize()
{
    XDanteDeviceGUIComponent::XobjectInitialize();

    // The routing views are laid out by their editors: a move or resize changes the view only.
    xsetMappingStateShown (false);
    mappable = false;
    XsetUseModelPosition (false);
    XsetUseModelSize (false);
}

void XDanteConnectionDetailDeviceGUIComponent::changeListenerCallback (ChangeBroadcaster* source)
{
    XDanteDeviceGUIComponent::changeListenerCallback (source);
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentParentContainerRepaintRequestHandler(); });
}

//==============================================================================
String XDanteConnectionDetailDeviceGUIComponent::XgetDanteDeviceName()
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteDeviceName() : String();
}

int XDanteConnectionDetailDeviceGUIComponent::XgetDanteNumOfInput()
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteNumOfInput() : 0;
}

int XDanteConnectionDetailDeviceGUIComponent::XgetDanteNumOfOutput()
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteNumOfOutput() : 0;
}

const XDanteConnectionDetailDeviceGUIComponent::XTextChannels* XDanteConnectionDetailDeviceGUIComponent::XgetTransmitChannelNames()
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteTransmitChannelNames() : nullptr;
}

const XDanteConnectionDetailDeviceGUIComponent::XTextChannels* XDanteConnectionDetailDeviceGUIComponent::XgetReceiveChannelNames()
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteReceiveChannelNames() : nullptr;
}

const XDanteConnectionDetailDeviceGUIComponent::XTextChannels* XDanteConnectionDetailDeviceGUIComponent::XgetReceiveConnectionNames()
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteReceiveConnectionNames() : nullptr;
}

String XDanteConnectionDetailDeviceGUIComponent::XgetTransmitChannelName (int channel)
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteTransmitChannelName (channel) : String();
}

String XDanteConnectionDetailDeviceGUIComponent::XgetReceiveChannelName (int channel)
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteReceiveChannelName (channel) : String();
}

String XDanteConnectionDetailDeviceGUIComponent::XgetReceiveConnectionName (int channel)
{
    auto* device = xgetDetailDevice();
    return device != nullptr ? device->XgetDanteReceiveConnectionName (channel) : String();
}
