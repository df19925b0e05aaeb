#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>

// The generic message engine on a made-up device's level command (start word, big-endian key,
// little-endian value, sequence number, CRC-16 and a text line end: 13 bytes, 02 10 00 05 EC FF
// 07 0B C1 45 4E 44 0D), loaded, built and interpreted from its description, beside a
// hand-written encoder and decoder of the same 13 bytes (the baseline). The counter
// "engine_to_hand" of the ratio benchmark is the engine's time over the baseline's, measured
// alternately in the same run (goal: at most 5).
// Named, not anonymous: the unity batches put this file beside benchmarks with helpers of the same names.
namespace korvelgenericmessagebench
{
    const char* const C_levelMessage =
        "<MSG ID=\"1\" NAME=\"Level\">"
        "<FIELD ID=\"0\" FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"02 10\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"15\" WIDTH=\"2\" IS_VALUE=\"TRUE\" BYTE_ORDER_LE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"3\" FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_SEQUENCE_NUMBER=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"4\" FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"5\" FIELD_D_TYPE=\"30\" DEFINED_V=\"END\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/>"
        "</MSG>";

    constexpr int C_levelMessageSize = 13;
    constexpr int C_levelBatch = 2000;

    // The description, the message and the parameter address the service would hold.
    struct XEngine
    {
        XEngine()
        {
            String error;
            const auto element = XXMLReader::XparseText (C_levelMessage, error);
            description.XloadXML (element.get());
            address.XaddKeyAttr ((unsigned short) 5);
            target.XaddKeyAttr ((unsigned short) 0);
        }

        // One command built and its bytes matched again: the work of a send and of a receive.
        int buildAndInterpret (int& counter)
        {
            int length = 0;
            message.XloadMessageParamID (&address, nullptr, value, port, counter);
            const unsigned char* bytes = message.XgenerateMessageBuffer (length);
            return message.XinterpretMessageBuffer (bytes, length) ? length : -1;
        }

        XGenericMessageDescription description;
        XGenericMessage message { &description };
        XDSPGenericParameterID address;
        XDSPGenericParameterID target;
        const var value { -20 };
        const var port { 0 };
    };

    uint16 xcrc16 (const unsigned char* bytes, int count)
    {
        uint16 crc = 0;
        for (int i = 0; i < count; ++i)
        {
            crc = (uint16) (crc ^ bytes[i]);
            for (int bit = 0; bit < 8; ++bit)
                crc = (uint16) ((crc & 1u) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1);
        }
        return crc;
    }

    // The same message written and read by hand, checks included.
    struct XHandCodec
    {
        int encode (unsigned short key, short value, int& counter)
        {
            buffer[0] = 0x02;
            buffer[1] = 0x10;
            buffer[2] = (unsigned char) (key >> 8);
            buffer[3] = (unsigned char) key;
            buffer[4] = (unsigned char) value;
            buffer[5] = (unsigned char) ((unsigned short) value >> 8);
            buffer[6] = (unsigned char) counter++;
            const uint16 crc = xcrc16 (buffer + 2, 5);
            buffer[7] = (unsigned char) (crc >> 8);
            buffer[8] = (unsigned char) crc;
            std::memcpy (buffer + 9, "END\r", 4);
            return C_levelMessageSize;
        }

        bool decode (const unsigned char* bytes, int size, unsigned short& key, short& value, unsigned char& sequence) const
        {
            if (size < 9 || bytes[0] != 0x02 || bytes[1] != 0x10)
                return false;
            key = (unsigned short) ((bytes[2] << 8) | bytes[3]);
            value = (short) (bytes[4] | (bytes[5] << 8));
            sequence = bytes[6];
            const uint16 crc = xcrc16 (bytes + 2, 5);
            return bytes[7] == (unsigned char) (crc >> 8) && bytes[8] == (unsigned char) crc;
        }

        int encodeAndDecode (int& counter)
        {
            const int length = encode (5, -20, counter);
            unsigned short key = 0;
            short value = 0;
            unsigned char sequence = 0;
            benchmark::DoNotOptimize (buffer);
            if (! decode (buffer, length, key, value, sequence))
                return -1;
            benchmark::DoNotOptimize (key);
            benchmark::DoNotOptimize (value);
            benchmark::DoNotOptimize (sequence);
            return length;
        }

        unsigned char buffer[C_levelMessageSize] {};
    };

    template <typename Work>
    double xsecondsOf (Work&& work, int runs)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

// The engine: load, build and interpret one command.
static void BM_GenericMessageEngine (benchmark::State& state)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;
    XEngine engine;
    int counter = 7;
    for (auto _ : state)
        benchmark::DoNotOptimize (engine.buildAndInterpret (counter));
    state.counters["bytes"] = engine.buildAndInterpret (counter);
}
BENCHMARK (BM_GenericMessageEngine);

// The engine's read of the processing proxy after a match: key and value into an address.
static void BM_GenericMessageProxyRead (benchmark::State& state)
{
    XEngine engine;
    int counter = 7;
    engine.buildAndInterpret (counter);
    const auto* proxy = engine.description.XgetProxyParamDesc (0u);
    var value;
    for (auto _ : state)
        benchmark::DoNotOptimize (engine.message.XreadMessageProxyParam (proxy, &engine.target, value));
}
BENCHMARK (BM_GenericMessageProxyRead);

// The baseline: the same 13 bytes encoded and decoded by hand.
static void BM_GenericMessageHandWritten (benchmark::State& state)
{
    XHandCodec codec;
    int counter = 7;
    for (auto _ : state)
        benchmark::DoNotOptimize (codec.encodeAndDecode (counter));
}
BENCHMARK (BM_GenericMessageHandWritten);

// Both in batches, alternately, in the same run; "same_bytes" checks that both wrote the same
// 13 bytes.
static void BM_GenericMessageEngineToHandRatio (benchmark::State& state)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;
    XEngine engine;
    XHandCodec codec;
    int engineCounter = 7, handCounter = 7;

    double engineSeconds = 0, handSeconds = 0;
    for (auto _ : state)
    {
        engineSeconds += xsecondsOf ([&] { benchmark::DoNotOptimize (engine.buildAndInterpret (engineCounter)); }, C_levelBatch);
        handSeconds += xsecondsOf ([&] { benchmark::DoNotOptimize (codec.encodeAndDecode (handCounter)); }, C_levelBatch);
    }

    int engineCheck = 7, handCheck = 7, length = 0;
    engine.buildAndInterpret (engineCheck);
    codec.encode (5, -20, handCheck);
    const unsigned char* built = engine.message.XgetExistingMessageBuffer (length);
    state.counters["engine_to_hand"] = handSeconds > 0 ? engineSeconds / handSeconds : 0;
    state.counters["engine_ns"] = engineSeconds * 1.0e9 / ((double) state.iterations() * C_levelBatch);
    state.counters["hand_ns"] = handSeconds * 1.0e9 / ((double) state.iterations() * C_levelBatch);
    state.counters["same_bytes"] = length == C_levelMessageSize && std::memcmp (built, codec.buffer, C_levelMessageSize) == 0 ? 1 : 0;
}
BENCHMARK (BM_GenericMessageEngineToHandRatio)->Unit (benchmark::kMillisecond);

} // namespace korvelgenericmessagebench
