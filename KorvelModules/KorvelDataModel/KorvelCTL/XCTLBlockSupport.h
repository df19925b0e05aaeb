#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <cstddef>
#include <cstdint>

class XCTLModuleComponent;

// The bounds of the blocks that keep entries waiting from one pass to a later one (delays,
// queues, pending trigger pulses). Their entries come from other blocks and from the network,
// and may arrive faster than time or the logic lets them out.
struct XCTLBlockSettings
{
    // Entries one channel's list (or one queue) holds at most; past it the newest entry is
    // logged and dropped.
    int maxWaitingEntries = 10000;

    static XCTLBlockSettings C_settings;
};

// Conversions of numbers that come from the value table or the network into the integers the
// blocks compute with. A double outside the integer's range (or NaN) has no integer: converting
// it blindly is undefined behaviour, so every conversion says whether it had one.
struct XCTLNumbers
{
    // v truncated toward zero; false (out left 0) for NaN or a value outside the 64-bit range.
    static bool XtruncateToInt64 (double v, int64& out) noexcept;
    // The same for the signed 32-bit range.
    static bool XtruncateToInt32 (double v, int& out) noexcept;
    // v * 1000 truncated toward zero, as the comparing blocks compare; false as above.
    static bool XthousandthsOf (double v, int64& out) noexcept;
    // A selection: v truncated toward zero to 64 bits, its low 32 bits taken unsigned (so -1 is
    // 4294967295, which selects nothing); false (out 0) for NaN or a value outside 64 bits.
    static bool XselectionOf (double v, uint32& out) noexcept;
    // v truncated toward zero and clamped to the signed 32-bit range; NaN gives 0.
    static int XsaturateToInt32 (double v) noexcept;
};

// Admits one more entry into a waiting list that holds `held` entries: true below the bound of
// the settings, otherwise false after a log line naming the block, which then drops the entry.
bool XCTLadmitWaitingEntry (XCTLModuleComponent& block, size_t held);
