#include "KorvelJuceCoreHeader.h"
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
    XLogger::Xlog (XLogLevelDebug, "XTCPServer->XTCPServer: In New XTCPServer before new Streaming Socket port : " + String (port));
    listeningSocket = std::make_unique<StreamingSocket>();

    XLogger::Xlog (XLogLevelDebug, "XTCPServer->XTCPServer: Trying to Listen on Port : " + String (port));
    ok = false;

    for (int attemptsLeft = settings.listenAttempts; attemptsLeft > 0 && ! ok; --attemptsLeft)
    {
        if (listeningSocket->createListener (port))
        {
            if (port == 0)
                port = listeningSocket->getBoundPort();  // the one the system chose

            XLogger::Xlog (XLogLevelDebug, "XTCPServer->XTCPServer: Port listen successful on Port : " + String (port));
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

    // A start right after a stop of the port's server: this one's listeners are called only once
    // the old one's calls in progress have ended.
    if (ok)
        XServerListenerHub::XtakePort (hub, XServerListenerHub::XPortKind::tcp, port);

    XLogger::Xlog (ok ? XLogLevelDebug : XLogLevelError, "XTCPServer->XTCPServer: Server setup completed on Port : " + String (port)
                                                         + (ok ? "  SUCCESSFUL" : " *** FAILED ***"));
}

XTCPServer::~XTCPServer()
{
    // An owner that did not stop the server leaves no processor calling into it.
    if (! stopRequested || XgetProcessorCount() > 0)
        XstopServer();

    while (! XNetworkIO::XstopThread (this, settings.processorStopWaitMs))
        XLogger::Xlog (XLogLevelError, "XTCPServer->~XTCPServer: Server thread on port " + String (port)
                                       + " did not stop in time. Waiting for it.");

    listeningSocket->close();
}

void XTCPServer::run()
{
    // A server stopped before its thread came up stays stopped.
    stopFlag = stopRequested.load();
    XLogger::Xlog (XLogLevelDebug, "XTCPServer->run: starting TCP Server processing for port " + String (port));

    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    while (! threadShouldExit() && ! stopFlag)
    {
        try
        {
            XLogger::Xlog (XLogLevelDebug, "XTCPServer->run: waiting for new connection from port " + String (port));
            std::unique_ptr<StreamingSocket> accepted (listeningSocket->waitForNextConnection());
            XLogger::Xlog (XLogLevelDebug, "XTCPServer->run: detected new connection from port " + String (port));

            if (accepted == nullptr)
            {
                // A closed listener gives nothing at once; do not spin on it.
                if (! listeningSocket->isConnected())
                    wait (settings.wakeConnectTimeoutMs);
                continue;
            }

            if (stopFlag)
                continue;  // the local connection of XstopServer; dropped here

            if (! xadmitsPeer (*accepted))
                continue;  // closed as it goes out of scope

            // Ended connections are retired here as well as by the tick: while the message
            // thread is busy the tick does not come, and the bound would refuse every client.
            const int count = xretireEndedProcessors();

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
                xbeforeAdmission (*processor);

                // Started and filed in one step (see xadmitProcessor); one refused is not started.
                if (! xadmitProcessor (processor))
                {
                    processor->XstopProcessor();
                    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
                }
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

    if (auto timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (this);

    XLogger::Xlog (XLogLevelDebug, "XTCPServer->run: Stopped TCP Server Thread on port " + String (port));
}

XTCPProcessor* XTCPServer::xcreateProcessor (StreamingSocket* socket)
{
    auto* processor = XTCPProcessorFactory::XcreateProcessor (protocol, socket, hub.get());

    if (processor == nullptr)
        return nullptr;

    processor->XholdListener (hub);

    hub->serverListeners.Xcall ([&] (XServerListener& listener)
    {
        listener.XtcpConnectionCreatedHandler (processor, processor->XgetLocalPort());
    });

    return processor;
}

bool XTCPServer::xadmitProcessor (XTCPProcessor* processor)
{
    const ScopedLock guard (lock);

    if (stopFlag)
        return false;

    // Started under the lock and counted before it reads its first request: the count, the tick
    // and the stop see every processor that serves, a stop either finds it started or finds none,
    // and an answer to the first message its thread reports (a listener replying on the
    // connection from that report) finds it filed, since the answer waits for the lock. Starting
    // does not wait for the thread.
    processor->startThread();
    processor->XmarkStarted();
    processors.add (processor);
    return true;
}

void XTCPServer::xremoveProcessor (XTCPProcessor* processor)
{
    if (processor == nullptr)
        return;

    XLogger::Xlog (XLogLevelDebug, "XTCPServer->xremoveProcessor: Removing processor from TCP Server");
    XLogger::XdebugOutput ("TCP server detected processor timeout and remove it");

    hub->serverListeners.Xcall ([&] (XServerListener& listener)
    {
        listener.XtcpConnectionRemovedHandler (processor, processor->XgetLocalPort());
    });

    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
}

int XTCPServer::xretireEndedProcessors()
{
    Array<XTCPProcessor*> retired;
    int count = 0;
    {
        const ScopedLock guard (lock);

        // Only ended ones, with no idle time counted: the idle check stays the tick's. One that
        // a send still uses stays in the list.
        for (int index = processors.size(); --index >= 0;)
        {
            auto* processor = processors.getUnchecked (index);

            if (processor->XhasEnded() && ! processor->XhasSenders())
            {
                processors.remove (index);
                retired.insert (0, processor);
            }
        }

        count = processors.size();
    }

    for (auto* processor : retired)
        xremoveProcessor (processor);

    return count;
}

void XTCPServer::XtimerCallback()
{
    Array<XTCPProcessor*> retired;
    {
        const ScopedLock guard (lock);
        const int timeout = processorIdleTimeout;

        // Every processor is looked at once per tick. One that a send still uses stays in the
        // list, stopped, and is retired at a later tick.
        for (int index = processors.size(); --index >= 0;)
        {
            auto* processor = processors.getUnchecked (index);

            if (processor->XcheckAndCloseIdleProcessor (1000, timeout) && ! processor->XhasSenders())
            {
                processors.remove (index);
                retired.insert (0, processor);
            }
        }
    }

    for (auto* processor : retired)
        xremoveProcessor (processor);
}

void XTCPServer::XstopServer()
{
    const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, settings.processorStopWaitMs);
    Array<XTCPProcessor*> stopping;
    {
        const ScopedLock guard (lock);
        stopping.swapWith (processors);
        stopRequested = true;
        stopFlag = true;
    }

    // No request is taken any more, and nothing is handed on; the calls in progress of the
    // listeners that their owners delete after the stop end, or the budget does.
    for (auto* processor : stopping)
        processor->XstopProcessor();

    if (! hub->XstopHandingOn (settings.processorStopWaitMs))
        XLogger::Xlog (XLogLevelError, "XTCPServer->XstopServer: A listener call on port " + String (port)
                                       + " did not end in time. Listeners detached.");

    xstopProcessors (stopping, deadline);

    StreamingSocket wakeUp;
    if (wakeUp.connect ("127.0.0.1", port, settings.wakeConnectTimeoutMs))
        wakeUp.close();
}

void XTCPServer::xstopProcessors (const Array<XTCPProcessor*>& stopping, uint32 deadline)
{
    auto remaining = [deadline]
    {
        const auto now = Time::getMillisecondCounter();
        return now < deadline ? (int) (deadline - now) : 0;
    };

    // The waits run without the server lock, so that a processor thread that sends through
    // this server at this moment does not hold up its own end.
    for (auto* processor : stopping)
    {
        // A processor inside a listener call is not waited for: the call may last.
        const bool inCall = hub->handOns.XisHandingOn();
        const bool ended = inCall ? ! processor->isThreadRunning() : XNetworkIO::XstopThread (processor, remaining());

        // A send in progress ends within its write time.
        while (processor->XhasSenders() && remaining() > 0)
            Thread::sleep (5);

        if (processor->XhasSenders())
        {
            // Neither deleted nor handed on under a running send: kept for the process.
            XLogger::Xlog (XLogLevelError, "XTCPServer->XstopServer: Processor on port " + String (port)
                                           + " still sending at the end of the stop. Kept alive.");
        }
        else if (ended)
        {
            delete processor;
        }
        else if (inCall)
        {
            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "XTCPServer->XstopServer: Processor on port " + String (port)
                                           + " did not stop in time. Handed to clean-up.");
            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
        }
    }
}

int XTCPServer::XgetProcessorCount()
{
    const ScopedLock guard (lock);
    return processors.size();
}

bool XTCPServer::XsendMessageToAllConnections (void* data, unsigned int length)
{
    // The writes run on a snapshot without the lock: one peer that does not read must not hold
    // up the tick or the other senders. Each processor counts its senders, so none is retired
    // under a write.
    Array<XTCPProcessor*> targets;
    {
        const ScopedLock guard (lock);

        for (auto* processor : processors)
        {
            processor->XaddSender();
            targets.add (processor);
        }
    }

    bool allSent = true;

    for (auto* processor : targets)
    {
        allSent = processor->XsendMessage (data, length) && allSent;
        processor->XremoveSender();
    }

    return allSent;
}

XTCPHeldProcessor XTCPServer::XholdConnection (int connectionID)
{
    const ScopedLock guard (lock);

    for (auto* processor : processors)
    {
        if (processor->XgetConnectionID() == connectionID)
        {
            processor->XaddSender();
            return XTCPHeldProcessor (processor);
        }
    }

    return {};
}

bool XTCPServer::XsendMessageToConnection (int connectionID, void* data, unsigned int length)
{
    const auto target = XholdConnection (connectionID);
    return target != nullptr && target->XsendMessage (data, length);
}

void XTCPServer::XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result)
{
    hub->XincomingTCPMessageHandler (connectionID, request, requestLength, reply, replyLength, result);
}

void XTCPServer::XincomingUDPMessageHandler (MemoryBlock&, unsigned int, unsigned char*)
{
    XLogger::Xlog (XLogLevelError, "XTCPServer->XincomingUDPMessageHandler: Unexpected UDP message");
}
