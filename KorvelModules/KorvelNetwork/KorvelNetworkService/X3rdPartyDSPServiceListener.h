#pragma once

#include "KorvelJuceCoreHeader.h"

class XDSP3rdPartyParameterID;

// Told by the service for other makers' devices after each successful read: the address that was
// read and the reply bytes as they came. Called on the thread that made the read.
class X3rdPartyDSPServiceListener
{
public:
    virtual ~X3rdPartyDSPServiceListener() = default;
    virtual void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* address, MemoryBlock& data) = 0;
};
