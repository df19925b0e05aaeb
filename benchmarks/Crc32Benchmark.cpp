/*
 * Times two CRC-32 routines over one shared pseudo-random block, built on first use, and reports
 * both as bytes per second.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"

#include <benchmark/benchmark.h>
#include <vector>
#include <zlib.h>

// CRC-32 of a firmware-sized block: the project's table against zlib on the same bytes.
namespace
{
const std::vector<unsigned char>& xbenchmarkData()
{
    static const std::vector<unsigned char> data = []
    {
        std::vector<unsigned char> bytes (1 << 20);
        // The fixed seed repeats the same 1,048,576 bytes from run to run.
        Random random (1234);
        for (auto& b : bytes)
            b = (unsigned char) random.nextInt (256);
        return bytes;
    }();
    return data;
}

void Crc32XUtility (benchmark::State& state)
{
    const auto& data = xbenchmarkData();
    // Called before the loop, so the table's set-up stays out of the timing.
    XUtility::XinitializeCRC32Table (0xEDB88320u);

    for (auto _ : state)
    {
        // The all-ones start and the final ~ are the inversions that zlib's crc32 makes internally
        // from its start value of 0.
        const uint32 crc = ~XUtility::XcalculateCRC32 (0xFFFFFFFFu, data.data(), (int) data.size());
        benchmark::DoNotOptimize (crc);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) data.size());
}

void Crc32Zlib (benchmark::State& state)
{
    const auto& data = xbenchmarkData();

    for (auto _ : state)
    {
        const uLong crc = crc32 (0L, data.data(), (uInt) data.size());
        benchmark::DoNotOptimize (crc);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) data.size());
}
} // namespace

BENCHMARK (Crc32XUtility);
BENCHMARK (Crc32Zlib);
