#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericFramer.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Bytes from a device through the framer of every framing kind. The input is read as:
//   byte 0      the framing kind (0 to 7; 5 to 7 frame nothing)
//   byte 1      the start sequence's length (0 to 3), byte 2 the stop sequence's (0 to 3)
//   byte 3, 4   the fixed length (big-endian, 0 to 65535: only 1 to 1024 frames)
//   byte 5      the capacity of the caller's area (0 means 1024)
//   then the start and stop bytes, then reads: a length byte and that many bytes each (a
//   length of 255 is a pause: what is held meets the silence).
// Whatever the bytes, every message lies inside the area and the caller's capacity, has the
// shape of its kind, and appears in the stream in the order of arrival.
namespace
{
    struct Reader
    {
        const uint8_t* data;
        size_t size;
        size_t at = 0;

        bool has (size_t count) const   { return at + count <= size; }
        uint8_t byte()                  { return has (1) ? data[at++] : 0; }
    };

    bool xstartsWith (const std::string& text, const std::string& prefix)
    {
        return text.size() >= prefix.size() && text.compare (0, prefix.size(), prefix) == 0;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool quiet = [] { XLogger::C_CurrentLogLevel = XLogLevelNone; return true; }();
    ignoreUnused (quiet);

    if (size < 6 || size > (size_t) (1 << 16))
        return 0;

    Reader input { data, size };
    const int kind = input.byte() % 8;
    const int startCount = input.byte() % 4;
    const int stopCount = input.byte() % 4;
    const int fixedLength = (input.byte() << 8) | input.byte();
    const uint32 capacity = input.byte() == 0 ? XGenericFramer::C_areaSize : (uint32) data[5];

    std::string start, stop;
    for (int index = 0; index < startCount; ++index)
        start.push_back ((char) input.byte());
    for (int index = 0; index < stopCount; ++index)
        stop.push_back ((char) input.byte());

    XGenericFramer framer (kind, (const unsigned char*) start.data(), startCount, (const unsigned char*) stop.data(),
                           stopCount, fixedLength);
    const bool frames = (kind == 1 && startCount > 0 && stopCount > 0) || (kind == 2 && stopCount > 0)
                         || (kind == 3 && fixedLength >= 1 && fixedLength <= (int) XGenericFramer::C_areaSize) || kind == 4;
    xcheck (framer.XcanFrame() == frames);

    std::string stream;          // every byte the framer took, in order
    size_t searchFrom = 0;       // messages come out in the order of arrival
    uint32 now = 0;
    std::vector<unsigned char> destination (XGenericFramer::C_areaSize + 1);

    while (input.has (1))
    {
        const int length = input.byte();
        now += 10;

        if (length == 255)
        {
            now += 1000;
            framer.XdropIfSilent (now, 1000);
            xcheck (framer.XgetHeldCount() == 0);
            continue;
        }

        const auto count = (uint32) jmin ((size_t) length, size - input.at);
        const auto heldBefore = framer.XgetHeldCount();
        const auto taken = framer.XappendBytes (data + input.at, count, now);
        xcheck (taken <= count && heldBefore + taken <= XGenericFramer::C_areaSize);
        const std::string read ((const char*) data + input.at, taken);
        stream += read;
        input.at += count;

        for (int round = 0; round < 2048; ++round)
        {
            uint32 messageLength = 0;
            const auto result = framer.XtakeFrame (destination.data(), capacity, messageLength);
            xcheck (framer.XgetHeldCount() <= XGenericFramer::C_areaSize);

            if (result == KorvelGenericFramerNeedMore)
                break;

            if (result != KorvelGenericFramerFrame)
            {
                xcheck (messageLength == 0);
                continue;
            }

            xcheck (frames && messageLength >= 1 && messageLength <= capacity && messageLength <= XGenericFramer::C_areaSize);
            const std::string message ((const char*) destination.data(), messageLength);

            switch (kind)
            {
                case 1: xcheck (xstartsWith (message, start) && message.back() == stop[0]); break;
                case 2: xcheck (message.back() == stop[0]); break;
                case 3: xcheck ((int) messageLength == fixedLength); break;
                case 4: xcheck (heldBefore == 0 ? message == read : true); break;
                default: xcheck (false); break;
            }

            const auto found = stream.find (message, searchFrom);
            xcheck (found != std::string::npos);
            searchFrom = found + messageLength;
        }

        if (! frames)
            xcheck (framer.XgetHeldCount() == 0);
    }

    return 0;
}
