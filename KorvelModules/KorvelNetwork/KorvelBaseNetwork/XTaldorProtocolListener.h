#pragma once

#include "KorvelJuceCoreHeader.h"

// Receiver of the Taldor messages that arrive on a client's connections unasked: keep-alive
// replies and pushed values. Called on the connection's thread.
class XTaldorProtocolListener
{
public:
    virtual ~XTaldorProtocolListener() = default;

    // One whole message, ESC to CR, at the start of the block; the block is the caller's and
    // valid only during the call.
    virtual void XtaldorMessageHandler (uint64 deviceID, const String& address, int port, MemoryBlock& frame,
                                        uint32 length) = 0;
};
