#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XNumberParser.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace
{
    // More significant digits than a double can tell apart; the rest only counts as a power of ten.
    constexpr size_t C_maximumSignificantDigits = 40;
    // Beyond this power of ten every mantissa of C_maximumSignificantDigits digits is an infinity
    // or zero, so larger exponents need not be told apart.
    constexpr int64 C_exponentLimit = 100000;

    bool xisBlank (char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    bool xisDigit (char c)
    {
        return c >= '0' && c <= '9';
    }

    bool xmatchesWord (const char* text, size_t count, size_t at, const char* word)
    {
        for (size_t k = 0; word[k] != 0; ++k)
            if (at + k >= count || CharacterFunctions::toLowerCase ((juce_wchar) (unsigned char) text[at + k]) != (juce_wchar) word[k])
                return false;

        return true;
    }

    // The index of the first byte that is no blank.
    size_t xskipBlanks (const char* text, size_t count)
    {
        size_t i = 0;

        while (i < count && xisBlank (text[i]))
            ++i;

        return i;
    }

    int64 xaddLimited (int64 value, int64 step)
    {
        return jlimit (-C_exponentLimit, C_exponentLimit, value + step);
    }
}

double XNumberParser::XparseDouble (const char* text, size_t count)
{
    if (text == nullptr)
        return 0.0;

    size_t i = xskipBlanks (text, count);
    bool negative = false;

    if (i < count && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';

    if (xmatchesWord (text, count, i, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (xmatchesWord (text, count, i, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // The value is the significant digits as a whole number times ten to the power exponent.
    std::string digits;
    int64 exponent = 0;
    bool anyDigit = false;
    bool afterPoint = false;

    for (; i < count; ++i)
    {
        const char c = text[i];

        if (xisDigit (c))
        {
            anyDigit = true;

            if (digits.empty() && c == '0')
            {
                if (afterPoint)
                    exponent = xaddLimited (exponent, -1);
            }
            else if (digits.size() < C_maximumSignificantDigits)
            {
                digits += c;

                if (afterPoint)
                    exponent = xaddLimited (exponent, -1);
            }
            else if (! afterPoint)
            {
                exponent = xaddLimited (exponent, 1);
            }
        }
        else if (c == '.' && ! afterPoint)
        {
            afterPoint = true;
        }
        else
        {
            break;
        }
    }

    if (! anyDigit)
        return 0.0;

    // An exponent needs at least one digit; "1e" and "1e+" read as 1.
    if (i < count && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        bool negativeExponent = false;

        if (j < count && (text[j] == '-' || text[j] == '+'))
            negativeExponent = text[j++] == '-';

        if (j < count && xisDigit (text[j]))
        {
            int64 written = 0;

            for (; j < count && xisDigit (text[j]); ++j)
                written = jmin (C_exponentLimit * 10, written * 10 + (text[j] - '0'));

            exponent = xaddLimited (exponent, negativeExponent ? -written : written);
        }
    }

    if (digits.empty())
        return negative ? -0.0 : 0.0;

    // Digits and a whole exponent only: no decimal point, so the locale cannot change the reading.
    const std::string normalised = (negative ? "-" : "") + digits + "e" + std::to_string (exponent);
    return std::strtod (normalised.c_str(), nullptr);
}

double XNumberParser::XparseDouble (const String& text)
{
    return XparseDouble (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

int64 XNumberParser::XparseInteger (const char* text, size_t count)
{
    if (text == nullptr)
        return 0;

    size_t i = xskipBlanks (text, count);
    const bool negative = i < count && text[i] == '-';

    if (negative)
        ++i;

    // Accumulated as a magnitude that stops at one past the largest value, so nothing overflows.
    constexpr uint64 limit = (uint64) std::numeric_limits<int64>::max() + 1;
    uint64 magnitude = 0;

    for (; i < count && xisDigit (text[i]); ++i)
    {
        const auto digit = (uint64) (text[i] - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }

    if (negative)
        return magnitude >= limit ? std::numeric_limits<int64>::min() : -(int64) magnitude;

    return magnitude >= limit ? std::numeric_limits<int64>::max() : (int64) magnitude;
}

int64 XNumberParser::XparseInteger (const String& text)
{
    return XparseInteger (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

int XNumberParser::XparseInt (const String& text)
{
    return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), XparseInteger (text));
}
