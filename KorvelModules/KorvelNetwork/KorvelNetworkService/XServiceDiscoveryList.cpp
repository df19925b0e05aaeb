#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XServiceDiscoveryList.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLReader.h"

#include <algorithm>

namespace
{
    // Shorter datagrams cannot hold an announcement; the framework skips them as well.
    constexpr size_t C_minimumAnnouncementSize = 11;
}

XServiceDiscoveryList::XServiceDiscoveryList (const String& type, int port, const XServiceDiscoverySettings& listSettings)
    : serviceType (type),
      settings (listSettings)
{
    bool ok = false;
    auto udp = std::make_unique<XUDPControllerServer> (port, ok, settings.server);

    if (! ok)
    {
        XLogger::Xlog (XLogLevelError, "XServiceDiscoveryList: Cannot listen for " + serviceType + " announcements on port "
                                       + String (port));
        return;
    }

    udp->XaddServerListener (this);
    udp->startThread();
    server = std::move (udp);

    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);
}

XServiceDiscoveryList::~XServiceDiscoveryList()
{
    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    // Ends the receiving and waits for the listener calls in progress, so none reaches this
    // object afterwards.
    server.reset();
    cancelPendingUpdate();
}

int XServiceDiscoveryList::XgetPort() const
{
    return server != nullptr ? server->XgetLocalServerPort() : 0;
}

std::vector<NetworkServiceDiscovery::Service> XServiceDiscoveryList::XgetServices() const
{
    const ScopedLock guard (listLock);
    return services;
}

int64 XServiceDiscoveryList::xnow() const
{
    return settings.clock != nullptr ? settings.clock() : Time::currentTimeMillis();
}

XServiceDiscoveryList::XAnnouncement XServiceDiscoveryList::XparseAnnouncement (const void* data, size_t size,
                                                                              const String& type, const String& sender,
                                                                              NetworkServiceDiscovery::Service& service,
                                                                              String& error)
{
    if (data == nullptr || size < C_minimumAnnouncementSize || size > C_maximumAnnouncementSize)
    {
        error = "a datagram of " + String ((int64) size) + " bytes is no announcement";
        return XAnnouncement::malformed;
    }

    const auto element = XXMLReader::XparseText (data, size, error);

    if (element == nullptr)
        return XAnnouncement::malformed;

    if (! element->hasTagName (type))
        return XAnnouncement::otherType;

    const String id = element->getStringAttribute ("id");

    if (id.trim().isEmpty())
    {
        error = "no instance ID";
        return XAnnouncement::malformed;
    }

    unsigned char senderBytes[4] = {};

    if (! XUtility::XconvertStringToIPAddress (sender, senderBytes))
    {
        error = "no IPv4 sender";
        return XAnnouncement::malformed;
    }

    service.instanceID = id;
    service.description = element->getStringAttribute ("name");
    service.address = IPAddress (senderBytes);
    service.port = XNumberParser::XparseInt (element->getStringAttribute ("port"));
    return XAnnouncement::service;
}

void XServiceDiscoveryList::XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result)
{
    XudpMessageFromHandler (datagram, length, {}, result);
}

void XServiceDiscoveryList::XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length,
                                                    const XDatagramSource& source, unsigned char*)
{
    const size_t size = jmin ((size_t) length, datagram.getSize());
    NetworkServiceDiscovery::Service service;
    String error;

    switch (XparseAnnouncement (datagram.getData(), size, serviceType, source.address, service, error))
    {
        case XAnnouncement::service:
            service.lastSeen = Time (xnow());
            xaddOrUpdate (service);
            break;

        case XAnnouncement::otherType:
            break;

        case XAnnouncement::malformed:
            XLogger::Xlog (XLogLevelWarning, "XServiceDiscoveryList: Dropped announcement of " + String ((int64) size)
                                             + " bytes from " + source.address + " : " + error);
            break;
    }
}

void XServiceDiscoveryList::xaddOrUpdate (const NetworkServiceDiscovery::Service& service)
{
    bool changed = false;
    {
        const ScopedLock guard (listLock);

        auto known = std::find_if (services.begin(), services.end(),
                                   [&] (const NetworkServiceDiscovery::Service& s) { return s.instanceID == service.instanceID; });

        if (known != services.end())
        {
            changed = known->description != service.description || known->address != service.address
                        || known->port != service.port;
            *known = service;
        }
        else if ((int) services.size() >= settings.maxServices)
        {
            XLogger::Xlog (XLogLevelWarning, "XServiceDiscoveryList: " + String (settings.maxServices) + " " + serviceType
                                             + " services known. Announcement from " + service.address.toString() + " dropped.");
        }
        else
        {
            auto place = std::upper_bound (services.begin(), services.end(), service,
                                           [] (const NetworkServiceDiscovery::Service& a, const NetworkServiceDiscovery::Service& b)
                                           { return a.instanceID < b.instanceID; });
            services.insert (place, service);
            changed = true;
        }
    }

    if (changed)
        triggerAsyncUpdate();
}

void XServiceDiscoveryList::XtimerCallback()
{
    const int64 oldestAllowed = xnow() - settings.serviceTimeoutMs;
    bool removed = false;
    {
        const ScopedLock guard (listLock);
        const auto end = std::remove_if (services.begin(), services.end(), [&] (const NetworkServiceDiscovery::Service& s)
                                         { return s.lastSeen.toMilliseconds() < oldestAllowed; });
        removed = end != services.end();
        services.erase (end, services.end());
    }

    if (removed)
        triggerAsyncUpdate();
}

void XServiceDiscoveryList::handleAsyncUpdate()
{
    if (onChange != nullptr)
        onChange();
}
