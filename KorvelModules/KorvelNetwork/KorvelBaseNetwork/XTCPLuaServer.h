#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaNetworkListener.h"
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
// never reported; until XsetDeviceAddress has been called no connection is accepted.
//
// The receiver list may change at any time (called on a copy; XremoveLuaServerListener waits,
// bounded, for a call of that receiver in progress on another thread). Deleting the server stops
// it and its thread first.
class XTCPLuaServer : public XTCPServer
{
public:
    XTCPLuaServer (int port, XNetworkProtocol protocol, bool& ok, const XTCPServerSettings& settings = {});
    ~XTCPLuaServer() override;

    // The dotted IPv4 address of the device whose connections are accepted; set before the
    // server's thread is started.
    void XsetDeviceAddress (const String& dottedIPv4);
    String XgetDeviceAddress() const;

    void XsetServerId (int id)      { serverID = id; }
    int XgetServerId() const        { return serverID; }

    void XaddLuaServerListener (XLuaNetworkListener* listener)     { luaListeners.Xadd (listener); }
    void XremoveLuaServerListener (XLuaNetworkListener* listener);

    void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;

protected:
    bool xadmitsPeer (StreamingSocket& socket) override;
    XTCPProcessor* xcreateProcessor (StreamingSocket* socket) override;
    void xremoveProcessor (XTCPProcessor* processor) override;

private:
    // The server's own entry in its processors' listener hub: hands what they read to the
    // server's override above. Detached by the stop, which waits for its calls in progress.
    struct XHubReceiver : public XServerListener
    {
        explicit XHubReceiver (XTCPLuaServer& serverToTell) : server (serverToTell) {}

        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                 MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override
        {
            server.XincomingTCPMessageHandler (connectionID, request, requestLength, reply, replyLength, result);
        }
        void XudpMessageHandler (MemoryBlock&, unsigned int, unsigned char*) override {}

        XTCPLuaServer& server;
    };

    std::atomic<int> serverID { 0 };
    mutable std::mutex addressLock;
    String deviceAddress;            // guarded by addressLock
    std::mutex idLock;
    XUnique32BitID connectionIDs;    // guarded by idLock
    XNetworkListenerList<XLuaNetworkListener> luaListeners;
    XHubReceiver hubReceiver { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPLuaServer)
};
