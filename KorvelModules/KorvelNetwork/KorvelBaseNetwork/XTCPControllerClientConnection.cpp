#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XTCPControllerClientConnection::XTCPControllerClientConnection (String& remoteAddress, int remotePort,
                                                                const XTCPControllerClientSettings& clientSettings)
    : XTCPReadingConnection ("TCP_Controller_", "XTCPControllerClientConnection", remoteAddress, remotePort,
                             clientSettings.connectTimeoutMs, clientSettings.readWaitMs, clientSettings.readPauseMs,
                             "XTCPClientConnection"),
      settings (clientSettings)
{
}

bool XTCPControllerClientConnection::XisConnected()
{
    const XTicketLock::ScopedLockType guard (sendLock);
    return socket != nullptr && socket->isConnected();
}

bool XTCPControllerClientConnection::XsendMessage (const void* data, unsigned int length, XSecretRange secret)
{
    return xsendWithRetries (data, length,
                             { settings.sendAttempts, settings.writeWaitMs, settings.connectTimeoutMs, secret.start, secret.length },
                             "Generic TCP");
}

int XTCPControllerClientConnection::xreadNextMessage (unsigned char* destination, unsigned int capacity, int waitSteps)
{
    try
    {
        int waited = 0;

        while (! closed && ! threadShouldExit() && waited < waitSteps)
        {
            const int count = xread (destination, (int) jmin (capacity, C_receiveBufferSize), settings.readWaitMs);

            if (count > 0)
                return count;

            if (count < 0)
            {
                // The end of the stream: every byte the peer sent before its close has been
                // handed on, so the connection goes, and the pool's next look-up opens a new one.
                XLogger::Xlog (XLogLevelInfo, "XTCPControllerClientConnection::xreadNextMessage: Connection to " + address
                                              + ":" + String (port) + " closed by the remote host.");
                XcloseConnection();
                return -1;
            }

            waited += settings.readWaitMs;
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClientConnection::xreadNextIPFramingMessage: Exception detected! Skipping message...");
    }

    return -1;
}
