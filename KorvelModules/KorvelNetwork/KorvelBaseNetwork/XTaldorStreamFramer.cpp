#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorStreamFramer.h"

namespace
{
    constexpr unsigned char C_esc = 0x1B;
    constexpr unsigned char C_cr = 0x0D;
}

XTaldorStreamFramer::XTaldorStreamFramer (uint32 maxSize, KorvelTaldorFrameStart frameStart, uint32 firstCapacity, bool useBudget)
    : maxFrameSize (jmax (1u, maxSize)),
      start (frameStart),
      initialCapacity (jlimit (1u, jmax (1u, maxSize), firstCapacity))
{
    capacity = initialCapacity;
    buffer.malloc (capacity);

    if (useBudget)
        reservation = std::make_unique<XFrameByteReservation> (initialCapacity);
}

void XTaldorStreamFramer::xshrinkToInitial()
{
    if (capacity <= initialCapacity)
        return;

    xcompact();
    capacity = initialCapacity;
    buffer.realloc (capacity);

    if (reservation != nullptr)
        reservation->XsetTo (capacity);
}

void XTaldorStreamFramer::xcompact()
{
    if (begin == 0)
        return;

    if (filled > begin)
        memmove (buffer.get(), buffer.get() + begin, filled - begin);

    filled -= begin;
    begin = 0;
}

void XTaldorStreamFramer::xskipToStart()
{
    if (start == KorvelTaldorFrameStartEscape)
    {
        const auto* found = static_cast<const unsigned char*> (memchr (buffer.get() + begin, C_esc, filled - begin));

        if (found == nullptr)
        {
            begin = filled = 0;
            scanned = 0;
            return;
        }

        const auto position = (uint32) (found - buffer.get());

        if (position != begin)
        {
            begin = position;
            scanned = 0;
        }
    }
    else
    {
        while (begin < filled && buffer[begin] == C_cr)
        {
            ++begin;
            scanned = 0;
        }
    }

    if (begin == filled)
        begin = filled = 0;
}

unsigned char* XTaldorStreamFramer::XgetFreeSpace (uint32& freeBytes)
{
    if (frameLength == 0)
        xskipToStart();

    xcompact();

    if (filled == capacity && capacity < maxFrameSize)
    {
        const auto grown = (uint32) jmin ((uint64) capacity * 2, (uint64) maxFrameSize);

        if (reservation != nullptr && ! reservation->XreserveFor (grown))
        {
            budgetRefused = true;
            freeBytes = 0;
            return buffer.get() + filled;
        }

        capacity = grown;
        buffer.realloc (capacity);
        shrinkCountdown = C_shrinkAfterFrames;
    }

    freeBytes = capacity - filled;
    return buffer.get() + filled;
}

void XTaldorStreamFramer::XaddReceivedBytes (uint32 count)
{
    filled += jmin (count, capacity - filled);
}

uint32 XTaldorStreamFramer::XappendBytes (const void* data, uint32 length)
{
    uint32 taken = 0;

    while (taken < length)
    {
        uint32 freeBytes = 0;
        auto* space = XgetFreeSpace (freeBytes);

        if (freeBytes == 0)
            break;

        const auto count = jmin (freeBytes, length - taken);
        memcpy (space, static_cast<const unsigned char*> (data) + taken, count);
        XaddReceivedBytes (count);
        taken += count;
    }

    return taken;
}

KorvelTaldorFramerResult XTaldorStreamFramer::XfindFrame (const unsigned char*& frame, uint32& length)
{
    frame = nullptr;
    length = 0;

    if (frameLength == 0)
    {
        xskipToStart();

        const uint32 held = filled - begin;

        if (held == 0)
            return KorvelTaldorFramerNeedMore;

        // The first byte is the start (an ESC, or a byte that is not CR), never the end.
        const uint32 from = jmax (scanned, 1u);
        const auto* end = from < held ? static_cast<const unsigned char*> (memchr (buffer.get() + begin + from, C_cr, held - from))
                                      : nullptr;

        if (end == nullptr)
        {
            scanned = held;

            if (held >= maxFrameSize)
                return KorvelTaldorFramerOverflow;

            return budgetRefused ? KorvelTaldorFramerOverBudget : KorvelTaldorFramerNeedMore;
        }

        frameLength = (uint32) (end - (buffer.get() + begin)) + 1;
    }

    if (frameLength > maxFrameSize)
        return KorvelTaldorFramerOverflow;

    frame = buffer.get() + begin;
    length = frameLength;
    return KorvelTaldorFramerFrame;
}

void XTaldorStreamFramer::XconsumeFrame()
{
    if (frameLength == 0)
        return;

    begin += frameLength;
    frameLength = 0;
    scanned = 0;
    budgetRefused = false;

    if (begin >= filled)
        begin = filled = 0;

    if (shrinkCountdown >= 0 && --shrinkCountdown <= 0)
    {
        shrinkCountdown = -1;

        if (capacity > initialCapacity)
        {
            if (filled - begin <= initialCapacity)
            {
                xshrinkToInitial();
            }
            else
            {
                shrinkCountdown = C_shrinkAfterFrames;
            }
        }
    }
}

void XTaldorStreamFramer::XdropAll()
{
    begin = filled = 0;
    scanned = 0;
    frameLength = 0;
    budgetRefused = false;

    // What a budgeted framer grew by goes back to the other connections now, not ten messages
    // later.
    if (reservation != nullptr)
    {
        shrinkCountdown = -1;
        xshrinkToInitial();
    }
}
