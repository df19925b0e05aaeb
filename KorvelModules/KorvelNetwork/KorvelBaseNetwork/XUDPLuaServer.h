#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaServerEndpoint.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"

// The UDP server that a Lua driver script opens: receives the datagrams of the driven device on
// the thread "UDP Server Thread :" and the port and reports each one whole (up to
// C_maxLuaDatagramSize bytes), on one of the base's pooled threads, to the Lua receivers tagged
// with the server ID. The sender's address and port are not reported.
//
// A datagram from any other address is dropped with a level-4 log line; until XsetDeviceAddress
// has been called every datagram is dropped so. The server ID, the device address and the
// receivers are XLuaServerEndpoint's. Deleting the server ends its thread first.
class XUDPLuaServer : public XUDPServer,
                      public XLuaServerEndpoint
{
public:
    XUDPLuaServer (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPLuaServer() override;

    void run() override;

    void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    // The largest payload of an IPv4 datagram: every datagram is delivered whole.
    static constexpr unsigned int C_maxLuaDatagramSize = 65507;

private:
    XLuaServerHubReceiver hubReceiver { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPLuaServer)
};
