#pragma once

#include "KorvelJuceCoreHeader.h"

class XTCPProcessor;

// Receiver of what the network endpoints of a Lua driver script read (XTCPLuaServer,
// XUDPLuaServer, XTCPLuaClient). Every report carries the ID that the script processor gave the
// endpoint. The data passed is only valid during the call; size is the number of valid bytes at
// its start.
//
// Reports come on the endpoints' own threads and may overlap (two datagrams on two pooled
// threads); the receiver serialises them itself. No endpoint holds a lock of its own while it
// calls a receiver, so a receiver may call back into the endpoint (a reply, a close).
class XLuaNetworkListener
{
public:
    virtual ~XLuaNetworkListener() = default;

    // A TCP server accepted a connection from the device, on the server's listening thread,
    // before any of the connection's data is reported. The processor identifies the connection
    // only: it must not be kept.
    virtual void XtcpLuaConnectionCreatedHandler (int serverID, int connectionID, XTCPProcessor* connection,
                                                  int localPort) = 0;

    // A TCP server retired a connection (closed by the peer, or idle past the server's idle
    // time-out), on the thread of the server's network tick or its listening thread. The
    // connection ID may be given to a later connection once the call has returned.
    virtual void XtcpLuaConnectionRemovedHandler (int serverID, int connectionID, XTCPProcessor* connection,
                                                  int localPort) = 0;

    // Bytes read on a TCP server connection, as they arrived, on the connection's thread.
    virtual void XtcpLuaMessageHandler (int serverID, int connectionID, MemoryBlock& data, unsigned int size) = 0;

    // Bytes read on the TCP client's connection, as they arrived, on the connection's thread.
    virtual void XtcpLuaClientMessageHandler (int clientID, void* data, int size) = 0;

    // One whole datagram from the device, on one of the UDP server's pooled threads.
    virtual void XudpLuaMessageHandler (int serverID, MemoryBlock& data, unsigned int size) = 0;
};
