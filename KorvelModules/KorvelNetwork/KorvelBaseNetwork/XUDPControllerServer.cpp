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
    // The line of a failure says "Inactivating the connection", as it always has; nothing is
    // inactivated: the server stays as it was.
    return xsendFromSocket ("XUDPControllerServer", "!! Inactivating the connection.", address, remotePort, data, length);
}
