#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"

class XDSPModuleComponent;

/*  The DSP schematic document of one processor. This is the part that the physical devices use
    to turn what a processor reported into a schematic document (load its schematic bytes, take
    its current values and presets, drop the card modules, save); the schematic's own subsystem
    completes the class and its row of the object factory. */
class XSchematicContainer : public XDocumentContainer
{
public:
    ~XSchematicContainer() override = default;

    // Reads the container from schematic XML bytes; false when they do not read.
    virtual bool XloadContainerXMLFromDataBuffer (const void* bytes, size_t length) = 0;
    // Takes the current value of every module's parameters from the registered physical device
    // with that ID; false at the first module that fails.
    virtual bool XsetCurrentValueFromPhysicalDevice (uint64 deviceID) = 0;
    // Stores a value into a preset of the module whose component ID is `modulePermID`; false
    // when no module has it.
    virtual bool XsetDataValueToPreset (int presetNumber, int modulePermID, int moduleType, int channel, int aux,
                                        int parameter, int value) = 0;
    // Removes every card module.
    virtual void XclearAllCardModuleFromSchematic() = 0;
    // Writes the schematic document (header, the schematic with values when `withValues`,
    // footer) through "temp_Schematic.xml" in the data folder, then over `file`.
    virtual bool XsaveSchematicXML (const File& file, bool withValues) = 0;
    // Reads the schematic from the SCHEMATIC element of the embedded resource of that name;
    // false, logged, when the resource does not parse or holds no such element.
    bool XloadContainerXMLFromResource (const char* resourceName) override = 0;
    // The schematic's name, its first IO module of object ID 3 (the microphone preamplifiers)
    // and its hardware, CPU and system modules; each module null when the schematic has none.
    virtual void XgetSchematicMicPreModules (String& name, XDSPModuleComponent*& micPre, XDSPModuleComponent*& hardware,
                                             XDSPModuleComponent*& cpu, XDSPModuleComponent*& system) = 0;

    static constexpr KorvelObjectID C_schematicContainerObjectID = 130005;

protected:
    XSchematicContainer() = default;
};
