#pragma once

#include "KorvelJuceCoreHeader.h"
#include <atomic>

// The times of a pooled UDP client.
struct XUDPClientSettings
{
    int idleTimeoutMs = 2000;     // a connection unused for longer is closed
    int writeWaitMs = 3000;       // one wait for the socket to take a datagram
    // A send's wait for the lookup of a name it goes to (no reply is awaited): 0 for a caller that
    // must not wait (it holds a lock others wait for), whose send fails at once until the name's
    // addresses are kept.
    int nameLookupWaitMs = 1000;
    int stopRetryPauseMs = 50;    // the stop's pause while requests still hold connections
    int stopBudgetMs = 5000;      // the stop's whole wait for requests that hold connections
    int maxConnections = 32;      // pooled connections at most; past it a send is refused
};

// One pooled datagram socket of XUDPClient: broadcasting enabled, bound to its local port on
// one local interface (or every one), sending to one remote address and port. The client gives it
// the address as a number, having looked a name up first, so a send under the connection's lock
// waits for no resolver.
class XUDPClientConnection
{
public:
    XUDPClientConnection (const String& address, const String& interfaceAddress, int port, int localPort,
                          const XUDPClientSettings& settings = {});
    ~XUDPClientConnection();

    bool XisActive() const   { return active; }
    void XaddConnectionReference();
    void XremoveConnectionReference();
    void XcloseConnection();
    void XinactivateConnection();
    bool XcheckAndCloseIdleClient (int elapsed, int timeout);
    bool XsendMessage (const void* data, unsigned int length);

    int XgetBoundPort() const;

    static const String C_broadcastIP;       // "255.255.255.255"
    static const String C_emptyInterfaceIP;  // no particular interface
    static constexpr unsigned int C_maxDatagramSize = 2048;

private:
    String address;
    String interfaceAddress;
    int port;
    std::unique_ptr<DatagramSocket> socket;
    int idleTime = 0;
    int referenceCount = 0;
    std::atomic<bool> active { false };
    CriticalSection connectionLock;
    CriticalSection referenceLock;
    XUDPClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPClientConnection)
};
