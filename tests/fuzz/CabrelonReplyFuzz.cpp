#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// A reply that a device sends to a segment read, taken as the request engine takes it: its size
// from its first three bytes, at most the reply buffer, then judged, and on success its segment
// copied into the caller's buffer of exactly the transfer's size.
//
// Bytes 0-1 choose the segment size (1 to 4096), 2-3 the transfer size (up to eight segments),
// 4 the segment requested; the rest is what the device sent. A success is a whole frame of the
// announced size with the segment's length; a copy happens only then, lands at the segment's
// place and leaves every other byte of the buffer alone.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool quiet = [] { XLogger::C_CurrentLogLevel = XLogLevelNone; return true; }();
    (void) quiet;

    if (size < 5)
        return 0;

    const auto segmentSize = (unsigned short) (1 + ((data[0] << 8) | data[1]) % 4096);
    const auto transferSize = 1u + (unsigned int) ((data[2] << 8) | data[3]) % (8u * segmentSize);
    const auto count = XCabrelonCPUDataLoadPayload::XgetSegmentCount (transferSize, segmentSize);
    const auto segment = (unsigned short) (data[4] % count);
    const auto segmentLength = XCabrelonCPUDataLoadPayload::XgetSegmentLength (transferSize, segmentSize, segment);
    const uint8_t* stream = data + 5;
    const size_t streamSize = size - 5;

    // The reply as the engine sets it up: the kind's largest frame, the segment's length expected.
    XCabrelonCPUFileLoadMessage reply;
    xcheck (reply.XinitializeMessage (nullptr, nullptr, 0));
    reply.XsetupFullMessageSize (transferSize);
    reply.XsetupCurrentDataSize ((unsigned short) segmentLength);
    const auto expectedLength = reply.XcalculateMessageLength();
    unsigned int capacity = 0;
    auto* replyBuffer = reply.XgetExtendedMessageBufferAndSize (&capacity);

    // What the sized read gives: the header, then no more than the announced size and the buffer.
    int received = 0;
    if (streamSize >= 3)
    {
        const auto frameSize = XCabrelonService::XgetReplyFrameSize (stream);
        const bool framed = frameSize >= 3 && frameSize <= (int64) capacity;
        const auto take = framed ? (size_t) jmin ((int64) streamSize, frameSize) : (size_t) 3;
        std::memcpy (replyBuffer, stream, take);
        received = (int) take;
    }
    else if (streamSize > 0)
    {
        std::memcpy (replyBuffer, stream, streamSize);
        received = (int) streamSize;
    }

    const auto verdict = XCabrelonService::XjudgeReply (reply, received, expectedLength, "fuzz");

    if (verdict != KorvelCabrelonReplyRefused)
    {
        xcheck (received >= 20 && (unsigned int) received <= capacity);
        xcheck (received == (int) reply.XgetLength() + 2);
        xcheck (replyBuffer[0] == XCabrelonMessage::C_startByte);
        xcheck (replyBuffer[received - 1] == XCabrelonMessage::C_endByte);
    }

    if (verdict != KorvelCabrelonReplyDone)
        return 0;

    xcheck (reply.XgetLength() == expectedLength);

    // The caller's buffer is exactly the transfer; a stray copy shows under the sanitizer.
    std::vector<unsigned char> buffer (transferSize, 0xA5);
    const bool copied = XCabrelonService::XcopyReadSegment (reply, segment, buffer.data(), transferSize, segmentSize);
    const size_t place = (size_t) segment * segmentSize;

    for (size_t index = 0; index < buffer.size(); ++index)
    {
        const bool inSegment = index >= place && index < place + segmentLength;
        if (! copied || ! inSegment)
            xcheck (buffer[index] == 0xA5);
        else
            xcheck (buffer[index] == replyBuffer[XCabrelonMessage::C_payloadOffset + 6 + (index - place)]);
    }

    if (copied)
    {
        unsigned short number = 0;
        reply.XreadPayloadNubmer (&number);
        xcheck (number == segment);
    }

    return 0;
}
