#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLSequencePass.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include <algorithm>
#include <cstdint>

namespace
{
    // The model's objects lie wherever they were made, so a walk over them waits on memory at
    // every step: each is asked for a few blocks ahead of its turn.
    constexpr size_t C_prefetchDistance = 4;

    inline void xprefetch (const void* address) noexcept
    {
       #if defined (__GNUC__) || defined (__clang__)
        __builtin_prefetch (address);
       #else
        ignoreUnused (address);
       #endif
    }

    // The points of a block and, a step later, their wire lists and wires.
    void xprefetchPoints (XCTLCompilableComponent& block)
    {
        for (int i = 0; i < block.XgetNumberOfInputConnection(); ++i)
            xprefetch (block.XgetInputPoint (i));
        for (int i = 0; i < block.XgetNumberOfOutputConnection(); ++i)
            xprefetch (block.XgetOutputPoint (i));
    }

    void xprefetchWires (XCTLCompilableComponent& block)
    {
        for (int i = 0; i < block.XgetNumberOfOutputConnection(); ++i)
            if (auto* point = block.XgetOutputPoint (i))
                for (auto* link : point->XgetOutputLinks())
                    xprefetch (link);
    }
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

bool XCTLSequencePass::xreadPoints (XCTLCompilableComponent& block, bool readInputs)
{
    auto& list = readInputs ? block.xgetInputPoints() : block.xgetOutputPoints();
    if (list.size() != (readInputs ? block.XgetNumberOfInputConnection() : block.XgetNumberOfOutputConnection()))
        return false;

    auto& table = readInputs ? inputs : outputs;
    for (auto* point : list)
    {
        auto* compilable = point != nullptr ? point->XasCompilableIO() : nullptr;
        if (compilable == nullptr
            || compilable->XgetPointBehavior() != (readInputs ? (int) KorvelIOBehaviorInput : (int) KorvelIOBehaviorOutput))
            return false;

        XPoint entry { compilable };
        entry.type = compilable->XgetIOIDPtr().XgetPointType();
        entry.connected = compilable->XisConnected();
        entry.firstLink = (int) wires.size();
        const auto& links = compilable->XgetOutputLinks();
        // An input's wires come in over its input link: one listed here would be a wire the
        // walk does not know.
        if (readInputs && ! links.isEmpty())
            return false;
        for (auto* link : links)
        {
            auto* wire = link != nullptr ? link->XasCompilableLink() : nullptr;
            if (wire == nullptr)
                return false;
            // The far end is found by the wire's component ID and must be the block the wire
            // holds: the walk keeps its visited destinations by that ID.
            XWire read { wire };
            read.destinationBlock = xblockIndexOf (wire->XgetDestCompID());
            read.destinationIndex = wire->XgetDestIndex();
            read.buffer = wire->XgetLinkIOBuffer();
            if (read.destinationBlock < 0
                || wire->XgetDestinationComponent() != static_cast<XConnectivityComponent*> (blocks[(size_t) read.destinationBlock].object))
                return false;
            wires.push_back (read);
        }
        entry.endLink = (int) wires.size();
        table.push_back (entry);
    }
    return true;
}

bool XCTLSequencePass::Xread (const Array<XCTLCompilableComponent*>& list, uint16& moduleCount, uint16& pinCount)
{
    blocks.clear();
    inputs.clear();
    outputs.clear();
    wires.clear();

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
    int pointCount = 0;
    for (auto* block : list)
    {
        if (block == nullptr || ! block->XrunsTheCommonCompileSteps())
            return false;
        if (blocks.size() + C_prefetchDistance < (size_t) list.size())
            xprefetch (list.getUnchecked ((int) (blocks.size() + C_prefetchDistance)));
        const uint16 id = block->XgetComponentID();
        if (xblockIndexOf (id) >= 0)
            return false;
        size_t slot = xslotOf (id);
        while (slots[slot] >= 0)
            slot = (slot + 1) & (slots.size() - 1);
        slots[slot] = (int) blocks.size();
        componentIDs.push_back (id);
        blocks.push_back (XBlock { block, 0, 0, 0, 0 });
        pointCount += block->XgetNumberOfInputConnection() + block->XgetNumberOfOutputConnection();
    }
    inputs.reserve ((size_t) pointCount);
    outputs.reserve ((size_t) pointCount);

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        if (i + C_prefetchDistance < blocks.size())
            xprefetchPoints (*blocks[i + C_prefetchDistance].object);
        if (i + C_prefetchDistance / 2 < blocks.size())
            xprefetchWires (*blocks[i + C_prefetchDistance / 2].object);
        auto& entry = blocks[i];
        auto& block = *entry.object;
        // Taking the definition as the initialisation does is no change to a block that is then
        // driven step by step: its own initialisation takes the same one first.
        block.moduleDefinition = block.xgetDSPModuleDefinition();
        if (block.moduleDefinition == nullptr)
            return false;
        entry.firstInput = (int) inputs.size();
        entry.firstOutput = (int) outputs.size();
        if (! xreadPoints (block, true) || ! xreadPoints (block, false))
            return false;
        entry.endInput = (int) inputs.size();
        entry.endOutput = (int) outputs.size();
        entry.ready = entry.endInput == entry.firstInput;
        entry.source = block.XisSource();
        entry.lastLevel = block.XisOutput() && ! block.XisFeedback();
    }

    // Every wire must end at a connected input of its block.
    for (auto& wire : wires)
    {
        const auto& destination = blocks[(size_t) wire.destinationBlock];
        if (! isPositiveAndBelow (wire.destinationIndex, destination.endInput - destination.firstInput))
            return false;
        wire.destinationInput = destination.firstInput + wire.destinationIndex;
        if (! inputs[(size_t) wire.destinationInput].connected)
            return false;
    }

    // From here on the blocks are the pass's: the initialisation's counting.
    for (auto& entry : blocks)
        entry.object->XupdateModuleCountAndIOPin (moduleCount, pinCount);
    return true;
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
    const auto ahead = [] (const auto& table, size_t i)
    {
        if (i + 2 * C_prefetchDistance < table.size())
            xprefetch (table[i + 2 * C_prefetchDistance].object);
    };

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        ahead (blocks, i);
        const auto& block = blocks[i];
        auto& object = *block.object;
        object.outputHopCount = block.outputHop;
        object.highestInputHopCount = block.highestInputHop;
        object.hopCountKnown = block.hopKnown;
        object.compiled = block.compiled;
        object.readyForAssignment = block.ready;
        object.inputBuffersReleased = block.inputBuffersReleased;
    }
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        ahead (inputs, i);
        inputs[i].object->XsetCompileState (inputs[i].hop, inputs[i].buffer, inputs[i].released, false);
    }
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        ahead (outputs, i);
        outputs[i].object->XsetCompileState (outputs[i].hop, outputs[i].buffer, outputs[i].released, outputs[i].destinationsCompiled);
    }
    for (size_t i = 0; i < wires.size(); ++i)
    {
        ahead (wires, i);
        wires[i].object->XsetCompileState (wires[i].buffer, wires[i].released);
    }
}
