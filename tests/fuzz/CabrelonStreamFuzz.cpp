#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPCabrelonProcessor.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The byte stream of a Cabrelon TCP connection, cut into reads as a peer's segments might cut
// it. Byte 0 chooses the frame bounds, byte 1 the sizes of the reads; the rest is the stream.
// Every frame the framer gives is the stream's bytes at that place, starts with the start byte,
// ends with the end byte and keeps to its bound; a frame past its bound ends the stream; the
// buffer never holds more than twice the bytes that arrived.
namespace
{
    XTCPCabrelonProcessorSettings xboundsFor (uint8_t choice)
    {
        static const uint32_t normal[] = { 65536, 64, 300, 2048 };
        static const uint32_t extended[] = { 256u * 1024u * 1024u, 100, 5000, 70000 };
        XTCPCabrelonProcessorSettings bounds;
        bounds.maxFrameSize = normal[choice & 3];
        bounds.maxExtendedFrameSize = extended[(choice >> 2) & 3];
        return bounds;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    const auto bounds = xboundsFor (data[0]);
    uint32_t cuts = data[1] | 1u;
    const uint8_t* stream = data + 2;
    const size_t length = size - 2;

    XCabrelonStreamFramer framer (bounds);
    size_t fed = 0;

    for (;;)
    {
        const auto step = framer.XexamineHeldBytes();
        const auto held = framer.XgetHeldBytes();
        const auto* bytes = static_cast<const uint8_t*> (framer.XgetBuffer().getData());

        xcheck (held <= framer.XgetBuffer().getSize());
        xcheck (framer.XgetBuffer().getSize() <= jmax (XCabrelonStreamFramer::C_initialBufferSize, 2 * fed));
        xcheck (held == 0 || memcmp (bytes, stream + fed - held, held) == 0);

        if (step == XCabrelonStreamFramer::KorvelCabrelonStreamNeedBytes)
        {
            if (fed == length)
                break;

            // Reads of 1 to 64 bytes, or of all the space offered, as the cut seed says.
            cuts = cuts * 1103515245u + 12345u;
            int capacity = 0;
            auto* space = framer.XgetReadSpace (capacity);
            xcheck (capacity > 0);
            const size_t wanted = (cuts >> 16) % 4 == 0 ? (size_t) capacity : 1 + (cuts >> 20) % 64;
            const auto count = jmin (wanted, (size_t) capacity, length - fed);
            memcpy (space, stream + fed, count);
            framer.XcommitRead ((int) count);
            fed += count;
        }
        else if (step == XCabrelonStreamFramer::KorvelCabrelonStreamFrame)
        {
            const auto frameSize = framer.XgetFrameSize();
            xcheck (frameSize == (uint64_t) framer.XgetLengthValue() + 2);
            xcheck (frameSize <= held && frameSize <= framer.XgetFrameBound());
            xcheck (bytes[0] == 0x04 && bytes[frameSize - 1] == 0x05);
            xcheck (framer.XframeHandled() == held - frameSize);
        }
        else if (step == XCabrelonStreamFramer::KorvelCabrelonStreamJunk)
        {
            xcheck (bytes[0] != 0x04 || held >= 3);
            framer.XdropHeldBytes();
        }
        else
        {
            xcheck (framer.XgetFrameSize() > framer.XgetFrameBound());
            break;  // the connection is closed
        }
    }

    return 0;
}
