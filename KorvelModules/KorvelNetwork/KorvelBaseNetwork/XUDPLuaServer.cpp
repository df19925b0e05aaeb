#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPLuaServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XUDPLuaServer::XUDPLuaServer (int portToBind, bool& ok, const XUDPServerSettings& serverSettings)
    : XUDPServer (portToBind, ok, serverSettings)
{
    hub->serverListeners.Xadd (&hubReceiver);
}

XUDPLuaServer::~XUDPLuaServer()
{
    // The receive loop of this class and the pooled threads' calls into the hub receiver end
    // before the members go.
    xshutDown();

    if (! luaListeners.XremoveAllAndWait (settings.stopWaitMs))
        XLogger::Xlog (XLogLevelError, "XUDPLuaServer->~XUDPLuaServer: A receiver call on port " + String (port)
                                       + " did not end in time.");
}

void XUDPLuaServer::XsetDeviceAddress (const String& dottedIPv4)
{
    const std::lock_guard<std::mutex> guard (addressLock);
    deviceAddress = dottedIPv4;
}

String XUDPLuaServer::XgetDeviceAddress() const
{
    const std::lock_guard<std::mutex> guard (addressLock);
    return deviceAddress;
}

void XUDPLuaServer::XremoveLuaServerListener (XLuaNetworkListener* listener)
{
    luaListeners.XremoveAndWait (listener, settings.stopWaitMs, "XUDPLuaServer->XremoveLuaServerListener");
}

bool XUDPLuaServer::xisFromDevice (const XDatagramSource& source, int datagramLength)
{
    const auto device = XgetDeviceAddress();

    if (device.isNotEmpty() && source.address == device)
        return true;

    XLogger::Xlog (XLogLevelDebug, "XUDPLuaServer->run: Datagram of " + String (datagramLength) + " bytes from "
                                   + source.address + ":" + String (source.port) + " on port " + String (port)
                                   + " is not from the device " + (device.isEmpty() ? String ("(none set)") : device)
                                   + ". Dropped!");
    return false;
}

void XUDPLuaServer::run()
{
    if (! xbeginReceiveLoop ("XUDPLuaServer"))
        return;

    HeapBlock<unsigned char> buffer (C_maxLuaDatagramSize);

    while (xshouldContinue())
    {
        try
        {
            int datagramLength = 0;
            XDatagramSource source;
            const int count = XNetworkIO::XreadDatagram (socket.get(), buffer.get(), (int) C_maxLuaDatagramSize,
                                                         settings.receiveWaitMs, datagramLength, &source);

            if (count == -2)
            {
                XLogger::Xlog (XLogLevelError, "XUDPLuaServer->run: ***** UDP socket wait error ***** !");
                wait (settings.receiveWaitMs);  // a lasting error must not spin
            }
            else if (count < 0)
            {
                XLogger::Xlog (XLogLevelError, "XUDPLuaServer->run: ***** UDP socket read error ***** !");
                wait (settings.receiveWaitMs);
            }
            else if (count > 0 && xisFromDevice (source, datagramLength))
            {
                if (datagramLength > count)
                {
                    // Not possible over IPv4; never handed on cut.
                    XLogger::Xlog (XLogLevelError, "XUDPLuaServer->run: Datagram of " + String (datagramLength)
                                                   + " bytes on port " + String (port) + " larger than "
                                                   + String (C_maxLuaDatagramSize) + " bytes. Dropped!");
                }
                else if (! xassignProcessor (XNetworkProtocolController, buffer.get(), (unsigned int) count, source))
                {
                    XLogger::Xlog (XLogLevelDebug, "XUDPLuaServer->run: Error Processing UDP message. Skipped!");
                }
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XUDPLuaServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}

void XUDPLuaServer::XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char*)
{
    const int id = serverID;
    luaListeners.Xcall ([&] (XLuaNetworkListener& listener)
    {
        listener.XudpLuaMessageHandler (id, datagram, length);
    });
}
