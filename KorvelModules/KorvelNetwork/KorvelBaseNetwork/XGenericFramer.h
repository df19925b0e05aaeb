#pragma once

#include "KorvelJuceCoreHeader.h"

class XGenericProtocolDescription;

// What XtakeFrame found in the bytes held.
enum KorvelGenericFramerResult : int
{
    KorvelGenericFramerNeedMore = 0,  // no whole message yet; a partial one stays held
    KorvelGenericFramerFrame = 1,     // a whole message, copied out
    KorvelGenericFramerTooLong = 2,   // a whole message longer than the caller's area: dropped
    KorvelGenericFramerFull = 3       // the area is full and holds no whole message: all dropped
};

// Cuts the bytes that a device of a user-described protocol sends into messages, by the
// protocol's framing kind (FRAME_TYPE): the one piece of code behind the generic TCP connection
// and the generic UDP server, so that it can be fed bytes without sockets.
//
//  1 start and stop bytes: from the first start sequence up to and including the first byte of
//    the stop sequence after it; bytes before the start are dropped with the message.
//  2 stop bytes: from the first byte held up to and including the first byte of the stop sequence.
//  3 fixed length: every message is FIXED_LENGTH bytes (1 to 1024).
//  4 IP frame: the bytes of one read (one datagram), all that is held.
// In kinds 1 and 2 the whole stop sequence leaves the area with the message, so none of its
// later bytes begins the next message. The other kinds (0 none, 5 and 6 length in message), and
// kinds 1 to 3 without what they need, frame nothing: the reader drops what arrives.
//
// The area holds 1024 bytes. A partial message stays held from one read to the next until it is
// completed, the area fills without a whole message (then everything is dropped), or nothing has
// arrived for the reader's silence (XdropIfSilent). Not thread-safe: one reader at a time.
class XGenericFramer
{
public:
    XGenericFramer (int frameType, const unsigned char* startBytes, int startCount, const unsigned char* stopBytes,
                    int stopCount, int fixedLength);
    // The framing of the description; a null description frames nothing.
    explicit XGenericFramer (const XGenericProtocolDescription* description);

    // Whether the framing delivers messages at all.
    bool XcanFrame() const                      { return canFrame; }
    int XgetFrameType() const                   { return frameType; }

    // When the description's framing delivers nothing, logs at level 2 that messages from the
    // device are dropped, as "<caller>: ..."; gives whether it frames.
    static bool XcheckFraming (const XGenericProtocolDescription* description, const String& caller);

    // Room for the next read after the bytes held (freeBytes 0 when the area is full).
    unsigned char* XgetFreeSpace (uint32& freeBytes);
    // Counts the bytes a read put into the space XgetFreeSpace gave, arrived at nowMs.
    void XaddReceivedBytes (uint32 count, uint32 nowMs);
    // Copies bytes in, as far as the area has room; gives the number taken.
    uint32 XappendBytes (const void* data, uint32 length, uint32 nowMs);

    // The next whole message into destination (its length in length). A message longer than
    // capacity is dropped (TooLong); so is everything held when the area is full without one.
    KorvelGenericFramerResult XtakeFrame (unsigned char* destination, uint32 capacity, uint32& length);

    // The reader's step around XtakeFrame: the length of the next message, 0 when none is whole
    // yet, -1 when one was dropped; drops are logged as "<className>::<the kind's read>: ...".
    int XnextFrame (unsigned char* destination, uint32 capacity, const String& className);

    // Drops what is held when nothing has arrived for silenceMs; gives the bytes dropped.
    uint32 XdropIfSilent (uint32 nowMs, int silenceMs);
    // The same, logged (as above) when it dropped anything.
    void XdropIfSilentLogged (uint32 nowMs, int silenceMs, const String& className);
    uint32 XdropAll();

    uint32 XgetHeldCount() const                { return held; }

    static constexpr uint32 C_areaSize = 1024;

private:
    // The first position of the sequence in the bytes held from `from` on, or -1.
    int xfind (const MemoryBlock& sequence, uint32 from) const;
    // Takes the message [begin, begin + messageLength) out, and with it everything up to `consumed`.
    KorvelGenericFramerResult xdeliver (uint32 begin, uint32 messageLength, uint32 consumed, unsigned char* destination,
                                        uint32 capacity, uint32& length);
    String xreadName() const;

    const int frameType;
    MemoryBlock start;
    MemoryBlock stop;
    const int fixedLength;
    bool canFrame = false;
    unsigned char area[C_areaSize];
    uint32 held = 0;
    uint32 lastArrivalMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericFramer)
};
