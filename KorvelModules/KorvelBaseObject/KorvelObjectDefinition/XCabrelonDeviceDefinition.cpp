#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceModelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XLogger.h"

const String XCabrelonDeviceDefinition::C_noProcessorString ("NO_PROCESSOR");

XCabrelonDeviceDefinition::XCabrelonDeviceDefinition()
{
    samplingRates.add (KorvelDSPSamplingRate48K);
}

unsigned int XCabrelonDeviceDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XConnectivityObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    processorName = element->getStringAttribute ("PROCESSOR", C_noProcessorString);
    physicalModel = element->getStringAttribute ("PHYSICAL_MODEL");
    bootID = xreadHex16 (*element, "BOOT_ID");
    childTemplate = element->getStringAttribute ("CHILD");

    static const char* const countAttributes[CountCount] = {
        "NUM_IN", "NUM_OUT", "NUM_NET_IN", "NUM_NET_OUT", "NUM_LOG_IN", "NUM_LOG_OUT", "MAX_IO", "MAX_NETWORK_IO",
        "MAX_RESERVED_IO", "MAX_LOGIC_IO", "HW_MOD_ID", "MAX_HW_CHNL", "HW_MOD_DEF", "SYS_MOD_ID", "MAX_SYS_CHNL",
        "SYS_MOD_DEF", "CPU_MOD_ID", "MAX_CPU_CHNL", "CPU_MOD_DEF"
    };
    for (int i = 0; i < CountCount; ++i)
        counts[i] = static_cast<uint16> (element->getIntAttribute (countAttributes[i], 0));

    mips = static_cast<unsigned int> (element->getIntAttribute ("MAX_MIPS", 0));
    memory[0] = static_cast<unsigned int> (element->getIntAttribute ("MAX_DM", 0));
    memory[2] = static_cast<unsigned int> (element->getIntAttribute ("MAX_PM", 0));
    memory[6] = static_cast<unsigned int> (element->getIntAttribute ("MAX_EM", 0));

    hwPanelName = element->getStringAttribute ("HW_PANEL_NAME");
    sysPanelName = element->getStringAttribute ("SYS_PANEL_NAME");
    cpuPanelName = element->getStringAttribute ("CPU_PANEL_NAME");
    dante = xreadFlag (*element, "DANTE");
    childDragType = element->getStringAttribute ("DEVICE_CHILD_DRAG_TYPE");
    baseName = element->getStringAttribute ("BASE_NAME");
    xloadFeatureFlags (*element, false);
    configMapping = xreadFlag (*element, "CONF_MAP");
    controlMapping = xreadFlag (*element, "CTL_MAP");
    controlDriverType = element->getIntAttribute ("CTL_DRIVER_TYPE", 0);
    controlProtocolID = element->getIntAttribute ("CTL_PCOL", 9999999);
    dspDeviceType = element->getIntAttribute ("DSP_D_TYPE", 0);

    if (bootID != 0)
    {
        deviceModel = XDefinitionLibraryManager::XgetInstance()->XgetDeviceModelDefinition (bootID);
        if (deviceModel == nullptr)
            XLogger::Xlog (XLogLevelWarning, "XCabrelonDeviceDefinition->XloadXML: cannot locate BootID for device= " + String (id)
                                                 + " ID=" + String (bootID));
    }

    static const char* const compileTypes[] = { "CABRELON_DSP", "CABRELON_TOUCH", "CABRELON_MINI", "CABRELON_PC",
                                                "CABRELON_SITE_MANAGER", "TALDOR_CONTROL", "TALDOR_DSP" };
    const String compile = element->getStringAttribute ("COMPILE_TYPE");
    compileType = 0;
    for (int i = 0; i < 7; ++i)
        if (compile == compileTypes[i])
            compileType = i + 1;

    return id;
}

int XCabrelonDeviceDefinition::XgetDeviceProxyObjectID() const noexcept
{
    return deviceModel != nullptr ? deviceModel->XgetProxyObjectID() : 0;
}

int XCabrelonDeviceDefinition::XgetDeviceNetworkViewObjectID() const noexcept
{
    return deviceModel != nullptr ? deviceModel->XgetNetworkViewObjectID() : XTaldorDeviceDefinition::C_defaultNetworkViewObjectID;
}
