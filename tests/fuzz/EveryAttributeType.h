#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"

// Device attributes holding one value of every type, in type order (index = type - 1), each
// one that the typed-text tests and fuzz target do not type themselves: bytes 55 66, 9, false,
// "nine".
inline void xfillEveryAttributeType (XDeviceGenericParameterID& attributes)
{
    const unsigned char bytes[] = { 0x55, 0x66 };
    attributes.XaddDeviceAttr (bytes, 2u);
    attributes.XaddDeviceAttr ((unsigned char) 9);
    attributes.XaddDeviceAttr ((unsigned short) 9);
    attributes.XaddDeviceAttr ((unsigned int) 9);
    attributes.XaddDeviceAttr ((unsigned long long) 9);
    attributes.XaddDeviceAttr ((signed char) 9);
    attributes.XaddDeviceAttr ((short) 9);
    attributes.XaddDeviceAttr ((int) 9);
    attributes.XaddDeviceAttr ((long long) 9);
    attributes.XaddDeviceAttr (9.0);
    attributes.XaddDeviceAttr (false);
    attributes.XaddDeviceAttr (String ("nine"));
    attributes.XaddDeviceAttr (9.0f);
}
