#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XCTLCatalogueBlocks.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

/*  The control-logic schematic's two compile steps on blocks of catalogue rows.
    - Sequence compile: 2,000 blocks with three inputs and one output, block i feeding input k of
      block i + k + 1 (three wires per block), sequenced by XControlSchematicContainer::
      XvalidateSchematic (hop walk, sequence, buffers, numbering). Baseline: a plain depth-first
      walk of the same graph held as adjacency lists, giving every node its longest path.
      Measured alternately in one run. Goal: within 20 times. The whole compile (XcompileSchematic,
      which also writes the schematic's file) and a walk over the blocks' own points and links are
      measured beside them, to show what the file and the model's links add.
    - Netlist write: 16,385 parameter instances (two blocks of 64 groups of 128 settings and one
      block of one setting) written by XgenerateNetlistParam into a fresh netlist. Baseline: the
      same 16,385 target and value texts, made beforehand, through XDSPTaldorNetlist::
      XwriteParameterTarget. Goal: within 3 times. */
namespace
{
    using namespace XCTLCatalogue;

    constexpr int C_ctlBenchBlocks = 2000;
    constexpr int C_ctlBenchInputs = 3;

    double xctlBenchSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The catalogue and the block maker while an instance lives, the log quiet.
    struct XCTLBenchCatalogue
    {
        XCTLBenchCatalogue() : level (XLogger::C_CurrentLogLevel.load())
        {
            loaded = xloadCatalogue();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XBaseObject::XsetTestObjectMaker (&xmakeBlock, xstandInIDs());
        }

        ~XCTLBenchCatalogue()
        {
            XBaseObject::XsetTestObjectMaker (nullptr);
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
            XLogger::C_CurrentLogLevel = level;
        }

        int level;
        bool loaded = false;
    };

    std::unique_ptr<XControlSchematicContainer> xnewCTLBenchSchematic()
    {
        return std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
            XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
    }

    XCatalogueBlock* xaddCTLBenchBlock (XControlSchematicContainer& schematic, KorvelObjectID id, int groups)
    {
        auto* block = dynamic_cast<XCatalogueBlock*> (XBaseObject::XcreateObject (id, &schematic, nullptr));
        if (block == nullptr)
            return nullptr;
        if (! block->XsetNumberOfInGroup (groups))
        {
            delete block;
            return nullptr;
        }
        schematic.XaddChild (block);
        return block;
    }

    struct XCTLBenchGraph
    {
        XCTLBenchGraph() : schematic (xnewCTLBenchSchematic()), folder (File::createTempFile ("ctl-benchmark"))
        {
            if (! catalogue.loaded || schematic == nullptr || ! folder.createDirectory())
                return;
            for (int i = 0; i < C_ctlBenchBlocks; ++i)
            {
                auto* block = xaddCTLBenchBlock (*schematic, C_wideRow, C_ctlBenchInputs);
                if (block == nullptr)
                    return;
                blocks.add (block);
            }
            successors.assign ((size_t) C_ctlBenchBlocks, {});
            for (int i = 0; i < C_ctlBenchBlocks; ++i)
                for (int k = 0; k < C_ctlBenchInputs && i + k + 1 < C_ctlBenchBlocks; ++k)
                {
                    auto* point = blocks[i]->XgetOutputPoint (0);
                    if (point == nullptr
                        || point->XcreateNewOutputLink (blocks[i]->XgetComponentID(), 0, blocks[i + k + 1]->XgetComponentID(), k) == nullptr)
                        return;
                    successors[(size_t) i].push_back (i + k + 1);
                    ++wires;
                }
            ready = true;
        }

        ~XCTLBenchGraph()    { schematic.reset(); folder.deleteRecursively(); }

        bool compile()
        {
            String message;
            KorvelResultStatus status = KorvelResultStatusOK;
            return xcompileLogic (*schematic, folder, status, message);
        }

        bool sequence()
        {
            String message;
            KorvelResultStatus status = KorvelResultStatusOK;
            return schematic->XvalidateSchematic (status, message);
        }

        // A plain depth-first walk: every node visited once, its depth the longest path from it to
        // a sink (post-order over its successors).
        int walk() const
        {
            std::vector<int> depth ((size_t) C_ctlBenchBlocks, 0);
            std::vector<std::pair<int, size_t>> stack;
            int deepest = 0;
            for (int root = 0; root < C_ctlBenchBlocks; ++root)
            {
                if (depth[(size_t) root] != 0)
                    continue;
                stack.emplace_back (root, 0);
                depth[(size_t) root] = -1;   // on the path
                while (! stack.empty())
                {
                    auto& [node, next] = stack.back();
                    const auto& out = successors[(size_t) node];
                    if (next < out.size())
                    {
                        const int child = out[next++];
                        if (depth[(size_t) child] == 0)
                        {
                            depth[(size_t) child] = -1;
                            stack.emplace_back (child, 0);
                        }
                        continue;
                    }
                    int mine = 1;
                    for (int child : out)
                        mine = jmax (mine, depth[(size_t) child] + 1);
                    depth[(size_t) node] = mine;
                    deepest = jmax (deepest, mine);
                    stack.pop_back();
                }
            }
            return deepest;
        }

        // The same walk over the model itself: output points, their links and the schematic's
        // look-up of the block at each link's far end; every block visited once.
        int walkModel() const
        {
            std::vector<char> seen (65536, 0);
            std::vector<XConnectivityComponent*> stack;
            int visited = 0;
            for (auto* root : blocks)
            {
                if (seen[root->XgetComponentID()] != 0)
                    continue;
                seen[root->XgetComponentID()] = 1;
                stack.push_back (root);
                while (! stack.empty())
                {
                    auto* block = stack.back();
                    stack.pop_back();
                    ++visited;
                    for (int i = 0; i < block->XgetNumberOfOutputConnection(); ++i)
                        for (auto* link : block->XgetOutputPoint (i)->XgetOutputLinks())
                        {
                            const auto id = link->XgetDestCompID();
                            if (seen[id] != 0)
                                continue;
                            seen[id] = 1;
                            if (auto* next = dynamic_cast<XConnectivityComponent*> (schematic->XgetChildComponent (id)))
                                stack.push_back (next);
                        }
                }
            }
            return visited;
        }

        XCTLBenchCatalogue catalogue;
        std::unique_ptr<XControlSchematicContainer> schematic;
        File folder;
        Array<XCatalogueBlock*> blocks;   // owned by the schematic
        std::vector<std::vector<int>> successors;
        int wires = 0;
        bool ready = false;
    };
}

// The sequencing beside the plain walk (goal: baseline_ratio at most 20). Counters: "blocks",
// "wires", "baseline_ratio" (the sequencing, XvalidateSchematic, over the walk of adjacency
// lists), "compile_ratio" (the whole compile with its file over that walk), the two over the walk
// of the model's own points and links ("sequence_model_walk_ratio", "compile_model_walk_ratio"),
// and the sides' mean milliseconds.
static void BM_CTLSequenceCompile (benchmark::State& state)
{
    XCTLBenchGraph graph;
    if (! graph.ready || ! graph.compile())
        return state.SkipWithError ("the control-logic schematic was not built or compiled");

    double compileSeconds = 0, sequenceSeconds = 0, walkSeconds = 0, modelWalkSeconds = 0;
    for (auto _ : state)
    {
        bool sequenced = false, compiled = false;
        sequenceSeconds += xctlBenchSecondsOf ([&] { sequenced = graph.sequence(); });
        state.PauseTiming();
        walkSeconds += xctlBenchSecondsOf ([&] { benchmark::DoNotOptimize (graph.walk()); });
        compileSeconds += xctlBenchSecondsOf ([&] { compiled = graph.compile(); });
        modelWalkSeconds += xctlBenchSecondsOf ([&] { benchmark::DoNotOptimize (graph.walkModel()); });
        state.ResumeTiming();
        if (! sequenced || ! compiled)
            return state.SkipWithError ("the sequencing or the compile failed");
    }
    const double iterations = jmax ((double) state.iterations(), 1.0);
    state.counters["blocks"] = graph.blocks.size();
    state.counters["wires"] = graph.wires;
    state.counters["baseline_ratio"] = sequenceSeconds / walkSeconds;
    state.counters["compile_ratio"] = compileSeconds / walkSeconds;
    state.counters["sequence_model_walk_ratio"] = sequenceSeconds / modelWalkSeconds;
    state.counters["compile_model_walk_ratio"] = compileSeconds / modelWalkSeconds;
    state.counters["sequence_ms"] = 1000.0 * sequenceSeconds / iterations;
    state.counters["walk_ms"] = 1000.0 * walkSeconds / iterations;
    state.counters["compile_ms"] = 1000.0 * compileSeconds / iterations;
}
BENCHMARK (BM_CTLSequenceCompile)->Unit (benchmark::kMillisecond);

// The netlist write of 16,385 instances beside the same pairs written directly (goal:
// pairs_ratio at most 3). Counters: "instances", "pairs_ratio".
static void BM_CTLNetlistWrite (benchmark::State& state)
{
    XCTLBenchCatalogue catalogue;
    auto schematic = xnewCTLBenchSchematic();
    if (! catalogue.loaded || schematic == nullptr)
        return state.SkipWithError ("no catalogue");
    XCatalogueBlock* wide[2] = { xaddCTLBenchBlock (*schematic, C_channelRow, 64), xaddCTLBenchBlock (*schematic, C_channelRow, 64) };
    auto* single = xaddCTLBenchBlock (*schematic, C_parameterRow, 1);
    if (wide[0] == nullptr || wide[1] == nullptr || single == nullptr)
        return state.SkipWithError ("the blocks were not made");

    // The pairs the blocks write, in their order, made once for the baseline.
    StringArray targets, texts;
    for (auto* block : wide)
        for (int group = 0; group < 64; ++group)
            for (int id = 0; id < 128; ++id)
            {
                targets.add (block->XgenerateTargetString (0, (uint8) group, 0, (uint8) id));
                texts.add (String (id));
            }
    targets.add (single->XgenerateTargetString (0, 255, 0, 0));
    texts.add ("2.5");

    double writeSeconds = 0, pairSeconds = 0;
    int instances = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        XDSPTaldorNetlist::Ptr netlist (new XDSPTaldorNetlist());
        netlist->XinitializeNetlistHeader (1, 1);
        XDSPTaldorNetlist::Ptr direct (new XDSPTaldorNetlist());
        direct->XinitializeNetlistHeader (1, 1);
        int parameters = 0, meters = 0;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        state.ResumeTiming();

        bool written = false;
        writeSeconds += xctlBenchSecondsOf ([&] {
            written = schematic->XgenerateNetlistParam (parameters, meters, 100, 100, netlist.get(), status, message);
        });
        state.PauseTiming();
        pairSeconds += xctlBenchSecondsOf ([&] {
            for (int i = 0; i < targets.size(); ++i)
                benchmark::DoNotOptimize (direct->XwriteParameterTarget (targets[i], texts[i]));
        });
        state.ResumeTiming();
        if (! written)
            return state.SkipWithError ("the netlist write failed");
        instances = parameters;
    }
    state.counters["instances"] = instances;
    state.counters["pairs_ratio"] = writeSeconds / pairSeconds;
}
BENCHMARK (BM_CTLNetlistWrite)->Unit (benchmark::kMillisecond);
