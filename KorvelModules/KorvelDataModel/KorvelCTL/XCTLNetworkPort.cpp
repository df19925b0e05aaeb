#include "KorvelJuceCoreHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include <cmath>
#include <cstdlib>
#include <limits>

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
        const auto text = value.toString().trim().toStdString();
        char* end = nullptr;

        if (text.empty())
        {
            result.isNumber = true;  // an empty setting is no port, as no value is
        }
        else
        {
            number = std::strtod (text.c_str(), &end);
            result.isNumber = end != nullptr && *end == '\0' && std::isfinite (number);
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
    const auto read = XfromValue (value);
    return read.isNumber ? (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), read.port)
                         : otherwise;
}
