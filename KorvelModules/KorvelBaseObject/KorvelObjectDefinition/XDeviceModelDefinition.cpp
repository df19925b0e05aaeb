#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceModelDefinition.h"

namespace
{
    StringArray xmakeModelTypeNames()
    {
        StringArray names;
        for (int n = 1; n <= XDeviceModelDefinition::C_modelTypeCount; ++n)
            names.add ("T_" + String (n));
        return names;
    }
}

const StringArray XDeviceModelDefinition::C_modelTypeNames = xmakeModelTypeNames();

namespace
{
    StringArray xmakeBoardAttributes()
    {
        StringArray names;
        for (int type = 0; type < KorvelTaldorDeviceIOBoardTypeCount; ++type)
            names.add ("IO_BOARD_T_" + String (type));
        return names;
    }

    const StringArray C_boardAttributes = xmakeBoardAttributes();
}

unsigned int XDeviceModelDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XManufacturerDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    expectedCPUFirmware = element->getStringAttribute ("CPU_FW");
    expectedAnalogFirmware = element->getStringAttribute ("ANALOG_FW");
    expectedPanelFirmware = element->getStringAttribute ("PANEL_FW");
    bootID = xreadHex16 (*element, "BOOT_ID");
    proxyObjectID = element->getIntAttribute ("PROXY_ID", 0);
    networkViewObjectID = element->getIntAttribute ("NV_GUI", 0);

    modelTypeNames.clear();
    for (const auto& attribute : C_modelTypeNames)
    {
        const String name = element->getStringAttribute (attribute);
        if (name.isNotEmpty())
            modelTypeNames.add (name);
    }

    for (int type = 0; type < KorvelTaldorDeviceIOBoardTypeCount; ++type)
        boardObjectIDs[type] = element->getIntAttribute (C_boardAttributes[type], 0);

    return id;
}
