#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XDSPKorvelNetlist;
class XDSPModuleDefinition;

/*  A control-logic block that the schematic compiles: the schematic drives the steps of a compile
    over its blocks in a fixed order (initialise, take hop counts, sequence level by level, number,
    write parameters); each block supplies its part of every step from its module definition.

    It records the IO buffer of every input and output point (the tables are as long as the
    points: a holder with 64 groups has 65 inputs) and the dynamic ID, its place in processing
    order; both are kept in the schematic file.

    The compile steps are virtual so that the schematic's own tests can script blocks. */
class XCTLCompilableComponent : public XCTLModuleComponent
{
public:
    ~XCTLCompilableComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;

    bool XisSource() override;
    bool XisOutput() override;
    // A block that is both a source and an output still runs after everything else; only the
    // feedback block kind, which says so itself, keeps its place.
    bool XisFeedback() override    { return false; }
    uint16 XgetNextIOBuffer (int ioType, uint16& spare, uint16& largestBuffer) override;
    void XreleaseIOBuffer (int ioType, uint16 buffer) override;
    // Nothing: a block's buffers are never given back within a compile, so there is no walk
    // over the wires to find out who still reads them.
    void XreleaseAllInputPointIOBuffers() override    {}
    uint16 XgetEmptyInputIOBuffer (int ioType, uint16& spare, uint16& largestBuffer) override;
    uint16 XgetEmptyOutputIOBuffer (int ioType, uint16& spare, uint16& largestBuffer) override;
    KorvelDSPType XgetDSPDeviceType() override;
    XCTLCompilableComponent* XasCTLCompilableComponent() noexcept final    { return this; }

    // True while the pending flag is set or the buffer of any input point was updated this pass.
    bool XneedToProcessModule (bool* updatedFlags) override;

    //==============================================================================
    // Compile steps.

    // True while the block's compile steps are the ones this class and its bases define (the
    // steps below, the hop walk, the buffer assignment and its release): the schematic then runs
    // them for all such blocks in one pass over tables of its own (XCTLSequencePass) and
    // leaves every block, point and wire as the steps would. A kind that changes a step answers
    // false and the schematic drives each step on each block.
    virtual bool XrunsTheCommonCompileSteps() const    { return true; }

    // Resets the block for one compile: counts itself into the module count and its points into
    // the pin count, takes hop count -1, clears its sequence flags and readies its points. False
    // (logged, nothing counted) when the block has no module definition.
    virtual bool XcompileInitialization (uint16& moduleCount, uint16& pinCount);
    // The counting part alone; true.
    virtual bool XupdateModuleCountAndIOPin (uint16& moduleCount, uint16& pinCount);
    // At its own hop count: counts itself as sequenced, marks itself ready, appends itself and
    // takes its logic IO buffers, raising largestBuffer to the largest it got. `spare` is the
    // audio counter and is left alone. False when a buffer could not be given (the allocator is
    // exhausted): a block that takes the no-buffer number 65535 would corrupt the logic.
    virtual bool XfillInSequenceArray (int hop, Array<XCTLCompilableComponent*>& sequence, int& sequencedCount,
                                       uint16& spare, uint16& largestBuffer);
    // Takes nextDynamicID as its dynamic ID (16 bits), advances it and records its points' buffers.
    virtual bool XupdateNetlistData (int& nextDynamicID);
    // Writes its current-value parameters into the netlist, raising the two counts. False without
    // a definition or netlist, when the netlist refuses an entry or a count passes its bound.
    virtual bool XwriteNetlistParam (unsigned int& parameterCount, unsigned int& meterCount, XDSPKorvelNetlist* netlist);
    // False (logged) when any recorded buffer is at or above the limit, or negative; buffer
    // numbers come from files, so a driver checks them against its tables before the first pass.
    bool XvalidateIOBuffer (int limit);

    //==============================================================================
    // The hop count of the current compile: -1 until the hop walk reaches the block.
    int XgetHopCount() const noexcept    { return outputHopCount; }

    // The recorded buffers; 0 for a point past the table.
    int XgetInputIOBuffer (int point) const noexcept;
    int XgetOutputIOBuffer (int point) const noexcept;
    int XgetInputIOBufferCount() const noexcept     { return inputBuffers.size(); }
    int XgetOutputIOBufferCount() const noexcept    { return outputBuffers.size(); }

    static const String C_dynamicIDTag;     // " DYNAMIC_ID=\""
    static const String C_inBufferTag;      // "IN_BUF_"
    static const String C_outBufferTag;     // "OUT_BUF_"
    static const String C_spaceString;      // " ", the netlist text of an empty value
    // A parameter instance count above this fails the netlist write (16385 are written).
    static constexpr unsigned int C_maxParameterInstance = 16384;
    // Likewise for the meters (2049 are written).
    static constexpr unsigned int C_maxMeterInstance = 2048;
    // What an exhausted allocator answers.
    static constexpr uint16 C_noIOBuffer = 0xFFFF;

protected:
    XCTLCompilableComponent();

    // The block's module definition, taken at initialisation and at every compile; not owned.
    XDSPModuleDefinition* xgetCTLModuleDefinition() const noexcept    { return moduleDefinition; }
    void xsetInputIOBuffer (int point, int buffer);
    void xsetOutputIOBuffer (int point, int buffer);

private:
    friend class XCTLSequencePass;

    XDSPModuleDefinition* moduleDefinition = nullptr;
    Array<int> inputBuffers;
    Array<int> outputBuffers;

    JUCE_LEAK_DETECTOR (XCTLCompilableComponent)
};

// Orders blocks by compiled dynamic ID for a sorted insert: -1, 0 or 1; a null block compares
// equal to anything.
struct XCTLComponentDynamicIDComparator
{
    static int compareElements (XCTLCompilableComponent* first, XCTLCompilableComponent* second) noexcept
    {
        if (first == nullptr || second == nullptr)
            return 0;

        const uint16 a = first->XgetCompiledDynamicID(), b = second->XgetCompiledDynamicID();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};
