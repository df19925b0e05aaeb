// Byte stuffing of a 1 MiB binary value of the Taldor protocol (stuffing, unstuffing, and a whole
// frame built and read back) beside a plain byte-copy loop over the same bytes. Compare the
// bytes per second: the goal is stuffing and unstuffing within 3x of the copy.
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=Taldor

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace
{
    constexpr uint32 C_valueSize = 1 << 20;

    // Random bytes, so a zero comes about every 256 bytes, as in compiled images.
    const std::vector<unsigned char>& xrawValue()
    {
        static const std::vector<unsigned char> data = []
        {
            std::vector<unsigned char> bytes (C_valueSize);
            Random random (4711);
            for (auto& b : bytes)
                b = (unsigned char) random.nextInt (256);
            return bytes;
        }();
        return data;
    }

    const std::vector<unsigned char>& xstuffedValue()
    {
        static const std::vector<unsigned char> data = []
        {
            std::vector<unsigned char> bytes (XTaldorMessage::XgetMaxStuffedSize (C_valueSize));
            bytes.resize (XTaldorMessage::XstuffBytes (xrawValue().data(), C_valueSize, bytes.data()));
            return bytes;
        }();
        return data;
    }

    void TaldorByteCopyBaseline (benchmark::State& state)
    {
        const auto& raw = xrawValue();
        std::vector<unsigned char> out (raw.size());

        for (auto _ : state)
        {
            const unsigned char* in = raw.data();
            unsigned char* to = out.data();
            for (uint32 index = 0; index < C_valueSize; ++index)
                to[index] = in[index];
            benchmark::DoNotOptimize (out.data());
            benchmark::ClobberMemory();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * C_valueSize);
    }

    // For scale: the C library's copy, which moves many bytes per step.
    void TaldorMemcpyReference (benchmark::State& state)
    {
        const auto& raw = xrawValue();
        std::vector<unsigned char> out (raw.size());

        for (auto _ : state)
        {
            std::memcpy (out.data(), raw.data(), C_valueSize);
            benchmark::DoNotOptimize (out.data());
            benchmark::ClobberMemory();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * C_valueSize);
    }

    void TaldorStuff (benchmark::State& state)
    {
        const auto& raw = xrawValue();
        std::vector<unsigned char> out (XTaldorMessage::XgetMaxStuffedSize (C_valueSize));

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (XTaldorMessage::XstuffBytes (raw.data(), C_valueSize, out.data()));
            benchmark::ClobberMemory();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * C_valueSize);
    }

    void TaldorUnstuff (benchmark::State& state)
    {
        const auto& stuffed = xstuffedValue();
        std::vector<unsigned char> out (stuffed.size() + 1);

        for (auto _ : state)
        {
            uint32 length = 0;
            benchmark::DoNotOptimize (XTaldorMessage::XunstuffBytes (stuffed.data(), (uint32) stuffed.size(), out.data(), length));
            benchmark::ClobberMemory();
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * C_valueSize);
    }

    // The chunk of a file transfer: one "Upload" frame built in a reused message and read back.
    void TaldorBinaryFrameBuildAndRead (benchmark::State& state)
    {
        const auto& raw = xrawValue();
        XTaldorBinaryMessage writer, reader;
        writer.XinitializeMessage (KorvelTaldorCommandUpload);

        for (auto _ : state)
        {
            writer.XresetMessage (KorvelTaldorCommandUpload);
            writer.XaddBinarySystemSegment (KorvelTaldorCommandUpload, KorvelSystemTargetDevFirmware, raw.data(), C_valueSize);

            uint32 length = 0;
            const auto* frame = writer.XgetOutgoingMessageBuffer (length);
            const unsigned char* target = nullptr;
            const unsigned char* value = nullptr;
            uint32 targetLength = 0, valueLength = 0;
            reader.XinterpretMessageBuffer (frame, length);
            reader.XinterpretNextSegment (target, targetLength, value, valueLength);
            benchmark::DoNotOptimize (value);
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * C_valueSize);
    }
} // namespace

BENCHMARK (TaldorByteCopyBaseline);
BENCHMARK (TaldorMemcpyReference);
BENCHMARK (TaldorStuff);
BENCHMARK (TaldorUnstuff);
BENCHMARK (TaldorBinaryFrameBuildAndRead);
