#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaServerEndpoint.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelID/XUniqueBitID.h"
#include <mutex>

// The TCP server that a Lua driver script opens: accepts connections from the driven device
// only, gives each a connection ID (1 first, released IDs reused) and reports its creation, every
// chunk of raw bytes it reads (no framing, no reply) and its removal to the Lua receivers, tagged
// with the server ID. Answers go through XsendMessageToConnection of the base.
//
// Made with protocol XNetworkProtocolController, so each connection is served by a raw-byte
// processor. A connection from any other address is closed at once with a level-4 log line and
// never reported; until XsetDeviceAddress has been called no connection is accepted. The server
// ID, the device address and the receivers are XLuaServerEndpoint's. Deleting the server stops
// it and its thread first.
class XTCPLuaServer : public XTCPServer,
                      public XLuaServerEndpoint
{
public:
    XTCPLuaServer (int port, XNetworkProtocol protocol, bool& ok, const XTCPServerSettings& settings = {});
    ~XTCPLuaServer() override;

    void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;

protected:
    bool xadmitsPeer (StreamingSocket& socket) override;
    XTCPProcessor* xcreateProcessor (StreamingSocket* socket) override;
    void xremoveProcessor (XTCPProcessor* processor) override;

private:
    std::mutex idLock;
    XUnique32BitID connectionIDs;    // guarded by idLock
    XLuaServerHubReceiver hubReceiver { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPLuaServer)
};
