#pragma once

#include "KorvelJuceCoreHeader.h"

// The transport on which raw bytes arrived.
enum KorvelControlTransportType : int
{
    KorvelControlTransportTCP = 0,
    KorvelControlTransportUDP = 1
};

// Receiver of raw bytes from a remote endpoint. address and port name the remote endpoint;
// the data are valid only during the call, which comes on the thread that read them.
class XGenericProtocolListener
{
public:
    virtual ~XGenericProtocolListener() = default;
    virtual void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                         void* data, unsigned int length) = 0;
};
