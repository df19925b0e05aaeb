#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

XTCPGenericClientConnection::XTCPGenericClientConnection (String& remoteAddress, int remotePort,
                                                          const XGenericProtocolDescription* protocol,
                                                          const XTCPGenericClientSettings& clientSettings,
                                                          const XGenericProtocolOwner& owner)
    : XTCPReadingConnection ("TCP_Generic_" + String (remotePort), "XTCPGenericClientConnection", remoteAddress,
                             remotePort, clientSettings.connectTimeoutMs, clientSettings.readPauseMs,
                             "XTCPClientConnection"),
      description (protocol),
      protocolOwner (owner),
      settings (clientSettings),
      framer (protocol)
{
    if (description == nullptr)
    {
        if (active)
        {
            XLogger::Xlog (XLogLevelError, "XTCPGenericClientConnection->XTCPClientConnection: Null framing type! Abort!");
            XcloseConnection();
        }

        return;
    }

    if (active)
        XGenericFramer::XcheckFraming (description, "XTCPGenericClientConnection->XTCPClientConnection");
}

bool XTCPGenericClientConnection::XsendMessage (const void* data, unsigned int length)
{
    return xsendWithRetries (data, length, { settings.sendAttempts, settings.writeWaitMs, settings.connectTimeoutMs },
                             "Generic TCP");
}

int XTCPGenericClientConnection::XsendMessageAndGetReply (const void* data, unsigned int length, void* reply,
                                                          unsigned int capacity, const XReplyReader& read)
{
    PALVET_ASSERT_NOT_MESSAGE_THREAD ("generic TCP send with reply");
    const int result = xexchange (data, length, reply, capacity, read);
    // What the exchange queued goes on at once, not after the thread's pause.
    xwakeForHandOns();
    return result;
}

int XTCPGenericClientConnection::xexchange (const void* data, unsigned int length, void* reply, unsigned int capacity,
                                            const XReplyReader& read)
{
    // Work stopped while it waited for the connection (another caller's exchange held it) sends
    // nothing; the wait ends at the stop.
    const XStopToken::XLockUnlessStopped guard (sendLock);

    if (! guard.isHeld() || XStopToken::XcurrentIsStopped())
    {
        XLogger::Xlog (XLogLevelInfo, "XTCPGenericClientConnection->XsendMessageAndGetReply: Stopped before the request to "
                                      + address + ":" + String (port) + " went out; nothing sent");
        return -1;
    }

    if (! active)
    {
        XLogger::Xlog (XLogLevelError, "XTCPGenericClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup");
        return -1;
    }

    // No reply can ever be framed: waiting for one would only hold the caller.
    if (! framer.XcanFrame())
    {
        XLogger::Xlog (XLogLevelError, "XTCPGenericClientConnection->XsendMessageAndGetReply: Framing type "
                                       + String (framer.XgetFrameType()) + " reads no reply. Abort!");
        return -1;
    }

    // What came before the request is no reply to it.
    xqueueWaitingMessages (false);

    if (! XsendMessage (data, length))
    {
        XcloseConnection();
        XLogger::Xlog (XStopToken::XfailureLevel(), "XTCPGenericClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
        return -1;
    }

    int result = -1;

    try
    {
        result = xreadNextMessage (static_cast<unsigned char*> (reply), capacity, settings.replyTimeoutMs);
    }
    catch (...)
    {
        XcloseConnection();
        XLogger::Xlog (XLogLevelError, "XTCPGenericClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        return -1;
    }

    if (result < 1)
    {
        // The reply may still come, and would be taken for the next request's: the connection goes.
        XcloseConnection();

        if (XStopToken::XcurrentIsStopped())
            XLogger::Xlog (XLogLevelInfo, "XTCPGenericClientConnection->XsendMessageAndGetReply: Stopped while waiting for the "
                                          "remote reply. Connection closed");
        else
            XLogger::Xlog (XLogLevelError, "XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");

        return -1;
    }

    if (read != nullptr)
        if (auto apply = read (static_cast<const unsigned char*> (reply), result))
            xqueueApply (std::move (apply));

    // Whole messages that came with the reply follow it, so that the thread's wake only hands on.
    xqueueWaitingMessages (false);
    return result;
}

bool XTCPGenericClientConnection::xqueueWaitingMessages (bool lookForEnd)
{
    // What waits in the socket now, and no more: a device that keeps sending holds up no request,
    // nor the thread's read.
    int64 waiting = XNetworkIO::XgetPendingInputSize (socket.get());
    bool look = lookForEnd;
    unsigned char message[C_receiveBufferSize];

    for (;;)
    {
        const int framed = framer.XnextFrame (message, (uint32) sizeof (message), className);

        if (framed > 0)
            xqueueMessage (message, (unsigned int) framed);

        // A message too long for the area was dropped (logged): the next may follow it.
        if (framed != 0)
            continue;

        if (waiting <= 0 && ! look)
            return true;

        // The look for the end reads whatever is there by then: one read is one message of
        // the IP framing, so it takes all the room.
        look = false;
        uint32 room = 0;
        auto* space = framer.XgetFreeSpace (room);
        const int count = xread (space, (int) (waiting > 0 ? jmin ((int64) room, waiting) : (int64) room), 0);

        // Nothing more: a caller's exchange may have taken it.
        if (count == 0)
            return true;

        // The peer has gone (a caller's send and read find it out too).
        if (count < 0)
            return false;

        waiting -= count;
        framer.XaddReceivedBytes ((uint32) count, Time::getMillisecondCounter());
    }
}

void XTCPGenericClientConnection::xendedByPeer()
{
    XLogger::Xlog (XLogLevelWarning, "XTCPGenericClientConnection::xreadNextMessage: Connection to " + address + ":"
                                     + String (port) + " closed by the remote host.");
    framer.XdropAll();
    XcloseConnection();
}

void XTCPGenericClientConnection::xreadWaiting()
{
    if (socket == nullptr || closed)
        return;

    if (! xqueueWaitingMessages (true))
    {
        xendedByPeer();
        return;
    }

    // A message begun stays held, unless nothing more of it came for the silence.
    framer.XdropIfSilentLogged (Time::getMillisecondCounter(), settings.partialFrameSilenceMs, className);
}

int XTCPGenericClientConnection::xreadNextMessage (unsigned char* destination, unsigned int capacity, int timeoutMs)
{
    // A whole message held from an earlier read comes first. The wait is one deadline for the
    // whole message: bytes that trickle in never extend it, so a device sending a byte now and
    // then cannot hold the caller (a command's worker, or the send lock) past it.
    const uint32 started = Time::getMillisecondCounter();

    for (;;)
    {
        const int framed = framer.XnextFrame (destination, capacity, className);

        if (framed != 0)
            return framed;

        const int64 left = (int64) timeoutMs - (int64) (Time::getMillisecondCounter() - started);

        // A caller's read ends at the stop of its work (XStopToken); the thread's never does.
        if (left <= 0 || closed || threadShouldExit() || socket == nullptr || XStopToken::XcurrentIsStopped())
            break;

        uint32 room = 0;
        auto* space = framer.XgetFreeSpace (room);
        const int count = xread (space, (int) room, (int) jmin ((int64) settings.readWaitMs, left));

        if (count < 0)
        {
            xendedByPeer();
            return -1;
        }

        if (count > 0)
            framer.XaddReceivedBytes ((uint32) count, Time::getMillisecondCounter());
    }

    framer.XdropIfSilentLogged (Time::getMillisecondCounter(), settings.partialFrameSilenceMs, className);
    return -1;
}
