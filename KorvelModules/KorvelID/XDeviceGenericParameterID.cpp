/*
 * Keeps an ordered list of typed values packed into one growing byte buffer, and saves and loads
 * that list as XML. Four parallel arrays describe each value by type, position, byte length and
 * slot length, and an index handed out by an append addresses all four. Numbers pass through
 * little-endian helpers into fixed-width slots, while text and binary data can be replaced by
 * values of another length, which shifts the slots behind them. Loading rebuilds the list through
 * the same append path that callers use, so file data meets the same size bound. The device
 * parameter class at the end delegates its copying, dumping and XML work to one such set.
 */
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // The value as little-endian bytes, whatever the host's order.
    template <typename Value>
    void xstoreLittleEndian (unsigned char* target, Value value)
    {
        // Copying bytes rather than assigning through a cast pointer works at any alignment of the
        // target. The unsigned int 0x12345678 is stored as 78 56 34 12.
        std::memcpy (target, &value, sizeof (Value));
       #if JUCE_BIG_ENDIAN
        std::reverse (target, target + sizeof (Value));
       #endif
    }

    template <typename Value>
    Value xloadLittleEndian (const unsigned char* source)
    {
        // The bytes go through a local copy because a big-endian host has to reverse them, and the
        // stored ones must stay as they are.
        unsigned char bytes[sizeof (Value)];
        std::memcpy (bytes, source, sizeof (Value));
       #if JUCE_BIG_ENDIAN
        std::reverse (bytes, bytes + sizeof (Value));
       #endif
        Value value;
        std::memcpy (&value, bytes, sizeof (Value));
        return value;
    }

    // A double narrowed as the hardware narrows it: past the float range it becomes infinite
    // (a plain conversion of such a value is undefined).
    float xnarrowToFloat (double value)
    {
        // Infinities and NaN fail the finite test and take the plain conversion below, which is
        // defined for them.
        if (std::isfinite (value) && std::abs (value) > (double) std::numeric_limits<float>::max())
            return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();

        return (float) value;
    }

    // The framework's text of a number (six significant digits), unless that does not read
    // back as the same value: then the shortest text that does, so that no value is changed
    // by a save and a load (the bytes of a key attribute are a parameter's identity).
    // The bounded number reader, which keeps the sign of a negative zero (its bytes differ
    // from those of zero).
    double xreadDouble (const String& text)
    {
        return XNumberParser::XparseDouble (text);
    }

    // The second argument serves just to pick the overload, so that the text is read back at the
    // precision of the value being formatted.
    double xreadBack (const String& text, double)   { return xreadDouble (text); }
    // The narrowing lets a float match its short text: 0.1 read as a double differs from the float
    // 0.1, but is equal to it once narrowed.
    float xreadBack (const String& text, float)     { return xnarrowToFloat (xreadDouble (text)); }

    template <typename Value>
    String xformatFloatingPoint (Value value)
    {
        const String plain (value);

        const auto readBack = xreadBack (plain, value);

        // NaN equals nothing, itself included, so it is let through by its own test; otherwise it
        // would go on to the longer form. The sign test is needed because 0.0 == -0.0 holds
        // although their bytes differ.
        if (std::isnan (value) || (readBack == value && std::signbit (readBack) == std::signbit (value)))
            return plain;

        // The shortest form of a double takes at most 24 characters, so 64 leave room. For the
        // double 1.0 / 3 the six-digit text 0.333333 reads back as another value, and
        // 0.3333333333333333 is returned instead.
        char text[64];
        const auto result = std::to_chars (text, text + sizeof (text), value);
        // std::to_chars writes no terminating zero, so the length has to come from the end
        // pointer.
        return String (text, (size_t) (result.ptr - text));
    }
}

//==============================================================================
XGenericAttributeSet::XGenericAttributeSet()
    : buffer (C_initialCapacity, true),
      capacity (C_initialCapacity)
{
}

// Byte width of the fixed-size types. Binary data, strings and unknown codes give 0, as the type
// alone does not tell their length.
unsigned int XGenericAttributeSet::XgetTypeWidth (KorvelGenericParamType type)
{
    switch (type)
    {
        case KorvelGenericParamTypeUInt8:
        case KorvelGenericParamTypeInt8:
        case KorvelGenericParamTypeBoolean:
            return 1;
        case KorvelGenericParamTypeUInt16:
        case KorvelGenericParamTypeInt16:
            return 2;
        case KorvelGenericParamTypeUInt32:
        case KorvelGenericParamTypeInt32:
        case KorvelGenericParamTypeFloat:
            return 4;
        case KorvelGenericParamTypeUInt64:
        case KorvelGenericParamTypeInt64:
        case KorvelGenericParamTypeDouble:
            return 8;
        default:
            return 0;
    }
}

//==============================================================================
unsigned int XGenericAttributeSet::XaddAttr (const unsigned char* bytes, unsigned int length)
{
    // A null pointer is stored as an empty binary value whatever `length` says, so the attribute
    // still gets its index.
    return xappend (KorvelGenericParamTypeBinary, bytes, bytes != nullptr ? length : 0);
}

unsigned int XGenericAttributeSet::XaddAttr (const String& text)
{
    // The byte count leaves out the terminating zero, so readers have to take the length from the
    // set and not search for an end.
    return xappend (KorvelGenericParamTypeString, text.toRawUTF8(), (unsigned int) text.getNumBytesAsUTF8());
}

// The overload chosen by the argument's C++ type fixes the stored type code for good: a plain
// literal such as 5 is an int and becomes a signed 32 bit attribute. Reading or replacing it later
// needs that same type.
unsigned int XGenericAttributeSet::XaddAttr (unsigned char value)       { return xaddValue (KorvelGenericParamTypeUInt8, value); }
unsigned int XGenericAttributeSet::XaddAttr (unsigned short value)      { return xaddValue (KorvelGenericParamTypeUInt16, value); }
unsigned int XGenericAttributeSet::XaddAttr (unsigned int value)        { return xaddValue (KorvelGenericParamTypeUInt32, value); }
unsigned int XGenericAttributeSet::XaddAttr (unsigned long long value)  { return xaddValue (KorvelGenericParamTypeUInt64, value); }
unsigned int XGenericAttributeSet::XaddAttr (signed char value)         { return xaddValue (KorvelGenericParamTypeInt8, value); }
unsigned int XGenericAttributeSet::XaddAttr (short value)               { return xaddValue (KorvelGenericParamTypeInt16, value); }
unsigned int XGenericAttributeSet::XaddAttr (int value)                 { return xaddValue (KorvelGenericParamTypeInt32, value); }
unsigned int XGenericAttributeSet::XaddAttr (long long value)           { return xaddValue (KorvelGenericParamTypeInt64, value); }
unsigned int XGenericAttributeSet::XaddAttr (double value)              { return xaddValue (KorvelGenericParamTypeDouble, value); }
// The conversion to unsigned char stores one byte, 0 or 1, independent of the compiler's own size
// for bool.
unsigned int XGenericAttributeSet::XaddAttr (bool value)                { return xaddValue (KorvelGenericParamTypeBoolean, (unsigned char) (value ? 1 : 0)); }
unsigned int XGenericAttributeSet::XaddAttr (float value)               { return xaddValue (KorvelGenericParamTypeFloat, value); }

//==============================================================================
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, const unsigned char* bytes, unsigned int length)
{
    return xreplaceVariable (index, KorvelGenericParamTypeBinary, bytes, bytes != nullptr ? length : 0);
}

bool XGenericAttributeSet::XreplaceAttr (unsigned int index, const String& text)
{
    return xreplaceVariable (index, KorvelGenericParamTypeString, text.toRawUTF8(), (unsigned int) text.getNumBytesAsUTF8());
}

// No conversion takes place between types: replacing a signed 32 bit attribute with an unsigned
// int returns false and leaves the old value.
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, unsigned char value)       { return xreplaceValue (index, KorvelGenericParamTypeUInt8, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, unsigned short value)      { return xreplaceValue (index, KorvelGenericParamTypeUInt16, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, unsigned int value)        { return xreplaceValue (index, KorvelGenericParamTypeUInt32, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, unsigned long long value)  { return xreplaceValue (index, KorvelGenericParamTypeUInt64, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, signed char value)         { return xreplaceValue (index, KorvelGenericParamTypeInt8, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, short value)               { return xreplaceValue (index, KorvelGenericParamTypeInt16, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, int value)                 { return xreplaceValue (index, KorvelGenericParamTypeInt32, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, long long value)           { return xreplaceValue (index, KorvelGenericParamTypeInt64, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, double value)              { return xreplaceValue (index, KorvelGenericParamTypeDouble, value); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, bool value)                { return xreplaceValue (index, KorvelGenericParamTypeBoolean, (unsigned char) (value ? 1 : 0)); }
bool XGenericAttributeSet::XreplaceAttr (unsigned int index, float value)               { return xreplaceValue (index, KorvelGenericParamTypeFloat, value); }

//==============================================================================
bool XGenericAttributeSet::XreadAttr (unsigned int index, unsigned char** bytes, unsigned int& length)
{
    // Hands out a pointer into the live buffer, not a copy, so writing through it alters the
    // attribute. Do not keep it across changes to the set: growing the buffer frees the block, and
    // replacing an earlier value with one of another slot length moves the bytes.
    if (bytes == nullptr || ! xhasType (index, KorvelGenericParamTypeBinary))
        return false;

    *bytes = buffer.get() + positions[(int) index];
    length = lengths[(int) index];
    return true;
}

bool XGenericAttributeSet::XreadAttr (unsigned int index, String& text) const
{
    if (! xhasType (index, KorvelGenericParamTypeString))
        return false;

    // The stored text has no terminator, so its length in bytes is passed along; the padding of
    // the slot is left out.
    text = XUtility::XdecodeUTF8 (buffer.get() + positions[(int) index], (int) lengths[(int) index]);
    return true;
}

bool XGenericAttributeSet::XreadAttr (unsigned int index, bool& value) const
{
    // The typed read works on a byte, the width in which booleans are stored. The caller's `value`
    // is written only after that read succeeds, and a stored byte other than 0 counts as true.
    unsigned char byte = 0;

    if (! xreadValue (index, KorvelGenericParamTypeBoolean, byte))
        return false;

    value = byte != 0;
    return true;
}

// The typed reads return false on a wrong type or an index past the end, and then leave `value`
// untouched, so callers must test the result before using it.
bool XGenericAttributeSet::XreadAttr (unsigned int index, unsigned char& value) const       { return xreadValue (index, KorvelGenericParamTypeUInt8, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, unsigned short& value) const      { return xreadValue (index, KorvelGenericParamTypeUInt16, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, unsigned int& value) const        { return xreadValue (index, KorvelGenericParamTypeUInt32, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, unsigned long long& value) const  { return xreadValue (index, KorvelGenericParamTypeUInt64, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, signed char& value) const         { return xreadValue (index, KorvelGenericParamTypeInt8, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, short& value) const               { return xreadValue (index, KorvelGenericParamTypeInt16, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, int& value) const                 { return xreadValue (index, KorvelGenericParamTypeInt32, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, long long& value) const           { return xreadValue (index, KorvelGenericParamTypeInt64, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, double& value) const              { return xreadValue (index, KorvelGenericParamTypeDouble, value); }
bool XGenericAttributeSet::XreadAttr (unsigned int index, float& value) const               { return xreadValue (index, KorvelGenericParamTypeFloat, value); }

//==============================================================================
template <typename Value>
unsigned int XGenericAttributeSet::xaddValue (KorvelGenericParamType type, Value value)
{
    // The stored length is sizeof (Value), and later reads and replacements demand exactly that
    // length. `type` and Value must therefore agree in width.
    unsigned char bytes[sizeof (Value)];
    xstoreLittleEndian (bytes, value);
    return xappend (type, bytes, (unsigned int) sizeof (Value));
}

template <typename Value>
bool XGenericAttributeSet::xreplaceValue (unsigned int index, KorvelGenericParamType type, Value value)
{
    // An attribute whose bytes were dropped at the size bound has no slot to write into.
    if (! xhasType (index, type) || lengths[(int) index] != sizeof (Value))
        return false;

    // The width of a number does not change, so its bytes are overwritten in place and no other
    // attribute moves.
    xstoreLittleEndian (buffer.get() + positions[(int) index], value);
    return true;
}

template <typename Value>
bool XGenericAttributeSet::xreadValue (unsigned int index, KorvelGenericParamType type, Value& value) const
{
    // The length test also rejects a number that was kept without bytes; reading it would pick up
    // the bytes of whatever follows at that position.
    if (! xhasType (index, type) || lengths[(int) index] != sizeof (Value))
        return false;

    value = xloadLittleEndian<Value> (buffer.get() + positions[(int) index]);
    return true;
}

bool XGenericAttributeSet::xhasType (unsigned int index, KorvelGenericParamType type) const
{
    // The range test must come first, since it guards the array access and makes an index past the
    // end a plain false for the callers.
    return index < XgetNumberOfAttributes() && types[(int) index] == type;
}

// Adds one attribute at the end and returns its index. An index is returned even when the bytes do
// not fit, so callers that need to know must look at the stored length.
unsigned int XGenericAttributeSet::xappend (KorvelGenericParamType type, const void* bytes, unsigned int length)
{
    // The value may lie in this very buffer (a binary read handed it out); growing the buffer
    // would free it before it is copied.
    MemoryBlock ownCopy;
    const auto* source = static_cast<const unsigned char*> (bytes);

    // The check spans the whole capacity, not just the used part. An empty value skips it, so a
    // null pointer of length 0 is never compared or read.
    if (length > 0 && source >= buffer.get() && source < buffer.get() + capacity)
    {
        ownCopy.replaceAll (source, length);
        source = static_cast<const unsigned char*> (ownCopy.getData());
    }

    unsigned int slot = 0;

    // The raw length is tested before the slot length, so an oversized value is turned down before
    // any rounding or growing is tried for it.
    if (length > C_maximumCapacity || ! xcheckBufferSize (XgetSlotLength (length)))
    {
        XLogger::Xlog (XLogLevelError, "XGenericAttributeSet->xappend: a value of " + String (length)
                                           + " bytes does not fit in the attribute set; kept without bytes");
        // The value keeps its type and index but gets length 0 and slot 0. Attributes added later
        // therefore keep the index they would have had, and the next one starts at the same
        // position.
        length = 0;
    }
    else
    {
        slot = XgetSlotLength (length);
    }

    // The position is an offset and not a pointer, so it stays valid when the buffer is
    // reallocated.
    const unsigned int position = usedLength;

    if (length > 0)
    {
        std::memcpy (buffer.get() + position, source, length);
        std::memset (buffer.get() + position + length, 0, slot - length);
    }

    // The four arrays must grow together, as one index is used for all of them. The used length
    // advances by the slot, padding included, so that the next value starts behind the padding.
    types.add (type);
    positions.add (position);
    lengths.add (length);
    slotLengths.add (slot);
    usedLength += slot;
    return (unsigned int) types.size() - 1;
}

// Replaces a binary or string value, whose length may change. Unlike a number, a value that was
// dropped at the size bound can be filled in again here, because its empty slot can be widened.
bool XGenericAttributeSet::xreplaceVariable (unsigned int index, KorvelGenericParamType type,
                                             const void* bytes, unsigned int length)
{
    if (! xhasType (index, type))
        return false;

    MemoryBlock ownCopy;
    const auto* source = static_cast<const unsigned char*> (bytes);

    // As in xappend, the source may lie in this buffer. Here even a shift without any growth could
    // overwrite it before it is copied, so it is saved first.
    if (length > 0 && source >= buffer.get() && source < buffer.get() + capacity)
    {
        ownCopy.replaceAll (source, length);
        source = static_cast<const unsigned char*> (ownCopy.getData());
    }

    const unsigned int slot = XgetSlotLength (length);

    // xshiftBuffer checks the room before it moves anything, so on failure the old value and its
    // length are still intact.
    if (length > C_maximumCapacity || ! xshiftBuffer (index, slot))
    {
        XLogger::Xlog (XLogLevelError, "XGenericAttributeSet->xreplaceVariable: a value of " + String (length)
                                           + " bytes does not fit in the attribute set; not replaced");
        return false;
    }

    // The target is computed after the shift, because growing may have put the buffer at another
    // address.
    unsigned char* target = buffer.get() + positions[(int) index];

    if (length > 0)
        std::memcpy (target, source, length);

    // Clearing the rest of the slot removes what a longer former value left there: going from 7
    // bytes to 5 within one slot would otherwise leave two old bytes behind the new ones.
    std::memset (target + length, 0, slot - length);
    lengths.set ((int) index, length);
    return true;
}

// Makes room for `extra` more bytes, growing the buffer if needed. It does not change the used
// length; the callers do that once they place the data. On false the buffer is as it was.
bool XGenericAttributeSet::xcheckBufferSize (unsigned int extra)
{
    // The sum is taken in 64 bits, so a large `extra` cannot wrap round to a small number and pass
    // the tests.
    const uint64 needed = (uint64) usedLength + extra;

    if (needed <= capacity)
        return true;

    if (needed > C_maximumCapacity)
        return false;

    // Rounds the shortfall up to whole steps: one byte too few gives one step, and a full step
    // plus one byte gives two.
    const uint64 steps = (needed - capacity + C_capacityStep - 1) / C_capacityStep;
    const auto newCapacity = (unsigned int) (capacity + steps * C_capacityStep);

    // The new block starts zeroed and just the used bytes are copied. After the swap `larger` owns
    // the old block and frees it on return, which ends the life of pointers handed out earlier.
    HeapBlock<unsigned char> larger (newCapacity, true);
    std::memcpy (larger.get(), buffer.get(), usedLength);
    buffer.swapWith (larger);
    capacity = newCapacity;
    return true;
}

// Changes the slot of one attribute to `newSlot` bytes and moves all that follows it. The contents
// of the slot and the stored length are left for the caller to set.
bool XGenericAttributeSet::xshiftBuffer (unsigned int index, unsigned int newSlot)
{
    const unsigned int oldSlot = slotLengths[(int) index];

    if (newSlot == oldSlot)
        return true;

    // Growth is secured before any offset or byte is changed, which lets a failed replacement
    // leave the set untouched. Shrinking needs no room and cannot fail.
    if (newSlot > oldSlot && ! xcheckBufferSize (newSlot - oldSlot))
        return false;

    const unsigned int position = positions[(int) index];
    const unsigned int tailStart = position + oldSlot;
    // The two ranges may overlap, hence memmove. The used length must still be the old one here,
    // as it tells how many bytes lie behind the slot.
    std::memmove (buffer.get() + position + newSlot, buffer.get() + tailStart, usedLength - tailStart);

    // Unsigned arithmetic: adding the wrapped difference moves by it in either direction.
    const unsigned int difference = newSlot - oldSlot;
    // With slots of 8, 16 and 8 bytes, shrinking the middle one to 8 gives a difference of
    // 4294967288. Added to the used length 32 it wraps to 24, and the last position goes from 24
    // to 16.
    usedLength += difference;

    for (int later = (int) index + 1; later < types.size(); ++later)
        positions.set (later, positions[later] + difference);

    slotLengths.set ((int) index, newSlot);
    return true;
}

//==============================================================================
void XGenericAttributeSet::XclearData()
{
    // The buffer and its capacity are kept for reuse. The old bytes are not wiped; with the used
    // length at 0 the next append writes over them from the start.
    types.clearQuick();
    positions.clearQuick();
    lengths.clearQuick();
    slotLengths.clearQuick();
    usedLength = 0;
}

void XGenericAttributeSet::XcopyFrom (const XGenericAttributeSet& other)
{
    // Copying a set onto itself would run memcpy on overlapping memory, which is undefined.
    if (&other == this)
        return;

    if (capacity != other.capacity)
    {
        // The new block need not be zeroed, because the copy below fills its whole capacity.
        buffer.allocate (other.capacity, false);
        capacity = other.capacity;
    }

    std::memcpy (buffer.get(), other.buffer.get(), capacity);
    usedLength = other.usedLength;
    types = other.types;
    lengths = other.lengths;
    slotLengths = other.slotLengths;

    // The positions follow from the slots, for this buffer.
    positions.clearQuick();
    // Slots of 8, 16 and 8 bytes give the positions 0, 8 and 24. A dropped value has slot 0 and
    // shares its position with the next one.
    unsigned int position = 0;

    for (const auto slot : slotLengths)
    {
        positions.add (position);
        position += slot;
    }
}

//==============================================================================
KorvelGenericParamType XGenericAttributeSet::XgetAttrType (unsigned int index) const
{
    return index < XgetNumberOfAttributes() ? types[(int) index] : KorvelGenericParamTypeUnknown;
}

unsigned int XGenericAttributeSet::XgetAttrPosition (unsigned int index) const
{
    // An index past the end gives the end of the used bytes, which is where the next attribute
    // would be placed.
    return index < XgetNumberOfAttributes() ? positions[(int) index] : usedLength;
}

unsigned int XGenericAttributeSet::XgetAttrLength (unsigned int index) const
{
    // This is the length of the value itself, without padding; 0 can mean an empty value, one
    // dropped at the size bound or an index past the end.
    return index < XgetNumberOfAttributes() ? lengths[(int) index] : 0;
}

unsigned int XGenericAttributeSet::XgetAttrSlotLength (unsigned int index) const
{
    return index < XgetNumberOfAttributes() ? slotLengths[(int) index] : 0;
}

// Gives the text that XupdateXML saves and XloadXML parses again, so a change of format here must
// be matched there. An index past the end has the unknown type and yields an empty string.
String XGenericAttributeSet::XgetAttrText (unsigned int index) const
{
    const auto type = XgetAttrType (index);

    if (type == KorvelGenericParamTypeBinary)
        return XUtility::XformatHexStringData (buffer.get() + positions[(int) index], lengths[(int) index]);

    if (type == KorvelGenericParamTypeString)
    {
        String text;
        XreadAttr (index, text);
        return text;
    }

    // A typed read fails for a code without a type, and for a value dropped at the size bound.
    switch (type)
    {
        case KorvelGenericParamTypeUInt8:   { unsigned char v;      return XreadAttr (index, v) ? String ((int) v) : String(); }
        case KorvelGenericParamTypeUInt16:  { unsigned short v;     return XreadAttr (index, v) ? String (v) : String(); }
        case KorvelGenericParamTypeUInt32:  { unsigned int v;       return XreadAttr (index, v) ? String (v) : String(); }
        case KorvelGenericParamTypeUInt64:  { unsigned long long v; return XreadAttr (index, v) ? String ((uint64) v) : String(); }
        case KorvelGenericParamTypeInt8:    { signed char v;        return XreadAttr (index, v) ? String ((int) v) : String(); }
        case KorvelGenericParamTypeInt16:   { short v;              return XreadAttr (index, v) ? String (v) : String(); }
        case KorvelGenericParamTypeInt32:   { int v;                return XreadAttr (index, v) ? String (v) : String(); }
        case KorvelGenericParamTypeInt64:   { long long v;          return XreadAttr (index, v) ? String ((int64) v) : String(); }
        // Floating-point values do not use the framework's text directly, as its six digits could
        // change the value on the next load.
        case KorvelGenericParamTypeDouble:  { double v;             return XreadAttr (index, v) ? xformatFloatingPoint (v) : String(); }
        case KorvelGenericParamTypeFloat:   { float v;              return XreadAttr (index, v) ? xformatFloatingPoint (v) : String(); }
        case KorvelGenericParamTypeBoolean:
        {
            bool v;
            // The loader compares with the same constant for true, which keeps the two directions
            // in step.
            return XreadAttr (index, v) ? (v ? XXMLUtility::C_strue : XXMLUtility::C_sfalse) : String();
        }
        default:
            return {};
    }
}

//==============================================================================
bool XGenericAttributeSet::XupdateXML (FileOutputStream* stream, const String& tag, XMLLayout layout) const
{
    // Each attribute becomes one element with a type code T and a value V. The elements are
    // written in index order, and that order is all that records the index.
    const String open = XXMLUtility::C_snewline + XXMLUtility::C_slt + tag + XXMLUtility::C_sspace;
    const String close = XXMLUtility::C_sgt + XXMLUtility::C_sspace + XXMLUtility::C_scloselt + tag + XXMLUtility::C_sgt;
    const bool key = layout == XMLLayout::key;

    for (unsigned int index = 0; index < XgetNumberOfAttributes(); ++index)
    {
        const String code ((int) types[(int) index]);
        const String value = XXMLUtility::XconvertTextForXML (XgetAttrText (index));

        // The device layout puts the blank before each attribute, the key layout after it.
        const String typePiece = key ? "T=\"" + code + "\" " : XDeviceGenericParameterID::C_attrTypeTag + code + "\"";
        const String valuePiece = key ? "V=\"" + value + "\" " : XDeviceGenericParameterID::C_attrValueTag + value + "\"";

        // Writing stops at the first failure, and what was written before stays in the stream, so
        // false means an incomplete output.
        if (! (XXMLUtility::XappendText (stream, open)
               && XXMLUtility::XappendText (stream, typePiece)
               && XXMLUtility::XappendText (stream, valuePiece)
               && XXMLUtility::XappendText (stream, close)))
            return false;
    }

    return true;
}

void XGenericAttributeSet::XloadXML (const XmlElement* element, const String& tag)
{
    // The former contents go first, so the children's order alone sets the indices. An element
    // without matching children leaves the set empty.
    XclearData();

    for (const auto* child : element->getChildWithTagNameIterator (tag))
    {
        // Numbers read as the framework reads them, but wrapping instead of overflowing: a file
        // may hold the lowest value of a type, whose negation overflows in the signed type.
        const auto type = (KorvelGenericParamType) (int) XDSPParameterID::xreadNumberAttribute (child, "T");
        const String text = child->getStringAttribute ("V");
        const auto integer = XDSPParameterID::xreadUnsignedAttribute (child, "V");

        switch (type)
        {
            case KorvelGenericParamTypeBinary:
            {
                MemoryBlock bytes;

                for (const auto& token : StringArray::fromTokens (text, false))
                {
                    // An empty token would read as hex 0 and add a byte that was not in the data.
                    if (token.isEmpty())
                        continue;

                    // Each token gives one byte, and just its low eight bits count: 1F gives 0x1F,
                    // and 1FF gives 0xFF.
                    const auto byte = (unsigned char) (token.getHexValue32() & 0xff);
                    bytes.append (&byte, 1);
                }

                xappend (type, bytes.getData(), (unsigned int) bytes.getSize());
                break;
            }
            // Narrowing keeps the low bits. A saved -128 arrives wrapped to unsigned with a low
            // byte of 0x80, which the signed 8 bit case turns back into -128; 300 in an unsigned 8
            // bit attribute becomes 44.
            case KorvelGenericParamTypeUInt8:   xaddValue (type, (unsigned char) integer); break;
            case KorvelGenericParamTypeUInt16:  xaddValue (type, (unsigned short) integer); break;
            case KorvelGenericParamTypeUInt32:  xaddValue (type, (unsigned int) integer); break;
            case KorvelGenericParamTypeUInt64:  xaddValue (type, (unsigned long long) integer); break;
            case KorvelGenericParamTypeInt8:    xaddValue (type, (signed char) integer); break;
            case KorvelGenericParamTypeInt16:   xaddValue (type, (short) integer); break;
            case KorvelGenericParamTypeInt32:   xaddValue (type, (int) integer); break;
            case KorvelGenericParamTypeInt64:   xaddValue (type, (long long) integer); break;
            case KorvelGenericParamTypeDouble:  xaddValue (type, xreadDouble (text)); break;
            case KorvelGenericParamTypeFloat:   xaddValue (type, xnarrowToFloat (xreadDouble (text))); break;
            // The comparison is exact, so a text that differs from the constant, even in case
            // alone, loads as false.
            case KorvelGenericParamTypeBoolean: xaddValue (type, (unsigned char) (text == XXMLUtility::C_strue ? 1 : 0)); break;
            case KorvelGenericParamTypeString:  xappend (type, text.toRawUTF8(), (unsigned int) text.getNumBytesAsUTF8()); break;
            // A code with no known type is kept without bytes, so the attributes after it hold
            // their index. Its V text is not stored, and a later save writes the code with an
            // empty value.
            default:                            xappend (type, nullptr, 0); break;
        }
    }
}

void XGenericAttributeSet::XdumpBuffer (const String& label) const
{
    // Dumps the used bytes, padding included, and not the spare capacity.
    XUtility::XdumpBuffer (label, buffer.get(), usedLength);
}

//==============================================================================
const char* const XDeviceGenericParameterID::C_paramTypeName[KorvelGenericParamTypeCount] = {
    "Unknown",
    "Binary Data (Hex)",
    "Unsigned 8 bit Integer",
    "Unsigend 16 bit Integer",
    "Unsigned 32 bit Integer",
    "Unsigned 64 bit Integer",
    "Signed 8 bit Integer",
    "Signed 16 bit Integer",
    "Signed 32 bit Integer",
    "Signed 64 bit Integer",
    "Double",
    "Boolean (0/1)",
    "String",
    "Float 32 bit"
};

const String XDeviceGenericParameterID::C_deviceAttrTag ("DEV_ATTR");
// The blank and the opening quote are part of the constant; XupdateXML adds the closing quote
// after the value.
const String XDeviceGenericParameterID::C_attrTypeTag (" T=\"");
const String XDeviceGenericParameterID::C_attrValueTag (" V=\"");

void XDeviceGenericParameterID::XcopyFromDeviceIDObject (const XDeviceGenericParameterID* other)
{
    // A null source leaves the present attributes as they are instead of clearing them.
    if (other != nullptr)
        deviceAttributes.XcopyFrom (other->deviceAttributes);
}

void XDeviceGenericParameterID::XdumpParameter() const
{
    deviceAttributes.XdumpBuffer ("Parameter Other Value:");
}

bool XDeviceGenericParameterID::XloadDeviceParamXMLAttribute (const XmlElement* element)
{
    // The element is dereferenced while loading and must not be null. The result is true even if
    // no child matched, so it does not tell whether anything was loaded.
    deviceAttributes.XloadXML (element, C_deviceAttrTag);
    return true;
}

bool XDeviceGenericParameterID::XupdateDeviceParamXML (FileOutputStream* stream) const
{
    return deviceAttributes.XupdateXML (stream, C_deviceAttrTag, XGenericAttributeSet::XMLLayout::device);
}
