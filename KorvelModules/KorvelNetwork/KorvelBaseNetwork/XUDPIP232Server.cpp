#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPIP232Server.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XUDPIP232Server::XUDPIP232Server (int portToBind, bool& ok, const XUDPServerSettings& serverSettings)
    : XUDPServer (portToBind, ok, serverSettings)
{
}

void XUDPIP232Server::run()
{
    if (! xbeginReceiveLoop ("XUDPIP232Server"))
        return;

    unsigned char buffer[C_receiveBufferSize];

    while (xshouldContinue())
    {
        try
        {
            int datagramLength = 0;
            const int count = XNetworkIO::XreadDatagram (socket.get(), buffer, C_receiveBufferSize,
                                                         settings.receiveWaitMs, datagramLength);

            if (count < 0)
                wait (settings.receiveWaitMs);  // a lasting error must not spin
            else if (datagramLength == C_replyLength && ! stopFlag
                       && ! xassignProcessor (XNetworkProtocolIP232, buffer, C_replyLength))
                XLogger::Xlog (XLogLevelDebug, "XUDPIP232Server->run: Error Processing UDP message. Skipped!");
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XUDPIP232Server->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}
