#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"

/*  Device cards that add nothing to the device card but their own class, so that each kind of
    device has a card of its own: another maker's device, an IP-to-RS232 adapter of the registry
    and a generic device. Their mapping and control IP come from the model's stored attributes
    and are only shown; none offers a mapping submenu. */

// The card of a device of another maker.
class X3rdPartyDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit X3rdPartyDeviceGUIComponent (XComponent* model);
    ~X3rdPartyDeviceGUIComponent() override;

    // Paints exactly as the device card.
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X3rdPartyDeviceGUIComponent)
};

// The card of an IP-to-RS232 adapter.
class XIP232DeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit XIP232DeviceGUIComponent (XComponent* model);
    ~XIP232DeviceGUIComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232DeviceGUIComponent)
};

// The card of a generic device of another maker with a default control page.
class XGenericDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit XGenericDeviceGUIComponent (XComponent* model);
    ~XGenericDeviceGUIComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericDeviceGUIComponent)
};
