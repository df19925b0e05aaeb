#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorStreamFramer.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Taldor frames as they arrive from the network. Each reader below takes the input bytes and
// checks what must hold whatever they are: nothing is read outside them, every target and value
// handed out lies inside the frame, and what was read builds a frame that reads back the same.
// A new reader is one more function called from LLVMFuzzerTestOneInput.
namespace
{
    bool xinside (const unsigned char* pointer, uint32 length, const unsigned char* begin, size_t size)
    {
        if (pointer == nullptr)
            return length == 0;
        return pointer >= begin && (size_t) (pointer - begin) + length <= size;
    }

    struct Segment
    {
        std::vector<unsigned char> target, value;
        bool operator== (const Segment& other) const   { return target == other.target && value == other.value; }
    };

    std::vector<Segment> xreadSegments (XTaldorMessage& message, const unsigned char* frame, size_t size)
    {
        std::vector<Segment> segments;
        const unsigned char* target = nullptr;
        const unsigned char* value = nullptr;
        uint32 targetLength = 0, valueLength = 0;

        // Every segment moves past at least two bytes, so this ends.
        while (message.XinterpretNextSegment (target, targetLength, value, valueLength))
        {
            xcheck (xinside (target, targetLength, frame, size) && targetLength >= 1 && target[0] == '/');
            xcheck (targetLength <= XTaldorMessage::C_maxReceivedTargetSize);
            if (message.XgetMessageType() == KorvelTaldorMessageBinary)
                xcheck (valueLength <= size && (value != nullptr || valueLength == 0));
            else
                xcheck (xinside (value, valueLength, frame, size));

            int64 hash = 0;
            const auto id = XTaldorMessage::XdetermineTargetID (target, targetLength, hash);
            xcheck (id == KorvelSystemTargetUnknown || XTaldorMessage::XgetSystemTarget (id).getNumBytesAsUTF8() == targetLength);
            XTaldorMessage::XdetermineTargetType (target, targetLength);

            uint32 pathLength = 0;
            uint32 range[3] = {};
            if (XTaldorMessage::XinterpretFileTargetInfo (target, targetLength, pathLength, range))
                xcheck (pathLength < targetLength && range[0] < range[1] && range[1] <= range[2]
                        && range[1] - range[0] <= XTaldorMessage::C_maxFileRangeSize);

            segments.push_back ({ { target, target + targetLength },
                                  value != nullptr ? std::vector<unsigned char> (value, value + valueLength)
                                                   : std::vector<unsigned char>() });
        }

        return segments;
    }

    // The message parser: the input as one frame, read by a message of each kind; the segments
    // read, built into an "Ok" of the same kind, read back the same.
    void xfuzzMessageParser (const unsigned char* frame, size_t size)
    {
        const auto length = (uint32) size;
        XTaldorMessage::XobtainValidateCommandID (frame, length);
        const auto secret = XTaldorMessage::XfindSecretRange (frame, length);
        xcheck (secret.XisEmpty() || (size_t) secret.start + secret.length <= size);

        XTaldorNumericMessage numeric;
        XTaldorStringMessage string;
        XTaldorBinaryMessage binary;

        for (XTaldorMessage* message : { (XTaldorMessage*) &numeric, (XTaldorMessage*) &string, (XTaldorMessage*) &binary })
        {
            if (! message->XinterpretMessageBuffer (frame, length))
            {
                xcheck (message->XgetParseError().isNotEmpty());
                continue;
            }

            const auto segments = xreadSegments (*message, frame, size);

            // A command of the kind gives a message of the kind.
            const KorvelTaldorCommandID ofKind[] = { KorvelTaldorCommandSet, KorvelTaldorCommandSetStr, KorvelTaldorCommandUpload };
            auto copy = XTaldorMessage::XcreateMessageForCommand (ofKind[message->XgetMessageType()]);

            xcheck (copy->XinitializeMessage (KorvelTaldorCommandOk, message->XgetMessageID()));
            std::vector<Segment> written;
            for (const auto& segment : segments)
            {
                if (written.size() == (size_t) XTaldorMessage::C_maxSegmentCount)
                    break;
                xcheck (copy->XaddSegment (KorvelTaldorCommandOk, segment.target.data(), (uint32) segment.target.size(),
                                           segment.value.data(), (uint32) segment.value.size()) > 0);
                written.push_back (segment);
            }

            uint32 builtLength = 0;
            const auto* built = copy->XgetOutgoingMessageBuffer (builtLength);
            const std::vector<unsigned char> rebuilt (built, built + builtLength);
            xcheck (copy->XinterpretMessageBuffer (rebuilt.data(), (uint32) rebuilt.size()));
            xcheck (copy->XgetMessageID() == message->XgetMessageID());
            xcheck (xreadSegments (*copy, rebuilt.data(), rebuilt.size()) == written);
        }
    }

    // Stuffing: any bytes stuff to a block without CR that decodes back to them, and any bytes
    // taken as a stuffed block decode inside their bounds.
    void xfuzzStuffing (const unsigned char* data, size_t size)
    {
        const auto length = (uint32) size;
        std::vector<unsigned char> decoded (size + 1);
        uint32 decodedLength = 0;
        XTaldorMessage::XunstuffBytes (data, length, decoded.data(), decodedLength);
        xcheck (decodedLength <= size);

        if (size == 0)
            return;  // an empty value is never stuffed

        std::vector<unsigned char> stuffed (XTaldorMessage::XgetMaxStuffedSize (length));
        const auto stuffedLength = XTaldorMessage::XstuffBytes (data, length, stuffed.data());
        xcheck (stuffedLength <= stuffed.size());
        xcheck (std::memchr (stuffed.data(), XTaldorMessage::C_cr, stuffedLength) == nullptr);

        std::vector<unsigned char> raw (stuffedLength + 1);
        uint32 rawLength = 0;
        xcheck (XTaldorMessage::XunstuffBytes (stuffed.data(), stuffedLength, raw.data(), rawLength));
        xcheck (rawLength == length && std::memcmp (raw.data(), data, size) == 0);
    }
}

namespace
{
    // The stream framer: the input as a byte stream arriving in pieces (their sizes taken from
    // the bytes), cut under a small and a large bound, for both kinds of start. Every message
    // lies in the input, in order, starts where its kind starts, has its only CR at its end and
    // keeps the bound; the bytes held never pass it.
    void xfuzzStreamFramer (const unsigned char* data, size_t size)
    {
        for (const uint32 bound : { 16u, 1u << 20 })
        {
            for (const auto start : { KorvelTaldorFrameStartEscape, KorvelTaldorFrameStartText })
            {
                XTaldorStreamFramer framer (bound, start, jmin (bound, 64u));
                size_t fed = 0, searchFrom = 0;

                while (fed < size)
                {
                    const auto piece = jmin (size - fed, (size_t) 1 + data[fed] % 97);
                    fed += framer.XappendBytes (data + fed, (uint32) piece);
                    xcheck (framer.XgetBufferedSize() <= bound && framer.XgetCapacity() <= bound);

                    const unsigned char* frame = nullptr;
                    uint32 length = 0;
                    KorvelTaldorFramerResult found;

                    while ((found = framer.XfindFrame (frame, length)) == KorvelTaldorFramerFrame)
                    {
                        xcheck (length >= 2 && length <= bound && frame[length - 1] == XTaldorMessage::C_cr);
                        xcheck (std::memchr (frame, XTaldorMessage::C_cr, length - 1) == nullptr);
                        xcheck (start == KorvelTaldorFrameStartEscape ? frame[0] == XTaldorMessage::C_esc
                                                                      : frame[0] != XTaldorMessage::C_cr);

                        const auto* at = (const unsigned char*) memmem (data + searchFrom, fed - searchFrom, frame, length);
                        xcheck (at != nullptr);
                        searchFrom = (size_t) (at - data) + length;
                        framer.XconsumeFrame();
                    }

                    if (found == KorvelTaldorFramerOverflow)
                    {
                        // A reader drops everything and closes; the framer starts clean.
                        framer.XdropAll();
                        xcheck (framer.XgetBufferedSize() == 0);
                        searchFrom = fed;
                    }
                }
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Malformed frames are logged as errors; at fuzzing speed that is only noise.
    static const bool quiet = [] { XLogger::C_CurrentLogLevel = XLogLevelNone; return true; }();
    ignoreUnused (quiet);

    if (size > (size_t) (1 << 20))
        return 0;

    xfuzzMessageParser (data, size);
    xfuzzStuffing (data, size);
    xfuzzStreamFramer (data, size);
    return 0;
}
