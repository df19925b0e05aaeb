#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <cstdint>

class XCTLModuleComponent;

/*  What a block does with the value table of a pass and with its per-channel settings, written
    once so that every block reads and writes the same way.

    Buffer numbers come from the compile or a file and are checked against the table's size by
    the driver before the first pass; a negative number is taken as no buffer here. Buffer 0 is
    shared by every unconnected input, so no block ever writes it: a value there would reach every
    input that is wired to nothing. */
struct XCTLBlockIO
{
    // The channel of module-wide parameters.
    static constexpr uint8 C_moduleWide = 255;

    // The byte stream of a buffer that is valid and holds a byte block, else null.
    static const MemoryBlock* XvalidStream (var** valueTable, const bool* validFlags, int buffer) noexcept;
    static bool XisValid (const bool* validFlags, int buffer) noexcept;
    static bool XisUpdated (const bool* updatedFlags, int buffer) noexcept;
    // Stores the value in the buffer and sets its valid and updated flags.
    static void Xwrite (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, const var& value);
    // One report pair; the target is the block's own string, kept until its next clean-up.
    static void Xreport (Array<String*>& reportTargets, StringArray& reportValues, String& target, const String& text);

    // Bytes [from, from + length) of the stream, cut to the stream: empty when from is negative or
    // past the end, or the length is below 1. Offsets and lengths come from settings the network
    // writes unchecked, so they may point anywhere.
    static MemoryBlock XcutBytes (const MemoryBlock& stream, int64 from, int64 length);

    // A per-channel setting at the block's start, each read on its own (a missing one takes the
    // catalogue's default): as an integer (a value that is no number is 0), a flag (the integer
    // 1), or a byte stream (a value that holds none is the empty stream).
    static int XchannelInteger (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);
    static MemoryBlock XchannelStream (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID);

    // A per-channel setting written from the network is taken only for a channel the block has:
    // channel 255 (module-wide) and channels at or past the count have no entry to hold it.
    static bool XisChannelAddress (uint8 channel, size_t channelCount) noexcept
    {
        return channel != C_moduleWide && (size_t) channel < channelCount;
    }
    // A module-wide setting is taken on channel 255 or on any channel below the output count.
    static bool XisModuleAddress (uint8 channel, int outputCount) noexcept
    {
        return channel == C_moduleWide || (int) channel < outputCount;
    }

    // Integer text written from the network: a plain decimal number, saturated to the int range;
    // anything else is 0.
    static int XintegerFromText (const String& text);
};
