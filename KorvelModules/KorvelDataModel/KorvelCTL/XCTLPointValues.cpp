#include "KorvelDataModel/KorvelCTL/XCTLPointValues.h"
#include <limits>

double XCTLPointValues::XnumberAt (var** valueTable, int buffer)
{
    const var* value = buffer >= 0 ? valueTable[buffer] : nullptr;
    return value != nullptr ? (double) *value : 0.0;
}

bool XCTLPointValues::XlogicAt (var** valueTable, int buffer)
{
    const var* value = buffer >= 0 ? valueTable[buffer] : nullptr;
    return value != nullptr && (bool) *value;
}

void XCTLPointValues::XwriteOutput (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, const var& value)
{
    if (buffer < 0 || valueTable[buffer] == nullptr)
        return;

    *valueTable[buffer] = value;
    validFlags[buffer] = true;
    updatedFlags[buffer] = true;
}

double XCTLPointValues::XnumberOf (const var& value)
{
    return value.isString() ? value.toString().getDoubleValue() : (double) value;
}

int XCTLPointValues::XleadingIntegerOf (const String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    // Accumulated as a magnitude and stopped at the first digit past the range, so no digit
    // count overflows it.
    constexpr int64 limit = (int64) std::numeric_limits<int>::max() + 1;
    int64 magnitude = 0;

    for (; CharacterFunctions::isDigit (*p); ++p)
    {
        magnitude = magnitude * 10 + (int64) (*p - '0');
        if (magnitude >= limit)
        {
            magnitude = limit;
            break;
        }
    }

    if (negative)
        return (int) -magnitude;   // -2^31 at most, which is in range

    return (int) jmin (magnitude, (int64) std::numeric_limits<int>::max());
}
