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
    // An attribute's opener, made once by its writer: held in a block of fixed size, so that
    // it is copied in one move of the whole block. A longer opener is kept as a String.
    class XOpener
    {
    public:
        explicit XOpener (const String& text)
            : whole (text)
        {
            const size_t length = text.getNumBytesAsUTF8();
            if (length <= sizeof (bytes))
            {
                std::memcpy (bytes, text.toRawUTF8(), length);
                size = length;
            }
        }

        // Made from the attribute's name: a blank, the name and '="'.
        static XOpener XfromName (const String& name)    { return XOpener (" " + name + "=\""); }

    private:
        friend class XNumberAttributes;
        char bytes[32] = {};
        size_t size = 0;   // 0: too long for the block, written from `whole`
        String whole;
    };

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
        next += xputDigits (value < 0 ? (uint64) 0 - (uint64) value : (uint64) value, next);
        *next++ = '"';
        out = next;
        return true;
    }

    // The decimal digits of the magnitude, two at a time from the end; their count.
    static size_t xputDigits (uint64 magnitude, char* into)
    {
        static constexpr char C_pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                          "8081828384858687888990919293949596979899";
        size_t count = 1;
        for (uint64 bound = 10; count < 20 && magnitude >= bound; bound *= 10)
            ++count;

        char* digit = into + count;
        while (magnitude >= 100)
        {
            const auto pair = (size_t) (magnitude % 100) * 2;
            magnitude /= 100;
            *--digit = C_pairs[pair + 1];
            *--digit = C_pairs[pair];
        }
        if (magnitude >= 10)
        {
            const auto pair = (size_t) magnitude * 2;
            *--digit = C_pairs[pair + 1];
            *--digit = C_pairs[pair];
        }
        else
            *--digit = (char) ('0' + (int) magnitude);
        return count;
    }

    static constexpr size_t C_longestNumber = 20;   // "-9223372036854775808"

    XXMLPieces& pieces;
    char text[256];
    char* out = text;

    JUCE_DECLARE_NON_COPYABLE (XNumberAttributes)
};
