#pragma once

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"

/*  The registry entry of a Bellaforte DSP processor. The network view opens the processor's DSP
    control editor from what this entry hands out: the device definition cached on the proxy and
    the schematic the proxy read back from the unit. An entry without a Bellaforte DSP proxy (or
    bound to another kind) hands out nothing.

    The proxy replaces its definition and schematic whole when the unit comes online again, on a
    worker thread, so the entry never hands out the proxy's own storage: the definition comes as
    a counted reference and the schematic bytes as a copy. */
class XBellaforteDSPPhysicalDevice : public XPhysicalDevice
{
public:
    // Binds to `proxy` (see XPhysicalDevice); keeps the base's size.
    explicit XBellaforteDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XBellaforteDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;            // 410013, whatever the proxy says

    XTaldorDeviceDefinition::Ptr XgetDeviceDefinitionCache() const;     // null
    String XgetPhysicalDeviceSchematicFileName() const;                 // empty
    MemoryBlock XgetPhysicalDeviceSchematicBuffer() const;              // empty

    static constexpr int C_networkViewGUIObjectID = 410013;

private:
    XBellaforteDSPDeviceProxy* xgetProcessor() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteDSPPhysicalDevice)
};
