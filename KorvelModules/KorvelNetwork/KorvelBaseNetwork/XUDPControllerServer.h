#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"

// The UDP server of raw bytes: every datagram is one message for the listeners, with the address
// it came from; the blocks that use it also send their datagrams from its socket.
class XUDPControllerServer : public XUDPServer
{
public:
    XUDPControllerServer (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPControllerServer() override   { xshutDown(); }

    void run() override;

    using XUDPServer::XsendMessage;

    // One datagram from the server's own socket; the third argument carries nothing.
    bool XsendMessage (String& address, int port, int reserved, void* data, unsigned int length);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPControllerServer)
};
