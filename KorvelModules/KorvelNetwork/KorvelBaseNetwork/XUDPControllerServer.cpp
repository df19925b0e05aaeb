#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XUDPControllerServer::XUDPControllerServer (int portToBind, bool& ok, const XUDPServerSettings& serverSettings)
    : XUDPServer (portToBind, ok, serverSettings)
{
}

void XUDPControllerServer::run()
{
    if (! xbeginReceiveLoop ("XUDPControllerServer"))
        return;

    HeapBlock<unsigned char> buffer (C_maxDatagramSize);

    while (xshouldContinue())
    {
        try
        {
            int datagramLength = 0;
            XDatagramSource source;
            const int count = XNetworkIO::XreadDatagram (socket.get(), buffer.get(), (int) C_maxDatagramSize,
                                                         settings.receiveWaitMs, datagramLength, &source);

            if (count == -2)
            {
                XLogger::Xlog (XLogLevelError, "XUDPControllerServer->run: ***** UDP socket wait error ***** !");
                wait (settings.receiveWaitMs);  // a lasting error must not spin
            }
            else if (count < 0)
            {
                XLogger::Xlog (XLogLevelError, "XUDPControllerServer->run: ***** UDP socket read error ***** !");
                wait (settings.receiveWaitMs);
            }
            else if (datagramLength > (int) C_maxDatagramSize)
            {
                XLogger::Xlog (XLogLevelDebug, "XUDPControllerServer->run: Datagram of " + String (datagramLength) + " bytes on port "
                                               + String (port) + " larger than " + String (C_maxDatagramSize) + " bytes. Dropped!");
            }
            else if (count > 0 && ! stopFlag
                       && ! xassignProcessor (XNetworkProtocolController, buffer.get(), (unsigned int) count, source))
            {
                XLogger::Xlog (XLogLevelDebug, "XUDPControllerServer->run: Error Processing UDP message. Skipped!");
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XUDPControllerServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}

bool XUDPControllerServer::XsendMessage (String& address, int remotePort, int, void* data, unsigned int length)
{
    if (length > C_maxDatagramSize)
    {
        XLogger::Xlog (XLogLevelError, "XUDPControllerServer->XsendMessage: Message size \"" + String (length)
                                       + "\" exceed system maximum of \"" + String (C_maxDatagramSize) + "\"");
        return false;
    }

    int lastResult = 0;

    try
    {
        if (XNetworkIO::XwriteDatagram (socket.get(), address, remotePort, data, length, settings.writeWaitMs, lastResult,
                                        settings.nameLookupWaitMs))
            return true;

        XLogger::Xlog (XLogLevelError, "XUDPControllerServer->XsendMessage: Error writing UDP message to " + address + ":"
                                       + String (remotePort) + " : error=" + String (lastResult));
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XUDPControllerServer->XsendMessage: Exception writing UDP message to " + address + ":"
                                       + String (remotePort) + " : error=" + String (lastResult));
    }

    XLogger::Xlog (XLogLevelError, "XUDPControllerServer->XsendMessage: Error sending to UDP port " + address + ":"
                                   + String (remotePort) + "!! Inactivating the connection.");
    return false;
}
