#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"

class XTCPProcessor;

// Which per-connection processor a TCP server creates for each protocol: Taldor for 1,
// Taldor 3rd-party control for 5, the raw-byte controller processor for 4, and the Cabrelon
// processor for 0, 2, 3 and every other value.
class XTCPProcessorFactory
{
public:
    XTCPProcessorFactory() = delete;

    using XCreator = XTCPProcessor* (*) (StreamingSocket* socket, XServerProcessListener* listener);

    // The processor for the protocol, unstarted, owning the socket; null (with a log line) while
    // that protocol's processor is not part of the program yet, in which case the caller keeps
    // the socket.
    static XTCPProcessor* XcreateProcessor (XNetworkProtocol protocol, StreamingSocket* socket,
                                            XServerProcessListener* listener);

    // Replaces the creator that serves the protocol (and every protocol served by the same
    // processor); gives the one it replaced.
    static XCreator XsetCreator (XNetworkProtocol protocol, XCreator creator);
};
