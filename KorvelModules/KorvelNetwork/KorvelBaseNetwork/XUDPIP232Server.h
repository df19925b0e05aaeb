#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"

// The UDP server on which the IP-to-RS232 adapter service receives the adapters' replies:
// only datagrams of exactly 35 bytes are handed on.
class XUDPIP232Server : public XUDPServer
{
public:
    XUDPIP232Server (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPIP232Server() override   { xshutDown(); }

    void run() override;

    static constexpr int C_replyLength = 35;
    static constexpr int C_receiveBufferSize = 100;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPIP232Server)
};
