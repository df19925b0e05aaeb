#pragma once

#include "KorvelJuceCoreHeader.h"

#include <memory>

// Where the host's own network interfaces come from. Every look at the host's IPv4 and MAC
// addresses goes through the one installed provider, so tests can give the system a host of
// their own. By default the real interfaces are read on each call; nothing is cached.
class XNetworkInterfaceProvider
{
public:
    virtual ~XNetworkInterfaceProvider() = default;

    // Every IPv4 address of the host, each once, in the order the system lists its interfaces
    // (the loopback address included).
    virtual Array<IPAddress> XgetIPv4Addresses() = 0;

    // Every hardware address of the host, each once, in the order the system lists its interfaces.
    virtual Array<MACAddress> XgetMacAddresses() = 0;

    // The installed provider; the reader of the real interfaces unless a test installed another.
    static std::shared_ptr<XNetworkInterfaceProvider> XgetInstance();

    // Installs `provider`; a null one puts the reader of the real interfaces back.
    static void XsetInstance (std::shared_ptr<XNetworkInterfaceProvider> provider);

    // Puts the reader of the real interfaces back.
    static void XclearInstance();
};

// Reads the real interfaces of the host.
class XSystemNetworkInterfaceProvider : public XNetworkInterfaceProvider
{
public:
    Array<IPAddress> XgetIPv4Addresses() override;
    Array<MACAddress> XgetMacAddresses() override;
};
