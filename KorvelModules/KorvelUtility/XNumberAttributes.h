#pragma once

#include "KorvelUtility/XXMLUtility.h"
#include <cstring>

/*  A run of number attributes put together on the stack and handed to the gathering in one
    piece: the elements written by the ten thousand (points, wires, preset values) open with a
    few numbers each, and one copy of the run costs less than a call per piece. Each attribute
    is its opener (a blank, the name and '="', kept ready-made by the caller), the decimal
    digits as String (value) gives them, and the closing quote. A run that would not fit the
    buffer goes to the gathering attribute by attribute, with the same text. */
class XNumberAttributes
{
public:
    using XOpener = XXMLOpener;

    explicit XNumberAttributes (XXMLPieces& into) noexcept : pieces (into) {}

    // Most figures of a file have up to three digits: those are put in place here, in the
    // caller's own code, without a call per attribute.
    forcedinline bool Xadd (const XOpener& opener, int64 value)
    {
        if (value < 0 || value >= 1000 || opener.size == 0
            || (size_t) (text + sizeof (text) - out) < sizeof (opener.bytes) + 4)
            return xaddAny (opener, value);

        // Through a local pointer: the bytes written cannot then be taken for the member.
        char* next = out;
        std::memcpy (next, opener.bytes, sizeof (opener.bytes));
        next += opener.size;
        const int small = (int) value;
        if (small >= 100)
            *next++ = (char) ('0' + small / 100);
        if (small >= 10)
            *next++ = (char) ('0' + small / 10 % 10);
        *next++ = (char) ('0' + small % 10);
        *next++ = '"';
        out = next;
        return true;
    }

    // Bytes of the program's own between the attributes (an element's opening or end), put
    // together with them.
    bool XaddBytes (const char* bytes, size_t size)
    {
        if ((size_t) (text + sizeof (text) - out) < size)
            return Xflush() && pieces.append (bytes, size);
        std::memcpy (out, bytes, size);
        out += size;
        return true;
    }

    // Hands what was put together to the gathering; the run then starts again.
    bool Xflush()
    {
        const size_t size = (size_t) (out - text);
        out = text;
        return size == 0 || pieces.append (text, size);
    }

private:
    bool xaddAny (const XOpener& opener, int64 value)
    {
        if (opener.size == 0 || (size_t) (text + sizeof (text) - out) < sizeof (opener.bytes) + C_longestNumber + 1)
            return Xflush() && pieces.append (opener.whole) && pieces.appendNumber (value) && pieces.append ("\"", 1);

        // A figure of more than three digits (the object IDs of every point and wire have six),
        // or a negative one; a small one with room to spare never comes here.
        char* next = out;
        std::memcpy (next, opener.bytes, sizeof (opener.bytes));
        next += opener.size;
        if (value < 0)
            *next++ = '-';
        next += XXMLPieces::XputDigits (value < 0 ? (uint64) 0 - (uint64) value : (uint64) value, next);
        *next++ = '"';
        out = next;
        return true;
    }

    static constexpr size_t C_longestNumber = XXMLPieces::C_longestNumber;

    XXMLPieces& pieces;
    char text[256];
    char* out = text;

    JUCE_DECLARE_NON_COPYABLE (XNumberAttributes)
};
