#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"
#include <memory>

// The TCP client that a Lua driver script opens to its device: at most one connection, to the
// address and port it was made with, made by the first send (never by a connection test) and
// read on its own thread; every chunk of raw bytes it reads is reported to the Lua receivers,
// tagged with the client ID.
//
// A connect that fails blocks new connects for settings.failedConnectBlockTicks network ticks
// (30); sends in that time fail at once. With an idle time-out above 0 a connection unused for
// longer is closed at a network tick, and the next send makes a new one.
//
// The client's state is shared with its connection's thread (held weakly, counted during each
// call), so a connection still in a receiver call when the client stops never calls into a
// freed client. The receiver list may change at any time (called on a copy;
// XremoveLuaServerListener waits, bounded, for a call of that receiver in progress).
class XTCPLuaClient : public XGenericProtocolListener,
                      public XNetworkTimerListener
{
public:
    XTCPLuaClient (String& address, int port, const XTCPControllerClientSettings& settings = {});
    ~XTCPLuaClient() override;

    void XsetClientId (int id);
    int XgetClientId() const;

    void XaddLuaServerListener (XLuaNetworkListener* listener);
    void XremoveLuaServerListener (XLuaNetworkListener* listener);

    // Idle time-out in ms; 0 or below keeps the connection open however long it is unused.
    void XoverrideConnectionIdleTimeoutValue (int milliseconds);

    // Joins the network tick and lets connections be made.
    void XstartClient();
    // Leaves the network tick, refuses new connections and ends the connection's thread, waiting
    // at most settings.stopBudgetMs for it and for the send in progress; a connection still busy
    // then is logged and handed to the clean-up manager.
    void XstopClient();

    // Sends the bytes on the connection, made first when there is none; created tells whether
    // this call made one (also a failed one). False, logged, without a connection or when every
    // try of the send failed (the connection is inactive then; the next tick removes it).
    bool XsendMessage (void* data, unsigned int size, bool& created);
    // True when a connection exists, is active and connected; none is made.
    bool XisTCPConnected();
    // Marks the connection to be closed; the next tick removes it.
    void XreleaseAllConnections();

    void XgenericMessageHandler (KorvelControlTransportType transport, String& address, int port,
                                 void* data, unsigned int size) override;
    void XtimerCallback() override;

    int XgetConnectionCount();

    struct XShared;

private:
    std::shared_ptr<XShared> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPLuaClient)
};
