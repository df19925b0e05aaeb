#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPGenericServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    constexpr unsigned int C_messageSize = 1024;
}

XUDPGenericServer::XUDPGenericServer (String& address, int portToBind, const XGenericProtocolDescription* protocol,
                                      bool& ok, const XUDPGenericServerSettings& serverSettings,
                                      const XGenericProtocolOwner& owner)
    : XUDPServer (portToBind, ok, serverSettings.server),
      deviceAddress (address),
      givenPort (portToBind),
      description (protocol),
      protocolOwner (owner),
      genericSettings (serverSettings),
      framer (protocol)
{
    if (ok)
        XGenericFramer::XcheckFraming (description, "XUDPGenericServer->XUDPGenericServer");
}

XUDPGenericServer::~XUDPGenericServer()
{
    xshutDown();

    if (! listeners.XremoveAllAndWait (settings.stopWaitMs))
        XLogger::Xlog (XLogLevelError, "XUDPGenericServer->~XUDPGenericServer: A listener call did not end in time.");
}

void XUDPGenericServer::XremoveGenericMessageListener (XGenericProtocolListener* listener)
{
    listeners.XremoveAndWait (listener, settings.stopWaitMs, "XUDPGenericServer->XremoveGenericMessageListener");
}

int XUDPGenericServer::xreadNextMessage (unsigned char* destination, unsigned int capacity, int timeoutMs)
{
    int waited = 0;

    // A whole message held from an earlier datagram comes first, so two messages of one datagram
    // are delivered one after the other without waiting for another datagram.
    for (;;)
    {
        const int framed = framer.XnextFrame (destination, capacity, "XUDPGenericServer");

        if (framed != 0)
            return framed;

        if (waited >= timeoutMs || ! xshouldContinue())
            break;

        uint32 room = 0;
        auto* space = framer.XgetFreeSpace (room);
        int datagramLength = 0;
        XDatagramSource source;
        const int count = XNetworkIO::XreadDatagram (socket.get(), space, (int) room, settings.receiveWaitMs,
                                                     datagramLength, &source);
        waited += settings.receiveWaitMs;

        if (count < 0)
        {
            wait (settings.receiveWaitMs);  // a lasting error must not spin
            continue;
        }

        if (datagramLength == 0)
            continue;

        if (source.address != deviceAddress)
        {
            XLogger::Xlog (XLogLevelWarning, "XUDPGenericServer->xreadNextMessage: Datagram of " + String (datagramLength)
                                             + " bytes from " + source.address + ":" + String (source.port)
                                             + " on port " + String (givenPort) + " is not from the device "
                                             + deviceAddress + ". Dropped!");
            continue;
        }

        if (datagramLength > count)
        {
            XLogger::Xlog (XLogLevelError, "XUDPGenericServer->xreadNextMessage: Datagram of " + String (datagramLength)
                                           + " bytes from " + deviceAddress + " does not fit in the " + String (room)
                                           + " free bytes of the receive area. Dropped!");
            continue;
        }

        framer.XaddReceivedBytes ((uint32) count, Time::getMillisecondCounter());
    }

    framer.XdropIfSilentLogged (Time::getMillisecondCounter(), genericSettings.partialFrameSilenceMs, "XUDPGenericServer");
    return -1;
}

void XUDPGenericServer::run()
{
    if (! xbeginReceiveLoop ("XUDPGenericServer"))
        return;

    unsigned char message[C_messageSize];

    while (xshouldContinue())
    {
        try
        {
            const int count = xreadNextMessage (message, C_messageSize, settings.receiveWaitMs);

            if (count > 0)
            {
                const XHandOns::XCall call (hub->handOns);

                if (! call.hasBegun())
                    break;  // stopped: the message is not handed on

                String from (deviceAddress);
                listeners.XcallUnlessStopped ([&] (XGenericProtocolListener& listener)
                {
                    listener.XgenericMessageHandler (KorvelControlTransportUDP, from, givenPort, message, (unsigned int) count);
                });
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XUDPGenericServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiveLoop();
}
