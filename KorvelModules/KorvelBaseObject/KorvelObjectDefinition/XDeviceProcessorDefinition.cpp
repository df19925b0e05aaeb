#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"

unsigned int XDeviceProcessorDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    numberOfCores = static_cast<unsigned int> (element->getIntAttribute ("NUM_OF_DSP_CORE", 1));
    mips = static_cast<unsigned int> (element->getIntAttribute ("MAX_MIPS", 0));

    const auto amounts = xreadNumberList (*element, "MAX_MEM");
    for (int k = 0; k < KorvelDSPMemoryTypeCount && k < amounts.size(); ++k)
        memory[k] = static_cast<unsigned int> (amounts[k]);

    const auto read16 = [element] (StringRef attribute) { return static_cast<uint16> (element->getIntAttribute (attribute, 0)); };
    maxAudioIO = read16 ("MAX_AUDIO_IO");
    maxNetworkIO = read16 ("MAX_NETWORK_IO");
    maxReservedIO = read16 ("MAX_RESERVED_IO");
    maxLogicIO = read16 ("MAX_LOGIC_IO");
    maxControlIO = read16 ("MAX_CONTROL_IO");
    maxTriggerIO = read16 ("MAX_TRIGGER_IO");
    hwModuleID = read16 ("HW_MOD_ID");
    hwModuleDefinition = read16 ("HW_MOD_DEF");
    sysModuleID = read16 ("SYS_MOD_ID");
    sysModuleDefinition = read16 ("SYS_MOD_DEF");
    cpuModuleID = read16 ("CPU_MOD_ID");
    cpuModuleDefinition = read16 ("CPU_MOD_DEF");

    for (int rate : xreadNumberList (*element, "SAMPLE_RATES"))
        samplingRates.add (static_cast<KorvelDSPSamplingRate> (rate));

    return id;
}
