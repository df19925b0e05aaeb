#pragma once

#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPLuaServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPLuaServer.h"

#include <map>

// The endpoints and HTTP clients of one run of a driver script, with the ID registries of each
// kind (each counts from 1 and hands out a released ID first). A stop takes them out together.
// For the processor's own sources only.
struct XLuaDeviceDriverProcessor::XEndpoints
{
    XUnique32BitID tcpServerIDs, tcpClientIDs, udpServerIDs, urlClientIDs;
    std::map<int, std::unique_ptr<XTCPLuaServer>> tcpServers;
    std::map<int, std::unique_ptr<XTCPLuaClient>> tcpClients;
    std::map<int, std::unique_ptr<XUDPLuaServer>> udpServers;
    std::unique_ptr<XUDPClient> udpSender;
    std::map<int, std::unique_ptr<XURLClientConnection>> urlClients;

    bool XisEmpty() const
    {
        return tcpServers.empty() && tcpClients.empty() && udpServers.empty() && udpSender == nullptr && urlClients.empty();
    }
};
