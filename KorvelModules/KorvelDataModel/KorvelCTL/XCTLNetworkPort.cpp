#include "KorvelJuceCoreHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include <cmath>
#include <limits>

namespace
{
    // A sign, digits with at most one point among them (one digit at least), and an exponent
    // with its own digits: the whole text, nothing before or after.
    bool xisDecimalNumber (String::CharPointerType p)
    {
        if (*p == '+' || *p == '-')
            ++p;

        int digits = 0;
        bool point = false;

        for (;; ++p)
        {
            if (CharacterFunctions::isDigit (*p))
                ++digits;
            else if (*p == '.' && ! point)
                point = true;
            else
                break;
        }

        if (digits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '+' || *p == '-')
                ++p;

            if (! CharacterFunctions::isDigit (*p))
                return false;

            while (CharacterFunctions::isDigit (*p))
                ++p;
        }

        return p.isEmpty();
    }
}

XCTLNetworkPort XCTLNetworkPort::XfromValue (const var& value)
{
    XCTLNetworkPort result;
    double number = 0.0;

    if (value.isVoid() || value.isUndefined())
    {
        result.isNumber = true;  // no value: port 0, which every block takes as "none"
    }
    else if (value.isInt() || value.isInt64() || value.isBool())
    {
        result.isNumber = true;
        number = (double) (int64) value;
    }
    else if (value.isDouble())
    {
        number = (double) value;
        result.isNumber = std::isfinite (number);
    }
    else if (value.isString())
    {
        const String text = value.toString().trim();

        if (text.isEmpty())
        {
            result.isNumber = true;  // an empty setting is no port, as no value is
        }
        else if (xisDecimalNumber (text.getCharPointer()))
        {
            // The framework's reading is the same in every locale; an exponent past the double
            // range gives an infinity, refused below.
            number = text.getDoubleValue();
            result.isNumber = std::isfinite (number);
        }
    }

    if (! result.isNumber)
    {
        result.shown = value.toString();
        return result;
    }

    constexpr double bound = 1099511627776.0;  // 2^40: far past every port, exact as a double
    result.port = (int64) std::trunc (jlimit (-bound, bound, number));
    result.shown = String (result.port);
    return result;
}

int XCTLNetworkPort::XintegerOf (const var& value, int otherwise)
{
    if (value.isDouble())
        return XsaturatedInteger ((double) value, otherwise);

    const auto read = XfromValue (value);
    return read.isNumber ? read.XgetPort() : otherwise;
}

int XCTLNetworkPort::XsaturatedInteger (double number, int otherwise) noexcept
{
    if (std::isnan (number))
        return otherwise;

    if (number >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    if (number <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    return (int) number;  // truncated toward zero, inside the range
}
