#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XTCPControllerClientConnection::XTCPControllerClientConnection (String& remoteAddress, int remotePort,
                                                                const XTCPControllerClientSettings& clientSettings)
    : Thread ("TCP_Controller_"),
      address (remoteAddress),
      port (remotePort),
      settings (clientSettings)
{
    const ScopedLock guard (connectionLock);
    socket = std::make_unique<StreamingSocket>();

    if (! socket->connect (address, port, settings.connectTimeoutMs))
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClientConnection->XTCPClientConnection: Cannot form connection to remore host "
                                       + address + ":" + String (port));
        socket.reset();
    }

    active = socket != nullptr && socket->isConnected();
    closed = ! active;
}

XTCPControllerClientConnection::~XTCPControllerClientConnection()
{
    const ScopedLock guard (connectionLock);

    if (socket != nullptr && socket->isConnected())
        socket->close();

    socket.reset();
}

bool XTCPControllerClientConnection::XisConnected()
{
    const ScopedLock guard (connectionLock);
    return socket != nullptr && socket->isConnected();
}

void XTCPControllerClientConnection::XcloseConnection()
{
    const ScopedLock guard (connectionLock);
    closed = true;
    active = false;

    if (socket != nullptr && socket->isConnected())
        socket->close();

    socket.reset();
    notify();
}

void XTCPControllerClientConnection::XaddConnectionReference()
{
    const ScopedLock guard (referenceLock);
    ++referenceCount;
}

void XTCPControllerClientConnection::XremoveConnectionReference()
{
    const ScopedLock guard (referenceLock);
    --referenceCount;
}

bool XTCPControllerClientConnection::xtryAddReadReference()
{
    const ScopedLock guard (referenceLock);

    if (! active)
        return false;

    ++referenceCount;
    return true;
}

bool XTCPControllerClientConnection::XcheckAndCloseIdleClient (int elapsed, int timeout)
{
    bool closeNow = false;
    {
        const ScopedLock guard (referenceLock);

        if (referenceCount > 0)
            return false;

        if (! active || timeout == -1)
            return true;

        if (! closeOnIdleFlag)
            return false;

        idleTime += elapsed;

        if (idleTime <= timeout)
            return false;

        active = false;  // under the reference lock: the read step takes no new reference now
        closeNow = true;
    }

    if (closeNow)
        XcloseConnection();

    return true;
}

void XTCPControllerClientConnection::XaddGenericMessageListener (XGenericProtocolListener* listener)
{
    const ScopedLock guard (listenerLock);

    if (listener != nullptr && ! messageListeners.contains (listener))
        messageListeners.insert (0, listener);
}

void XTCPControllerClientConnection::XremoveGenericMessageListener (XGenericProtocolListener* listener)
{
    const ScopedLock guard (listenerLock);
    messageListeners.removeAllInstancesOf (listener);
}

void XTCPControllerClientConnection::XsetOwner (std::weak_ptr<XGenericProtocolListener> newOwner)
{
    const ScopedLock guard (listenerLock);
    owner = std::move (newOwner);
}

bool XTCPControllerClientConnection::XsendMessage (const void* data, unsigned int length, XSecretRange secret)
{
    const ScopedLock guard (connectionLock);

    if (! active)
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    idleTime = 0;
    return XNetworkIO::XsendWithRetries ([this] { return socket.get(); }, [this] { XcloseConnection(); },
                                         address, port, data, length,
                                         { settings.sendAttempts, settings.writeWaitMs, settings.connectTimeoutMs,
                                           secret.start, secret.length },
                                         "XTCPControllerClientConnection", "Generic TCP");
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
    bool hasSocket = false;
    {
        // The tick may close the connection (and drop its socket) while the thread comes up.
        const ScopedLock guard (connectionLock);
        hasSocket = socket != nullptr;
    }

    if (! hasSocket)
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerClientConnection->run: Not able to run background processing Thread on TCP port "
                                       + String (port));
        return;
    }

    closed = false;
    unsigned char message[C_receiveBufferSize];

    while (! threadShouldExit() && ! closed)
    {
        if (xtryAddReadReference())
        {
            try
            {
                int count = -1;
                {
                    const ScopedLock guard (connectionLock);
                    count = xreadNextMessage (message, C_receiveBufferSize, settings.readWaitMs);
                }

                if (count > 0)
                {
                    Array<XGenericProtocolListener*> listeners;
                    std::shared_ptr<XGenericProtocolListener> currentOwner;
                    {
                        const ScopedLock guard (listenerLock);
                        listeners = messageListeners;
                        currentOwner = owner.lock();
                    }

                    if (currentOwner != nullptr)
                        currentOwner->XgenericMessageHandler (KorvelControlTransportTCP, address, port, message, (unsigned int) count);

                    for (auto* listener : listeners)
                        listener->XgenericMessageHandler (KorvelControlTransportTCP, address, port, message, (unsigned int) count);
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
