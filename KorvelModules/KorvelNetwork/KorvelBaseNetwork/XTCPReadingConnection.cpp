#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPReadingConnection.h"
#include "KorvelUtility/XLogger.h"
#include <chrono>

XTCPReadingConnection::XTCPReadingConnection (const String& threadName, const String& name, const String& remoteAddress,
                                              int remotePort, int connectTimeoutMs, int waitMs, int pauseMs,
                                              const String& connectLogName, int turnWaitMs)
    : XTCPPooledConnection (threadName, name, remoteAddress, remotePort, connectTimeoutMs, connectLogName),
      handOnWaitMs (turnWaitMs),
      readWaitMs (waitMs),
      readPauseMs (pauseMs)
{
}

thread_local const XTCPHandOnTurn* XTCPHandOnTurn::innermost = nullptr;

namespace
{
    // How often a turn's wait looks whether the connection's pool has stopped.
    constexpr int C_turnLookMs = 10;
}

XTCPHandOnTurn::XTCPHandOnTurn (XTCPReadingConnection& readingConnection, uint64 ownTurn, const char* caller,
                                bool endsWithThread)
    : connection (readingConnection),
      turn (ownTurn),
      outer (innermost)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (jmax (0, connection.handOnWaitMs));
    bool late = false;
    {
        std::unique_lock<std::mutex> guard (connection.turnLock);

        while (connection.endedTurns < turn)
        {
            // A connection only retired (its peer closed, a caller's read failed) still hands on
            // what it read, in its turn; a stop of the whole pool drops it.
            if (endsWithThread && connection.xisPoolStopped())
            {
                mayHandOn = false;
                break;
            }

            const auto now = std::chrono::steady_clock::now();

            if (now >= deadline)
            {
                late = true;
                break;
            }

            connection.turnEnded.wait_for (guard, jmin (std::chrono::duration_cast<std::chrono::nanoseconds> (deadline - now),
                                                         std::chrono::nanoseconds (std::chrono::milliseconds (C_turnLookMs))));
        }
    }

    if (late)
        XLogger::Xlog (XLogLevelError, connection.className + "->" + caller + ": The hand-on before this one did not end within "
                                       + String (connection.handOnWaitMs) + " ms.");

    innermost = this;
}

XTCPHandOnTurn::~XTCPHandOnTurn()
{
    innermost = outer;
    {
        const std::lock_guard<std::mutex> guard (connection.turnLock);
        // A turn that went on after its wait ran out may end after the ones that followed it.
        connection.endedTurns = jmax (connection.endedTurns, turn + 1);
    }
    connection.turnEnded.notify_all();
}

bool XTCPReadingConnection::xisHandingOnHere() const
{
    for (auto* handOn = XTCPHandOnTurn::innermost; handOn != nullptr; handOn = handOn->outer)
        if (&handOn->connection == this)
            return true;

    return false;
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
                uint64 turn = 0;
                {
                    const XTicketLock::ScopedLockType guard (sendLock);
                    count = xreadNextMessage (message, C_receiveBufferSize, readWaitMs);

                    if (count > 0)
                        turn = xtakeTurn();
                }

                // The owner as the read ended: a retirement while the message waits for its turn
                // detaches it, yet what was read before goes on to it.
                std::shared_ptr<XGenericProtocolListener> currentOwner;

                if (count > 0)
                {
                    const ScopedLock guard (ownerLock);
                    currentOwner = owner.lock();
                }

                // In its turn; one still waiting when the pool stops is dropped.
                const std::unique_ptr<XTCPHandOnTurn> handOn (count > 0 ? new XTCPHandOnTurn (*this, turn, "run", true) : nullptr);

                if (handOn != nullptr && handOn->XmayHandOn())
                {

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
