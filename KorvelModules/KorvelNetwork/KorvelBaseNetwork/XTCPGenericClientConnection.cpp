#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPGenericClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XTCPGenericClientConnection::XTCPGenericClientConnection (String& remoteAddress, int remotePort,
                                                          const XGenericProtocolDescription* protocol,
                                                          const XTCPGenericClientSettings& clientSettings,
                                                          const XGenericProtocolOwner& owner)
    : XTCPReadingConnection ("TCP_Generic_" + String (remotePort), "XTCPGenericClientConnection", remoteAddress,
                             remotePort, clientSettings.connectTimeoutMs, clientSettings.readWaitMs,
                             clientSettings.readPauseMs, "XTCPClientConnection", clientSettings.handOnWaitMs),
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
                                                          unsigned int capacity, const XReplyApply& apply)
{
    PALVET_ASSERT_NOT_MESSAGE_THREAD ("generic TCP send with reply");
    // Inside a hand-on of this connection the device's next messages wait anyway: no turn.
    const bool inTurn = apply != nullptr && ! xisHandingOnHere();
    uint64 turn = 0;
    const int result = xexchange (data, length, reply, capacity, inTurn ? &turn : nullptr);

    if (result <= 0)
        return result;

    // What the connections this one replaced still hand on was sent before the reply: the
    // reply goes back to its caller (who applies it) only after it, with the send lock let go.
    XawaitPredecessors();

    if (apply != nullptr)
    {
        const std::unique_ptr<XTCPHandOnTurn> handOn (inTurn ? new XTCPHandOnTurn (*this, turn, "XsendMessageAndGetReply", false)
                                                             : nullptr);
        apply (static_cast<const unsigned char*> (reply), result);
    }

    return result;
}

int XTCPGenericClientConnection::xexchange (const void* data, unsigned int length, void* reply, unsigned int capacity,
                                            uint64* turn)
{
    const XTicketLock::ScopedLockType guard (sendLock);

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

    if (! XsendMessage (data, length))
    {
        XcloseConnection();
        XLogger::Xlog (XLogLevelError, "XTCPGenericClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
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
        XcloseConnection();
        XLogger::Xlog (XLogLevelError, "XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");
        return -1;
    }

    if (turn != nullptr)
        *turn = xtakeTurn();

    return result;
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

        if (left <= 0 || closed || threadShouldExit() || socket == nullptr)
            break;

        uint32 room = 0;
        auto* space = framer.XgetFreeSpace (room);
        const int count = xread (space, (int) room, (int) jmin ((int64) settings.readWaitMs, left));

        if (count < 0)
        {
            XLogger::Xlog (XLogLevelWarning, "XTCPGenericClientConnection::xreadNextMessage: Connection to " + address + ":"
                                             + String (port) + " closed by the remote host.");
            framer.XdropAll();
            XcloseConnection();
            return -1;
        }

        if (count > 0)
            framer.XaddReceivedBytes ((uint32) count, Time::getMillisecondCounter());
    }

    framer.XdropIfSilentLogged (Time::getMillisecondCounter(), settings.partialFrameSilenceMs, className);
    return -1;
}
