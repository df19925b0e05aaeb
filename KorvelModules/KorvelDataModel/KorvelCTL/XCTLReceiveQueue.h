#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <atomic>
#include <deque>

class XCTLModuleComponent;

/*  The byte chunks that a receiving network block (TCP or UDP) holds between passes, oldest
    first, and their delivery: one chunk per pass, the pass asking for the next while more wait.

    The transport's threads append and a pass takes, each step under the queue's own re-entrant
    lock. The queue is bounded, because a peer that sends faster than the logic runs must not
    grow it without end: a chunk past the bound is dropped with an error line that names the
    owner, in the owning family's words. */
class XCTLReceiveQueue
{
public:
    // The words of the drop line after the owner and ": ", given the bound and the dropped size.
    using XDropLine = String (*) (int bound, size_t size);

    // `owner` leads the drop line ("Class::Handler"); the bound starts at C_defaultBound.
    XCTLReceiveQueue (const String& owner, XDropLine dropLine);

    // The number of chunks held at most from now on (below 0: 0). Blocks set it from their
    // setting at initialisation.
    void XsetBound (int chunks) noexcept    { bound.store (jmax (0, chunks)); }
    int XgetBound() const noexcept          { return bound.load(); }

    // Appends a copy of the bytes; false, with the drop line and nothing kept, when the queue
    // already holds its bound.
    bool XappendCopy (const void* data, size_t size);

    // Moves the oldest chunk into `chunk`; false when there is none. `moreLeft` tells, from the
    // same look under the lock, whether another waits behind it.
    bool XtakeOldest (MemoryBlock& chunk, bool& moreLeft);

    // One pass's share of a receiving block: the oldest chunk, if any, becomes `last` and the
    // value of the output buffer (valid and updated, when the block has that buffer) and is
    // reported under `target`; the block then asks for another pass when chunks are left. The
    // request is made outside the queue's lock: a chunk appended meanwhile asks for its own.
    void XdeliverOldest (XCTLModuleComponent& block, int outputBuffer, var** valueTable, bool* validFlags, bool* updatedFlags,
                         MemoryBlock& last, String& target, Array<String*>& reportTargets, StringArray& reportValues);

    bool XisEmpty() const;
    int XgetSize() const;

    // Drops every chunk. Clean-up calls it after the transport's threads have stopped.
    void Xclear();

    // The queue's lock. A block may guard with it what its receiving threads read beside the
    // queue (the UDP server + client's remote address).
    const CriticalSection& XgetLock() const noexcept    { return lock; }

    static constexpr int C_defaultBound = 1024;

private:
    const String ownerName;
    const XDropLine dropLineOf;
    std::atomic<int> bound { C_defaultBound };
    CriticalSection lock;
    std::deque<MemoryBlock> chunks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLReceiveQueue)
};
