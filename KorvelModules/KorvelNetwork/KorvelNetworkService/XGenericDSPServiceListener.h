#pragma once

#include "KorvelJuceCoreHeader.h"

class XDSPGenericParameterID;

// Told by the generic DSP service of every value a generic-protocol device sends; create asks for
// a value proxy to be made when nobody has asked for that parameter yet. Called on the service's
// own threads.
class XGenericDSPServiceListener
{
public:
    virtual ~XGenericDSPServiceListener() = default;
    virtual void XDSPGenericDataUpdated (XDSPGenericParameterID* address, var& value, bool create) = 0;
};
