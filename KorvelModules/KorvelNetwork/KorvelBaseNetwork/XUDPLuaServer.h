#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include <mutex>

// The UDP server that a Lua driver script opens: receives the datagrams of the driven device on
// the thread "UDP Server Thread :" and the port and reports each one whole (up to
// C_maxLuaDatagramSize bytes), on one of the base's pooled threads, to the Lua receivers tagged
// with the server ID. The sender's address and port are not reported.
//
// A datagram from any other address is dropped with a level-4 log line; until XsetDeviceAddress
// has been called every datagram is dropped so.
//
// The receiver list may change at any time (called on a copy; XremoveLuaServerListener waits,
// bounded, for a call of that receiver in progress on another thread). Deleting the server ends
// its thread first.
class XUDPLuaServer : public XUDPServer
{
public:
    XUDPLuaServer (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPLuaServer() override;

    void run() override;

    // The dotted IPv4 address of the device whose datagrams are taken; set before the server's
    // thread is started.
    void XsetDeviceAddress (const String& dottedIPv4);
    String XgetDeviceAddress() const;

    void XsetServerId (int id)      { serverID = id; }
    int XgetServerId() const        { return serverID; }

    void XaddLuaServerListener (XLuaNetworkListener* listener)     { luaListeners.Xadd (listener); }
    void XremoveLuaServerListener (XLuaNetworkListener* listener);

    void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    // The largest payload of an IPv4 datagram: every datagram is delivered whole.
    static constexpr unsigned int C_maxLuaDatagramSize = 65507;

private:
    // The server's own entry in its processors' listener hub: hands each datagram to the
    // server's override above. Detached by the stop, which waits for its calls in progress.
    struct XHubReceiver : public XServerListener
    {
        explicit XHubReceiver (XUDPLuaServer& serverToTell) : server (serverToTell) {}

        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*) override {}
        void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override
        {
            server.XincomingUDPMessageHandler (datagram, length, result);
        }

        XUDPLuaServer& server;
    };

    // True when the datagram came from the device; logs the drop otherwise.
    bool xisFromDevice (const XDatagramSource& source, int datagramLength);

    std::atomic<int> serverID { 0 };
    mutable std::mutex addressLock;
    String deviceAddress;            // guarded by addressLock
    XNetworkListenerList<XLuaNetworkListener> luaListeners;
    XHubReceiver hubReceiver { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPLuaServer)
};
