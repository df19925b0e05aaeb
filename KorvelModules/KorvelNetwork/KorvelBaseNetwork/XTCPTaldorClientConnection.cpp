#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

#include <cmath>

namespace
{
    constexpr size_t C_frameBlockSize = 1024;
    constexpr int C_shrinkAfterPasses = 10;
}

XTCPTaldorClientConnection::XTCPTaldorClientConnection (uint64 device, const String& remoteAddress, int remotePort,
                                                        bool asynchronousMode, const MemoryBlock& keepAliveFrame,
                                                        const XTCPTaldorClientSettings& clientSettings)
    : XTCPPooledConnection ("TCP_Taldor_" + String (remotePort), "XTCPTaldorClientConnection", remoteAddress, remotePort,
                            clientSettings.connectTimeoutMs),
      deviceID (device),
      asynchronous (asynchronousMode),
      keepAlive (keepAliveFrame),
      settings (clientSettings),
      framer (clientSettings.maxFrameBytes, KorvelTaldorFrameStartEscape, XTaldorStreamFramer::C_initialCapacity, true)
{
}

XTCPTaldorClientConnection::~XTCPTaldorClientConnection()
{
    if (! listeners.XremoveAllAndWait (settings.stopBudgetMs))
        XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection->~XTCPTaldorClientConnection: A listener call did not end in time.");
}

void XTCPTaldorClientConnection::XsetOwner (std::weak_ptr<XTaldorProtocolListener> newOwner)
{
    const ScopedLock guard (ownerLock);
    owner = std::move (newOwner);
}

void XTCPTaldorClientConnection::XcloseConnection()
{
    {
        const XTicketLock::ScopedLockType guard (sendLock);
        framer.XdropAll();
    }

    XTCPPooledConnection::XcloseConnection();
    wake.Xwake();
}

bool XTCPTaldorClientConnection::XsendMessage (const void* frame, uint32 length)
{
    // The frame is searched for secret values only when a failed send dumps it.
    XNetworkIO::XSendRetrySettings retries { settings.sendAttempts, settings.writeWaitMs, settings.connectTimeoutMs };
    retries.findSecret = [frame, length] (unsigned int& start, unsigned int& secretLength)
    {
        const auto secret = XTaldorMessage::XfindSecretRange (static_cast<const unsigned char*> (frame), length);
        start = secret.start;
        secretLength = secret.length;
    };
    return xsendWithRetries (frame, length, retries, "Taldor TCP");
}

int XTCPTaldorClientConnection::XsendMessageAndGetReply (const void* frame, uint32 length, MemoryBlock& reply,
                                                         uint32& replyLength, int budgetMs)
{
    PALVET_ASSERT_NOT_MESSAGE_THREAD ("Taldor TCP send with reply");
    replyLength = 0;

    if (asynchronous)
    {
        XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection->XsendMessageAndGetReply: Trying to send message and get reply on "
                                       "an async connection. This operation is NOT supported. Abort send!");
        return -1;
    }

    // Work stopped while it waited for the connection (another request or a keep-alive held it)
    // sends nothing; the wait ends at the stop.
    const XStopToken::XLockUnlessStopped guard (sendLock);

    if (! guard.isHeld() || XStopToken::XcurrentIsStopped())
        return -1;

    if (! active)
    {
        XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection->XsendMessageAndGetReply: Connection already inactive. Waiting for cleanup");
        return -1;
    }

    if (! XsendMessage (frame, length))
    {
        XcloseConnection();
        XLogger::Xlog (XStopToken::XfailureLevel(), "XTCPTaldorClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
        return -1;
    }

    const int result = xreadNextMessage (reply, replyLength, budgetMs, false);

    if (result <= 0)
    {
        XcloseConnection();
        replyLength = 0;

        // The reply may still come: the stream can no longer be framed, so the connection goes.
        if (XStopToken::XcurrentIsStopped())
            XLogger::Xlog (XLogLevelInfo, "XTCPTaldorClientConnection->XsendMessageAndGetReply: Stopped while waiting for the "
                                          "remote reply. Connection closed");
        else
            XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");

        return -1;
    }

    return result;
}

int XTCPTaldorClientConnection::xreadNextMessage (MemoryBlock& block, uint32& length, int budgetMs, bool singlePass)
{
    length = 0;

    try
    {
        int silence = 0;
        bool read = false;

        for (;;)
        {
            const unsigned char* frame = nullptr;
            uint32 frameLength = 0;
            const auto found = framer.XfindFrame (frame, frameLength);

            if (found == KorvelTaldorFramerFrame)
            {
                if (block.getSize() < frameLength)
                    block.setSize (frameLength);

                block.copyFrom (frame, 0, frameLength);
                framer.XconsumeFrame();
                length = frameLength;
                return (int) frameLength;
            }

            if (found == KorvelTaldorFramerOverflow)
            {
                XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection->xreadNextMessage: Message of more than "
                                               + String (framer.XgetMaxFrameSize()) + " bytes without its end from "
                                               + String (deviceID) + "@" + address + ":" + String (port)
                                               + ". Dropped, closing the connection.");
                XcloseConnection();
                return -1;
            }

            if (found == KorvelTaldorFramerOverBudget)
            {
                XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection->xreadNextMessage: Message of more than "
                                               + String (framer.XgetBufferedSize()) + " bytes without its end from "
                                               + String (deviceID) + "@" + address + ":" + String (port)
                                               + ": with the messages being received ("
                                               + String ((int64) XFrameByteBudget::XgetInstance().XgetHeldBytes())
                                               + " bytes) it would pass the bound of " + String ((int64) XFrameByteBudget::XgetLimit())
                                               + " bytes for all connections. Dropped, closing the connection.");
                XcloseConnection();
                return -1;
            }

            // The wait for the reply ends at the stop of the work that waits (XStopToken): it
            // looks once per read step.
            if (closed || threadShouldExit() || socket == nullptr || XStopToken::XcurrentIsStopped())
                return -1;

            if (singlePass ? read : silence >= budgetMs)
                return 0;

            uint32 freeBytes = 0;
            auto* space = framer.XgetFreeSpace (freeBytes);
            const int count = xread (space, (int) freeBytes, singlePass ? 0 : settings.readWaitMs);
            read = true;

            if (count > 0)
            {
                framer.XaddReceivedBytes ((uint32) count);
                silence = 0;
            }
            else if (count == 0)
            {
                silence += settings.readWaitMs;
            }
            else
            {
                // The peer closed the connection: a partial message goes with it.
                XcloseConnection();
                return -1;
            }
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection::xreadNextStartStopFramingMessage: Exception detected! Skipping message...");
    }

    return -1;
}

void XTCPTaldorClientConnection::xdeliver (MemoryBlock& frame, uint32 length)
{
    // Once the pool's stop has come, nothing is handed on; a call in progress then is not waited for.
    const XHandOnCall call (*this);

    if (! call.hasBegun())
        return;

    std::shared_ptr<XTaldorProtocolListener> current;
    {
        const ScopedLock guard (ownerLock);
        current = owner.lock();
    }

    if (current != nullptr)
        current->XtaldorMessageHandler (deviceID, address, port, frame, length);

    listeners.XcallUnlessStopped ([&] (XTaldorProtocolListener& listener)
    {
        listener.XtaldorMessageHandler (deviceID, address, port, frame, length);
    });
}

void XTCPTaldorClientConnection::xsendKeepAlive()
{
    if (! XtryAddConnectionReference())
        return;

    if (asynchronous)
    {
        XsendMessage (keepAlive.getData(), (uint32) keepAlive.getSize());
    }
    else
    {
        // The reply is handed on after the send lock was let go, so that a listener may use
        // the connection.
        MemoryBlock reply;
        uint32 replyLength = 0;

        if (XsendMessageAndGetReply (keepAlive.getData(), (uint32) keepAlive.getSize(), reply, replyLength,
                                     settings.keepAliveReplyBudgetMs) > 0)
            xdeliver (reply, replyLength);
    }

    XremoveConnectionReference();
}

void XTCPTaldorClientConnection::xrun()
{
    if (! xcanRun())
        return;

    MemoryBlock block (C_frameBlockSize, true);
    int shrinkCountdown = -1;
    auto nextKeepAlive = Time::getMillisecondCounterHiRes();  // the first pass sends one at once
    int handle = -1;  // the socket the thread waits for, taken as its last read ended

    while (! threadShouldExit() && ! closed)
    {
        bool arrived = false;

        try
        {
            if (asynchronous && XtryAddConnectionReference())
            {
                uint32 length = 0;
                int result = 0;
                const auto sizeBefore = block.getSize();
                {
                    // What is there, without waiting for more.
                    const XTicketLock::ScopedLockType guard (sendLock);
                    result = xreadNextMessage (block, length, 0, true);
                    handle = socket != nullptr ? socket->getRawSocketHandle() : -1;
                }

                if (block.getSize() != sizeBefore)
                    shrinkCountdown = C_shrinkAfterPasses;

                if (result > 0)
                {
                    arrived = true;
                    xdeliver (block, length);
                }

                XremoveConnectionReference();
            }

            const auto now = Time::getMillisecondCounterHiRes();

            // Nothing goes out on a connection whose peer has closed: a failed send would drop
            // what it still holds to read.
            if (keepAlive.getSize() > 0 && now >= nextKeepAlive && ! xisFinishing())
            {
                nextKeepAlive = now + settings.keepAliveIntervalMs;
                xsendKeepAlive();
            }

            if (shrinkCountdown >= 0 && --shrinkCountdown <= 0)
            {
                shrinkCountdown = -1;

                if (block.getSize() > C_frameBlockSize)
                    block.setSize (C_frameBlockSize);
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XTCPTaldorClientConnection->run: Exception detected! Skipping message...");
        }

        if (arrived || closed)
            continue;

        if (! asynchronous)
        {
            if (! xisFinishing())
                wait (settings.readWaitMs);

            continue;
        }

        // With no lock held, until bytes come (at once while it finishes reading after the peer's
        // close), the wake, or the next keep-alive is due: meanwhile a send has the connection to
        // itself. A released connection reads no more, so its socket is not waited for.
        const auto untilKeepAlive = keepAlive.getSize() > 0 ? nextKeepAlive - Time::getMillisecondCounterHiRes()
                                                            : (double) settings.readWaitMs;
        wake.XwaitFor (XisActive() ? handle : -1, (int) jlimit (0.0, (double) settings.readWaitMs, std::ceil (untilKeepAlive)));
    }
}
