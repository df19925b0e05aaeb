#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <memory>

class XCTLModuleComponent;

/*  The chunks that a network block received and has not yet delivered, oldest first.

    The transport's threads append and a pass takes one chunk at a time, so the queue has its own
    re-entrant lock (a pass holds it while it takes a chunk and looks whether more are left). It
    is bounded: a peer that sends faster than the logic runs must not grow it without end, so a
    chunk past the bound is dropped with a log line naming the owner. */
class XCTLReceiveQueue
{
public:
    // owner names the block kind in the log line of a dropped chunk.
    XCTLReceiveQueue (const char* owner, const int& limit) : ownerName (owner), chunkLimit (limit) {}

    // Appends a copy of the bytes under the lock; false (logged, nothing kept) when the queue
    // already holds its bound.
    bool XappendCopy (const void* data, size_t size);

    // The oldest chunk, taken out under the lock; null when there is none.
    std::unique_ptr<MemoryBlock> XtakeOldest();

    // One pass's share of a receiving block: the oldest chunk, if any, becomes `last` and the
    // value of the output buffer (valid and updated) and is reported under `target`; then, under
    // the lock, the block asks for another pass when chunks are left, so a backlog is worked off
    // one chunk per pass.
    void XdeliverOldest (XCTLModuleComponent& block, int outputBuffer, var** valueTable, bool* validFlags, bool* updatedFlags,
                         MemoryBlock& last, String& target, Array<String*>& reportTargets, StringArray& reportValues);

    bool XisEmpty() const;
    int XgetSize() const;

    // Drops every chunk. Clean-up calls it after the transport's threads have stopped.
    void Xclear();

    // Held by a pass around the take and the look for more.
    const CriticalSection& XgetLock() const noexcept    { return lock; }

private:
    const char* const ownerName;
    const int& chunkLimit;
    CriticalSection lock;
    OwnedArray<MemoryBlock> chunks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLReceiveQueue)
};
