/*
 * Answers for a DSP processor by asking the bound proxy anew at each call. Nothing is stored here,
 * so an answer reflects what the proxy holds at that moment.
 */
#include "KorvelDataModel/KorvelPhysicalDevice/XBellaforteDSPPhysicalDevice.h"

XBellaforteDSPPhysicalDevice::XBellaforteDSPPhysicalDevice (XDeviceProxy* boundProxy)
    : XPhysicalDevice (boundProxy)
{
}

XBellaforteDSPPhysicalDevice::~XBellaforteDSPPhysicalDevice() = default;

XBellaforteDSPDeviceProxy* XBellaforteDSPPhysicalDevice::xgetProcessor() const
{
    // The cast gives null for a missing proxy and for one of another kind alike, so each getter
    // needs a single test before it falls back on its empty answer.
    return dynamic_cast<XBellaforteDSPDeviceProxy*> (XgetDeviceProxy());
}

int XBellaforteDSPPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

XTaldorDeviceDefinition::Ptr XBellaforteDSPPhysicalDevice::XgetDeviceDefinitionCache() const
{
    auto* processor = xgetProcessor();
    return processor != nullptr ? processor->XgetDeviceDefinitionCache() : nullptr;
}

String XBellaforteDSPPhysicalDevice::XgetPhysicalDeviceSchematicFileName() const
{
    auto* processor = xgetProcessor();
    return processor != nullptr ? processor->XgetDeviceSchematicFileName() : String();
}

MemoryBlock XBellaforteDSPPhysicalDevice::XgetPhysicalDeviceSchematicBuffer() const
{
    auto* processor = xgetProcessor();
    return processor != nullptr ? processor->XgetDeviceSchematicBuffer() : MemoryBlock();
}
