#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelUtility/XLogger.h"

XUDPServer::XUDPServer (int portToBind, bool& ok, const XUDPServerSettings& serverSettings)
    : Thread ("UDP Server Thread :" + String (portToBind)),
      port (portToBind),
      socket (std::make_unique<DatagramSocket> (false)),
      settings (serverSettings)
{
    ok = socket->setEnablePortReuse (true) && socket->bindToPort (port);

    if (! ok)
    {
        XLogger::Xlog (XLogLevelError, "XUDPServer->XUDPServer: Cannot create datagram and bind to port " + String (port) + ". Abort!");
        socket.reset();
    }
    else
    {
        port = socket->getBoundPort();  // the one the system chose when asked for port 0
        // As XTCPServer: after the port's old server's calls in progress.
        XServerListenerHub::XtakePort (hub, XServerListenerHub::XPortKind::udp, port);
    }
}

XUDPServer::~XUDPServer()
{
    xshutDown();
}

void XUDPServer::xshutDown()
{
    // An owner that did not stop the server leaves no processor calling into it.
    hub->handOns.XstopRun();
    stopRequested = true;
    stopFlag = true;

    while (! XNetworkIO::XstopThread (this, settings.stopWaitMs))
        XLogger::Xlog (XLogLevelError, "XUDPServer->xshutDown: Server thread on port " + String (port)
                                       + " did not stop in time. Waiting for it.");

    xretireAllProcessors();

    if (! hub->XstopHandingOn (settings.stopWaitMs))
        XLogger::Xlog (XLogLevelError, "XUDPServer->xshutDown: A listener call on port " + String (port)
                                       + " did not end in time. Listeners detached.");

    if (socket != nullptr)
        socket->shutdown();
}

bool XUDPServer::xbeginReceiveLoop (const String& className)
{
    if (socket == nullptr)
    {
        XLogger::Xlog (XLogLevelError, className + "->run: Not able to run UDP Server Thread on port " + String (port));
        return false;
    }

    // A server stopped before its thread came up stays stopped.
    stopFlag = stopRequested.load();

    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    return true;
}

void XUDPServer::xendReceiveLoop()
{
    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);
}

bool XUDPServer::xisFilteredOut (XNetworkProtocol protocol, void* data, unsigned int length)
{
    if (! messageFilter)
        return false;

    bool drop = false;
    filterListeners.Xcall ([&] (XMessageFilterListener& listener)
    {
        listener.XcheckMessageFilter (protocol, data, length, &drop);
    });
    return drop;
}

void XUDPServer::XstopServer()
{
    if (socket == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XUDPServer->XstopServer: No socket to stop on port " + String (port));
        return;
    }

    hub->handOns.XstopRun();
    xretireAllProcessors();

    // The processors still in a listener call are the clean-up's now, and hold the hub; only the
    // calls of the listeners that their owners delete after the stop are waited for.
    if (! hub->XstopHandingOn (settings.stopWaitMs))
        XLogger::Xlog (XLogLevelError, "XUDPServer->XstopServer: A listener call on port " + String (port)
                                       + " did not end in time. Listeners detached.");
}

void XUDPServer::xretireAllProcessors()
{
    Array<XUDPProcessor*> stopping;
    {
        const ScopedLock guard (lock);
        stopping.swapWith (processors);
        stopRequested = true;
        stopFlag = true;
    }

    for (auto* processor : stopping)
    {
        processor->XstopProcessor();
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
    }
}

bool XUDPServer::xassignProcessor (XNetworkProtocol protocol, const unsigned char* data, unsigned int length,
                                   const XDatagramSource& source)
{
    // Only the receive loop hands messages on, one after the other: the numbers follow the order
    // in which it read them. One count for every server, so that a restarted server goes on
    // from where the one before it ended.
    static std::atomic<uint64> arrivals { 0 };

    const ScopedLock guard (lock);

    if (stopFlag)
        return false;  // stopped meanwhile: no processor is made that the stop would not see

    XDatagramSource numbered (source);
    numbered.arrival = ++arrivals;

    for (auto* processor : processors)
        if (processor->XprocessBuffer (protocol, data, length, numbered))
            return true;

    if (processors.size() >= settings.maxProcessors)
    {
        XLogger::Xlog (XLogLevelDebug, "XUDPServer->xassignProcessor: All " + String (settings.maxProcessors)
                                       + " processors busy on port " + String (port) + ". Message of "
                                       + String (length) + " bytes dropped.");
        return false;
    }

    auto* processor = new XUDPProcessor (hub);
    processor->XprocessBuffer (protocol, data, length, numbered);
    processor->startThread();
    processors.add (processor);
    return true;
}

void XUDPServer::xremoveProcessor (XUDPProcessor* processor)
{
    if (processor == nullptr)
        return;

    processor->XstopProcessor();
    {
        const ScopedLock guard (lock);
        processors.removeAllInstancesOf (processor);
    }
    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
}

void XUDPServer::XtimerCallback()
{
    Array<XUDPProcessor*> retired;
    {
        const ScopedLock guard (lock);

        for (int index = processors.size(); --index >= 0;)
        {
            if (processors.getUnchecked (index)->XcheckAndCloseIdleProcessor (1000, settings.processorIdleTimeoutMs))
                retired.add (processors.removeAndReturn (index));
        }
    }

    for (auto* processor : retired)
    {
        processor->XstopProcessor();
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
    }
}

bool XUDPServer::XsendMessage (String& address, int remotePort, void* data, unsigned int length)
{
    return xsendFromSocket ("XUDPServer", "", address, remotePort, data, length);
}

bool XUDPServer::xsendFromSocket (const String& className, const char* failureTail, const String& address, int remotePort,
                                  const void* data, unsigned int length)
{
    const String caller = className + "->XsendMessage";

    if (length > C_maxDatagramSize)
    {
        XLogger::Xlog (XLogLevelError, caller + ": Message size \"" + String (length)
                                       + "\" exceed system maximum of \"" + String (C_maxDatagramSize) + "\"");
        return false;
    }

    const String target = address + ":" + String (remotePort);
    const auto mark = XStopToken::XMark::XofCurrentWork();
    int lastResult = 0;
    String failure;
    bool refused = false;

    try
    {
        if (XNetworkIO::XwriteDatagram (socket.get(), address, remotePort, data, length, settings.writeWaitMs, lastResult,
                                        settings.nameLookupWaitMs, &refused))
            return true;

        failure = caller + ": Error writing UDP message to " + target + " : error=" + String (lastResult);
    }
    catch (...)
    {
        failure = caller + ": Exception writing UDP message to " + target + " : error=" + String (lastResult);
    }

    if (XNetworkIO::XisStoppedSend (mark, refused, caller, address, remotePort))
        return false;

    XLogger::Xlog (XLogLevelError, failure);
    XLogger::Xlog (XLogLevelError, caller + ": Error sending to UDP port " + target + failureTail);
    return false;
}

int XUDPServer::XgetLocalServerPort() const
{
    return socket != nullptr ? jmax (0, socket->getBoundPort()) : 0;
}

int XUDPServer::XgetProcessorCount()
{
    const ScopedLock guard (lock);
    return processors.size();
}

int XUDPServer::XgetBusyProcessorCount()
{
    const ScopedLock guard (lock);
    int busy = 0;

    for (auto* processor : processors)
        busy += processor->XisBusy() ? 1 : 0;

    return busy;
}

void XUDPServer::XincomingTCPMessageHandler (int, MemoryBlock&, unsigned int, MemoryBlock&, unsigned int*, unsigned char*)
{
    XLogger::Xlog (XLogLevelError, "XUDPServer->XincomingTCPMessageHandler: Unexpected TCP message");
}

void XUDPServer::XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result)
{
    hub->XincomingUDPMessageHandler (datagram, length, result);
}

void XUDPServer::XincomingUDPMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                                 unsigned char* result)
{
    hub->XincomingUDPMessageFromHandler (datagram, length, source, result);
}
