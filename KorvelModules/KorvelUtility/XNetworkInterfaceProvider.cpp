#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#if JUCE_LINUX
 #include <netpacket/packet.h>
#endif

namespace
{
    std::mutex& xproviderLock()
    {
        static std::mutex lock;
        return lock;
    }

    // Guarded by xproviderLock(); callers get their own reference, so a provider swapped by a
    // test stays alive until every caller that took it is done with it.
    std::shared_ptr<XNetworkInterfaceProvider>& xinstalledProvider()
    {
        static std::shared_ptr<XNetworkInterfaceProvider> provider;
        return provider;
    }

    // Calls `visit` for every entry of the system's interface list.
    template <typename Visitor>
    void xforEachInterfaceAddress (Visitor&& visit)
    {
        ifaddrs* addresses = nullptr;

        if (getifaddrs (&addresses) != 0)
            return;

        for (auto* entry = addresses; entry != nullptr; entry = entry->ifa_next)
            if (entry->ifa_addr != nullptr)
                visit (*entry->ifa_addr);

        freeifaddrs (addresses);
    }
}

std::shared_ptr<XNetworkInterfaceProvider> XNetworkInterfaceProvider::XgetInstance()
{
    std::lock_guard<std::mutex> guard (xproviderLock());
    auto& provider = xinstalledProvider();

    if (provider == nullptr)
        provider = std::make_shared<XSystemNetworkInterfaceProvider>();

    return provider;
}

void XNetworkInterfaceProvider::XsetInstance (std::shared_ptr<XNetworkInterfaceProvider> provider)
{
    std::lock_guard<std::mutex> guard (xproviderLock());
    xinstalledProvider() = std::move (provider);
}

void XNetworkInterfaceProvider::XclearInstance()
{
    XsetInstance (nullptr);
}

//==============================================================================
Array<IPAddress> XSystemNetworkInterfaceProvider::XgetIPv4Addresses()
{
    Array<IPAddress> result;

    xforEachInterfaceAddress ([&result] (const sockaddr& address)
    {
        if (address.sa_family != AF_INET)
            return;

        const auto& ipv4 = reinterpret_cast<const sockaddr_in&> (address);
        result.addIfNotAlreadyThere (IPAddress ((uint32) ntohl (ipv4.sin_addr.s_addr)));
    });

    return result;
}

Array<MACAddress> XSystemNetworkInterfaceProvider::XgetMacAddresses()
{
    Array<MACAddress> result;

   #if JUCE_LINUX
    xforEachInterfaceAddress ([&result] (const sockaddr& address)
    {
        if (address.sa_family != AF_PACKET)
            return;

        const auto& link = reinterpret_cast<const sockaddr_ll&> (address);

        if (link.sll_halen != 6)
            return;

        // Interfaces without hardware (the loopback) report all zeros; the framework's own
        // enumeration leaves them out too.
        const MACAddress mac (link.sll_addr);

        if (! mac.isNull())
            result.addIfNotAlreadyThere (mac);
    });
   #else
    MACAddress::findAllAddresses (result);
   #endif

    return result;
}
