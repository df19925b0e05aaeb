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
size_t XCTLSequencePass::xslotOf (uint16 componentID) const noexcept
{
    return (size_t) (((uint64) componentID * 0x9E3779B97F4A7C15ull) >> slotShift);
}

int XCTLSequencePass::xblockIndexOf (uint16 componentID) const noexcept
{
    const size_t mask = slots.size() - 1;
    for (size_t slot = xslotOf (componentID);; slot = (slot + 1) & mask)
    {
        const int block = slots[slot];
        if (block < 0 || componentIDs[(size_t) block] == componentID)
            return block;
    }
}

bool XCTLSequencePass::xstagePoints (XCTLCompilableComponent& block, bool readInputs)
{
    auto& list = readInputs ? block.xgetInputPoints() : block.xgetOutputPoints();
    if (list.size() != (readInputs ? block.XgetNumberOfInputConnection() : block.XgetNumberOfOutputConnection()))
        return false;
    auto& staged = readInputs ? inputObjects : outputObjects;
    for (auto* point : list)
        staged.push_back (point);
    return true;
}

bool XCTLSequencePass::xreadPoint (XIO* point, const XCTLCompilableComponent& block, int index, bool isInput, XPoint& entry)
{
    auto* compilable = point != nullptr ? point->XasCompilableIO() : nullptr;
    if (compilable == nullptr
        || compilable->XgetPointBehavior() != (isInput ? (int) KorvelIOBehaviorInput : (int) KorvelIOBehaviorOutput)
        || compilable->XgetParent() != static_cast<const XBaseObject*> (&block) || compilable->XgetPointIndex() != index)
        return false;

    entry.object = compilable;
    entry.type = compilable->XgetIOIDPtr().XgetPointType();
    entry.connected = compilable->XisConnected();
    entry.heldHop = compilable->XgetHopCount();
    entry.heldBuffer = compilable->XgetPointIOBuffer();
    entry.heldReleased = compilable->XisPointIOBufferReleased();
    entry.heldDestinationsCompiled = compilable->XisDestinationCompiled();
    const auto& links = compilable->XgetOutputLinks();
    // An input's wires come in over its input link: one listed here would be a wire the walk
    // does not know.
    if (isInput)
    {
        entry.inputLink = compilable->XgetInputLink();
        return links.isEmpty();
    }
    entry.firstLink = (int) linkObjects.size();
    for (auto* link : links)
        linkObjects.push_back (link);
    entry.endLink = (int) linkObjects.size();
    return true;
}

bool XCTLSequencePass::xreadWire (XLink* link, XWire& read)
{
    auto* wire = link != nullptr ? link->XasCompilableLink() : nullptr;
    if (wire == nullptr)
        return false;
    // The far end is found by the wire's component ID and must be the block the wire holds: the
    // walk keeps its visited destinations by that ID.
    read.object = wire;
    read.destinationBlock = xblockIndexOf (wire->XgetDestCompID());
    read.destinationIndex = wire->XgetDestIndex();
    read.buffer = read.heldBuffer = wire->XgetLinkIOBuffer();
    read.heldReleased = wire->XisLinkIOBufferReleased();
    return read.destinationBlock >= 0
        && wire->XgetDestinationComponent() == static_cast<XConnectivityComponent*> (blocks[(size_t) read.destinationBlock].object);
}

bool XCTLSequencePass::Xread (const Array<XCTLCompilableComponent*>& list, uint16& moduleCount, uint16& pinCount)
{
    blocks.clear();
    inputs.clear();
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
    for (int i = 0; i < list.size(); ++i)
    {
        auto* block = list.getUnchecked (i);
        if (block == nullptr || ! block->XrunsTheCommonCompileSteps())
            return false;
        if (i + (int) C_objectsAhead < list.size())
            XPrefetch::XprefetchObject (list.getUnchecked (i + (int) C_objectsAhead), XPrefetch::C_lineSize);
        const uint16 id = block->XgetComponentID();
        if (xblockIndexOf (id) >= 0)
            return false;
        size_t slot = xslotOf (id);
        while (slots[slot] >= 0)
            slot = (slot + 1) & (slots.size() - 1);
        slots[slot] = (int) blocks.size();
        componentIDs.push_back (id);
        blocks.push_back (XBlock { block, 0, 0, 0, 0 });
    }

    // The blocks: their definitions, kinds and point lists.
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        if (i + C_objectsAhead < blocks.size())
            xprefetchBlock (*blocks[i + C_objectsAhead].object);
        if (i + C_objectsAhead / 2 < blocks.size())
        {
            auto& ahead = *blocks[i + C_objectsAhead / 2].object;
            XPrefetch::XprefetchObject (ahead.xgetInputPoints().begin(), sizeof (XIO*) * (size_t) ahead.xgetInputPoints().size());
            XPrefetch::XprefetchObject (ahead.xgetOutputPoints().begin(), sizeof (XIO*) * (size_t) ahead.xgetOutputPoints().size());
        }
        auto& entry = blocks[i];
        auto& block = *entry.object;
        // Taking the definition as the initialisation does is no change to a block that is then
        // driven step by step: its own initialisation takes the same one first.
        if (auto* definition = block.xgetDSPModuleDefinition(); definition != block.moduleDefinition)
            block.moduleDefinition = definition;
        if (block.moduleDefinition == nullptr)
            return false;
        entry.held = { block.outputHopCount, block.highestInputHopCount, block.hopCountKnown, block.compiled,
                       block.readyForAssignment, block.inputBuffersReleased };
        entry.firstInput = (int) inputObjects.size();
        entry.firstOutput = (int) outputObjects.size();
        if (! xstagePoints (block, true) || ! xstagePoints (block, false))
            return false;
        entry.endInput = (int) inputObjects.size();
        entry.endOutput = (int) outputObjects.size();
        entry.ready = entry.endInput == entry.firstInput;
        entry.source = block.XisSource();
        entry.lastLevel = block.XisOutput() && ! block.XisFeedback();
    }

    // The points, inputs and outputs, each list in block order; the outputs' wires.
    // Each point's wiring first; a step later, once its kind is at hand, its compile state and
    // an output's list of wires.
    const auto prefetchPoint = [] (const std::vector<XIO*>& list, size_t i, bool isInput)
    {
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
    };
    inputs.resize (inputObjects.size());
    outputs.resize (outputObjects.size());
    for (const auto& entry : blocks)
        for (int i = entry.firstInput; i < entry.endInput; ++i)
        {
            prefetchPoint (inputObjects, (size_t) i, true);
            if (! xreadPoint (inputObjects[(size_t) i], *entry.object, i - entry.firstInput, true, inputs[(size_t) i]))
                return false;
        }
    for (const auto& entry : blocks)
        for (int i = entry.firstOutput; i < entry.endOutput; ++i)
        {
            prefetchPoint (outputObjects, (size_t) i, false);
            if (! xreadPoint (outputObjects[(size_t) i], *entry.object, i - entry.firstOutput, false, outputs[(size_t) i]))
                return false;
        }
    wires.resize (linkObjects.size());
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
        if (! xreadWire (linkObjects[i], wires[i]))
            return false;
    }

    // Every wire must end at a connected input of its block, as that input's own wire, and the
    // only one of the table that ends there.
    for (size_t w = 0; w < wires.size(); ++w)
    {
        auto& wire = wires[w];
        const auto& destination = blocks[(size_t) wire.destinationBlock];
        if (! isPositiveAndBelow (wire.destinationIndex, destination.endInput - destination.firstInput))
            return false;
        wire.destinationInput = destination.firstInput + wire.destinationIndex;
        auto& input = inputs[(size_t) wire.destinationInput];
        if (! input.connected || input.fed || input.inputLink != linkObjects[w])
            return false;
        input.fed = true;
    }

    // From here on the blocks are the pass's: the initialisation's counting.
    for (auto& entry : blocks)
        entry.object->XupdateModuleCountAndIOPin (moduleCount, pinCount);
    return true;
}

void XCTLSequencePass::xprefetchBlock (XCTLCompilableComponent& block) noexcept
{
    // The fields the read takes: the head (kind, ID, definition), the point lists and counts, and
    // the definition the block keeps.
    XPrefetch::XprefetchObject (&block, XPrefetch::C_lineSize * 3);
    XPrefetch::XprefetchObject (&block.xgetInputPoints(), XPrefetch::C_lineSize);
    XPrefetch::XprefetchObject (&block.moduleDefinition, sizeof (block.moduleDefinition));
    XPrefetch::XprefetchLine (&block.outputHopCount);
    XPrefetch::XprefetchLine (&block.inputBuffersReleased);
}

//==============================================================================
int XCTLSequencePass::xbeginCompile (int index)
{
    auto& block = blocks[(size_t) index];
    if (block.compiled)
        return 1;

    // Known at once for a source, else once every connected input has its hop count.
    if (block.source)
    {
        block.highestInputHop = 0;
        block.hopKnown = true;
    }
    else if (! block.hopKnown)
    {
        block.highestInputHop = 0;
        block.hopKnown = true;
        for (int i = block.firstInput; i < block.endInput; ++i)
        {
            const auto& input = inputs[(size_t) i];
            if (! input.connected)
                continue;
            if (input.hop < 0)
            {
                block.hopKnown = false;
                break;
            }
            block.highestInputHop = jmax (block.highestInputHop, input.hop);
        }
    }
    if (! block.hopKnown)
        return 0;

    block.outputHop = block.highestInputHop + 1;
    for (int o = block.firstOutput; o < block.endOutput; ++o)
    {
        auto& output = outputs[(size_t) o];
        if (! output.connected)
            continue;
        output.hop = block.outputHop;
        for (int w = output.firstLink; w < output.endLink; ++w)
            inputs[(size_t) wires[(size_t) w].destinationInput].hop = block.outputHop;
    }

    block.compiled = true;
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
                const bool compiled = block.compiled;
                visited.resize ((size_t) frame.visitedBegin);
                frames.pop_back();
                if (! frames.empty() && ! compiled)
                    outputs[(size_t) frames.back().point].destinationsCompiled = false;
                continue;
            }

            auto& output = outputs[(size_t) frame.point];
            if (! output.connected || output.destinationsCompiled)
            {
                ++frame.point;
                continue;
            }
            output.destinationsCompiled = true;
            frame.link = output.firstLink;
        }

        const int point = frame.point;
        auto& output = outputs[(size_t) point];
        if (frame.link >= output.endLink)
        {
            if (! output.destinationsCompiled)
                block.compiled = false;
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
            output.destinationsCompiled = false;
    }
}

void XCTLSequencePass::XwalkHops (uint16 moduleCount)
{
    frames.clear();
    visited.clear();
    frames.reserve (blocks.size());
    visited.reserve (wires.size());
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& block = blocks[i];
        bool connected = false;
        for (int p = block.firstInput; p < block.endInput && ! connected; ++p)
            connected = inputs[(size_t) p].connected;
        if (block.source || ! connected)
            xcompileFrom ((int) i);
    }

    for (auto& block : blocks)
        if (block.lastLevel)
            block.outputHop = moduleCount;
}

//==============================================================================
bool XCTLSequencePass::xassignBuffers (XBlock& block, uint16& spare, uint16& highestBuffer)
{
    auto& object = *block.object;

    // An unconnected input reads the empty input; a connected one holds what its source gave.
    for (int i = block.firstInput; i < block.endInput; ++i)
    {
        auto& input = inputs[(size_t) i];
        if (input.connected)
            continue;
        const uint16 buffer = object.XgetEmptyInputIOBuffer (input.type, spare, highestBuffer);
        if (! object.xisGivenIOBuffer (*input.object, buffer))
            return false;
        input.buffer = buffer;
        input.released = false;
    }

    for (int o = block.firstOutput; o < block.endOutput; ++o)
    {
        auto& output = outputs[(size_t) o];
        const uint16 buffer = output.connected ? object.XgetNextIOBuffer (output.type, spare, highestBuffer)
                                               : object.XgetEmptyOutputIOBuffer (output.type, spare, highestBuffer);
        if (! object.xisGivenIOBuffer (*output.object, buffer))
            return false;
        output.buffer = buffer;
        output.released = false;
        for (int w = output.firstLink; w < output.endLink; ++w)
        {
            auto& wire = wires[(size_t) w];
            wire.buffer = buffer;
            auto& input = inputs[(size_t) wire.destinationInput];
            input.buffer = buffer;
            input.released = false;
            wire.released = false;
        }
        if (output.connected)
            block.inputBuffersReleased = false;
    }
    return true;
}

bool XCTLSequencePass::Xsequence (uint16 moduleCount, Array<XCTLCompilableComponent*>& sequence, int& sequenced,
                                  uint16& spare, uint16& highestBuffer)
{
    // The blocks filed by level in one counting sort, which keeps child order within a level; a
    // block whose hop count is outside the levels is never sequenced.
    std::vector<int> levelStart ((size_t) moduleCount + 2, 0);
    for (const auto& block : blocks)
        if (block.outputHop >= 1 && block.outputHop <= (int) moduleCount)
            ++levelStart[(size_t) block.outputHop + 1];
    for (size_t hop = 1; hop < levelStart.size(); ++hop)
        levelStart[hop] += levelStart[hop - 1];
    std::vector<int> byLevel ((size_t) levelStart.back());
    {
        auto next = levelStart;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (const int hop = blocks[i].outputHop; hop >= 1 && hop <= (int) moduleCount)
                byLevel[(size_t) next[(size_t) hop]++] = (int) i;
    }

    sequence.ensureStorageAllocated (sequence.size() + (int) byLevel.size());
    for (int hop = 1; hop <= (int) moduleCount && sequenced < (int) moduleCount; ++hop)
        for (int i = levelStart[(size_t) hop]; i < levelStart[(size_t) hop + 1]; ++i)
        {
            auto& block = blocks[(size_t) byLevel[(size_t) i]];
            ++sequenced;
            block.ready = true;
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
        const XBlockState state { block.outputHop, block.highestInputHop, block.hopKnown, block.compiled, block.ready,
                                  block.inputBuffersReleased };
        if (state == block.held)
            continue;
        auto& object = *block.object;
        object.outputHopCount = state.outputHop;
        object.highestInputHopCount = state.highestInputHop;
        object.hopCountKnown = state.hopKnown;
        object.compiled = state.compiled;
        object.readyForAssignment = state.ready;
        object.inputBuffersReleased = state.inputBuffersReleased;
    }
    const auto writePoint = [] (const XPoint& point, bool destinationsCompiled)
    {
        if (point.hop != point.heldHop || point.buffer != point.heldBuffer || point.released != point.heldReleased
            || destinationsCompiled != point.heldDestinationsCompiled)
            point.object->XsetCompileState (point.hop, point.buffer, point.released, destinationsCompiled);
    };
    for (const auto& input : inputs)
        writePoint (input, false);
    for (const auto& output : outputs)
        writePoint (output, output.destinationsCompiled);
    for (const auto& wire : wires)
        if (wire.buffer != wire.heldBuffer || wire.released != wire.heldReleased)
            wire.object->XsetCompileState (wire.buffer, wire.released);
}
