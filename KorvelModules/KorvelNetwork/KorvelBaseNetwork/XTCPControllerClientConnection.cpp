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
    const ScopedLock guard (sendLock);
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
            const int count = XNetworkIO::XreadAvailable (socket.get(), destination,
                                                          (int) jmin (capacity, C_receiveBufferSize), settings.readWaitMs);
            if (count > 0)
                return count;

            waited += settings.readWaitMs;
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClientConnection::xreadNextIPFramingMessage: Exception detected! Skipping message...");
    }

    return -1;
}
