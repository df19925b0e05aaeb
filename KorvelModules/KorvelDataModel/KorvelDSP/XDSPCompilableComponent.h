#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleCost.h"

class XDSPKorvelNetlist;
class XDSPKorvelPreset;
class XDSPKorvel3rdPartyControlConfig;
class XParameterDefinition;

// What a module's definition says about placing the module on a core, for one processor family
// (XDSPCompilableComponent::XgetCoreTraits); a module without a definition answers these defaults.
struct XModuleCoreTraits
{
    bool limited = false;
    int perCoreLimit = 0;
    bool singleMIPs = false;
    int singleMIPsGroup = 0;
    const int* singleDMBase = nullptr;
    int singleDMGroup = 0;
};

/*  A DSP block that is compiled into its processor's netlist: the core it runs on, what it
    costs there, its part of a compile run (reset, per-core counts, sequencing) and the words it
    writes into the netlist, preset and 3rd-party images. */
class XDSPCompilableComponent : public XDSPModuleComponent
{
public:
    XDSPCompilableComponent();
    ~XDSPCompilableComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;

    bool XreConstructIOPointsFromDefinition() override;
    bool XisSource() override;
    bool XisOutput() override;
    unsigned int XgetCoreNumber() override    { return coreNumber; }

    //==============================================================================
    // Added virtual operations, in slot order.
    virtual bool XcompileInitialization (uint16& moduleCount, uint16& ioPinCount);
    // Both arrays hold C_maxCoreCount entries, indexed by core number.
    virtual bool XupdateModuleCountAndIOPin (uint16* moduleCounts, uint16* ioPinCounts);
    // False when the block, at its level, could not be given its buffers: the compile fails then.
    virtual bool XfillInSequenceArray (int hopCount, Array<XDSPCompilableComponent*>& sequence, int& count,
                                       uint16& audioHighMark, uint16& logicHighMark);
    // The levels at which XfillInSequenceArray enters the block in the sequence, in rising order:
    // the count written to `levels` (its own output level; a block entered twice names both).
    virtual int XgetSequenceLevels (int (&levels)[2]) const noexcept    { levels[0] = outputHopCount; return 1; }
    // Appends the block's module record to its core's netlist section and answers that
    // section's write position. 0, logged, when there is no netlist or definition, or when the
    // block's points or DSP type do not fit the definition's layout: a record with a word left
    // out would shift every word after it. 0 is never a position after a record (the section
    // header alone takes 24 bytes), so callers take it as the failure.
    virtual uint16 XwriteNetlistData (XDSPKorvelNetlist* netlist, bool remap, HashMap<short, short>& audioMap,
                                      HashMap<short, short>& logicMap);
    // New numbers for the buffers of the connected outputs: those whose wires reach a block on
    // another core, then all the others.
    virtual void XreMapInterCoreIOBuffers (HashMap<short, short>& audioMap, uint16& audioNext,
                                           HashMap<short, short>& logicMap, uint16& logicNext);
    virtual void XreMapOtherIOBuffers (HashMap<short, short>& audioMap, uint16& audioNext,
                                       HashMap<short, short>& logicMap, uint16& logicNext);

    //==============================================================================
    bool XwriteNetlistParam (unsigned int& parameterCount, unsigned int& dynamicCount, XDSPKorvelNetlist* netlist);
    bool XwritePresetData (uint16 presetID, XDSPKorvelPreset* preset);
    bool Xwrite3rdPartyControlConfigData (XDSPKorvel3rdPartyControlConfig* config);

    //==============================================================================
    bool XisLimitedObject();
    int XgetModulePerCoreLimit (KorvelDSPType type);
    bool XisSingleMIPs (KorvelDSPType type);
    int XgetSingleMIPsGroup (KorvelDSPType type);
    int XgetSingleDMGroup (KorvelDSPType type);
    const int* XgetSingleDMBase (KorvelDSPType type);
    // The six answers above for one processor family, from one look-up of the definition: the
    // placing of modules on cores asks them all of every module, several times over.
    XModuleCoreTraits XgetCoreTraits (KorvelDSPType type);

    XDSPCompilableComponent* XasDSPCompilableComponent() noexcept override    { return this; }

    unsigned int XgetDSPCore() const noexcept    { return coreNumber; }
    // False (logged, the core kept) for a core past the processor's cores.
    bool XsetDSPCore (unsigned int core);
    void XsetModuleHardwareChannels (uint16 inputs, uint16 outputs) noexcept
    {
        hardwareInputs = inputs;
        hardwareOutputs = outputs;
    }

    void XcalculateModuleResource (unsigned int coreMIPS, unsigned int* coreMemory, KorvelDSPSamplingRate rate);
    void XgetModuleResource (unsigned int& mips, unsigned int* memory) const;
    double XgetMIPSPercentage() const noexcept          { return figures.mipsPercentage; }
    double XgetMemoryPercentage (int kind) const noexcept
    {
        return isPositiveAndBelow (kind, (int) KorvelDSPMemoryTypeCount) ? figures.memoryPercentage[kind] : 0.0;
    }

    // The netlist word of a point's IO buffer: with remapping, a buffer of 0x1000 or more by its
    // new number (0 when the map lacks it); logic and control buffers carry bit 15.
    static uint16 XgetBufferWord (int ioType, uint16 buffer, bool remap, const HashMap<short, short>& audioMap,
                                  const HashMap<short, short>& logicMap);
    // Gives the buffer the counter's next number unless the map holds it already.
    static void XassignNewBufferNumber (HashMap<short, short>& map, uint16 buffer, uint16& next);

    // The IO pins the block counts on its core.
    uint16 XgetIOPinCount() const noexcept;

    // The cores a processor has; the per-core arrays of a compile are this long.
    static constexpr unsigned int C_maxCoreCount = 2;

    static const String C_compileCoreTag;     // " CORE=\""
    static const String C_compileMIPSTag;     // " MIPS=\""
    static const String C_compileMemoryTag;   // " Memory=\""

protected:
    XDSPModuleDefinition* moduleDefinition = nullptr;   // not owned
    uint16 hardwareInputs = 0;
    uint16 hardwareOutputs = 0;
    unsigned int coreNumber = 0;
    XDSPModuleCost::XFigures figures;

    // Looks the definition up again; null without one.
    XDSPModuleDefinition* xrefreshModuleDefinition();
    // One compile reset of the block and its points.
    bool xresetForCompile (uint16& moduleCount, uint16& ioPinCount);
    // The block's own part of a sequencing step: counted, marked ready, appended and assigned.
    bool xenterSequence (int hopCount, Array<XDSPCompilableComponent*>& sequence, int& count,
                         uint16& audioHighMark, uint16& logicHighMark);

    // The parameter walk shared by the netlist and preset writers: channel bound R, aux bound A.
    int xgetChannelBound();
    int xgetAuxBound() const noexcept;
    // Visits, in the fixed order, every parameter its duplication policy writes; a missing
    // parameter definition is logged with the prefix. False as soon as the visitor fails.
    template <typename Visit>
    bool xwalkParameters (const XDSPModuleDefinition& definition, const char* logPrefix, Visit&& visit);

private:
    // The hardware word written beside a point of a physical IO block: the processor channel a
    // schematic channel is tied to. False, logged, when there is none to write.
    bool xgetHardwareWord (int ioType, bool output, int repetition, int pointIndex, bool networkIO,
                           bool expanderNetworkIO, uint16& word);
    void xremapOutputBuffers (bool interCoreOnly, const char* operation, HashMap<short, short>& audioMap,
                              uint16& audioNext, HashMap<short, short>& logicMap, uint16& logicNext);

    JUCE_LEAK_DETECTOR (XDSPCompilableComponent)
};
