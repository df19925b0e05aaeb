#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XBaseDevice;
class XDSP3rdPartyConfigData;
class XDSPKorvel3rdPartyControlConfig;
class XDSPKorvelNetlist;
class XDSPKorvelPreset;
class XDSPModuleComponent;
class XModuleValue;
class XPhysicalDevice;
class XUniqueName;

/*  The DSP schematic document of one processor. This is the part that the physical devices use
    to turn what a processor reported into a schematic document (load its schematic bytes, take
    its current values and presets, drop the card modules, save), and the part that a processor
    device uses to describe its hardware to the schematic, put its cards in, compile, validate,
    import a design and pass preset and 3rd-party requests to the modules. The schematic's own
    subsystem completes the class and its row of the object factory. */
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

    //==============================================================================
    // What the processor device uses.

    // Reads the SCHEMATIC child of the root of a schematic document; false, logged, when the
    // file is missing or has no such child.
    virtual bool XloadSchematicXML (const File& file) = 0;

    // The processor family and the sampling rate the schematic is designed for.
    virtual KorvelDSPType XgetDSPDeviceType() = 0;
    virtual KorvelDSPSamplingRate XgetDSPSamplingRate() = 0;
    virtual void XsetDSPSamplingRate (KorvelDSPSamplingRate rate) = 0;

    // The model's hardware description, as the device definition gives it.
    virtual void XsetHardwarePanelName (const String& name) = 0;
    virtual void XsetHardwareModuleNumberOfIO (uint16 hardware, uint16 system, uint16 cpu, uint16 micPre,
                                               uint16 logicOut) = 0;
    virtual void XsetDSPDeviceType (KorvelDSPType type, unsigned int coreCount) = 0;
    virtual void XsetDeviceResource (unsigned int mips, const unsigned int* memory, uint16 maxAudioIO, uint16 maxNetworkIO,
                                     const Array<KorvelDSPSamplingRate>& rates) = 0;
    // Recomputes every module's resources.
    virtual void XupdateSchematicResource() = 0;
    // Checks every module against the processor; false with one problem line per module.
    virtual bool XreValidateDSPModule (const String& processorName, String& message) = 0;

    // Card modules: option slots 1 to 24 and the preset trigger slot 32, and the network slots
    // 31, 33 and 34; 9999999 clears the slot. False when the schematic refuses.
    virtual bool XreplaceCardModuleToSchematic (KorvelObjectID cardModuleID, int slot, int points) = 0;
    virtual bool XreplaceNetworkCardModuleToSchematic (KorvelObjectID cardModuleID, int slot, int points) = 0;
    // The label of the n-th point of that type on the card of the opposite behaviour.
    virtual void XsetPhysicalIOCardModulePointLabel (KorvelIOType type, KorvelIOBehavior behaviour, int ordinal,
                                                     const String& label) = 0;

    // Compile and validation; problems are appended to the message, one line each.
    virtual bool XvalidateSchematic (XBaseDevice* device, KorvelResultStatus& status, String& message) = 0;
    virtual bool XvalidateDSPModules (XBaseDevice* device, XPhysicalDevice* physicalDevice, String& message) = 0;
    virtual bool XcompileSchematic (XBaseDevice* device, XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                    XDSPKorvel3rdPartyControlConfig* configuration, KorvelResultStatus& status,
                                    String& message) = 0;

    // Presets of the modules (0 to 199).
    virtual bool XapplyOfflinePreset (uint16 preset) = 0;
    virtual bool XhasPresetDefined (uint16 preset) = 0;
    virtual bool XsetCurrentValueToPreset (uint16 preset) = 0;
    virtual bool XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset) = 0;
    virtual bool XremovePresetValues (uint16 preset) = 0;
    virtual void XfillSchematicPresetList (Array<XModuleValue*>& list, uint16 preset, const String& deviceName) = 0;

    // 3rd-party control configurations of the modules; the device keeps the name registry and
    // the count of all its schematics, and every set and remove passes both.
    virtual bool Xhas3rdPartyConfigDefined() = 0;
    virtual void Xcheck3rdPartyControlConfigCount (unsigned int& count) = 0;
    virtual void Xregenerate3rdPartyControlNameChecker (XUniqueName& names) = 0;
    virtual void XfillSchematic3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter,
                                                          unsigned short deviceComponentID, const String& deviceName) = 0;
    virtual bool Xset3rdPartyControlConfig (int index, uint16 moduleComponentID, const String& name, XUniqueName& names,
                                            unsigned int& count) = 0;
    // Module component ID 0 removes the entry from every module.
    virtual bool Xremove3rdPartyControlConfig (int index, uint16 moduleComponentID, XUniqueName& names,
                                               unsigned int& count) = 0;

    static constexpr KorvelObjectID C_schematicContainerObjectID = 130005;

protected:
    XSchematicContainer() = default;
};
