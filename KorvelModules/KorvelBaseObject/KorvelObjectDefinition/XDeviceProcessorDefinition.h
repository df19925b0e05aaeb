#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"

/*  One DSP processor platform: its cores, processing and memory budget, IO limits, the IDs of
    its hardware, system and CPU modules and the sampling rates it runs at. Only the root
    attributes are written or cloned. */
class XDeviceProcessorDefinition : public XObjectDefinition
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDeviceProcessorDefinition>;

    XDeviceProcessorDefinition() = default;
    ~XDeviceProcessorDefinition() override = default;

    // The root attributes, then the processor's own; integers are kept in the width of their field.
    unsigned int XloadXML (XmlElement* element) override;

    unsigned int XgetNumberOfDSPCore() const noexcept     { return numberOfCores; }
    unsigned int XgetDeviceMIPs() const noexcept          { return mips; }
    const unsigned int* XgetDeviceMemory() const noexcept { return memory; }
    uint16 XgetMaxAudioIO() const noexcept                { return maxAudioIO; }
    uint16 XgetMaxNetworkIO() const noexcept              { return maxNetworkIO; }
    uint16 XgetMaxReservedIO() const noexcept             { return maxReservedIO; }
    uint16 XgetMaxLogicIO() const noexcept                { return maxLogicIO; }
    uint16 XgetMaxControlIO() const noexcept              { return maxControlIO; }
    uint16 XgetMaxTriggerIO() const noexcept              { return maxTriggerIO; }
    uint16 XgetHWModuleID() const noexcept                { return hwModuleID; }
    uint16 XgetHWModuleDefinition() const noexcept        { return hwModuleDefinition; }
    uint16 XgetSysModuleID() const noexcept               { return sysModuleID; }
    uint16 XgetSysModuleDefinition() const noexcept       { return sysModuleDefinition; }
    uint16 XgetCPUModuleID() const noexcept               { return cpuModuleID; }
    uint16 XgetCPUModuleDefinition() const noexcept       { return cpuModuleDefinition; }
    const Array<KorvelDSPSamplingRate>& XgetSupportedSamplingRate() const noexcept    { return samplingRates; }

private:
    unsigned int numberOfCores = 1;
    unsigned int mips = 0;
    unsigned int memory[KorvelDSPMemoryTypeCount] = {};
    uint16 maxAudioIO = 0;
    uint16 maxNetworkIO = 0;
    uint16 maxReservedIO = 0;
    uint16 maxLogicIO = 0;
    uint16 maxControlIO = 0;
    uint16 maxTriggerIO = 0;
    uint16 hwModuleID = 0;
    uint16 hwModuleDefinition = 0;
    uint16 sysModuleID = 0;
    uint16 sysModuleDefinition = 0;
    uint16 cpuModuleID = 0;
    uint16 cpuModuleDefinition = 0;
    Array<KorvelDSPSamplingRate> samplingRates;

    JUCE_LEAK_DETECTOR (XDeviceProcessorDefinition)
};
