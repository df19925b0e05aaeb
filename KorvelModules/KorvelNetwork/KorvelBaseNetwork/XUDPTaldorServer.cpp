#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPTaldorServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XUDPTaldorServer::XUDPTaldorServer (int portToBind, bool& ok, const XUDPServerSettings& serverSettings)
    : XUDPServer (portToBind, ok, serverSettings)
{
}

void XUDPTaldorServer::run()
{
    if (! xbeginReceiveLoop ("XUDPTaldorServer"))
        return;

    HeapBlock<unsigned char> datagram (C_maxDatagramSize);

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
            else if (datagramLength > (int) C_maxDatagramSize)
                XLogger::Xlog (XLogLevelDebug, "XUDPTaldorServer->run: Datagram of " + String (datagramLength) + " bytes from "
                                               + source.address + " larger than " + String (C_maxDatagramSize)
                                               + " bytes. Dropped!");
            else if (count > 0 && ! stopFlag)
                xhandleDatagram (datagram.get(), (uint32) count, source);
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XUDPTaldorServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}

void XUDPTaldorServer::xhandleDatagram (const unsigned char* data, uint32 length, const XDatagramSource& source)
{
    framer.XdropAll();
    framer.XappendBytes (data, length);

    const unsigned char* frame = nullptr;
    uint32 frameLength = 0;

    while (framer.XfindFrame (frame, frameLength) == KorvelTaldorFramerFrame)
    {
        if (! xisFilteredOut (XNetworkProtocolTaldor, const_cast<unsigned char*> (frame), frameLength)
              && ! xassignProcessor (XNetworkProtocolTaldor, frame, frameLength, source))
            XLogger::Xlog (XLogLevelDebug, "XUDPTaldorServer->run: Error Processing UDP message. Skipped!");

        framer.XconsumeFrame();
    }

    // What is left is the start of a message that this datagram cut short.
    framer.XdropAll();
}
