#pragma once

#include "KorvelUtility/XXMLUtility.h"
#include <cstring>
#include <string>

/*  A run of number attributes put together on the stack and handed to the gathering in one
    piece: the elements written by the ten thousand (points, wires, preset values) open with a
    few numbers each, and one copy of the run costs less than a call per piece. Each attribute
    is its opener (a blank, the name and '="', kept ready-made by the caller), the decimal
    digits as String (value) gives them, and the closing quote. A run that would not fit the
    buffer goes to the gathering attribute by attribute, with the same text. */
class XNumberAttributes
{
public:
    explicit XNumberAttributes (XXMLPieces& into) noexcept : pieces (into) {}

    // The caller's opener, made once: a blank, the name and '="'.
    static std::string XmakeOpener (const String& name)    { return " " + name.toStdString() + "=\""; }

    bool Xadd (const std::string& opener, int64 value)
    {
        if (opener.size() + C_longestNumber + 1 > (size_t) (text + sizeof (text) - out))
            return Xflush() && pieces.append (opener.data(), opener.size()) && pieces.appendNumber (value) && pieces.append ("\"", 1);

        std::memcpy (out, opener.data(), opener.size());
        out += opener.size();
        uint64 magnitude = value < 0 ? (uint64) 0 - (uint64) value : (uint64) value;
        if (value < 0)
            *out++ = '-';
        int digits = 1;
        for (uint64 rest = magnitude; rest >= 10; rest /= 10)
            ++digits;
        char* digit = out + digits;
        do
        {
            *--digit = (char) ('0' + (int) (magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
        out += digits;
        *out++ = '"';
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
    static constexpr size_t C_longestNumber = 20;   // "-9223372036854775808"

    XXMLPieces& pieces;
    char text[192];
    char* out = text;

    JUCE_DECLARE_NON_COPYABLE (XNumberAttributes)
};
