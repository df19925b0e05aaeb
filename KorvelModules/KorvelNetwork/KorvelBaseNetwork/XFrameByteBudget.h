#pragma once

#include "KorvelJuceCoreHeader.h"
#include <atomic>

// The bound of the bytes that all connections of the process together hold of frames that are
// still arriving.
struct XFrameByteBudgetSettings
{
    // Past it, the connection whose buffer would grow is closed (with a log line); the others
    // keep theirs.
    uint64 maxBufferedFrameBytes = 256ull * 1024 * 1024;
};

// One process-wide count of the bytes that the stream readers (the Cabrelon connection
// processors, the Taldor client connections) hold in buffers grown for a frame. Each reader
// bounds one frame; the budget bounds them all together, so that many peers that each send the
// start of a large frame cannot take the process's memory. Thread-safe.
class XFrameByteBudget
{
public:
    static XFrameByteBudget& XgetInstance();

    // Takes bytes from the budget; false, with nothing taken, when they would pass the bound.
    bool Xacquire (uint64 bytes);
    // Takes bytes whatever the bound: for memory that is in use already.
    void XacquireAnyway (uint64 bytes);
    void Xrelease (uint64 bytes);

    uint64 XgetHeldBytes() const         { return held.load(); }
    static uint64 XgetLimit()            { return C_settings.maxBufferedFrameBytes; }

    // Read at each acquire; change it only while no connection reads.
    static XFrameByteBudgetSettings C_settings;

private:
    XFrameByteBudget() = default;

    std::atomic<uint64> held { 0 };

    JUCE_DECLARE_NON_COPYABLE (XFrameByteBudget)
};

// The part of the budget that one buffer holds: its size above the size it starts with (which
// every connection has anyway), given back when the reservation ends. Used by one thread.
class XFrameByteReservation
{
public:
    explicit XFrameByteReservation (uint64 startSize) : freeSize (startSize) {}
    ~XFrameByteReservation()             { XsetTo (0); }

    // Before a buffer grows to size: false, with nothing changed, when the budget refuses.
    bool XreserveFor (uint64 size);
    // After the buffer became size (shrunk, or grown by code that does not ask): never refused.
    void XsetTo (uint64 size);

    uint64 XgetReserved() const          { return reserved; }

private:
    const uint64 freeSize;
    uint64 reserved = 0;

    JUCE_DECLARE_NON_COPYABLE (XFrameByteReservation)
};
