#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPReadingConnection.h"
#include "KorvelUtility/XLogger.h"

#include <algorithm>

XTCPReadingConnection::XTCPReadingConnection (const String& threadName, const String& name, const String& remoteAddress,
                                              int remotePort, int connectTimeoutMs, int pauseMs, const String& connectLogName)
    : XTCPPooledConnection (threadName, name, remoteAddress, remotePort, connectTimeoutMs, connectLogName),
      readPauseMs (pauseMs)
{
}

void XTCPReadingConnection::XcloseConnection()
{
    XTCPPooledConnection::XcloseConnection();
    wake.Xwake();
}

void XTCPReadingConnection::XsetOwner (std::weak_ptr<XGenericProtocolListener> newOwner)
{
    const ScopedLock guard (ownerLock);
    owner = std::move (newOwner);
}

void XTCPReadingConnection::xqueueMessage (const unsigned char* message, unsigned int length)
{
    XHandOn handOn;
    handOn.message.replaceAll (message, length);
    {
        // The owner as the read ended: a retirement while the message waits detaches it, yet what
        // was read before goes on to it.
        const ScopedLock guard (ownerLock);
        handOn.owner = owner.lock();
    }

    const std::lock_guard<std::mutex> guard (queueLock);

    if (queuedMessages >= C_maxQueuedMessages)
    {
        if (! overflowing)
            XLogger::Xlog (XLogLevelError, className + "->run: " + String ((int) queuedMessages) + " messages from " + address
                                           + ":" + String (port) + " wait to be handed on. Dropping the oldest until they have gone");

        overflowing = true;

        // The oldest message gives its place; the applies keep theirs among the rest.
        const auto oldest = std::find_if (queue.begin(), queue.end(), [] (const XHandOn& queued) { return queued.apply == nullptr; });

        if (oldest != queue.end())
        {
            queue.erase (oldest);
            --queuedMessages;
        }
    }

    queue.push_back (std::move (handOn));
    ++queuedMessages;
}

void XTCPReadingConnection::xqueueApply (std::function<void()> apply)
{
    XHandOn handOn;
    handOn.apply = std::move (apply);
    handOn.stop = XStopToken::XMark::XofCurrentWork();

    const std::lock_guard<std::mutex> guard (queueLock);
    queue.push_back (std::move (handOn));
}

void XTCPReadingConnection::xhandOnQueued()
{
    for (;;)
    {
        XHandOn handOn;
        {
            const std::lock_guard<std::mutex> guard (queueLock);

            if (queue.empty())
                return;

            // What waits when the whole pool stops is dropped.
            if (xisPoolStopped())
            {
                queue.clear();
                queuedMessages = 0;
                return;
            }

            handOn = std::move (queue.front());
            queue.pop_front();

            if (handOn.apply == nullptr)
            {
                --queuedMessages;
                overflowing = overflowing && queuedMessages >= C_maxQueuedMessages / 2;
            }
        }

        // A hand-on that the pool's stop came before begins not, and nothing after it.
        const XHandOnCall call (*this);

        if (! call.hasBegun())
            continue;

        try
        {
            if (handOn.apply != nullptr)
            {
                // Stopped work applies nothing.
                if (! handOn.stop.XisStopped())
                    handOn.apply();

                continue;
            }

            String from (address);
            auto* data = handOn.message.getData();
            const auto length = (unsigned int) handOn.message.getSize();

            if (handOn.owner != nullptr)
                handOn.owner->XgenericMessageHandler (KorvelControlTransportTCP, from, port, data, length);

            listeners.XcallUnlessStopped ([&] (XGenericProtocolListener& listener)
            {
                listener.XgenericMessageHandler (KorvelControlTransportTCP, from, port, data, length);
            });
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, className + "->run: Exception detected! Skipping message...");
        }
    }
}

void XTCPReadingConnection::xendHandOns()
{
    // Nothing is queued any more: a caller queues only with the send lock held, on an active
    // connection, and the connection is no longer active when its thread ends. One that queued
    // before has let go of the lock by now.
    {
        const XTicketLock::ScopedLockType guard (sendLock);
    }

    xhandOnQueued();
}

void XTCPReadingConnection::xrun()
{
    if (! xcanRun())
        return;

    // The socket the thread waits for, taken as its last read ended (-1 before the first).
    int handle = -1;
    bool readNow = true;  // the first pass reads at once what came with the connect

    while (! threadShouldExit() && ! closed)
    {
        // What a caller queued (it woke the thread) goes on before the next read; counted, so
        // that the idle check leaves the connection open for the listeners meanwhile.
        {
            const bool counted = XtryAddConnectionReference();
            xhandOnQueued();

            if (counted)
                XremoveConnectionReference();
        }

        if (! readNow)
        {
            // With no lock held: meanwhile a caller's send or exchange has the connection to
            // itself. A released connection reads no more, so its socket is not waited for.
            const auto waited = wake.XwaitFor (XisActive() ? handle : -1, readPauseMs);

            // A wake with nothing to read: what it brought is handed on, then the thread waits again.
            if (waited == XReaderWake::XWaited::woken)
                continue;
        }

        readNow = false;

        if (threadShouldExit() || closed)
            break;

        // Counted while it reads and hands on, so that the idle check leaves it open meanwhile.
        // Also while it is inactive (released, waiting for the tick) it hands on what was queued.
        if (! XtryAddConnectionReference())
            continue;

        try
        {
            const XTicketLock::ScopedLockType guard (sendLock);
            xreadWaiting();
            handle = socket != nullptr ? socket->getRawSocketHandle() : -1;
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, className + "->run: Exception detected! Skipping message...");
        }

        xhandOnQueued();
        XremoveConnectionReference();
    }
}
