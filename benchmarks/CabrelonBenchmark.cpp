/*
 * Measures what it costs to build and to parse one multi-value frame, with a bare memory copy of
 * the same bytes as the yardstick. A fixed address list feeds the builder, and the builder also
 * makes the sample frame that the parse and copy benchmarks take as input. Three benchmarks time
 * one operation each under the library's own timer, while the last clocks all three itself so that
 * their ratios come from one run. Messages must be initialised before they are filled or read.
 */
#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

// A multi-value frame of 70 parameter entries with values (1282 bytes), as the service builds
// one for a batch write and reads one from a device's broadcast, beside a plain memcpy of the
// same bytes in the same run. Counters give nanoseconds per frame and the ratios to the copy.
namespace
{
// Also the range of the parameter IDs below, which are cast to one byte and would repeat beyond
// 256 entries.
constexpr unsigned short C_entries = 70;
// Spreads the cost of reading the clock: 50 ns of overhead per batch adds only 0.05 ns to a frame.
constexpr int C_framesPerBatch = 1000;

const std::vector<XCabrelonParameterAddress>& xaddresses()
{
    // Built on the first call and kept until exit, so the element pointers handed out while
    // building stay valid.
    static const std::vector<XCabrelonParameterAddress> addresses = []
    {
        std::vector<XCabrelonParameterAddress> list (C_entries);
        for (unsigned short index = 0; index < C_entries; ++index)
        {
            // The fields vary with the index: entry 37 gets "GAIN", type 2, permanent ID 137,
            // channel 5, auxiliary ID 1 and parameter ID 37.
            list[index].XsetModuleDefinitionName (index % 2 == 0 ? "EQ10BAND" : "GAIN");
            list[index].XsetDSPModType ((unsigned char) (index % 7));
            list[index].XsetModulePermID ((unsigned short) (100 + index));
            list[index].XsetDSPChannelID ((unsigned char) (index % 16));
            list[index].XsetDSPAuxID ((unsigned char) (index % 3));
            list[index].XsetDSPParamID ((unsigned char) index);
        }
        return list;
    }();
    return addresses;
}

unsigned int xbuild (XCabrelonDSPMultiWriteMessage& message, int round)
{
    auto& addresses = xaddresses();
    // The value shifts with the round, so successive frames differ: entry 5 holds 5 in round 0 and
    // 8 in round 3.
    for (unsigned short index = 0; index < C_entries; ++index)
        message.XloadDSPParameter (index, &addresses[index], round + index);

    // The length and CRC are updated last, once the entries, count and port type are in place; a
    // later change to these would need another update.
    message.XloadNumberOfParameters (C_entries);
    message.XupdatePortType (XCabrelonPortTypeUDP);
    return message.XupdateMessageLengthAndCRC();
}

int xparse (std::vector<unsigned char>& frame)
{
    XCabrelonDSPMultiWriteMessage message;
    unsigned short offset = 0;
    message.XinitializeMessage (&offset, frame.data(), (unsigned int) frame.size());

    XCabrelonParameterAddress address;
    int sum = 0, value = 0;
    // The bound comes from the frame itself, and entries that fail to read add nothing. If all 70
    // sample entries read back as written, the sum is 2 * (0 + ... + 69) = 4830.
    for (unsigned short index = 0; index < message.XreadNumberOfParametersHeld(); ++index)
        if (message.XreadDSPParameter (index, &address, &value))
            sum += value + address.XgetDSPParamID();
    return sum;
}

std::vector<unsigned char> xsampleFrame()
{
    XCabrelonDSPMultiWriteMessage message;
    unsigned short offset = 0;
    message.XinitializeMessage (&offset, nullptr, 0);
    const auto length = xbuild (message, 0);
    unsigned short size = 0;
    auto* buffer = message.XgetMessageBufferAndSize (&size);
    // The returned length is two bytes short of the frame, so a frame of 1282 bytes comes from a
    // length of 1280. Copying lets the frame outlive the local message.
    return std::vector<unsigned char> (buffer, buffer + length + 2);
}
} // namespace

static void BM_CabrelonBuild70Entries (benchmark::State& state)
{
    XCabrelonDSPMultiWriteMessage message;
    unsigned short offset = 0;
    message.XinitializeMessage (&offset, nullptr, 0);
    int round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (xbuild (message, ++round));
    // Tied to 70 entries: the byte count must change along with C_entries.
    state.SetBytesProcessed ((int64_t) state.iterations() * 1282);
}
BENCHMARK (BM_CabrelonBuild70Entries);

static void BM_CabrelonParse70Entries (benchmark::State& state)
{
    auto frame = xsampleFrame();
    // Each pass sets up a new message, so that cost is part of the parse time.
    for (auto _ : state)
        benchmark::DoNotOptimize (xparse (frame));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) frame.size());
}
BENCHMARK (BM_CabrelonParse70Entries);

static void BM_CabrelonMemcpyFrame (benchmark::State& state)
{
    const auto frame = xsampleFrame();
    std::vector<unsigned char> copy (frame.size());
    for (auto _ : state)
    {
        std::memcpy (copy.data(), frame.data(), frame.size());
        // Makes the compiler treat memory as observed here, a barrier to dropping repeated copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) frame.size());
}
BENCHMARK (BM_CabrelonMemcpyFrame);

// Build, parse and copy measured alternately in batches of frames: per-frame nanoseconds and
// the ratios of building and parsing to the plain copy.
static void BM_CabrelonToMemcpyRatio (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    // Also creates the address list, keeping that one-time cost out of the clocked batches.
    auto frame = xsampleFrame();
    std::vector<unsigned char> copy (frame.size());
    XCabrelonDSPMultiWriteMessage message;
    unsigned short offset = 0;
    message.XinitializeMessage (&offset, nullptr, 0);
    double buildSeconds = 0, parseSeconds = 0, copySeconds = 0;
    int64_t frames = 0;

    for (auto _ : state)
    {
        auto start = Clock::now();
        for (int round = 0; round < C_framesPerBatch; ++round)
            benchmark::DoNotOptimize (xbuild (message, round));
        buildSeconds += std::chrono::duration<double> (Clock::now() - start).count();

        start = Clock::now();
        for (int round = 0; round < C_framesPerBatch; ++round)
            benchmark::DoNotOptimize (xparse (frame));
        parseSeconds += std::chrono::duration<double> (Clock::now() - start).count();

        start = Clock::now();
        for (int round = 0; round < C_framesPerBatch; ++round)
        {
            std::memcpy (copy.data(), frame.data(), frame.size());
            benchmark::ClobberMemory();
        }
        copySeconds += std::chrono::duration<double> (Clock::now() - start).count();
        frames += C_framesPerBatch;
    }

    // Must follow the loop, since it captures the final count by value. For example, 0.002 s over
    // 1000 frames gives 2000 ns.
    const auto perFrame = [frames] (double seconds) { return frames > 0 ? seconds * 1e9 / (double) frames : 0.0; };
    state.counters["build_ns_per_frame"] = perFrame (buildSeconds);
    state.counters["parse_ns_per_frame"] = perFrame (parseSeconds);
    state.counters["memcpy_ns_per_frame"] = perFrame (copySeconds);
    // The frame counts are equal and cancel, so total times can be divided directly; a zero copy
    // time reports 0.
    state.counters["build_to_memcpy"] = copySeconds > 0 ? buildSeconds / copySeconds : 0;
    state.counters["parse_to_memcpy"] = copySeconds > 0 ? parseSeconds / copySeconds : 0;
}
BENCHMARK (BM_CabrelonToMemcpyRatio)->Unit (benchmark::kMillisecond);
