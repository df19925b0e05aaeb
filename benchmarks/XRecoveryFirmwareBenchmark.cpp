#include "KorvelJuceHeader.h"
#include "KorvelID/XTaldorRecoveryFirmware.h"

#include <benchmark/benchmark.h>
#include <chrono>

// A combined recovery file (32 MiB of QSPI image between a small boot image, root file system and
// network part) loaded part by part, against one plain read of the same file into one block, in
// the same run. The ratio is what the part-wise load costs over reading the bytes once; both
// read from the page cache after the first round.
namespace
{
    struct XCombinedFile
    {
        XCombinedFile()
        {
            FileOutputStream out (file);
            auto putSize = [&out] (uint32 size) { out.writeIntBigEndian ((int) size); };
            MemoryBlock chunk (1 << 20, true);

            // The loader does not check the CRC, so it is left 0 here.
            out.writeIntBigEndian (0);
            out.writeByte ((char) 0x50);
            out.writeByte ((char) 0x20);
            putSize (bootSize);
            out.write (chunk.getData(), bootSize);

            for (uint32 done = 0; done < XTaldorRecoveryFirmware::C_qspiSize; done += (uint32) chunk.getSize())
                out.write (chunk.getData(), chunk.getSize());

            putSize (rootSize);
            out.write (chunk.getData(), rootSize);
            putSize (networkSize);
            out.write (chunk.getData(), networkSize);
            out.flush();
            length = file.getSize();
        }

        ~XCombinedFile() { file.deleteFile(); }

        static constexpr uint32 bootSize = 65536, rootSize = 1 << 20, networkSize = 262144;
        File file { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-recovery-bench", ".xfw") };
        int64 length = 0;
    };

    using Clock = std::chrono::steady_clock;
}

static void BM_RecoveryLoadToPlainReadRatio (benchmark::State& state)
{
    const XCombinedFile combined;
    double loadSeconds = 0, readSeconds = 0;
    bool allLoaded = true;

    for (auto _ : state)
    {
        auto start = Clock::now();
        {
            FileInputStream in (combined.file);
            MemoryBlock whole ((size_t) combined.length, false);
            benchmark::DoNotOptimize (in.read (whole.getData(), (int) combined.length));
        }
        readSeconds += std::chrono::duration<double> (Clock::now() - start).count();

        start = Clock::now();
        {
            XTaldorRecoveryFirmware::Ptr firmware = new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork);
            allLoaded = firmware->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, combined.file) && allLoaded;
        }
        loadSeconds += std::chrono::duration<double> (Clock::now() - start).count();
    }

    if (! allLoaded)
        state.SkipWithError ("the combined file did not load");

    const double runs = (double) state.iterations();
    state.counters["file_MiB"] = (double) combined.length / (1024.0 * 1024.0);
    state.counters["load_ms"] = loadSeconds * 1000.0 / runs;
    state.counters["plain_read_ms"] = readSeconds * 1000.0 / runs;
    state.counters["load_to_plain_read"] = readSeconds > 0 ? loadSeconds / readSeconds : 0;
}
BENCHMARK (BM_RecoveryLoadToPlainReadRatio)->Unit (benchmark::kMillisecond)->MinTime (2.0);
