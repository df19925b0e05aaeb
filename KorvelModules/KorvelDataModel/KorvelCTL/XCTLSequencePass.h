#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <vector>

class XCTLCompilableComponent;
class XCompilableIO;
class XCompilableLink;
class XConnectivityComponent;
class XIO;
class XLink;

/*  The sequencing of a control-logic schematic run on flat tables: the blocks, their points and
    their wires are read once into arrays (the blocks first, then all points, then all wires,
    each list asked for from memory a few objects ahead of the read), the compile
    initialisation, the hop walk, the levels and the buffer assignment run on the arrays in the
    order the blocks' own steps take them, and every block, point and wire whose state those
    steps change is written back once with that state (one they leave as it was is not written).

    A block whose steps are not the common ones, a block without a definition, a point list whose
    size differs from its count, a point or wire of another kind or behaviour, a point that is not
    its block's own at its place in the list, or a wire that ends at anything but an input of a
    block of the list whose own wire it is: the read refuses the schematic, touching nothing, and
    the caller drives each block's own steps, which log what they meet. So every object of the
    tables is a model object of its own, and comparing with what it held when read tells what
    the write-back must change.

    Message thread only. */
class XCTLSequencePass
{
public:
    XCTLSequencePass() = default;

    // One pass object may serve one sequencing after another: each read starts afresh, and the
    // tables keep their storage.
    // Reads the blocks (in child order) and counts them and their points into the counts as
    // their initialisation does; false, nothing read or changed, when the schematic cannot be run
    // here.
    bool Xread (const Array<XCTLCompilableComponent*>& blocks, uint16& moduleCount, uint16& pinCount);

    // The hop walk from every source and every block without a connected input, in child order;
    // then outputs that are no feedback blocks take the last level.
    void XwalkHops (uint16 moduleCount);

    // Level by level, each level in child order: every block of the level joins the sequence and
    // takes its buffers from the installed pools. False when a pool had no buffer left (logged).
    bool Xsequence (uint16 moduleCount, Array<XCTLCompilableComponent*>& sequence, int& sequenced, uint16& spare,
                    uint16& highestBuffer);

    // Writes the worked-out state into every block, point and wire.
    void XwriteBack();

private:
    // A block's compile state, as the pass works it out and as the block held it when read.
    struct XBlockState
    {
        int outputHop = -1;
        int highestInputHop = 0;
        bool hopKnown = false, compiled = false, ready = false, inputBuffersReleased = false;

        bool operator== (const XBlockState& other) const noexcept
        {
            return outputHop == other.outputHop && highestInputHop == other.highestInputHop && hopKnown == other.hopKnown
                && compiled == other.compiled && ready == other.ready && inputBuffersReleased == other.inputBuffersReleased;
        }
    };

    // A point's compile state (eight bytes, as the point keeps it).
    struct XPointState
    {
        int hop = -1;
        uint16 buffer = 0xFFFF;
        bool released = true, destinationsCompiled = false;

        bool operator== (const XPointState& other) const noexcept
        {
            return hop == other.hop && buffer == other.buffer && released == other.released
                && destinationsCompiled == other.destinationsCompiled;
        }
    };

    struct XBlock
    {
        XCTLCompilableComponent* object;
        int firstInput = 0, endInput = 0, firstOutput = 0, endOutput = 0;
        int firstConnected = 0, endConnected = 0;   // its connected inputs in `connectedInputs`
        XBlockState state {}, held {};
        bool source = false, lastLevel = false;
    };

    struct XInput
    {
        XCompilableIO* object;
        const XLink* inputLink;     // the point's own wire, for the check of the wires that end here
        XPointState state {}, held {};   // `state` for an unconnected input only
        int type;
        int connectedIndex;         // in `connectedInputs`, -1 for an unconnected input
        bool connected;
        bool fed = false;           // a wire of the table ends here
    };

    struct XOutput
    {
        XCompilableIO* object;
        XPointState state {}, held {};
        int firstLink, endLink;
        int type;
        bool connected;
    };

    struct XWire
    {
        XCompilableLink* object;
        int destinationBlock;
        int destinationInput;       // in `connectedInputs`
        uint16 buffer, heldBuffer;
        bool released, heldReleased;
    };

    // The walk's place in one block's compile: the output point and wire it is at, and where its
    // list of visited destinations starts.
    struct XFrame
    {
        int block, point, link, visitedBegin;
    };

    size_t xslotOf (uint16 componentID) const noexcept;
    // The block of that component ID, -1 for none.
    int xblockIndexOf (uint16 componentID) const noexcept;
    // The block's input or output list onto the staged objects; false when its size is not the
    // block's count.
    bool xstagePoints (XCTLCompilableComponent& block, bool inputs);
    // A point of `block` at `index` in its list, of the given behaviour; null when it is none.
    static XCompilableIO* xcompilablePoint (XIO* point, const XCTLCompilableComponent& block, int index, int behaviour);
    static XPointState xheldState (const XCompilableIO& point) noexcept;
    bool xreadWires();
    static void xprefetchBlock (XCTLCompilableComponent& block) noexcept;
    static void xprefetchPoint (const std::vector<XIO*>& list, size_t i, bool isInput) noexcept;
    // The start of a block's compile: 1 when it is done (compiled before), 0 when it has to wait
    // for an input, -1 when its walk over its outputs was pushed.
    int xbeginCompile (int block);
    void xcompileFrom (int block);
    bool xassignBuffers (XBlock& block, uint16& spare, uint16& highestBuffer);

    std::vector<XBlock> blocks;
    std::vector<XInput> inputs;
    // The worked-out state of the connected inputs, in input order: the one table the walk and
    // the buffers write through the wires, kept small so that those writes stay in the cache.
    std::vector<XPointState> connectedInputs;
    std::vector<XOutput> outputs;
    std::vector<XWire> wires;
    // The model's objects of the three lists, gathered before each list is read.
    std::vector<XIO*> inputObjects, outputObjects;
    std::vector<XLink*> linkObjects;
    std::vector<uint16> componentIDs;   // of the blocks, in their order
    std::vector<int> slots;             // open addressing: block by component ID, -1 for a free slot
    int slotShift = 0;
    std::vector<XFrame> frames;
    std::vector<int> visited;
    // The sequencing's levels: where each starts in `byLevel`, and the blocks filed by level.
    std::vector<int> levelStart, levelNext, byLevel;

    JUCE_DECLARE_NON_COPYABLE (XCTLSequencePass)
};
