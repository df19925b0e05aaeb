#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPCabrelonServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    // Bytes of a frame appear in the log as signed decimal numbers (-128 to 127).
    String xsignedByte (unsigned char byte)
    {
        return String ((int) (signed char) byte);
    }

    String xquoted (const String& text)
    {
        return "\"" + text + "\"";
    }
}

XUDPCabrelonServer::XUDPCabrelonServer (int portToBind, bool& ok, const XUDPServerSettings& serverSettings)
    : XUDPServer (portToBind, ok, serverSettings)
{
}

void XUDPCabrelonServer::run()
{
    if (! xbeginReceiveLoop ("XUDPCabrelonServer"))
        return;

    while (xshouldContinue())
    {
        try
        {
            int datagramLength = 0;
            XDatagramSource source;
            const int count = XNetworkIO::XreadDatagram (socket.get(), datagram.get(), (int) C_maxDatagramSize,
                                                         settings.receiveWaitMs, datagramLength, &source);

            if (count < 0)
                wait (settings.receiveWaitMs);  // a lasting error must not spin
            else if (count > 0 && ! stopFlag)
                xhandleDatagram (count, source);
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XUDPCabrelonServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}

void XUDPCabrelonServer::xhandleDatagram (int count, const XDatagramSource& source)
{
    const auto* frame = datagram.get();

    if (frame[0] != XCabrelonMessage::C_startByte)
    {
        XLogger::Xlog (XLogLevelDebug, "XUDPCabrelonServer->run: Invalid Start Byte Read " + xquoted (xsignedByte (frame[0]))
                                       + ". Ignore message.");
        return;
    }

    // A datagram too short to hold the length field is short of those three bytes. An extended
    // frame (length 0xFFFF) never fits a datagram and is short too.
    const int headerSize = (int) XCabrelonMessage::C_lengthOffset + 2;
    const int frameSize = count < headerSize
                            ? headerSize
                            : (int) XCabrelonPayload::XreadUInt16 (frame + XCabrelonMessage::C_lengthOffset) + 2;

    if (count < frameSize)
    {
        XLogger::Xlog (XLogLevelDebug, "XUDPCabrelonServer->run: Message buffer " + xquoted (String (count))
                                       + " shorter than expected message size " + xquoted (String (frameSize))
                                       + ". Ignore message.");
        return;
    }

    if (frame[frameSize - 1] != XCabrelonMessage::C_endByte)
    {
        XLogger::Xlog (XLogLevelDebug, "XUDPCabrelonServer->run: Unexpected stop byte " + xquoted (xsignedByte (frame[frameSize - 1]))
                                       + ". Ignore message.");
        return;
    }

    if (xisFilteredOut (XNetworkProtocolCabrelon, datagram.get(), (unsigned int) frameSize))
        return;

    if (! xassignProcessor (XNetworkProtocolCabrelon, frame, (unsigned int) frameSize, source))
        XLogger::Xlog (XLogLevelDebug, "XUDPCabrelonServer->run: Error Processing UDP message. Skipped!");
}
