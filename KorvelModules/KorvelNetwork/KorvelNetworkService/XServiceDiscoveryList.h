#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include <functional>
#include <memory>
#include <vector>

class XUDPControllerServer;

// The bounds and times of a list of announced services.
struct XServiceDiscoverySettings
{
    int serviceTimeoutMs = 5000;   // a service not heard for longer is dropped
    int maxServices = 256;         // services kept at most; announcements of more are dropped
    std::function<int64()> clock;  // milliseconds; null: Time::currentTimeMillis
    XUDPServerSettings server;     // the receiving server's pool and waits
};

// The services announced on one UDP port in the framework's network service discovery format:
// each datagram is one XML element named after the service type, with the attributes id (the
// announcing instance), name (the description), address and port. The address of a service is
// the sender of its datagram, not what the datagram claims.
//
// The datagrams arrive through the project's UDP server and are read with the project's XML
// reader. A datagram that is not such an announcement is dropped with a log line; one of another
// service type is ignored. The list is kept sorted by instance ID; a service not heard for
// serviceTimeoutMs is dropped at the next network tick. onChange is called on the message thread
// after a service was added, changed or dropped.
class XServiceDiscoveryList : public XServerListener,
                              public XNetworkTimerListener,
                              private AsyncUpdater
{
public:
    XServiceDiscoveryList (const String& serviceType, int port, const XServiceDiscoverySettings& settings = {});
    ~XServiceDiscoveryList() override;

    // The port the list receives on (the one the system chose when asked for port 0); 0 when
    // the port could not be opened.
    int XgetPort() const;
    std::vector<NetworkServiceDiscovery::Service> XgetServices() const;

    std::function<void()> onChange;

    enum class XAnnouncement
    {
        service,      // an announcement of the service type: `service` is filled
        otherType,    // a well-formed announcement of another service type
        malformed     // anything else: `error` says why
    };

    // Reads one datagram of `size` bytes that came from `sender`; lastSeen is left alone.
    static XAnnouncement XparseAnnouncement (const void* data, size_t size, const String& serviceType,
                                             const String& sender, NetworkServiceDiscovery::Service& service,
                                             String& error);

    // Drops the services not heard for the time-out.
    void XtimerCallback() override;

    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*) override {}
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;
    void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                 unsigned char* result) override;

    // The longest announcement; the framework's announcements are far shorter.
    static constexpr size_t C_maximumAnnouncementSize = 1023;

private:
    void handleAsyncUpdate() override;
    int64 xnow() const;
    void xaddOrUpdate (const NetworkServiceDiscovery::Service& service);

    const String serviceType;
    const XServiceDiscoverySettings settings;
    std::unique_ptr<XUDPControllerServer> server;
    CriticalSection listLock;
    std::vector<NetworkServiceDiscovery::Service> services;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XServiceDiscoveryList)
};
