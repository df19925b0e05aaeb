#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr int C_clearChunk = 100;
}

void XSecretRange::XdumpMasked (const String& label, const unsigned char* data, unsigned int size) const
{
    if (XisEmpty() || data == nullptr)
    {
        XUtility::XdumpBuffer (label, data, size);
        return;
    }

    String text (label);

    for (unsigned int index = 0; index < size; ++index)
        text << (Xcovers (index) ? String ("** ") : String::toHexString ((int) data[index]).paddedLeft ('0', 2) + " ");

    XLogger::XdebugOutput (text);
}

XTCPClientConnection::XTCPClientConnection (String& remoteAddress, int remotePort, const XTCPClientSettings& clientSettings)
    : XTCPPooledConnection ("TCP client connection", "XTCPClientConnection", remoteAddress, remotePort,
                            clientSettings.connectTimeoutMs),
      settings (clientSettings)
{
}

bool XTCPClientConnection::XsendMessage (const void* data, unsigned int length, XSecretRange secret)
{
    return xsendWithRetries (data, length,
                             { settings.sendAttempts, settings.writeWaitMs, settings.connectTimeoutMs,
                               secret.start, secret.length },
                             "TCP");
}

void XTCPClientConnection::xclearPendingInput()
{
    int cleared = (int) surplus.getSize();
    surplus.reset();

    if (socket != nullptr && socket->isConnected())
    {
        unsigned char chunk[C_clearChunk];

        // Bounded, so that a peer that never stops sending cannot hold the request here.
        while (cleared < settings.maxClearedBytes)
        {
            const int count = xread (chunk, C_clearChunk, 0);

            if (count == C_clearChunk)
            {
                XUtility::XdumpBuffer ("read in:", chunk, (unsigned int) count);
                cleared += count;
                continue;
            }

            if (count > 0)
            {
                XUtility::XdumpBuffer ("Final read in:", chunk, (unsigned int) count);
                cleared += count;
            }

            break;
        }
    }

    if (cleared > 0)
        XLogger::XdebugOutput ("Clearing total : " + String (cleared) + "Bytes");
}

bool XTCPClientConnection::xtakeReplyBytes (const unsigned char* bytes, unsigned int count, unsigned char* reply,
                                            unsigned int& received, bool stopAtTerminator, unsigned char terminator)
{
    unsigned int take = count;
    bool complete = false;

    if (stopAtTerminator)
    {
        for (unsigned int index = 0; index < count; ++index)
        {
            if (bytes[index] == terminator)
            {
                take = index + 1;
                complete = true;
                break;
            }
        }
    }

    if (reply + received != bytes)
        memmove (reply + received, bytes, take);

    received += take;

    if (take < count)
    {
        MemoryBlock rest (bytes + take, count - take);
        rest.append (surplus.getData(), surplus.getSize());
        surplus.swapWith (rest);
    }

    return complete;
}

int XTCPClientConnection::xsendRequest (const void* request, unsigned int requestLength, bool clearPendingInput,
                                        XSecretRange secret, const char* caller)
{
    if (! active)
    {
        XLogger::Xlog (XLogLevelError, String (caller) + ": Connective already inactive. Waiting for cleanup");
        return 0;
    }

    // Work stopped while it waited for the connection (another request held it) sends nothing.
    if (XStopToken::XcurrentIsStopped())
        return 0;

    if (clearPendingInput)
        xclearPendingInput();

    if (! XsendMessage (request, requestLength, secret))
    {
        XcloseConnection();
        XLogger::Xlog (XLogLevelError, String (caller) + ": Send Failure: Abort Read!");
        return -1;
    }

    return 1;
}

int XTCPClientConnection::xfailReply (const void* request, unsigned int requestLength, const unsigned char* reply,
                                      unsigned int received, XSecretRange secret, XSecretRange replySecret, const char* caller)
{
    XLogger::Xlog (XLogLevelError, String (caller) + ": Timeout on waiting for remote reply. Only "
                                   + String (received) + " bytes read");
    secret.XdumpMasked ("Command Send :", static_cast<const unsigned char*> (request), requestLength);
    replySecret.XdumpMasked ("Byte Read :", reply, received);
    XcloseConnection();
    return (int) received;
}

int XTCPClientConnection::xstopReply (const char* caller)
{
    // The reply may still come: the stream can no longer be framed, so the connection goes.
    XLogger::Xlog (XLogLevelInfo, String (caller) + ": Stopped while waiting for the remote reply. Connection closed");
    XcloseConnection();
    return -1;
}

int XTCPClientConnection::XsendMessageAndGetReply (const void* request, unsigned int requestLength, void* replyBuffer,
                                                   unsigned int replyCapacity, bool clearPendingInput,
                                                   bool stopAtTerminator, unsigned char terminator, XSecretRange secret)
{
    PALVET_ASSERT_NOT_MESSAGE_THREAD ("TCP send with reply");
    const XTicketLock::ScopedLockType guard (sendLock);
    const char* caller = "XTCPClientConnection->XsendMessageAndGetReply";
    const int sent = xsendRequest (request, requestLength, clearPendingInput, secret, caller);

    if (sent <= 0)
        return sent;

    auto* reply = static_cast<unsigned char*> (replyBuffer);
    unsigned int received = 0;
    bool complete = false;

    try
    {
        // Bytes kept from the previous exchange come first.
        if (surplus.getSize() > 0 && replyCapacity > 0)
        {
            MemoryBlock kept;
            kept.swapWith (surplus);
            const auto fromKept = (unsigned int) jmin ((size_t) replyCapacity, kept.getSize());
            complete = xtakeReplyBytes (static_cast<const unsigned char*> (kept.getData()), fromKept, reply, received,
                                        stopAtTerminator, terminator);

            if (fromKept < kept.getSize())
                surplus.append (static_cast<const char*> (kept.getData()) + fromKept, kept.getSize() - fromKept);
        }

        int lastReadResult = 0;
        int waited = 0;

        while (received < replyCapacity && lastReadResult >= 0 && ! complete && waited < settings.replyBudgetMs)
        {
            if (XStopToken::XcurrentIsStopped())
                return xstopReply (caller);

            lastReadResult = xread (reply + received, (int) (replyCapacity - received), settings.replyWaitStepMs);

            if (lastReadResult > 0)
                complete = xtakeReplyBytes (reply + received, (unsigned int) lastReadResult, reply, received,
                                            stopAtTerminator, terminator);

            if (received < replyCapacity)
            {
                xnoteUse();
                waited += settings.replyWaitStepMs;
            }
        }
    }
    catch (...)
    {
        XcloseConnection();
        XLogger::Xlog (XLogLevelError, "XTCPClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        return -1;
    }

    if (received == replyCapacity || complete)
        return (int) received;

    return xfailReply (request, requestLength, reply, received, secret, {}, caller);
}

int XTCPClientConnection::XsendMessageAndGetSizedReply (const void* request, unsigned int requestLength, void* replyBuffer,
                                                        unsigned int replyCapacity, const XSizedReply& sizing,
                                                        XSecretRange secret, XSecretRange replySecret)
{
    PALVET_ASSERT_NOT_MESSAGE_THREAD ("TCP send with reply");
    const XTicketLock::ScopedLockType guard (sendLock);
    const char* caller = "XTCPClientConnection->XsendMessageAndGetSizedReply";
    const int sent = xsendRequest (request, requestLength, false, secret, caller);

    if (sent <= 0)
        return sent;

    auto* reply = static_cast<unsigned char*> (replyBuffer);
    unsigned int received = 0;
    int waited = 0;
    bool stopped = false;

    // Reads until `wanted` bytes are there, the peer closes, the budget is spent or the work that
    // waits is stopped.
    auto fill = [&] (unsigned int wanted)
    {
        const auto kept = (unsigned int) jmin ((size_t) (wanted - received), surplus.getSize());

        if (kept > 0)
        {
            memcpy (reply + received, surplus.getData(), kept);
            surplus.removeSection (0, kept);
            received += kept;
        }

        while (received < wanted && waited < settings.replyBudgetMs)
        {
            if (XStopToken::XcurrentIsStopped())
            {
                stopped = true;
                break;
            }

            const int count = xread (reply + received, (int) (wanted - received), settings.replyWaitStepMs);

            if (count < 0)
                break;

            received += (unsigned int) count;

            if (received < wanted)
            {
                xnoteUse();
                waited += settings.replyWaitStepMs;
            }
        }

        return received == wanted;
    };

    if (sizing.headerSize == 0 || sizing.headerSize > replyCapacity || ! sizing.frameSize || ! fill (sizing.headerSize))
        return stopped ? xstopReply (caller) : xfailReply (request, requestLength, reply, received, secret, replySecret, caller);

    const int64 frameSize = sizing.frameSize (reply);

    if (frameSize < (int64) sizing.headerSize || frameSize > (int64) replyCapacity)
    {
        XLogger::Xlog (XLogLevelError, String (caller) + ": Reply of " + String (frameSize) + " bytes announced for a buffer of "
                                       + String (replyCapacity) + " bytes, or no reply. Connection closed!");
        replySecret.XdumpMasked ("Byte Read :", reply, received);
        XcloseConnection();
        return (int) received;
    }

    if (fill ((unsigned int) frameSize))
        return (int) received;

    return stopped ? xstopReply (caller) : xfailReply (request, requestLength, reply, received, secret, replySecret, caller);
}
