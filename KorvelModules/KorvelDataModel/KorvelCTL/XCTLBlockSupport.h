#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <cstddef>
#include <cstdint>
#include <vector>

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
    // v as the nearest float. A finite double beyond the float range has no float (converting it
    // is undefined): it becomes the infinity IEEE rounding gives, the boundary lying halfway
    // between the largest float and the next power of two. NaN stays NaN.
    static float XnearestFloat (double v) noexcept;
    // The time `delay` ms after `time`, held inside the 64-bit range: the clock is replaceable
    // and delays come from the network, so a plain sum could overflow.
    static int64 XlaterBy (int64 time, int64 delay) noexcept;
};

// Takes the first entry of a waiting list (in list order) that is due at `now` into `taken`;
// false when none is. Entries queued under an older delay keep their times, so a later entry may
// be due before an earlier one.
template <typename Entry, typename List>
bool XCTLtakeFirstDue (List& waiting, int64 now, Entry& taken)
{
    for (auto entry = waiting.begin(); entry != waiting.end(); ++entry)
    {
        if (entry->due > now)
            continue;

        taken = std::move (*entry);
        waiting.erase (entry);
        return true;
    }
    return false;
}

// Admits one more entry into a waiting list that holds `held` entries: true below the bound of
// the settings, otherwise false after a log line naming the block, which then drops the entry.
bool XCTLadmitWaitingEntry (XCTLModuleComponent& block, size_t held);

class XCTLCompilableComponent;

/*  What every block does with the value table of a pass, its report pairs, its per-channel
    settings and the texts the network writes, written once so that all blocks read and write the
    same way.

    Buffer numbers come from the compile or a file and are checked against the table's size by
    the driver before the first pass; a negative number is no buffer and is never read or written.
    Buffer 0 is shared by every unconnected input, so no block writes it: a value there would
    reach every input wired to nothing. An output point the block does not have has no buffer
    (XoutputBuffer gives -1); an input point it does not have reads buffer 0, as an unconnected
    one does. */
struct XCTLBlockValues
{
    // The channel of module-wide parameters.
    static constexpr uint8 C_moduleWide = 255;

    static bool XisValid (const bool* validFlags, int buffer) noexcept     { return buffer >= 0 && validFlags[buffer]; }
    static bool XisUpdated (const bool* updatedFlags, int buffer) noexcept { return buffer >= 0 && updatedFlags[buffer]; }

    // The buffer's value as a number (nothing reads 0, a logic value 1 or 0).
    static double XnumberAt (var** valueTable, int buffer);
    // The buffer's value as a logic value (XlogicOf; nothing is off).
    static bool XlogicAt (var** valueTable, int buffer);
    // The byte stream of a buffer that is valid and holds a byte block, else null.
    static const MemoryBlock* XstreamAt (var** valueTable, const bool* validFlags, int buffer) noexcept;

    // The buffer of an output point, or -1 when the block has no such point.
    static int XoutputBuffer (const XCTLCompilableComponent& block, int point) noexcept;
    // Stores the value in the buffer and sets its valid and updated flags; nothing for buffer 0,
    // a negative buffer or one the table does not hold.
    static void Xwrite (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, const var& value);

    // One report pair; the target is the block's own string, kept until its next clean-up.
    static void Xreport (Array<String*>& reportTargets, StringArray& reportValues, String& target, const String& text);

    // The targets T(moduleType, c, 0, parameterID) of the channels 0 to count - 1, replacing what
    // the list held; owned by the block, so the pointers in the reports stay put.
    static void XbuildChannelTargets (XCTLModuleComponent& block, OwnedArray<String>& targets, int count,
                                      uint8 moduleType, uint8 parameterID);
    static void XbuildChannelTargets (XCTLModuleComponent& block, std::vector<String>& targets, int count,
                                      uint8 moduleType, uint8 parameterID);

    // A per-channel setting as the block starts with it, each read on its own (the current value,
    // else the catalogue's DEFAULT): as it is, as an integer, a number, a logic value, a flag
    // (the integer 1) or a byte stream (a text read as hex bytes, as a file may hold it; empty
    // when it holds neither).
    static var XchannelValue (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);
    static int XchannelInteger (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);
    static double XchannelNumber (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);
    static bool XchannelLogic (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);
    static bool XchannelFlag (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);
    static MemoryBlock XchannelStream (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);
    // The logic states of the channels 0 to count - 1 at (moduleType, c, 0, parameterID) with
    // their report targets, as a block starts them.
    static void XstartChannelLogics (XCTLModuleComponent& block, std::vector<bool>& states, OwnedArray<String>& targets,
                                     int count, uint8 moduleType, uint8 parameterID);

    // A per-channel setting written from the network is taken only for a channel the block has:
    // channel 255 (module-wide) and channels at or past the count have no entry to hold it.
    static bool XisChannelAddress (uint8 channel, size_t channelCount) noexcept
    {
        return channel != C_moduleWide && (size_t) channel < channelCount;
    }
    // A module-wide setting is taken on channel 255 or on any channel below the bound.
    static bool XisModuleAddress (uint8 channel, int bound) noexcept
    {
        return channel == C_moduleWide || (int) channel < bound;
    }

    // A variant as a logic value, as the framework converts it (a number is on when not 0, a
    // text when its integer is not 0 or it reads "true" or "yes", nothing is off), but with the
    // integer of a text read by XintegerFromText, which cannot overflow.
    static bool XlogicOf (const var& value);
    // A setting's value as an integer: text by XintegerFromText, a number truncated and
    // saturated to the int range (NaN 0).
    static int XintegerOf (const var& value);
    // A setting's value as a number: text by XnumberFromText, anything else converted.
    static double XnumberOf (const var& value);

    // The integer at the start of a text, as the framework's String::getIntValue reads it
    // (leading blanks, an optional sign, digits; "12abc" is 12; none is 0), but
    // saturated to the int range: network text may carry any number of digits, and the
    // framework's reading overflows past it.
    static int XintegerFromText (const String& text) noexcept;
    // The number at the start of a text, as String::getDoubleValue reads it (none is 0).
    static double XnumberFromText (const String& text);

    // Bytes [from, from + length) of the stream, cut to the stream: empty when from is negative or
    // past the end, or the length is below 1. Offsets and lengths come from settings the network
    // writes unchecked, so they may point anywhere.
    static MemoryBlock XcutBytes (const MemoryBlock& stream, int64 from, int64 length);
};
