#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPLuaServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XUDPLuaServer::XUDPLuaServer (int portToBind, bool& ok, const XUDPServerSettings& serverSettings)
    : XUDPServer (portToBind, ok, serverSettings),
      XLuaServerEndpoint ("XUDPLuaServer", serverSettings.stopWaitMs)
{
    hub->serverListeners.Xadd (&hubReceiver);
}

XUDPLuaServer::~XUDPLuaServer()
{
    // The receive loop of this class and the pooled threads' calls into the hub receiver end
    // before the members go.
    xshutDown();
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
            else if (count > 0 && xisFromDevice (source.address, "Datagram of " + String (datagramLength) + " bytes from "
                                                           + source.address + ":" + String (source.port),
                                          port, "Dropped!"))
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
