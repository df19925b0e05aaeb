#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelUtility/XCallsInProgress.h"
#include <atomic>

class XDeviceID;
class XIP232DeviceID;
class XUDPIP232Server;
class XUDPClient;

// The port, password and times of the IP-to-RS232 adapter service.
struct XIP232ServiceSettings
{
    int port = 1500;                        // the adapters' UDP port, for sending and receiving
    String configPassword { "123456" };     // the adapters' configuration password, six digits
    int discoveryIntervalMs = 10000;        // time between two discoveries
    int passIntervalMs = 500;               // the discovery loop's pass
    int configToDiscoveryPauseMs = 100;     // pause between a configuration and its discovery
    int serverStopWaitMs = 120000;          // wait for the server's thread when it stops
    int listenerRemoveWaitMs = 10000;       // a listener's removal waits this long for its call in progress
};

// Receiver of the adapters' replies.
class XIP232DeviceServiceListener
{
public:
    virtual ~XIP232DeviceServiceListener() = default;
    // The record is valid during the call; a listener that keeps it takes a counted reference.
    virtual void XIP232DeviceInfoReceived (unsigned long long deviceID, XIP232DeviceID* record, bool ready) = 0;
};

// Finds the IP-to-RS232 adapters by broadcasting a discovery every 10 s, hands their replies to
// its listeners as identity records, and sends an adapter new settings.
class XIP232Service : public Thread,
                      public XServerListener
{
public:
    ~XIP232Service() override;

    static XIP232Service* XgetInstance();

    bool XstartService (XDeviceID* ownDevice);
    bool XstartClient();
    bool XstopService();
    bool XstopClient();
    bool XsuspendService();
    bool XresumeServie();

    // A removal also waits, up to C_settings.listenerRemoveWaitMs, for a call of the listener in
    // progress on another thread, so that its owner may delete it once this returns true. False
    // (logged) when the call outlasted the wait: the listener is never called again, but must
    // be kept alive.
    void XaddDeviceServiceListener (XIP232DeviceServiceListener* listener);
    bool XremoveDeviceServiceListener (XIP232DeviceServiceListener* listener);

    // Sends the configuration to the adapter (by its MAC), then after a pause a discovery. False
    // when nothing was sent: no record or client, a failed write, or stopped work (XStopToken).
    bool XsendIP232Config (XIP232DeviceID* record);

    // One pass of the discovery loop, which the service's thread makes every passIntervalMs:
    // sends a discovery when the interval has passed since the last one.
    void XdiscoveryPass();
    void xsendDiscoveryMessage();

    void run() override;

    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;

    static const String C_broadcastIP;
    static const unsigned char C_discoverRequest[40];

    // Read when the service starts its server and client and at every pass.
    static XIP232ServiceSettings C_settings;

private:
    XIP232Service();
    bool xopenServer();
    void xcloseServer();

    XDeviceID* ownDevice = nullptr;
    std::atomic<bool> stopped { false };
    std::atomic<int> discoveryCountdown { 0 };
    std::unique_ptr<XUDPIP232Server> server;
    std::unique_ptr<XUDPClient> client;
    CriticalSection lock;  // guards server and client, which the discovery thread uses
    XNetworkListenerList<XIP232DeviceServiceListener> deviceListeners;

    // The calls into the service from its server's threads: the server's stop waits for none of
    // them, so the service is deleted at its end only once none runs (xend). Each is counted as
    // the server's list chooses the service, before it can reach it.
    XCallsInProgress callsIn;

    // The program's end of the service: out of its server's lists, then deleted once no call
    // into it that they began runs, within C_settings.serverStopWaitMs; else kept, logged.
    static void xend (XIP232Service* service);
    // Out of those lists, waiting for no call.
    void xleaveLists();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232Service)
};
