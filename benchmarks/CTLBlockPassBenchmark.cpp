#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XCTLCatalogueBlocks.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelUtility/XLogger.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

/*  Processing passes of the control-logic blocks that compute, convert and cut, beside plain loops
    that do the same value-table and report work without a block.
    - Chains: 250 chains of four blocks (range convertor -> number to 16-bit bytes -> fixed byte
      extractor -> bytes to number), 1,000 blocks compiled by the schematic, every input updated in
      every pass and the chains' input alternating between two values, so every block computes,
      writes its output and reports in every pass. Baseline: one loop over the same blocks' buffers
      that reads each input entry, writes the output value the block wrote in that pass, sets the
      flags and appends the same report pairs, their texts made by the same text functions from
      the values they report. Goal: within 3 times.
    - Delay: a logic delay of 64 channels with on and off times of 1 s, its input toggled in every
      pass and the clock stepped 1 ms per pass, so that every channel holds 1,000 waiting entries
      and one falls due per pass. Baseline: the same steps on 64 pairs of plain queues (compare
      and report the input, append its due time, take what is due, write and report the output).
      Goal: within 3 times. */
namespace
{
    using namespace XCTLCatalogue;

    constexpr int C_passChains = 250;
    constexpr KorvelObjectID C_rangeConvertor = 800301;
    constexpr KorvelObjectID C_numberToBytes = 800504;
    constexpr KorvelObjectID C_fixedExtractor = 800401;
    constexpr KorvelObjectID C_bytesToNumber = 800507;
    constexpr KorvelObjectID C_logicDelay = 800104;
    constexpr int C_delayChannels = 64;
    constexpr int C_delayMs = 1000;

    bool xset (XCTLCompilableComponent* block, uint8 moduleType, uint8 channel, uint8 parameter, var value)
    {
        return block->XsetCurrentValue (moduleType, channel, 0, parameter, value);
    }

    double xpassSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The real catalogue and the real block classes, the log quiet.
    struct XPassBenchCatalogue
    {
        XPassBenchCatalogue() : level (XLogger::C_CurrentLogLevel.load())
        {
            loaded = xloadCatalogue();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
        }

        ~XPassBenchCatalogue()
        {
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
            XLogger::C_CurrentLogLevel = level;
        }

        int level;
        bool loaded = false;
    };

    // A stepped clock for the delay: the blocks read it once per pass.
    std::atomic<int64> benchNow { 1000000 };
    int64 xbenchClock()    { return benchNow.load(); }

    // The value table of a pass as a controller holds it.
    struct XPassTable
    {
        explicit XPassTable (int size)
            : values ((size_t) size), pointers ((size_t) size), valid (new bool[(size_t) size]()), updated (new bool[(size_t) size]())
        {
            for (size_t i = 0; i < values.size(); ++i)
                pointers[i] = &values[i];
        }

        void xsetAllUpdated()
        {
            std::fill (updated.get(), updated.get() + values.size(), true);
        }

        std::vector<var> values;
        std::vector<var*> pointers;
        std::unique_ptr<bool[]> valid, updated;
    };

    // The contract's pass over blocks in processing order.
    void xrunBlocks (const Array<XCTLCompilableComponent*>& blocks, XPassTable& table, Array<String*>& targets,
                     StringArray& texts)
    {
        for (auto* block : blocks)
            if (block->XneedToProcessModule (table.updated.get()))
                block->XprocessControlModule (table.pointers.data(), table.valid.get(), table.updated.get(), 0, targets, texts);
    }

    //==============================================================================
    struct XChainBench
    {
        XChainBench() : schematic (xnewSchematic()), folder (File::createTempFile ("ctl-pass-benchmark"))
        {
            if (! catalogue.loaded || schematic == nullptr || ! folder.createDirectory())
                return;

            for (int chain = 0; chain < C_passChains; ++chain)
            {
                auto* convertor = xadd (C_rangeConvertor);
                auto* encoder = xadd (C_numberToBytes);
                auto* extractor = xadd (C_fixedExtractor);
                auto* decoder = xadd (C_bytesToNumber);
                if (convertor == nullptr || encoder == nullptr || extractor == nullptr || decoder == nullptr)
                    return;
                // 0..1000 onto 0..60000; 16-bit integers; bytes 0 to 1 (all of them); 16-bit integers.
                const bool set = xset (convertor, 0, 255, 2, var (1000.0))
                              && xset (convertor, 0, 255, 3, var (0.0))
                              && xset (convertor, 0, 255, 4, var (60000.0))
                              && xset (convertor, 0, 255, 5, var (0.0))
                              && xset (encoder, 0, 255, 2, var (1))
                              && xset (extractor, 0, 0, 2, var (0))
                              && xset (extractor, 0, 0, 3, var (1))
                              && xset (decoder, 0, 255, 3, var (1));
                if (! set || ! xwire (convertor, encoder) || ! xwire (encoder, extractor) || ! xwire (extractor, decoder))
                    return;
            }

            String message;
            KorvelResultStatus status = KorvelResultStatusOK;
            if (! xcompileLogic (*schematic, folder, status, message))
                return;
            schematic->XgenerateSortedProcessingModules (order);
            table = std::make_unique<XPassTable> ((int) schematic->XgetMaxIOBuffer() + 1);
            for (auto* block : order)
                block->XinitializeProcessControl();
            ready = order.size() == 4 * C_passChains;
        }

        ~XChainBench()
        {
            for (auto* block : order)
                block->XcleanupProcessControl();
            schematic.reset();
            folder.deleteRecursively();
        }

        XCTLCompilableComponent* xadd (KorvelObjectID id)
        {
            auto* block = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
            if (block == nullptr || ! block->XsetNumberOfInGroup (1))
            {
                delete block;
                return nullptr;
            }
            block->XapplyDefaultValueToModule();
            schematic->XaddChild (block);
            return block;
        }

        static bool xwire (XCTLCompilableComponent* from, XCTLCompilableComponent* to)
        {
            auto* point = from->XgetOutputPoint (0);
            return point != nullptr && point->XcreateNewOutputLink (from->XgetComponentID(), 0, to->XgetComponentID(), 0) != nullptr;
        }

        static std::unique_ptr<XControlSchematicContainer> xnewSchematic()
        {
            return std::unique_ptr<XControlSchematicContainer> (dynamic_cast<XControlSchematicContainer*> (
                XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
        }

        // The chains' common input (every unconnected input records buffer 0) for pass k.
        void xprepare (int pass)
        {
            table->values[0] = var ((pass % 2) == 0 ? 250.0 : 750.0);
            table->valid[0] = true;
            table->xsetAllUpdated();
        }

        XPassBenchCatalogue catalogue;
        std::unique_ptr<XControlSchematicContainer> schematic;
        File folder;
        Array<XCTLCompilableComponent*> order;
        std::unique_ptr<XPassTable> table;
        bool ready = false;
    };

    // What one pass wrote, for the plain loop to write again.
    struct XPassRecord
    {
        std::vector<std::pair<int, var>> writes;   // buffer and value, in order
        std::vector<std::pair<int, int>> reads;    // per write: the input buffer its block read
        Array<String*> targets;
        StringArray texts;
        // The value each report's text is made of: a number or a byte block.
        std::vector<var> reported;
    };

    // A report text back to the value it was made of, so that the plain loop makes it again.
    var xreportedValue (const String& text)
    {
        const double number = text.getDoubleValue();
        if (XCTLModuleComponent::XnumericValueText (number) == text)
            return var (number);
        return var (XCTLModuleComponent::XbinaryValueFromText (text));
    }

    void BM_CTLBlockChainPass (benchmark::State& state)
    {
        XChainBench bench;
        if (! bench.ready)
            return state.SkipWithError ("the chains were not built or compiled");

        // Two passes to settle, then one record of each input value's pass.
        XPassRecord records[2];
        for (int pass = 0; pass < 4; ++pass)
        {
            Array<String*> targets;
            StringArray texts;
            bench.xprepare (pass);
            xrunBlocks (bench.order, *bench.table, targets, texts);
            if (pass < 2)
                continue;
            auto& record = records[pass % 2];
            record.targets = targets;
            record.texts = texts;
            for (const auto& text : texts)
                record.reported.push_back (xreportedValue (text));
            for (auto* block : bench.order)
            {
                const int out = block->XgetOutputIOBuffer (0);
                record.writes.emplace_back (out, bench.table->values[(size_t) out]);
                record.reads.emplace_back (block->XgetInputIOBuffer (0), out);
            }
        }
        if (records[0].texts.isEmpty() || records[0].texts.size() != records[1].texts.size())
            return state.SkipWithError ("the chains reported nothing or unevenly");

        double blockSeconds = 0.0, plainSeconds = 0.0;
        int64 reports = 0;
        int pass = 0;
        for (auto _ : state)
        {
            for (int repeat = 0; repeat < 10; ++repeat, ++pass)
            {
                Array<String*> targets;
                StringArray texts;
                targets.ensureStorageAllocated (records[0].targets.size());
                texts.ensureStorageAllocated (records[0].texts.size());
                bench.xprepare (pass);
                blockSeconds += xpassSecondsOf ([&] { xrunBlocks (bench.order, *bench.table, targets, texts); });
                reports += texts.size();
                benchmark::DoNotOptimize (texts.size());
            }

            for (int repeat = 0; repeat < 10; ++repeat, ++pass)
            {
                Array<String*> targets;
                StringArray texts;
                targets.ensureStorageAllocated (records[0].targets.size());
                texts.ensureStorageAllocated (records[0].texts.size());
                bench.xprepare (pass);
                const auto& record = records[pass % 2];
                auto& table = *bench.table;
                plainSeconds += xpassSecondsOf ([&] {
                    double sum = 0.0;
                    for (size_t i = 0; i < record.writes.size(); ++i)
                    {
                        const int in = record.reads[i].first;
                        if (table.valid[(size_t) in] && table.updated[(size_t) in])
                            sum += (double) table.values[(size_t) in].isBinaryData();
                        const auto& [out, value] = record.writes[i];
                        table.values[(size_t) out] = value;
                        table.valid[(size_t) out] = table.updated[(size_t) out] = true;
                    }
                    for (int i = 0; i < record.texts.size(); ++i)
                    {
                        const var& value = record.reported[(size_t) i];
                        targets.add (record.targets.getUnchecked (i));
                        texts.add (value.isBinaryData() ? XCTLModuleComponent::XbinaryValueText (value)
                                                        : XCTLModuleComponent::XnumericValueText ((double) value));
                    }
                    benchmark::DoNotOptimize (sum);
                });
                benchmark::DoNotOptimize (texts.size());
            }
        }

        state.counters["blocks"] = bench.order.size();
        state.counters["reports_per_pass"] = (double) reports / (10.0 * (double) state.iterations());
        state.counters["pass_us"] = 1.0e6 * blockSeconds / (10.0 * (double) state.iterations());
        state.counters["plain_us"] = 1.0e6 * plainSeconds / (10.0 * (double) state.iterations());
        state.counters["pass_ratio"] = blockSeconds / plainSeconds;
    }
    BENCHMARK (BM_CTLBlockChainPass)->Unit (benchmark::kMillisecond);

    //==============================================================================
    struct XDelayBench
    {
        XDelayBench()
        {
            if (! catalogue.loaded)
                return;
            block.reset (dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (C_logicDelay, nullptr, nullptr)));
            if (block == nullptr || ! block->XsetNumberOfInGroup (C_delayChannels))
                return;
            block->XapplyDefaultValueToModule();
            if (! xset (block.get(), 0, 255, 2, var (C_delayMs)) || ! xset (block.get(), 0, 255, 3, var (C_delayMs)))
                return;

            // Inputs on buffers 1..64, outputs on 65..128, as a compile records them.
            // The block's own attributes (its groups among them) with the buffers added.
            auto element = parseXML ("<COMPONENT " + XModelTest::xwriteAttributes (*block) + "/>");
            if (element == nullptr)
                return;
            for (int c = 0; c < C_delayChannels; ++c)
            {
                element->setAttribute ("IN_BUF_" + String (c), 1 + c);
                element->setAttribute ("OUT_BUF_" + String (c), 1 + C_delayChannels + c);
            }
            if (! block->XloadXMLAttribute (element.get()))
                return;
            table = std::make_unique<XPassTable> (1 + 2 * C_delayChannels);
            blocks.add (block.get());
            XCTLModuleComponent::XsetTimeSource (&xbenchClock);
            block->XinitializeProcessControl();
            ready = block->XgetInputIOBuffer (C_delayChannels - 1) == C_delayChannels
                 && block->XgetNumberOfInputConnection() == C_delayChannels;
        }

        ~XDelayBench()
        {
            if (block != nullptr)
                block->XcleanupProcessControl();
            XCTLModuleComponent::XsetTimeSource (nullptr);
        }

        void xprepare (int pass)
        {
            benchNow += 1;
            for (int c = 0; c < C_delayChannels; ++c)
            {
                table->values[(size_t) (1 + c)] = var (((pass + c) % 2) == 0);
                table->valid[(size_t) (1 + c)] = true;
                table->updated[(size_t) (1 + c)] = true;
            }
        }

        XPassBenchCatalogue catalogue;
        std::unique_ptr<XCTLCompilableComponent> block;
        Array<XCTLCompilableComponent*> blocks;
        std::unique_ptr<XPassTable> table;
        bool ready = false;
    };

    // The delay's work on plain queues: per channel an input state and two queues of due times.
    struct XPlainDelay
    {
        XPlainDelay()
        {
            for (int c = 0; c < C_delayChannels; ++c)
            {
                inputTargets.add (new String ("/CTL/LDELAY_C/1/9/" + String (c) + "/0/0"));
                outputTargets.add (new String ("/CTL/LDELAY_C/1/9/" + String (c) + "/0/1"));
            }
        }

        void xpass (XPassTable& table, int64 now, Array<String*>& targets, StringArray& texts)
        {
            for (int c = 0; c < C_delayChannels; ++c)
            {
                const size_t in = (size_t) (1 + c), out = (size_t) (1 + C_delayChannels + c);
                if (table.valid[in])
                {
                    const bool x = (bool) table.values[in];
                    if (x != inputStates[(size_t) c])
                    {
                        inputStates[(size_t) c] = x;
                        targets.add (inputTargets[c]);
                        texts.add (x ? "1" : "0");
                    }
                    if (table.updated[in])
                        (x ? on : off)[(size_t) c].push_back (now + C_delayMs);
                }
                int64 latest = 0;
                bool fired = false, state = false;
                for (auto* queue : { &on[(size_t) c], &off[(size_t) c] })
                    while (! queue->empty() && queue->front() <= now)
                    {
                        if (queue->front() > latest)
                        {
                            latest = queue->front();
                            state = queue == &on[(size_t) c];
                            fired = true;
                        }
                        queue->pop_front();
                    }
                if (fired)
                {
                    table.values[out] = var (state);
                    table.valid[out] = table.updated[out] = true;
                    targets.add (outputTargets[c]);
                    texts.add (state ? "1" : "0");
                }
            }
        }

        std::deque<int64> on[C_delayChannels], off[C_delayChannels];
        bool inputStates[C_delayChannels] = {};
        OwnedArray<String> inputTargets, outputTargets;
    };

    void BM_CTLLogicDelayPass (benchmark::State& state)
    {
        XDelayBench bench;
        if (! bench.ready)
            return state.SkipWithError ("the logic delay was not made");
        XPlainDelay plain;
        XPassTable plainTable (1 + 2 * C_delayChannels);

        // Fill both to 1,000 waiting entries per channel.
        int pass = 0;
        for (; pass < 2 * C_delayMs; ++pass)
        {
            Array<String*> targets;
            StringArray texts;
            bench.xprepare (pass);
            xrunBlocks (bench.blocks, *bench.table, targets, texts);
            std::copy (bench.table->values.begin(), bench.table->values.end(), plainTable.values.begin());
            std::copy (bench.table->valid.get(), bench.table->valid.get() + plainTable.values.size(), plainTable.valid.get());
            std::copy (bench.table->updated.get(), bench.table->updated.get() + plainTable.values.size(), plainTable.updated.get());
            plain.xpass (plainTable, benchNow.load(), targets, texts);
        }

        double blockSeconds = 0.0, plainSeconds = 0.0;
        for (auto _ : state)
        {
            for (int repeat = 0; repeat < 10; ++repeat, ++pass)
            {
                Array<String*> targets;
                StringArray texts;
                bench.xprepare (pass);
                blockSeconds += xpassSecondsOf ([&] { xrunBlocks (bench.blocks, *bench.table, targets, texts); });
                std::copy (bench.table->values.begin(), bench.table->values.begin() + 1 + C_delayChannels, plainTable.values.begin());
                std::fill (plainTable.valid.get(), plainTable.valid.get() + 1 + C_delayChannels, true);
                std::fill (plainTable.updated.get(), plainTable.updated.get() + 1 + C_delayChannels, true);
                Array<String*> plainTargets;
                StringArray plainTexts;
                plainSeconds += xpassSecondsOf ([&] { plain.xpass (plainTable, benchNow.load(), plainTargets, plainTexts); });
                if (plainTexts.size() != texts.size())
                    return state.SkipWithError ("the plain queues did other work than the block");
            }
        }

        state.counters["channels"] = C_delayChannels;
        state.counters["waiting_per_channel"] = (double) plain.on[0].size() + (double) plain.off[0].size();
        state.counters["pass_us"] = 1.0e6 * blockSeconds / (10.0 * (double) state.iterations());
        state.counters["plain_us"] = 1.0e6 * plainSeconds / (10.0 * (double) state.iterations());
        state.counters["queue_ratio"] = blockSeconds / plainSeconds;
    }
    BENCHMARK (BM_CTLLogicDelayPass)->Unit (benchmark::kMillisecond);
}
