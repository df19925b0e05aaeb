#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"

class XDSPGenericParameterID;

// The byte work of generic-protocol messages that needs no message state.
class XGenericMessage
{
public:
    XGenericMessage() = delete;

    // Reads `count` bytes (host byte order, as the value area holds them) as the field data
    // type and writes the value into the address's key attribute at `index`, with the attribute
    // type the field type gives. Nothing changes when the attribute holds another type, the
    // field type writes no attribute, or there are fewer bytes than the type needs.
    static void XreplaceParamIDKeyAttribute (XDSPGenericParameterID* address, KorvelGenericFieldDataType type,
                                             unsigned int index, const unsigned char* bytes, unsigned int count);
};
