#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLSequencePass.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelUtility/XPrefetch.h"
#include <algorithm>
#include <cstdint>

namespace
{
    // The model's objects lie wherever they were made, so a walk over them would wait on memory
    // at every step: the read goes over one flat list of objects at a time (blocks, points,
    // wires) and asks for each object a few turns ahead of its own.
    constexpr size_t C_objectsAhead = 8;
}

//==============================================================================
inline size_t XCTLSequencePass::xslotOf (uint16 componentID) const noexcept
{
    return (size_t) (((uint64) componentID * 0x9E3779B97F4A7C15ull) >> slotShift);
}

inline int XCTLSequencePass::xblockIndexOf (uint16 componentID) const noexcept
{
    const size_t mask = slots.size() - 1;
    for (size_t slot = xslotOf (componentID);; slot = (slot + 1) & mask)
    {
        const int block = slots[slot];
        if (block < 0 || componentIDs[(size_t) block] == componentID)
            return block;
    }
}

inline bool XCTLSequencePass::xstagePoints (XCTLCompilableComponent& block, bool readInputs)
{
    auto& list = readInputs ? block.xgetInputPoints() : block.xgetOutputPoints();
    if (list.size() != (readInputs ? block.XgetNumberOfInputConnection() : block.XgetNumberOfOutputConnection()))
        return false;
    auto& staged = readInputs ? inputObjects : outputObjects;
    for (auto* point : list)
        staged.push_back (point);
    return true;
}

inline XCompilableIO* XCTLSequencePass::xcompilablePoint (XIO* point, const XCTLCompilableComponent& block, int index, int behaviour)
{
    auto* compilable = point != nullptr ? point->XasCompilableIO() : nullptr;
    if (compilable == nullptr || compilable->XgetPointBehavior() != behaviour
        || compilable->XgetParent() != static_cast<const XBaseObject*> (&block) || compilable->XgetPointIndex() != index)
        return nullptr;
    return compilable;
}

inline XCTLSequencePass::XPointState XCTLSequencePass::xheldState (const XCompilableIO& point) noexcept
{
    return { point.XgetHopCount(), point.XgetPointIOBuffer(), point.XisPointIOBufferReleased(), point.XisDestinationCompiled() };
}

inline void XCTLSequencePass::xprefetchPoint (const std::vector<XIO*>& list, size_t i, bool isInput) noexcept
{
    // Each point's wiring first; a step later, once its kind is at hand, its compile state and
    // an output's list of wires.
    if (i + 2 * C_objectsAhead < list.size())
        if (auto* ahead = list[i + 2 * C_objectsAhead])
            ahead->XprefetchWiring();
    if (i + C_objectsAhead < list.size())
        if (auto* ahead = list[i + C_objectsAhead] != nullptr ? list[i + C_objectsAhead]->XasCompilableIO() : nullptr)
        {
            ahead->XprefetchCompileState();
            if (! isInput)
                XPrefetch::XprefetchObject (ahead->XgetOutputLinks().begin(), sizeof (XLink*) * (size_t) ahead->XgetOutputLinks().size());
        }
}

inline void XCTLSequencePass::xprefetchBlock (XCTLCompilableComponent& block) noexcept
{
    // The fields the read takes: the head (kind, ID, definition), the point lists and counts, and
    // the definition the block keeps.
    XPrefetch::XprefetchObject (&block, XPrefetch::C_lineSize * 3);
    XPrefetch::XprefetchObject (&block.xgetInputPoints(), XPrefetch::C_lineSize);
    XPrefetch::XprefetchObject (&block.moduleDefinition, sizeof (block.moduleDefinition));
    XPrefetch::XprefetchLine (&block.outputHopCount);
    XPrefetch::XprefetchLine (&block.inputBuffersReleased);
}

bool XCTLSequencePass::xreadWires()
{
    // Every wire must end at a connected input of a block of the list, as that input's own wire,
    // and be the only one of the table that ends there. The far end is found by the wire's
    // component ID and must be the block the wire holds: the walk keeps its visited
    // destinations by that ID.
    wires.reserve (linkObjects.size());
    for (size_t i = 0; i < linkObjects.size(); ++i)
    {
        if (i + 2 * C_objectsAhead < linkObjects.size())
            if (auto* ahead = linkObjects[i + 2 * C_objectsAhead])
                ahead->XprefetchEnds();
        // Once its kind is at hand, the wire's compile state.
        if (i + C_objectsAhead < linkObjects.size())
            if (auto* ahead = linkObjects[i + C_objectsAhead])
                if (auto* wire = ahead->XasCompilableLink())
                    wire->XprefetchCompileState();

        auto* link = linkObjects[i];
        auto* wire = link != nullptr ? link->XasCompilableLink() : nullptr;
        if (wire == nullptr)
            return false;
        const int destination = xblockIndexOf (wire->XgetDestCompID());
        if (destination < 0
            || wire->XgetDestinationComponent() != static_cast<XConnectivityComponent*> (blocks[(size_t) destination].object))
            return false;
        const auto& block = blocks[(size_t) destination];
        const int index = wire->XgetDestIndex();
        if (! isPositiveAndBelow (index, block.endInput - block.firstInput))
            return false;
        auto& input = inputs[(size_t) (block.firstInput + index)];
        if (! input.connected || input.fed || input.inputLink != link)
            return false;
        input.fed = true;
        const uint16 buffer = wire->XgetLinkIOBuffer();
        // The compile's reset of a wire sets its released flag and keeps its buffer.
        wires.push_back ({ wire, destination, input.connectedIndex, buffer, buffer, true, wire->XisLinkIOBufferReleased() });
    }
    return true;
}

bool XCTLSequencePass::Xread (const Array<XCTLCompilableComponent*>& list, uint16& moduleCount, uint16& pinCount)
{
    blocks.clear();
    inputs.clear();
    connectedInputs.clear();
    outputs.clear();
    wires.clear();
    inputObjects.clear();
    outputObjects.clear();
    linkObjects.clear();

    // The blocks by component ID, for the wires' far ends; two blocks of one ID would make the
    // walk's record of visited destinations ambiguous.
    size_t size = 16;
    slotShift = 60;
    while (size < (size_t) list.size() * 2)
    {
        size *= 2;
        --slotShift;
    }
    slots.assign (size, -1);
    componentIDs.clear();
    blocks.reserve ((size_t) list.size());
    componentIDs.reserve ((size_t) list.size());

    // The blocks: their kinds, IDs, definitions and point lists. The counting of the
    // initialisation goes into copies, which the counts take once the whole schematic is read.
    uint16 modules = moduleCount, pins = pinCount;
    const int count = list.size();
    for (int i = 0; i < count; ++i)
    {
        if (i + (int) C_objectsAhead < count)
            if (auto* ahead = list.getUnchecked (i + (int) C_objectsAhead))
                xprefetchBlock (*ahead);
        if (i + (int) C_objectsAhead / 2 < count)
            if (auto* ahead = list.getUnchecked (i + (int) C_objectsAhead / 2))
            {
                XPrefetch::XprefetchObject (ahead->xgetInputPoints().begin(), sizeof (XIO*) * (size_t) ahead->xgetInputPoints().size());
                XPrefetch::XprefetchObject (ahead->xgetOutputPoints().begin(), sizeof (XIO*) * (size_t) ahead->xgetOutputPoints().size());
            }
        auto* block = list.getUnchecked (i);
        if (block == nullptr || ! block->XrunsTheCommonCompileSteps())
            return false;
        const uint16 id = block->XgetComponentID();
        if (xblockIndexOf (id) >= 0)
            return false;
        size_t slot = xslotOf (id);
        while (slots[slot] >= 0)
            slot = (slot + 1) & (slots.size() - 1);
        slots[slot] = i;
        componentIDs.push_back (id);

        // Taking the definition as the initialisation does is no change to a block that is then
        // driven step by step: its own initialisation takes the same one first.
        if (auto* definition = block->xgetDSPModuleDefinition(); definition != block->moduleDefinition)
            block->moduleDefinition = definition;
        if (block->moduleDefinition == nullptr)
            return false;

        XBlock entry { block };
        entry.held = { block->outputHopCount, block->highestInputHopCount, block->hopCountKnown, block->compiled,
                       block->readyForAssignment, block->inputBuffersReleased };
        entry.firstInput = (int) inputObjects.size();
        entry.firstOutput = (int) outputObjects.size();
        if (! xstagePoints (*block, true) || ! xstagePoints (*block, false))
            return false;
        entry.endInput = (int) inputObjects.size();
        entry.endOutput = (int) outputObjects.size();
        entry.state.ready = entry.endInput == entry.firstInput;
        entry.source = block->XisSource();
        entry.lastLevel = block->XisOutput() && ! block->XisFeedback();
        block->XupdateModuleCountAndIOPin (modules, pins);
        blocks.push_back (entry);
    }

    // The points, inputs and outputs, each list in block order; the outputs' wires.
    inputs.reserve (inputObjects.size());
    connectedInputs.reserve (inputObjects.size());
    for (auto& entry : blocks)
    {
        entry.firstConnected = (int) connectedInputs.size();
        for (int i = entry.firstInput; i < entry.endInput; ++i)
        {
            xprefetchPoint (inputObjects, (size_t) i, true);
            auto* point = xcompilablePoint (inputObjects[(size_t) i], *entry.object, i - entry.firstInput, KorvelIOBehaviorInput);
            // An input's wires come in over its input link: one listed here would be a wire the
            // walk does not know.
            if (point == nullptr || ! point->XgetOutputLinks().isEmpty())
                return false;
            const bool connected = point->XisConnected();
            inputs.push_back ({ point, point->XgetInputLink(), {}, xheldState (*point), point->XgetIOIDPtr().XgetPointType(),
                                connected ? (int) connectedInputs.size() : -1, connected });
            if (connected)
                connectedInputs.emplace_back();
        }
        entry.endConnected = (int) connectedInputs.size();
    }
    outputs.reserve (outputObjects.size());
    for (const auto& entry : blocks)
        for (int i = entry.firstOutput; i < entry.endOutput; ++i)
        {
            xprefetchPoint (outputObjects, (size_t) i, false);
            auto* point = xcompilablePoint (outputObjects[(size_t) i], *entry.object, i - entry.firstOutput, KorvelIOBehaviorOutput);
            if (point == nullptr)
                return false;
            const int firstLink = (int) linkObjects.size();
            const auto& links = point->XgetOutputLinks();
            linkObjects.insert (linkObjects.end(), links.begin(), links.end());
            outputs.push_back ({ point, {}, xheldState (*point), firstLink, (int) linkObjects.size(),
                                 point->XgetIOIDPtr().XgetPointType(), point->XisConnected() });
        }
    if (! xreadWires())
        return false;

    // From here on the blocks are the pass's.
    moduleCount = modules;
    pinCount = pins;
    return true;
}

//==============================================================================
int XCTLSequencePass::xbeginCompile (int index)
{
    auto& block = blocks[(size_t) index];
    if (block.state.compiled)
        return 1;

    // Known at once for a source, else once every connected input has its hop count.
    if (block.source)
    {
        block.state.highestInputHop = 0;
        block.state.hopKnown = true;
    }
    else if (! block.state.hopKnown)
    {
        block.state.highestInputHop = 0;
        block.state.hopKnown = true;
        for (int i = block.firstConnected; i < block.endConnected; ++i)
        {
            const int hop = connectedInputs[(size_t) i].hop;
            if (hop < 0)
            {
                block.state.hopKnown = false;
                break;
            }
            block.state.highestInputHop = jmax (block.state.highestInputHop, hop);
        }
    }
    if (! block.state.hopKnown)
        return 0;

    block.state.outputHop = block.state.highestInputHop + 1;
    for (int o = block.firstOutput; o < block.endOutput; ++o)
    {
        auto& output = outputs[(size_t) o];
        if (! output.connected)
            continue;
        output.state.hop = block.state.outputHop;
        for (int w = output.firstLink; w < output.endLink; ++w)
            connectedInputs[(size_t) wires[(size_t) w].destinationInput].hop = block.state.outputHop;
    }

    block.state.compiled = true;
    frames.push_back ({ index, block.firstOutput, -1, (int) visited.size() });
    return -1;
}

void XCTLSequencePass::xcompileFrom (int start)
{
    if (xbeginCompile (start) >= 0)
        return;

    while (! frames.empty())
    {
        auto& frame = frames.back();
        auto& block = blocks[(size_t) frame.block];

        if (frame.link < 0)
        {
            if (frame.point >= block.endOutput)
            {
                // Done: the block's answer goes to the output point of the block that asked.
                const bool compiled = block.state.compiled;
                visited.resize ((size_t) frame.visitedBegin);
                frames.pop_back();
                if (! frames.empty() && ! compiled)
                    outputs[(size_t) frames.back().point].state.destinationsCompiled = false;
                continue;
            }

            auto& output = outputs[(size_t) frame.point];
            if (! output.connected || output.state.destinationsCompiled)
            {
                ++frame.point;
                continue;
            }
            output.state.destinationsCompiled = true;
            frame.link = output.firstLink;
        }

        const int point = frame.point;
        auto& output = outputs[(size_t) point];
        if (frame.link >= output.endLink)
        {
            if (! output.state.destinationsCompiled)
                block.state.compiled = false;
            ++frame.point;
            frame.link = -1;
            continue;
        }

        // Each destination once per block's walk, however many of its wires lead there.
        const int destination = wires[(size_t) frame.link++].destinationBlock;
        const auto begin = visited.begin() + frame.visitedBegin;
        if (std::find (begin, visited.end(), destination) != visited.end())
            continue;
        visited.push_back (destination);
        if (xbeginCompile (destination) == 0)
            output.state.destinationsCompiled = false;
    }
}

void XCTLSequencePass::XwalkHops (uint16 moduleCount)
{
    frames.clear();
    visited.clear();
    frames.reserve (blocks.size());
    visited.reserve (wires.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].source || blocks[i].endConnected == blocks[i].firstConnected)
            xcompileFrom ((int) i);

    for (auto& block : blocks)
        if (block.lastLevel)
            block.state.outputHop = moduleCount;
}

//==============================================================================
bool XCTLSequencePass::xassignBuffers (XBlock& block, uint16& spare, uint16& highestBuffer)
{
    auto& object = *block.object;

    // An unconnected input reads the empty input; a connected one holds what its source gave.
    const bool allConnected = block.endConnected - block.firstConnected == block.endInput - block.firstInput;
    for (int i = allConnected ? block.endInput : block.firstInput; i < block.endInput; ++i)
    {
        auto& input = inputs[(size_t) i];
        if (input.connected)
            continue;
        const uint16 buffer = object.XgetEmptyInputIOBuffer (input.type, spare, highestBuffer);
        if (! object.xisGivenIOBuffer (*input.object, buffer))
            return false;
        input.state.buffer = buffer;
        input.state.released = false;
    }

    for (int o = block.firstOutput; o < block.endOutput; ++o)
    {
        auto& output = outputs[(size_t) o];
        const uint16 buffer = output.connected ? object.XgetNextIOBuffer (output.type, spare, highestBuffer)
                                               : object.XgetEmptyOutputIOBuffer (output.type, spare, highestBuffer);
        if (! object.xisGivenIOBuffer (*output.object, buffer))
            return false;
        output.state.buffer = buffer;
        output.state.released = false;
        for (int w = output.firstLink; w < output.endLink; ++w)
        {
            auto& wire = wires[(size_t) w];
            wire.buffer = buffer;
            wire.released = false;
            auto& input = connectedInputs[(size_t) wire.destinationInput];
            input.buffer = buffer;
            input.released = false;
        }
        if (output.connected)
            block.state.inputBuffersReleased = false;
    }
    return true;
}

bool XCTLSequencePass::Xsequence (uint16 moduleCount, Array<XCTLCompilableComponent*>& sequence, int& sequenced,
                                  uint16& spare, uint16& highestBuffer)
{
    // The blocks filed by level in one counting sort, which keeps child order within a level; a
    // block whose hop count is outside the levels is never sequenced.
    const auto levelOf = [moduleCount] (const XBlock& block)
    {
        const int hop = block.state.outputHop;
        return hop >= 1 && hop <= (int) moduleCount ? hop : 0;
    };
    levelStart.assign ((size_t) moduleCount + 2, 0);
    for (const auto& block : blocks)
        if (const int hop = levelOf (block); hop != 0)
            ++levelStart[(size_t) hop + 1];
    for (size_t hop = 1; hop < levelStart.size(); ++hop)
        levelStart[hop] += levelStart[hop - 1];
    byLevel.resize ((size_t) levelStart.back());
    levelNext = levelStart;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (const int hop = levelOf (blocks[i]); hop != 0)
            byLevel[(size_t) levelNext[(size_t) hop]++] = (int) i;

    sequence.ensureStorageAllocated (sequence.size() + (int) byLevel.size());
    for (int hop = 1; hop <= (int) moduleCount && sequenced < (int) moduleCount; ++hop)
        for (int i = levelStart[(size_t) hop]; i < levelStart[(size_t) hop + 1]; ++i)
        {
            auto& block = blocks[(size_t) byLevel[(size_t) i]];
            ++sequenced;
            block.state.ready = true;
            sequence.add (block.object);
            if (! xassignBuffers (block, spare, highestBuffer))
                return false;
        }
    return true;
}

//==============================================================================
void XCTLSequencePass::XwriteBack()
{
    // The tables hold what each object held when read (and each object once), so an object whose
    // state came out as it was is left alone: an unchanged schematic is validated again without
    // a write to the model.
    for (const auto& block : blocks)
    {
        if (block.state == block.held)
            continue;
        auto& object = *block.object;
        object.outputHopCount = block.state.outputHop;
        object.highestInputHopCount = block.state.highestInputHop;
        object.hopCountKnown = block.state.hopKnown;
        object.compiled = block.state.compiled;
        object.readyForAssignment = block.state.ready;
        object.inputBuffersReleased = block.state.inputBuffersReleased;
    }
    const auto writePoint = [] (XCompilableIO& point, const XPointState& state, const XPointState& held)
    {
        if (! (state == held))
            point.XsetCompileState (state.hop, state.buffer, state.released, state.destinationsCompiled);
    };
    for (const auto& input : inputs)
        writePoint (*input.object, input.connectedIndex >= 0 ? connectedInputs[(size_t) input.connectedIndex] : input.state, input.held);
    for (const auto& output : outputs)
        writePoint (*output.object, output.state, output.held);
    for (const auto& wire : wires)
        if (wire.buffer != wire.heldBuffer || wire.released != wire.heldReleased)
            wire.object->XsetCompileState (wire.buffer, wire.released);
}
