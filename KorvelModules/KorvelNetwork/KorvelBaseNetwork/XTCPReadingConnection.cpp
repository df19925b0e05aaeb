#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPReadingConnection.h"
#include "KorvelUtility/XLogger.h"

XTCPReadingConnection::XTCPReadingConnection (const String& threadName, const String& name, const String& remoteAddress,
                                              int remotePort, int connectTimeoutMs, int waitMs, int pauseMs,
                                              const String& connectLogName)
    : XTCPPooledConnection (threadName, name, remoteAddress, remotePort, connectTimeoutMs, connectLogName),
      readWaitMs (waitMs),
      readPauseMs (pauseMs)
{
}

void XTCPReadingConnection::XsetOwner (std::weak_ptr<XGenericProtocolListener> newOwner)
{
    const ScopedLock guard (ownerLock);
    owner = std::move (newOwner);
}

void XTCPReadingConnection::xrun()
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
                    count = xreadNextMessage (message, C_receiveBufferSize, readWaitMs);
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
                XLogger::Xlog (XLogLevelError, className + "->run: Exception detected! Skipping message...");
            }

            XremoveConnectionReference();
        }

        if (! closed && ! xisFinishing())
            wait (readPauseMs);
    }
}
