#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XPlainDeviceCards.h"

X3rdPartyDeviceGUIComponent::X3rdPartyDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model) {}
X3rdPartyDeviceGUIComponent::~X3rdPartyDeviceGUIComponent() = default;

void X3rdPartyDeviceGUIComponent::paint (Graphics& g)
{
    XDeviceGUIComponent::paint (g);
}

XIP232DeviceGUIComponent::XIP232DeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model) {}
XIP232DeviceGUIComponent::~XIP232DeviceGUIComponent() = default;

XGenericDeviceGUIComponent::XGenericDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model) {}
XGenericDeviceGUIComponent::~XGenericDeviceGUIComponent() = default;
