#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessorFactory.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelUtility/XLogger.h"

XTCPServer::XTCPServer (int portToOpen, XNetworkProtocol protocolToServe, bool& ok, const XTCPServerSettings& serverSettings)
    : Thread ("TCP Server Thread :" + String (portToOpen)),
      port (portToOpen),
      protocol (protocolToServe),
      processorIdleTimeout (serverSettings.processorIdleTimeoutMs),
      settings (serverSettings)
{
    XLogger::Xlog (XLogLevelError, "XTCPServer->XTCPServer: In New XTCPServer before new Streaming Socket port : " + String (port));
    listeningSocket = std::make_unique<StreamingSocket>();

    XLogger::Xlog (XLogLevelError, "XTCPServer->XTCPServer: Trying to Listen on Port : " + String (port));
    ok = false;

    for (int attemptsLeft = settings.listenAttempts; attemptsLeft > 0 && ! ok; --attemptsLeft)
    {
        if (listeningSocket->createListener (port))
        {
            if (port == 0)
                port = listeningSocket->getBoundPort();  // the one the system chose

            XLogger::Xlog (XLogLevelError, "XTCPServer->XTCPServer: Port listen successful on Port : " + String (port));
            ok = true;
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "XTCPServer->XTCPServer: ****** Listen failed on Port : " + String (port)
                                           + "  retry count : " + String (attemptsLeft));
            listeningSocket->close();
            Thread::sleep (settings.listenRetryPauseMs);
        }
    }

    XLogger::Xlog (XLogLevelError, "XTCPServer->XTCPServer: Server setup completed on Port : " + String (port)
                                   + (ok ? "  SUCCESSFUL" : " *** FAILED ***"));
}

XTCPServer::~XTCPServer()
{
    listeningSocket->close();
}

void XTCPServer::run()
{
    // A server stopped before its thread came up stays stopped.
    stopFlag = stopRequested.load();
    XLogger::Xlog (XLogLevelError, "XTCPServer->run: starting TCP Server processing for port " + String (port));

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    while (! threadShouldExit() && ! stopFlag)
    {
        try
        {
            XLogger::Xlog (XLogLevelError, "XTCPServer->run: waiting for new connection from port " + String (port));
            std::unique_ptr<StreamingSocket> accepted (listeningSocket->waitForNextConnection());
            XLogger::Xlog (XLogLevelError, "XTCPServer->run: detected new connection from port " + String (port));

            if (accepted == nullptr)
            {
                // A closed listener gives nothing at once; do not spin on it.
                if (! listeningSocket->isConnected())
                    wait (settings.wakeConnectTimeoutMs);
                continue;
            }

            if (stopFlag)
                continue;  // the local connection of XstopServer; dropped here

            int count = 0;
            {
                const ScopedLock guard (lock);
                count = processors.size();
            }

            if (count >= settings.maxProcessors)
            {
                XLogger::Xlog (XLogLevelError, "XTCPServer->run: Connection limit of " + String (settings.maxProcessors)
                                               + " reached on port " + String (port) + ". Connection from "
                                               + accepted->getHostName() + " refused.");
                continue;
            }

            auto* rawSocket = accepted.get();

            if (auto* processor = xcreateProcessor (rawSocket))
            {
                accepted.release();  // the processor owns it now
                processor->startThread();
                processor->XmarkStarted();
            }
            else
            {
                XLogger::Xlog (XLogLevelError, "XTCPServer->run: Cannot create TCP Processor on port " + String (port));
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XTCPServer->run: Exception detected! Skipping message...");
        }
    }

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    XLogger::Xlog (XLogLevelError, "XTCPServer->run: Stopped TCP Server Thread on port " + String (port));
}

XTCPProcessor* XTCPServer::xcreateProcessor (StreamingSocket* socket)
{
    auto* processor = XTCPProcessorFactory::XcreateProcessor (protocol, socket, this);

    if (processor == nullptr)
        return nullptr;

    {
        const ScopedLock guard (lock);
        processors.add (processor);
    }

    serverListeners.Xcall ([&] (XServerListener& listener)
    {
        listener.XtcpConnectionCreatedHandler (processor, processor->XgetLocalPort());
    });

    return processor;
}

void XTCPServer::xremoveProcessor (XTCPProcessor* processor)
{
    if (processor == nullptr)
        return;

    XLogger::Xlog (XLogLevelDebug, "XTCPServer->xremoveProcessor: Removing processor from TCP Server");
    {
        const ScopedLock guard (lock);
        processors.removeAllInstancesOf (processor);
    }
    Logger::outputDebugString ("TCP server detected processor timeout and remove it");

    serverListeners.Xcall ([&] (XServerListener& listener)
    {
        listener.XtcpConnectionRemovedHandler (processor, processor->XgetLocalPort());
    });

    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
}

void XTCPServer::XtimerCallback()
{
    const ScopedLock guard (lock);
    const int timeout = processorIdleTimeout;

    if (timeout <= 0)
        return;

    // Every processor is looked at once per tick, also when others are retired in it.
    const auto snapshot = processors;

    for (auto* processor : snapshot)
        if (processor->XcheckAndCloseIdleProcessor (1000, timeout))
            xremoveProcessor (processor);
}

void XTCPServer::XstopServer()
{
    Array<XTCPProcessor*> stopping;
    {
        const ScopedLock guard (lock);
        stopping.swapWith (processors);
        stopRequested = true;
        stopFlag = true;
    }

    // The waits run without the server lock, so that a processor thread that sends through
    // this server at this moment does not hold up its own end.
    for (auto* processor : stopping)
    {
        processor->XstopProcessor();

        if (XNetworkIO::XstopThread (processor, settings.processorStopWaitMs))
        {
            delete processor;
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "XTCPServer->XstopServer: Processor on port " + String (port)
                                           + " did not stop in time. Handed to clean-up.");
            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
        }
    }

    StreamingSocket wakeUp;
    if (wakeUp.connect ("127.0.0.1", port, settings.wakeConnectTimeoutMs))
        wakeUp.close();
}

int XTCPServer::XgetProcessorCount()
{
    const ScopedLock guard (lock);
    return processors.size();
}

bool XTCPServer::XsendMessageToAllConnections (void* data, unsigned int length)
{
    const ScopedLock guard (lock);
    bool allSent = true;

    for (auto* processor : processors)
        allSent = processor->XsendMessage (data, length) && allSent;

    return allSent;
}

bool XTCPServer::XsendMessageToConnection (int connectionID, void* data, unsigned int length)
{
    const ScopedLock guard (lock);

    for (auto* processor : processors)
        if (processor->XgetConnectionID() == connectionID)
            return processor->XsendMessage (data, length);

    return false;
}

void XTCPServer::XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result)
{
    serverListeners.Xcall ([&] (XServerListener& listener)
    {
        listener.XtcpMessageHandler (connectionID, request, requestLength, reply, replyLength, result);
    });
}

void XTCPServer::XincomingUDPMessageHandler (MemoryBlock&, unsigned int, unsigned char*)
{
    XLogger::Xlog (XLogLevelError, "XTCPServer->XincomingUDPMessageHandler: Unexpected UDP message");
}
