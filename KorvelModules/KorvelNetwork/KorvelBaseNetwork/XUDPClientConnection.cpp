#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

const String XUDPClientConnection::C_broadcastIP ("255.255.255.255");
const String XUDPClientConnection::C_emptyInterfaceIP;

XUDPClientConnection::XUDPClientConnection (const String& remoteAddress, const String& localInterface, int remotePort,
                                            int localPort, const XUDPClientSettings& clientSettings)
    : address (remoteAddress),
      interfaceAddress (localInterface),
      port (remotePort),
      settings (clientSettings)
{
    const ScopedLock guard (connectionLock);
    socket = std::make_unique<DatagramSocket> (true);

    const bool bound = socket->setEnablePortReuse (true)
                         && (interfaceAddress.isNotEmpty() ? socket->bindToPort (localPort, interfaceAddress)
                                                           : socket->bindToPort (localPort));

    if (bound)
        active = true;
    else
        XLogger::Xlog (XLogLevelError, "XUDPClientConnection::XUDPClientConnection: Error binding to local port : " + String (localPort));
}

XUDPClientConnection::~XUDPClientConnection()
{
    const ScopedLock guard (connectionLock);
    socket.reset();
}

void XUDPClientConnection::XaddConnectionReference()
{
    const ScopedLock guard (referenceLock);
    ++referenceCount;
}

void XUDPClientConnection::XremoveConnectionReference()
{
    const ScopedLock guard (referenceLock);
    --referenceCount;
}

void XUDPClientConnection::XcloseConnection()
{
    const ScopedLock guard (connectionLock);
    socket.reset();
}

void XUDPClientConnection::XinactivateConnection()
{
    const ScopedLock guard (connectionLock);
    XcloseConnection();
    active = false;
}

bool XUDPClientConnection::XcheckAndCloseIdleClient (int elapsed, int timeout)
{
    const ScopedLock guard (connectionLock);
    {
        const ScopedLock references (referenceLock);
        if (referenceCount > 0)
            return false;
    }

    if (! active)
        return true;

    idleTime += elapsed;

    if (idleTime > timeout)
    {
        XinactivateConnection();
        return true;
    }

    return false;
}

bool XUDPClientConnection::XsendMessage (const void* data, unsigned int length)
{
    if (length > C_maxDatagramSize)
    {
        XLogger::Xlog (XLogLevelError, "XUDPClientConnection->XsendMessage: Message size \"" + String (length)
                                       + "\" exceed system maximum of \"" + String (C_maxDatagramSize) + "\"");
        return false;
    }

    const ScopedLock guard (connectionLock);

    if (! active)
    {
        XLogger::Xlog (XLogLevelError, "XUDPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    idleTime = 0;
    int lastResult = 0;
    const String target = address + ":" + String (port) + " to interface : " + interfaceAddress;
    const auto mark = XStopToken::XMark::XofCurrentWork();
    String failure;
    bool refused = false;

    try
    {
        if (XNetworkIO::XwriteDatagram (socket.get(), address, port, data, length, settings.writeWaitMs, lastResult, 0, &refused))
            return true;

        failure = "XUDPClientConnection->XsendMessage: Error writing UDP message to " + target + " : error=" + String (lastResult);
    }
    catch (...)
    {
        failure = "XUDPClientConnection->XsendMessage: Exception writing UDP message to " + target + " : error=" + String (lastResult);
    }

    // A wait for the socket that the stop of the sending work ended leaves the socket as it was;
    // a datagram the system refused is the socket's fault, stopped or not.
    if (XNetworkIO::XisStoppedSend (mark, refused, "XUDPClientConnection->XsendMessage", address, port))
        return false;

    XLogger::Xlog (XLogLevelError, failure);
    XinactivateConnection();
    XLogger::Xlog (XLogLevelError, "XUDPClientConnection->XsendMessage: Error sending to UDP port " + target
                                   + "!! Inactivating the connection.");
    return false;
}

int XUDPClientConnection::XgetBoundPort() const
{
    return socket != nullptr ? socket->getBoundPort() : -1;
}
