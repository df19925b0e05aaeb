#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModuleComponentListener.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelUtility/XUtility.h"
#include <functional>
#include <memory>

class XBaseDevice;
class XDSP3rdPartyConfigData;
class XDSPCompilableComponent;
struct XModuleCoreTraits;
class XDSPKorvel3rdPartyControlConfig;
class XDSPKorvelNetlist;
class XDSPKorvelPreset;
class XDSPModuleComponent;
class XDSPPhysicalIOCardComponent;
class XModuleValue;
class XPhysicalDevice;
class XUniqueAudioIOBufferID;
class XUniqueLogicIOBufferID;
class XUniqueName;

/*  The DSP schematic document of one processor: the DSP modules the user places and wires, the
    card modules that stand for the processor's IO cards, the four fixed modules of the processor
    (hardware, CPU, and one system module per core, held beside the children rather than among
    them), the facts the owning device pushes in (DSP type, cores, sampling rate, capacities) and
    the resource use computed from them. It reads and writes itself as a SCHEMATIC element, as a
    schematic file, from an embedded template and from the bytes a processor reports, keeps the
    card modules in step with the device's slots, routes preset and 3rd-party requests to its
    modules, and is validated and compiled into the device's images.

    The operations a device calls are virtual so that a recording stand-in can take the
    schematic's place in the devices' own tests. */
class XSchematicContainer : public XDocumentContainer,
                            public XModuleComponentListener
{
public:
    XSchematicContainer();
    ~XSchematicContainer() override;

    //==============================================================================
    // Container and object operations.
    void XcontainerClone (XBaseContainer* target) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;
    bool XloadContainerXMLFromDataBuffer (unsigned char* data, unsigned int size) override;
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;
    XBaseObject* XgetChildComponent (unsigned short componentID) override;
    const String& XgetChildComponentName (unsigned short componentID) override;
    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XDocumentContainer::XremoveChild;
    bool XpropagateChildModifiedState (bool modified) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XloadXML (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;

    // The schematic listens to its own DSP modules.
    void XcurrentValueUpdatedHandler (unsigned int key, bool all) override;
    void XnumOfFrequencyBandUpdatedHandler (unsigned int count) override;
    void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override;

    //==============================================================================
    // Files, resources and buffers.

    // Reads the container from schematic XML bytes (the image a processor reports); false,
    // logged, when there are none, they do not parse or hold no SCHEMATIC element.
    virtual bool XloadContainerXMLFromDataBuffer (const void* bytes, size_t length);
    // Builds the modules of a Bellaforte processor's JSON module list, one column at x 10.
    bool XloadContainerAWJsonFromDataBuffer (const void* bytes, size_t length);
    // Writes the schematic document (header, the schematic with values when `withValues`,
    // footer) to a temporary file beside `file`, then renames it over `file`; a failed save
    // leaves `file` as it was.
    virtual bool XsaveSchematicXML (const File& file, bool withValues);
    // The schematic without values as a working file, read back at once and deleted: made anew
    // at its own name, its owner's alone from its first byte, checked whole, neither synced nor
    // renamed over a file (which would have the file system write it to the disk first).
    virtual bool XsaveSchematicWorkingFile (const File& file);
    bool XsaveSchematicXML (const String& path, bool withValues);
    // Reads the SCHEMATIC child of the root of a schematic document; false, logged, when the
    // file is missing, does not parse or has no such child.
    virtual bool XloadSchematicXML (const File& file);
    // The same for a path, after checking that the file's header names a schematic file; any
    // other kind is refused with a warning box.
    bool XloadSchematicXML (const String& path);

    //==============================================================================
    // Device facts.
    virtual KorvelDSPType XgetDSPDeviceType()                   { return dspType; }
    unsigned int XgetNumberOfDSPCore() const noexcept           { return numberOfDSPCore; }
    virtual KorvelDSPSamplingRate XgetDSPSamplingRate()         { return samplingRate; }
    virtual void XsetDSPSamplingRate (KorvelDSPSamplingRate rate)    { samplingRate = rate; }
    virtual void XsetHardwarePanelName (const String& name)     { hardwarePanelName = name; }
    const String& XgetHardwarePanelName() const noexcept        { return hardwarePanelName; }
    virtual void XsetHardwareModuleNumberOfIO (uint16 hardware, uint16 system, uint16 cpu, uint16 micPre, uint16 logicOut);
    virtual void XsetDSPDeviceType (KorvelDSPType type, unsigned int coreCount);
    virtual void XsetDeviceResource (unsigned int mips, const unsigned int* memory, uint16 maxAudio, uint16 maxNetwork,
                                     const Array<KorvelDSPSamplingRate>& rates);

    // The panel name, the first analog input module (object ID 3) and the fixed modules; each
    // module null when the schematic has none.
    virtual void XgetSchematicMicPreModules (String& name, XDSPModuleComponent*& micPre, XDSPModuleComponent*& hardware,
                                             XDSPModuleComponent*& cpu, XDSPModuleComponent*& system);
    void XgetSchematicMIPsModules (XDSPCompilableComponent*& system, XDSPModuleComponent*& systemCore2);

    // The fixed modules (null when absent).
    XDSPCompilableComponent* XgetHardwareModule() const noexcept    { return hardwareModule.get(); }
    XDSPCompilableComponent* XgetCPUModule() const noexcept         { return cpuModule.get(); }
    XDSPCompilableComponent* XgetSystemModule() const noexcept      { return systemModule.get(); }
    XDSPModuleComponent* XgetSystemModuleCore2() const noexcept     { return systemModuleCore2.get(); }

    // The resource figures as last computed or read, per core (0 or 1) and memory kind.
    double XgetMIPSUsage (int core) const noexcept;
    double XgetMemoryUsage (int core, int kind) const noexcept;
    double XgetPhantomPower() const noexcept                        { return phantomPower; }
    unsigned int XgetAudioIOBuffer() const noexcept                 { return audioIOBuffer; }
    unsigned int XgetLogicIOBuffer() const noexcept                 { return logicIOBuffer; }
    bool XisResourceChanged() const noexcept                        { return resourceChanged; }
    const Array<KorvelDSPSamplingRate>& XgetSupportedSamplingRates() const noexcept    { return supportedSamplingRates; }

    //==============================================================================
    // IO-card slots (DSP type 1): option slots 0 to 24 and the trigger slot 32 through the card
    // replace, the network slots 31, 33 and 34 through the network replace; 9999999 empties
    // the slot. False, logged, when the schematic refuses.
    virtual bool XreplaceCardModuleToSchematic (KorvelObjectID cardModuleID, int slot, int points);
    virtual bool XreplaceNetworkCardModuleToSchematic (KorvelObjectID cardModuleID, int slot, int points);
    // Empties slots 1 to 24, then 31, 33, 34 and 32.
    virtual void XclearAllCardModuleFromSchematic();
    bool XgetCardModuleDetail (int slot, KorvelObjectID& objectID, bool& isInput, int& points, int& x, int& y);

    // Physical IO points of the device (labels and counts) onto the card or IO modules.
    virtual void XsetPhysicalIOCardModulePointLabel (KorvelIOType type, KorvelIOBehavior behaviour, int index,
                                                     const String& label);
    virtual void XsetIOModulePointLabel (KorvelIOType type, KorvelIOBehavior behaviour, int index, const String& label);
    virtual void XsetAvailablePhysicalIO (KorvelIOType type, int inputs, int outputs);

    //==============================================================================
    // Compile, resources and validation; problems are appended to the message, one line each.
    virtual bool XcompileSchematic (XBaseDevice* device, XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                    XDSPKorvel3rdPartyControlConfig* configuration, KorvelResultStatus& status,
                                    String& message);
    virtual bool XvalidateSchematic (XBaseDevice* device, KorvelResultStatus& status, String& message);
    virtual bool XvalidateDSPModules (XBaseDevice* device, XPhysicalDevice* physicalDevice, String& message);
    virtual bool XreValidateDSPModule (const String& processorName, String& message);
    bool XvalidateDSPModuleExclusiveID (const Array<int>& definitionIDs, String& message);
    bool XcheckParentDeviceCardConfig (KorvelDSPSamplingRate rate, String& message);
    void XremoveInvalidParentDeviceCardConfig (KorvelDSPSamplingRate rate);
    // Recounts every module's resources into the figures.
    virtual void XupdateSchematicResource();
    bool XcheckDSPModuleCountReached (KorvelObjectID objectID, unsigned int maximum);
    unsigned int XcheckNumberOfLimitedPowerDSPParameter();

    //==============================================================================
    // Presets (0 to 199) and 3rd-party control configurations of the modules, in the order:
    // hardware, system, system core 2, CPU, then the DSP module children.
    virtual bool XhasPresetDefined (uint16 preset);
    virtual bool XsetCurrentValueToPreset (uint16 preset);
    // Takes the current value of every module's parameters from the registered physical device
    // with that ID; false at the first module that fails.
    virtual bool XsetCurrentValueFromPhysicalDevice (uint64 deviceID);
    virtual bool XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset);
    virtual bool XremovePresetValues (uint16 preset);
    virtual bool XapplyOfflinePreset (uint16 preset);
    virtual void XfillSchematicPresetList (Array<XModuleValue*>& list, uint16 preset, const String& deviceName);
    bool XsetDataValueToPreset (uint16 preset, uint16 moduleComponentID, uint8 moduleType, uint8 channel, uint8 aux,
                                uint8 parameter, var& value);
    // The same with plain numbers, as a processor's preset image gives them.
    virtual bool XsetDataValueToPreset (int preset, int moduleComponentID, int moduleType, int channel, int aux,
                                        int parameter, int value);

    virtual bool Xhas3rdPartyConfigDefined();
    virtual void Xcheck3rdPartyControlConfigCount (unsigned int& count);
    virtual void Xregenerate3rdPartyControlNameChecker (XUniqueName& names);
    virtual void XfillSchematic3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter,
                                                          unsigned short deviceComponentID, const String& deviceName);
    virtual bool Xset3rdPartyControlConfig (int index, uint16 moduleComponentID, const String& name, XUniqueName& names,
                                            unsigned int& count);
    // Module component ID 0 removes the entry from every module.
    virtual bool Xremove3rdPartyControlConfig (int index, uint16 moduleComponentID, XUniqueName& names,
                                               unsigned int& count);
    bool Xremove3rdPartyControlConfig (uint16 moduleComponentID, XUniqueName& names, unsigned int& count);
    bool Xremove3rdPartyControlConfig (XUniqueName& names, unsigned int& count);

    //==============================================================================
    static constexpr KorvelObjectID C_schematicContainerObjectID = 130005;
    static constexpr KorvelObjectID C_schematicEditorObjectID = 220001;
    static constexpr KorvelObjectID C_noCardObjectID = 9999999;
    // Resource figures exist for this many cores.
    static constexpr int C_maxResourceCore = 2;
    static constexpr int C_memoryKindCount = 7;

    static const String C_allowedXMLNode[1];
    static const String C_fixedModuleTags[4];       // the four wrappers below, read by the schematic itself
    static const String C_schematicTag;             // "SCHEMATIC"
    static const String C_cpuModuleTag;             // "CPU_COMP"
    static const String C_hardwareModuleTag;        // "HW_COMP"
    static const String C_systemModuleTag;          // "SYS_COMP"
    static const String C_systemModuleCore2Tag;     // "SYS_COMP_CORE2"
    static const String C_schematicDSPTypeTag;      // " DSP_TYPE=\""
    static const String C_schematicNumOfDSPCoreTag; // " NUM_DSP_CORE=\""
    static const String C_schematicSamplingRate;    // " SAMPLING_RATE=\""
    static const String C_compileMIPSTag;           // " MIPS=\""
    static const String C_compileMemoryTags[C_memoryKindCount];   // " Memory1=\"" .. " Memory7=\""
    static const String C_compilePhatomTag;         // " Phatom=\""
    static const String C_compileAudioIOBufferTag;  // " AUDIO_IO_BUFFER=\""
    static const String C_compileLogicIOBufferTag;  // " LOGIC_IO_BUFFER=\""
    static const String C_modelTag;                 // " MODEL=\""
    static const String C_fileHashTag;              // " FILE_HASH=\""
    static const String C_memoryKindNames[C_memoryKindCount];     // "Data Mem A" .. "External Mem"

protected:
    // Only DSP modules and the drawing elements the palette offers beside them: anything else
    // would be written under a tag of its own, or be a block no compile of the processor knows.
    bool xacceptsChildObject (const XBaseObject& child) const override;

private:
    //==============================================================================
    // The module order of the preset and 3rd-party operations: the fixed modules present
    // (hardware, system, system core 2, CPU), then the DSP module children.
    Array<XDSPModuleComponent*> xgetModulesInPresetOrder();
    XDSPModuleComponent* xfindModuleByComponentID (uint16 componentID);
    // Runs the step on every module in that order; false at the first module whose step fails.
    bool xeveryModuleSucceeds (const std::function<bool (XDSPModuleComponent&)>& step);
    // The whole-schematic accounting with the schematic's own buffer counts; the totals are dropped.
    void xrecomputeResource (bool recalculate);
    // Gives every card child the fixed modules they reset when they leave.
    void xrenewCardSystemModules();
    // The text of one resource figure: the value of each core written, blank-separated.
    String xresourceFigureText (const std::function<double (int core)>& valueOf) const;
    // Reads one fixed-module wrapper; false, logged, when it does not load.
    bool xloadFixedModule (XmlElement& wrapper, int which);
    bool xwriteFixedModules (FileOutputStream* stream, bool first, bool second, bool third);
    bool xloadSchematicElement (XmlElement* root, const String& logPrefix);
    // The schematic document through the one writer with these options.
    bool xsaveSchematic (const File& file, bool withValues, const XUtility::XFileWriteOptions& options);

    // Card slots.
    bool xclearCardModuleFromSchematic (int slot);
    // The replace of 9999999: the slot emptied and the cards renumbered; false when nothing was there.
    bool xemptySlot (int slot);
    void xreOrderCardModulesInSchematic();
    // Makes the card, sizes it and adds it where `place` puts it: `place` is given the card's
    // height and its width in the room a place leaves it, and gives the card's area.
    using XCardPlacer = std::function<Rectangle<int> (int height, const std::function<int (int room)>& widthIn)>;
    bool xplaceCardModule (KorvelObjectID objectID, int slot, int points, const XCardPlacer& place);
    void xputLabelOnCard (XDSPPhysicalIOCardComponent& card, KorvelIOBehavior behaviour, int index, const String& label);

    //==============================================================================
    // Compile, resources and validation.
    void xreGenerateSchematicResource (bool recalculate, int audioBuffers, int logicBuffers, unsigned int& mipsUsed,
                                       unsigned int* memoryUsed);

    //==============================================================================
    std::unique_ptr<XDSPCompilableComponent> hardwareModule;
    std::unique_ptr<XDSPCompilableComponent> cpuModule;
    std::unique_ptr<XDSPCompilableComponent> systemModule;
    std::unique_ptr<XDSPModuleComponent> systemModuleCore2;
    String hardwarePanelName;
    KorvelDSPType dspType = KorvelDSPTypeCabrelon;
    // As read or pushed; the accounting, assignment and compile use 1 or 2 of it.
    unsigned int numberOfDSPCore = 1;
    KorvelDSPSamplingRate samplingRate = KorvelDSPSamplingRate48K;
    Array<KorvelDSPSamplingRate> supportedSamplingRates;
    unsigned int deviceMIPS = 0;
    unsigned int deviceMemory[C_memoryKindCount] = {};
    unsigned int maxAudioIO = 0;
    unsigned int maxNetworkIO = 0;
    double mipsUsage[C_maxResourceCore] = {};
    double memoryUsage[C_maxResourceCore][C_memoryKindCount] = {};
    double phantomPower = -1.0;
    unsigned int audioIOBuffer = 0;
    unsigned int logicIOBuffer = 0;
    bool resourceChanged = true;

    //==============================================================================
    // Compile, resources and validation

    // The tallies of one core while modules are placed on it: the single-MIPS and single
    // data-memory groups already counted, and the instances each limited module kind may still add.
    struct XCoreTallies
    {
        Array<int> mipsGroups;
        Array<int> memoryGroups;
        HashMap<int, int> instanceBudget { 101 };

        void xclear();
    };

    // One step run with the buffer pools of the schematic's family installed: the first free
    // audio and logic buffers, and the two pools.
    using XCompileStep = std::function<bool (uint16 nextAudio, uint16 nextLogic, XUniqueAudioIOBufferID& audioPool,
                                             XUniqueLogicIOBufferID& logicPool)>;

    // A resource figure as the messages show it: at most six significant digits, no trailing zeros.
    static String xformatResourceFigure (double value);
    bool xisKnownDSPType (const char* operation, KorvelResultStatus& status) const;
    // The fixed modules that compile, in the order cpu, hardware, system, system core 2.
    Array<XDSPCompilableComponent*> xgetFixedModulesInCompileOrder() const;
    Array<XDSPCompilableComponent*> xgetDSPModuleChildren();
    // Makes the pools of the family, places the IO cards' buffers and runs the step with the
    // pools installed as the compile environment, taken down again on every way out.
    bool xrunInCompileEnvironment (XBaseDevice* device, const char* operation, KorvelResultStatus& status, const XCompileStep& step);
    bool xpreCompileSchematic (XBaseDevice* device, Array<XDSPCompilableComponent*>& sequence, XDSPKorvelNetlist* netlist,
                               uint16& moduleCount, uint16& pinCount, uint16& nextAudio, uint16& nextLogic,
                               uint16& lastInterCoreAudio, uint16& lastInterCoreLogic, bool& multiCore,
                               HashMap<short, short>& audioRemap, HashMap<short, short>& logicRemap, bool checkLimits,
                               KorvelResultStatus& status, String& message);
    bool xgenerateSchematicNetlist (XBaseDevice* device, const Array<XDSPCompilableComponent*>& sequence,
                                    const Array<XDSPCompilableComponent*>& idOrdered, XDSPKorvelNetlist* netlist, unsigned int cores,
                                    uint16 nextAudio, uint16 nextLogic, uint16& lastInterCoreAudio, uint16& lastInterCoreLogic,
                                    bool multiCore, HashMap<short, short>& audioRemap, HashMap<short, short>& logicRemap,
                                    KorvelResultStatus& status, String& message);
    bool xgeneratePresetData (XBaseDevice* device, const Array<XDSPCompilableComponent*>& idOrdered, XDSPKorvelPreset* preset,
                              KorvelResultStatus& status, String& message);
    bool xgenerate3rdPartyConfigData (XBaseDevice* device, const Array<XDSPCompilableComponent*>& idOrdered,
                                      XDSPKorvel3rdPartyControlConfig* configuration, KorvelResultStatus& status, String& message);
    void xreGenerateSchematicMultiCoreResource (bool recalculate, int audioBuffers, int logicBuffers,
                                                const Array<XDSPCompilableComponent*>& sequence, bool& overflow, String& message);
    // Each takes the module's answers for the schematic's family (XgetCoreTraits), asked once
    // per module and step.
    void xobtainComponentResource (XDSPCompilableComponent* module, const XModuleCoreTraits& traits, bool recalculate,
                                   unsigned int& mips, unsigned int* memory, const XCoreTallies& tallies);
    bool xcheckOverObjectPerCoreLimit (XDSPCompilableComponent* module, const XModuleCoreTraits& traits,
                                       const XCoreTallies& tallies);
    void xassignObjectPerCoreLimit (XDSPCompilableComponent* module, const XModuleCoreTraits& traits,
                                    XCoreTallies& tallies);
    // 1 or 2: the cores the figures, the assignment and the netlist count.
    unsigned int xgetAccountedCoreCount() const noexcept;
    // The sampling rate, or 48 kHz (logged) when it lies outside the rate table.
    KorvelDSPSamplingRate xgetCheckedSamplingRate (const char* operation) const;
    // Data memory A that the processor keeps for the IO buffers.
    unsigned int xgetReservedDataMemory (int audioBuffers, int logicBuffers) const noexcept;
    // A use of one memory kind in percent of what a core has for modules.
    double xgetMemoryPercentage (double used, int kind, unsigned int reserved) const noexcept;
    bool xvalidateModules (const String& processor, bool checkRate, String& message);
    // Gives each IO card the first processor buffer of its kind; false when a card's points
    // would then lie past the buffer numbers. The device's IO counts do not change the offsets.
    bool xupdatePhysicalIOCardIOBufferPosition (uint16 audio, uint16 network, uint16 logic, uint16 control, uint16 trigger);

    JUCE_LEAK_DETECTOR (XSchematicContainer)
};
