#pragma once

#include "KorvelJuceCoreHeader.h"

/*  A port setting of a network block as read from its current value. The value comes from a
    file or the network, so it may be no number at all, a fraction (truncated, as the blocks
    store ports as floating-point values) or far outside the port range; none of that may reach
    a socket or an integer conversion unchecked. */
struct XCTLNetworkPort
{
    bool isNumber = false;   // false: text that is no number, NaN, an infinity, a byte block
    int64 port = 0;          // truncated towards zero and held within +-2^40 when a number
    String shown;            // the port in decimal, or the value's text when it is no number

    // Above 65535, or no number.
    bool XisRefused() const noexcept    { return ! isNumber || port > C_highestPort; }

    static XCTLNetworkPort XfromValue (const var& value);

    // Any integer setting read the same way: the truncated number, or `otherwise` for a value
    // that is no number (a conversion of NaN or of a huge double to int is undefined).
    static int XintegerOf (const var& value, int otherwise);

    static constexpr int64 C_highestPort = 65535;
};
