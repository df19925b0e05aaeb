#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"

// One value of every attribute type, in type order (index = type - 1), each one that the
// typed-text tests and fuzz target do not type themselves: bytes 55 66, 9, false, "nine". `add`
// takes the arguments of XGenericAttributeSet::XaddAttr.
template <typename Add>
void xaddEveryAttributeType (Add&& add)
{
    const unsigned char bytes[] = { 0x55, 0x66 };
    add (bytes, 2u);
    add ((unsigned char) 9);
    add ((unsigned short) 9);
    add ((unsigned int) 9);
    add ((unsigned long long) 9);
    add ((signed char) 9);
    add ((short) 9);
    add ((int) 9);
    add ((long long) 9);
    add (9.0);
    add (false);
    add (String ("nine"));
    add (9.0f);
}

// A device's own attributes holding them.
inline void xfillEveryAttributeType (XDeviceGenericParameterID& attributes)
{
    xaddEveryAttributeType ([&] (auto&&... value) { attributes.XaddDeviceAttr (value...); });
}

// The key attributes of a generic parameter address holding them.
inline void xfillEveryAttributeType (XDSPGenericParameterID& address)
{
    xaddEveryAttributeType ([&] (auto&&... value) { address.XaddKeyAttr (value...); });
}
