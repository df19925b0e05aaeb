#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"

// What the benchmarks that feed the Taldor service share: the service started once for the whole
// program with an identity of its own (its servers, heartbeat and device-information requests off,
// so that nothing goes on the wire), and heartbeat datagrams as units send them.
namespace taldorservicebench
{
struct Heartbeat
{
    MemoryBlock datagram;
    XDatagramSource source;
};

inline XTaldorService& startedService()
{
    static XTaldorDeviceID identity;

    static const bool started = []
    {
        unsigned char mac[6] = { 0x02, 0x11, 0x22, 0x33, 0x44, 0x55 };
        unsigned char ip[4] = { 10, 77, 0, 1 };
        identity.XsetDeviceMac (mac);
        identity.XsetDeviceIP (ip);

        XTaldorService::C_settings.discoveryPort = 0;
        Array<int> failed;
        XTaldorService::XgetInstance()->XstartService (&identity, false, false, false, false, failed);
        return true;
    }();

    ignoreUnused (started);
    return *XTaldorService::XgetInstance();
}

// The heartbeat of the unit with MAC text `mac` at `ip`, sent from that address.
inline Heartbeat makeHeartbeat (const String& mac, const String& ip, const String& model)
{
    XTaldorStringMessage message;
    const auto command = KorvelTaldorCommandHeartBeat;
    message.XinitializeMessage (command);
    message.XaddStringSystemSegment (command, KorvelSystemTargetIntSrcMac, mac);
    message.XaddStringSystemSegment (command, KorvelSystemTargetIntDestMac, XTaldorMessage::C_systemBroadcastMacString);
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysCtrlPort, "19150");
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysStatus, "0");
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysIp, ip);
    message.XaddStringSystemSegment (command, KorvelSystemTargetDevModel, model);
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysGateway, "10.77.0.254");
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysSubnet, "255.255.0.0");
    message.XaddStringSystemSegment (command, KorvelSystemTargetSysDhcp, "0");

    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);
    return { MemoryBlock (frame, length), { ip, 19153 } };
}

// The address of the index-th unit of a site: 10.77.<1 + index / 250>.<1 + index % 250>.
inline String siteAddress (int index)
{
    return "10.77." + String (1 + index / 250) + "." + String (1 + index % 250);
}
}
