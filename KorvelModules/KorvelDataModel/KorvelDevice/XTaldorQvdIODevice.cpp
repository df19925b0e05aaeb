#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"

XTaldorQvdIODevice::XTaldorQvdIODevice (XPhysicalDevice* physicalDevice)
    : XTaldorDSPDevice (physicalDevice)
{
}

XTaldorQvdIODevice::~XTaldorQvdIODevice() = default;

XBaseObject* XTaldorQvdIODevice::XcreateDefaultChild()
{
    // The template schematic, added and given the model's hardware description.
    auto* schematic = xcreateTemplateSchematic ("XTaldorQvdIODevice::XcreateDefaultChild: Error creating child schematic");
    if (schematic == nullptr)
        return nullptr;

    // A wall plate has no network GPIO and no preset triggers, whatever its model says.
    xplaceDanteCard (*schematic);
    return schematic;
}

void XTaldorQvdIODevice::XgetSystemModules (XDSPModuleComponent*& hardware, XDSPModuleComponent*& system,
                                            XDSPModuleComponent*& cpu) const
{
    hardware = system = cpu = nullptr;

    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
        return;

    String name;
    XDSPModuleComponent* micPre = nullptr;
    schematic->XgetSchematicMicPreModules (name, micPre, hardware, cpu, system);
}
