#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XFrameByteBudget.h"
#include <memory>

// Where a message of a Taldor byte stream begins; it always ends at the next CR.
enum KorvelTaldorFrameStart : int
{
    KorvelTaldorFrameStartEscape = 0,  // at an ESC: Taldor frames; bytes before it are noise
    KorvelTaldorFrameStartText = 1     // at the first byte that is not CR: the text lines of
                                       // outside controllers (no ESC; leading CRs are dropped)
};

// What XfindFrame found in the bytes held.
enum KorvelTaldorFramerResult : int
{
    KorvelTaldorFramerNeedMore = 0,  // no whole message yet; a partial one stays held
    KorvelTaldorFramerFrame = 1,     // a whole message, start to CR inclusive
    KorvelTaldorFramerOverflow = 2,  // a message of more bytes than the bound has no CR yet
    KorvelTaldorFramerOverBudget = 3 // a message without its CR yet needs more room than the
                                     // frame byte budget gives (framers made with the budget only)
};

// Cuts a Taldor byte stream into messages: the one piece of code behind every reader of Taldor
// bytes (the client connections, the connection processors and the UDP server), so that it can be
// fed bytes without sockets.
//
// The reader puts received bytes in (XgetFreeSpace and XaddReceivedBytes, or XappendBytes) and
// takes messages out (XfindFrame, then XconsumeFrame). Bytes that are not part of a message
// (before its start) are dropped; a partial message stays held, however long its rest takes,
// until the reader drops it. No message is longer than the bound: past it XfindFrame reports
// the overflow, and the reader logs, drops everything (XdropAll) and closes the connection.
//
// The buffer starts small, doubles while a message does not fit (never past the bound) and
// shrinks back to its first size ten messages after the last growth, once little is held. Each
// byte is scanned for the CR once. Not thread-safe: one reader at a time.
//
// A framer made with the budget takes every growth from the process-wide frame byte budget
// (XFrameByteBudget); when the budget refuses one, XfindFrame reports it and the reader drops
// everything and closes the connection like after an overflow. XdropAll then gives the growth
// back at once.
class XTaldorStreamFramer
{
public:
    explicit XTaldorStreamFramer (uint32 maxFrameSize, KorvelTaldorFrameStart start = KorvelTaldorFrameStartEscape,
                                  uint32 initialCapacity = C_initialCapacity, bool useBudget = false);

    // Room for the next read at the end of the bytes held: freeBytes is at least 1 unless the
    // bytes held already reach the bound (then XfindFrame reports a frame or the overflow).
    unsigned char* XgetFreeSpace (uint32& freeBytes);
    // Counts the bytes that a read put into the space XgetFreeSpace gave.
    void XaddReceivedBytes (uint32 count);
    // Copies bytes in, as far as the bound leaves room; gives the number taken.
    uint32 XappendBytes (const void* data, uint32 length);

    // The next message, from its first byte to its CR inclusive; frame points into the framer
    // and stays valid until the next call that changes the framer.
    KorvelTaldorFramerResult XfindFrame (const unsigned char*& frame, uint32& length);
    // Drops the message that XfindFrame gave; what followed it is served next.
    void XconsumeFrame();
    // Drops every byte held.
    void XdropAll();

    uint32 XgetBufferedSize() const   { return filled - begin; }
    uint32 XgetCapacity() const       { return capacity; }
    uint32 XgetMaxFrameSize() const   { return maxFrameSize; }

    static constexpr uint32 C_initialCapacity = 1024;
    static constexpr int C_shrinkAfterFrames = 10;

private:
    // Drops the bytes before the start of the next message.
    void xskipToStart();
    // Moves the bytes held to the front of the buffer.
    void xcompact();
    // Gives the buffer its first size again (the bytes held must fit).
    void xshrinkToInitial();

    const uint32 maxFrameSize;
    const KorvelTaldorFrameStart start;
    const uint32 initialCapacity;
    HeapBlock<unsigned char> buffer;
    uint32 capacity = 0;
    uint32 begin = 0;            // the first byte held
    uint32 filled = 0;           // one past the last byte held
    uint32 scanned = 0;          // bytes from begin already known to hold no CR
    uint32 frameLength = 0;      // the message found and not yet consumed, 0 for none
    int shrinkCountdown = -1;
    std::unique_ptr<XFrameByteReservation> reservation;  // with the budget only
    bool budgetRefused = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorStreamFramer)
};
