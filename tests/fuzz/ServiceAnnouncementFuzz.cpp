#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XServiceDiscoveryList.h"
#include "FuzzCheck.h"
#include <cstdint>

// One datagram on the service discovery port, as any host may send it: it is read within its
// bytes, and an announcement is only ever taken with an instance ID and the sender's address.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const String type ("_http._tcp.");
    NetworkServiceDiscovery::Service service;
    String error;

    switch (XServiceDiscoveryList::XparseAnnouncement (data, size, type, "10.77.0.2", service, error))
    {
        case XServiceDiscoveryList::XAnnouncement::service:
            xcheck (service.instanceID.trim().isNotEmpty());
            xcheck (service.address.toString() == "10.77.0.2");
            xcheck (size <= XServiceDiscoveryList::C_maximumAnnouncementSize);
            break;

        case XServiceDiscoveryList::XAnnouncement::otherType:
            xcheck (size <= XServiceDiscoveryList::C_maximumAnnouncementSize);
            break;

        case XServiceDiscoveryList::XAnnouncement::malformed:
            xcheck (error.isNotEmpty());
            break;
    }

    return 0;
}
