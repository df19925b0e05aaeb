#pragma once

#include "KorvelJuceCoreHeader.h"
#include <limits>

/*  A port setting of a network block (TCP and UDP) as read from its current value. The value
    comes from a file or the network, so it may be no number at all, a fraction (truncated, as the
    blocks store ports as floating-point values) or far outside the port range; none of that may
    reach a socket or an integer conversion unchecked. Text is a number only when all of it is a
    plain decimal number ("5000", " 5000.7 ", "5e3"): no hexadecimal, "inf" or "nan", and no
    reading that depends on the process's locale. */
struct XCTLNetworkPort
{
    bool isNumber = false;   // false: text that is no number, NaN, an infinity, a byte block
    int64 port = 0;          // truncated towards zero and held within +-2^40 when a number
    String shown;            // the port in decimal, or the value's text when it is no number

    // Above 65535, or no number.
    bool XisRefused() const noexcept    { return ! isNumber || port > C_highestPort; }

    // The port as an int for a setting that is not refused; below 0 stays below 0 (no port).
    int XgetPort() const noexcept
    {
        return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), port);
    }

    static XCTLNetworkPort XfromValue (const var& value);

    // Any integer setting read the same way: the truncated number, saturated to the int range,
    // or `otherwise` for a value that is no number (a conversion of NaN or of a huge double to
    // int is undefined).
    static int XintegerOf (const var& value, int otherwise);

    // A double truncated toward zero into the int range; NaN gives `otherwise`.
    static int XsaturatedInteger (double number, int otherwise) noexcept;

    static constexpr int64 C_highestPort = 65535;
};
