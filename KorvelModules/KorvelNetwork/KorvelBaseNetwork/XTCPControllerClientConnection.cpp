#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XTCPControllerClientConnection::XTCPControllerClientConnection (String& remoteAddress, int remotePort,
                                                                const XTCPControllerClientSettings& clientSettings)
    : XTCPReadingConnection ("TCP_Controller_", "XTCPControllerClientConnection", remoteAddress, remotePort,
                             clientSettings.connectTimeoutMs, clientSettings.readPauseMs, "XTCPClientConnection"),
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

void XTCPControllerClientConnection::xreadWaiting()
{
    try
    {
        // What waits in the socket now (at least one read, which sees the end of the stream), and
        // no more: a peer that keeps sending holds up no send.
        int64 waiting = jmax ((int64) 1, (int64) XNetworkIO::XgetPendingInputSize (socket.get()));
        unsigned char message[C_receiveBufferSize];

        while (waiting > 0 && ! closed)
        {
            const int count = xread (message, (int) sizeof (message), 0);

            // Nothing there.
            if (count == 0)
                return;

            if (count < 0)
            {
                // The end of the stream: every byte the peer sent before its close has been read
                // (and goes on), so the connection goes, and the pool's next look-up opens a new one.
                XLogger::Xlog (XLogLevelInfo, "XTCPControllerClientConnection::xreadNextMessage: Connection to " + address
                                              + ":" + String (port) + " closed by the remote host.");
                XcloseConnection();
                return;
            }

            xqueueMessage (message, (unsigned int) count);
            waiting -= count;
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClientConnection::xreadNextIPFramingMessage: Exception detected! Skipping message...");
    }
}
