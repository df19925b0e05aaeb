/*
 * Collects received bytes in one fixed area and cuts messages from its front according to the
 * framing kind. Bytes enter through XappendBytes, or are written to the space from XgetFreeSpace
 * and then reported to XaddReceivedBytes. XtakeFrame finds one message; xdeliver copies it out and
 * moves the remaining bytes to the front. XnextFrame wraps this with log lines and an int result.
 * One arrival can hold several messages, so a reader repeats the call until no more come out.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericFramer.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    // The kinds are the description's: one set of values for the file, the setters and the reader.
    constexpr int C_frameNone = XGenericProtocolDescription::C_framingNone;
    constexpr int C_frameStartStop = XGenericProtocolDescription::C_framingStartStopBytes;
    constexpr int C_frameStop = XGenericProtocolDescription::C_framingStopBytes;
    constexpr int C_frameFixedLength = XGenericProtocolDescription::C_framingFixedLength;
    constexpr int C_frameIP = XGenericProtocolDescription::C_framingIPFrame;
}

XGenericFramer::XGenericFramer (int kind, const unsigned char* startBytes, int startCount, const unsigned char* stopBytes,
                                int stopCount, int length)
    : frameType (kind),
      fixedLength (length)
{
    if (startBytes != nullptr && startCount > 0)
        start.append (startBytes, (size_t) startCount);

    if (stopBytes != nullptr && stopCount > 0)
        stop.append (stopBytes, (size_t) stopCount);

    // The delimiter kinds need their sequences. A fixed length above the area size could never be
    // reached by held, and one below 1 would give an empty message or wrap in the later cast to
    // uint32.
    switch (frameType)
    {
        case C_frameStartStop:    canFrame = start.getSize() > 0 && stop.getSize() > 0; break;
        case C_frameStop:         canFrame = stop.getSize() > 0; break;
        case C_frameFixedLength:  canFrame = fixedLength >= 1 && fixedLength <= (int) C_areaSize; break;
        case C_frameIP:           canFrame = true; break;
        default:                  canFrame = false; break;
    }
}

// A null description becomes framing none, for which canFrame is false.
XGenericFramer::XGenericFramer (const XGenericProtocolDescription* description)
    : XGenericFramer (description != nullptr ? description->XgetFramingType() : C_frameNone,
                      description != nullptr ? description->XgetStartBytes() : nullptr,
                      description != nullptr ? description->XgetNumStartBytes() : 0,
                      description != nullptr ? description->XgetStopBytes() : nullptr,
                      description != nullptr ? description->XgetNumStopBytes() : 0,
                      description != nullptr ? description->XgetFixedLength() : 0)
{
}

bool XGenericFramer::XcheckFraming (const XGenericProtocolDescription* description, const String& caller)
{
    const XGenericFramer framer (description);

    if (framer.XcanFrame())
        return true;

    XLogger::Xlog (XLogLevelWarning, caller + ": Framing type " + String (framer.XgetFrameType())
                                     + " cannot cut received bytes into messages. Messages from the device are dropped"
                                     + " and no reply can be read.");
    return false;
}

// The pointer and count are valid only until held changes: taking a frame moves the end of the
// data.
unsigned char* XGenericFramer::XgetFreeSpace (uint32& freeBytes)
{
    freeBytes = C_areaSize - held;
    return area + held;
}

void XGenericFramer::XaddReceivedBytes (uint32 count, uint32 nowMs)
{
    if (count == 0)
        return;

    // The clamp keeps held within the area, so the subtraction in XgetFreeSpace cannot wrap.
    held += jmin (count, C_areaSize - held);
    lastArrivalMs = nowMs;

    if (! canFrame)
        held = 0;  // nothing is ever delivered: nothing is kept
}

// Returns how many bytes were taken. With 10 bytes free and 25 offered it takes 10, and the caller
// must make room by taking frames before it offers the other 15. A framer that cannot frame
// discards the bytes but still reports them as taken.
uint32 XGenericFramer::XappendBytes (const void* data, uint32 length, uint32 nowMs)
{
    uint32 room = 0;
    auto* space = XgetFreeSpace (room);
    const auto taken = jmin (room, length);

    if (taken > 0)
    {
        memcpy (space, data, taken);
        XaddReceivedBytes (taken, nowMs);
    }

    return taken;
}

int XGenericFramer::xfind (const MemoryBlock& sequence, uint32 from) const
{
    const auto size = (uint32) sequence.getSize();

    if (size == 0 || held < size)
        return -1;

    const auto* bytes = static_cast<const unsigned char*> (sequence.getData());

    // The bound requires the whole sequence to have arrived; one that is split between two
    // arrivals is found on a later call.
    for (uint32 position = from; position + size <= held; ++position)
        if (area[position] == bytes[0] && memcmp (area + position, bytes, size) == 0)
            return (int) position;

    return -1;
}

KorvelGenericFramerResult XGenericFramer::xdeliver (uint32 begin, uint32 messageLength, uint32 consumed,
                                                    unsigned char* destination, uint32 capacity, uint32& length)
{
    auto result = KorvelGenericFramerTooLong;

    if (messageLength <= capacity && destination != nullptr)
    {
        memcpy (destination, area + begin, messageLength);
        length = messageLength;
        result = KorvelGenericFramerFrame;
    }

    // The bytes go even when the message did not fit, so an oversized message cannot block those
    // behind it. The ranges may overlap, hence memmove.
    consumed = jmin (consumed, held);
    memmove (area, area + consumed, held - consumed);
    held -= consumed;
    return result;
}

KorvelGenericFramerResult XGenericFramer::XtakeFrame (unsigned char* destination, uint32 capacity, uint32& length)
{
    length = 0;

    if (! canFrame)
    {
        held = 0;
        return KorvelGenericFramerNeedMore;
    }

    if (held == 0)
        return KorvelGenericFramerNeedMore;

    switch (frameType)
    {
        case C_frameStartStop:
        {
            const int begin = xfind (start, 0);

            if (begin >= 0)
            {
                // Searching behind the start sequence lets start and stop be the same bytes.
                const int end = xfind (stop, (uint32) begin + (uint32) start.getSize());

                // With start 02, stop 0D 0A and 7F 02 41 0D 0A held, begin is 1 and end is 3. The
                // message is 02 41 0D, 3 bytes long, and 5 bytes are consumed, including the 7F in
                // front.
                if (end >= 0)
                    return xdeliver ((uint32) begin, (uint32) (end - begin) + 1, (uint32) end + (uint32) stop.getSize(),
                                     destination, capacity, length);
            }

            break;
        }

        case C_frameStop:
        {
            const int end = xfind (stop, 0);

            if (end >= 0)
                return xdeliver (0, (uint32) end + 1, (uint32) end + (uint32) stop.getSize(), destination, capacity, length);

            break;
        }

        case C_frameFixedLength:
            if (held >= (uint32) fixedLength)
                return xdeliver (0, (uint32) fixedLength, (uint32) fixedLength, destination, capacity, length);

            break;

        case C_frameIP:
            // No boundary is looked for: whatever is held is one message, so two arrivals added
            // before a take come out joined.
            return xdeliver (0, held, held, destination, capacity, length);

        default:
            break;
    }

    if (held < C_areaSize)
        return KorvelGenericFramerNeedMore;

    // A full area without a message has no room for the bytes that could complete it, so it is
    // emptied to let reading go on.
    held = 0;
    return KorvelGenericFramerFull;
}

String XGenericFramer::xreadName() const
{
    switch (frameType)
    {
        case C_frameStartStop:    return "xreadNextStartStopFramingMessage";
        case C_frameStop:         return "xreadNextStopFramingMessage";
        case C_frameFixedLength:  return "xreadNextFixedLengthFramingMessage";
        case C_frameIP:           return "xreadNextIPFramingMessage";
        default:                  return "xreadNextMessage";
    }
}

// Returns the message length, 0 when more bytes are needed, or -1 when something was dropped. A
// message has at least 1 byte, so 0 is unambiguous. After -1 for a message that was too long,
// further messages may still be held.
int XGenericFramer::XnextFrame (unsigned char* destination, uint32 capacity, const String& className)
{
    uint32 length = 0;

    switch (XtakeFrame (destination, capacity, length))
    {
        case KorvelGenericFramerFrame:
            return (int) length;

        case KorvelGenericFramerTooLong:
            XLogger::Xlog (XLogLevelError, className + "::" + xreadName()
                                           + ": Error Processing message. Buffer too small to hold message. Skipped!");
            return -1;

        case KorvelGenericFramerFull:
            XLogger::Xlog (XLogLevelError, className + "::" + xreadName() + ": Receive area of " + String (C_areaSize)
                                           + " bytes full without a complete message. Dropped!");
            return -1;

        case KorvelGenericFramerNeedMore:
        default:
            return 0;
    }
}

uint32 XGenericFramer::XdropIfSilent (uint32 nowMs, int silenceMs)
{
    // The unsigned difference survives a wrap of the millisecond counter: a last arrival at
    // 4294967291 and nowMs of 5 give 10 ms.
    if (held == 0 || (int) (nowMs - lastArrivalMs) < silenceMs)
        return 0;

    return XdropAll();
}

void XGenericFramer::XdropIfSilentLogged (uint32 nowMs, int silenceMs, const String& className)
{
    if (const auto dropped = XdropIfSilent (nowMs, silenceMs))
        XLogger::Xlog (XLogLevelWarning, className + "::" + xreadName() + ": Incomplete message of " + String (dropped)
                                         + " bytes dropped after " + String (silenceMs) + "ms without more bytes.");
}

uint32 XGenericFramer::XdropAll()
{
    const auto dropped = held;
    held = 0;
    return dropped;
}
