#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XTCPControllerClientConnection::XTCPControllerClientConnection (String& remoteAddress, int remotePort,
                                                                const XTCPControllerClientSettings& clientSettings)
    : XTCPPooledConnection ("TCP_Controller_", "XTCPControllerClientConnection", remoteAddress, remotePort,
                            clientSettings.connectTimeoutMs, "XTCPClientConnection"),
      settings (clientSettings)
{
}

bool XTCPControllerClientConnection::XisConnected()
{
    const ScopedLock guard (sendLock);
    return socket != nullptr && socket->isConnected();
}

void XTCPControllerClientConnection::XsetOwner (std::weak_ptr<XGenericProtocolListener> newOwner)
{
    const ScopedLock guard (ownerLock);
    owner = std::move (newOwner);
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
        // Each socket read of up to the buffer's size is one message; there is no framing.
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

void XTCPControllerClientConnection::run()
{
    if (! xcanRun())
        return;

    unsigned char message[C_receiveBufferSize];

    while (! threadShouldExit() && ! closed)
    {
        if (XtryAddConnectionReference())
        {
            try
            {
                int count = -1;
                {
                    const ScopedLock guard (sendLock);
                    count = xreadNextMessage (message, C_receiveBufferSize, settings.readWaitMs);
                }

                if (count > 0)
                {
                    std::shared_ptr<XGenericProtocolListener> currentOwner;
                    {
                        const ScopedLock guard (ownerLock);
                        currentOwner = owner.lock();
                    }

                    String from (address);

                    if (currentOwner != nullptr)
                        currentOwner->XgenericMessageHandler (KorvelControlTransportTCP, from, port, message, (unsigned int) count);

                    listeners.Xcall ([&] (XGenericProtocolListener& listener)
                    {
                        listener.XgenericMessageHandler (KorvelControlTransportTCP, from, port, message, (unsigned int) count);
                    });
                }
            }
            catch (...)
            {
                XLogger::Xlog (XLogLevelError, "XTCPControllerClientConnection->run: Exception detected! Skipping message...");
            }

            XremoveConnectionReference();
        }

        if (! closed)
            wait (settings.readPauseMs);
    }
}
