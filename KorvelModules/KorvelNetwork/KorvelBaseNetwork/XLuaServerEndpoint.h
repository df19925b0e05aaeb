#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include <atomic>
#include <mutex>

// What the TCP and UDP servers of a Lua driver script share: the server ID that every report
// carries, the address of the driven device (the only peer they take) and the Lua receivers.
//
// The receiver list may change at any time: it is called on a copy, and
// XremoveLuaServerListener waits, bounded, for a call of that receiver in progress on another
// thread, so the receiver may be deleted once it returned.
class XLuaServerEndpoint
{
public:
    // The dotted IPv4 address of the device whose traffic is taken; set before the server's
    // thread is started. Until it is set nothing is taken.
    void XsetDeviceAddress (const String& dottedIPv4);
    String XgetDeviceAddress() const;

    void XsetServerId (int id)      { serverID = id; }
    int XgetServerId() const        { return serverID; }

    void XaddLuaServerListener (XLuaNetworkListener* listener)     { luaListeners.Xadd (listener); }
    void XremoveLuaServerListener (XLuaNetworkListener* listener);

protected:
    // className begins the log lines; removeWaitMs bounds the wait of a receiver's removal.
    XLuaServerEndpoint (const char* className, int removeWaitMs);
    ~XLuaServerEndpoint();

    // True when peerAddress is the device's. Otherwise logs, at level 4,
    // className + "->run: " + what + " on port " + port + " is not from the device " + device
    // + ". " + outcome, and gives false.
    bool xisFromDevice (const String& peerAddress, const String& what, int port, const char* outcome) const;

    std::atomic<int> serverID { 0 };
    XNetworkListenerList<XLuaNetworkListener> luaListeners;

private:
    const char* const className;
    const int removeWaitMs;
    mutable std::mutex addressLock;
    String deviceAddress;  // guarded by addressLock

    JUCE_DECLARE_NON_COPYABLE (XLuaServerEndpoint)
};

// A Lua server's own entry in its processors' listener hub: hands what they read to the server's
// own handlers (XincomingTCPMessageHandler, XincomingUDPMessageHandler), which report to the Lua
// receivers. The server's stop detaches it and waits for its calls in progress.
class XLuaServerHubReceiver : public XServerListener
{
public:
    explicit XLuaServerHubReceiver (XServerProcessListener& serverToTell) : server (serverToTell) {}

    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}

    void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override
    {
        server.XincomingTCPMessageHandler (connectionID, request, requestLength, reply, replyLength, result);
    }

    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override
    {
        server.XincomingUDPMessageHandler (datagram, length, result);
    }

private:
    XServerProcessListener& server;

    JUCE_DECLARE_NON_COPYABLE (XLuaServerHubReceiver)
};
