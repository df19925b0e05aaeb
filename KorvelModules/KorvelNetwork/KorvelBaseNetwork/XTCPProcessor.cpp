#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

#include <sys/socket.h>

XTCPProcessorSettings XTCPProcessor::C_settings;

XTCPProcessor::XTCPProcessor (StreamingSocket* acceptedSocket, XServerProcessListener* listener)
    : Thread ("TCP Processor Thread"),
      socket (acceptedSocket),
      processorSettings (C_settings)
{
    if (socket != nullptr)
        localPort = socket->getPort();

    processListeners.Xadd (listener);
}

XTCPProcessor::~XTCPProcessor()
{
    if (socket != nullptr && socket->isConnected())
        socket->close();
}

void XTCPProcessor::XstopProcessor()
{
    XLogger::Xlog (XLogLevelDebug, "XTCPProcessor->XstopProcessor: Stopping TCP Processor Thread.");
    {
        const ScopedLock guard (lock);
        stopped = true;
    }
    notify();
}

bool XTCPProcessor::XcheckAndCloseIdleProcessor (int elapsed, int timeout)
{
    bool stopNow = false;
    {
        const ScopedLock guard (lock);

        // Until its thread has been started and has begun its run, a processor is in the
        // server's list with stopped set; it must not be taken for ended.
        if (! started)
            return false;

        if (stopped)
            return begun || ! isThreadRunning();

        if (busy || timeout <= 0)
            return false;  // a time-out of 0 or below switches the idle check off

        idleTime += elapsed;
        stopNow = idleTime > timeout;
    }

    if (stopNow)
        XstopProcessor();

    return stopNow;
}

bool XTCPProcessor::XhasEnded()
{
    const ScopedLock guard (lock);
    return started && stopped && (begun || ! isThreadRunning());
}

bool XTCPProcessor::XsendMessage (void* data, unsigned int length)
{
    return xwrite (data, length, "XsendMessage");
}

bool XTCPProcessor::xwrite (const void* data, unsigned int length, const char* caller)
{
    const ScopedLock guard (writeLock);

    if (socket == nullptr || ! socket->isConnected())
        return false;

    int lastResult = 0;

    if (XNetworkIO::XwriteAllWithin (socket.get(), data, length, processorSettings.writeWaitMs, lastResult))
        return true;

    // A peer that does not take what it is sent would hold this connection for ever. Shutting
    // the socket (closing it is left to the destructor, so that no other thread ever sees its
    // handle reused) wakes the run, which ends.
    XLogger::Xlog (XLogLevelError, "XTCPProcessor->" + String (caller) + ": Write of " + String (length)
                                   + " bytes did not complete within " + String (processorSettings.writeWaitMs)
                                   + " ms (error=" + String (lastResult) + "). Closing the connection.");
    ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);
    XstopProcessor();
    return false;
}

bool XTCPProcessor::xbeginRun()
{
    if (socket == nullptr)
        return false;

    const ScopedLock guard (lock);
    stopped = false;
    begun = true;
    return true;
}

void XTCPProcessor::xendRun()
{
    const ScopedLock guard (lock);
    stopped = true;
}

bool XTCPProcessor::xshouldContinue()
{
    return ! threadShouldExit() && ! xisStopped() && socket != nullptr && socket->isConnected();
}

int XTCPProcessor::xreadRequestBytes (void* destination, int capacity)
{
    const int count = XNetworkIO::XreadAvailable (socket.get(), destination, capacity, processorSettings.readWaitMs);

    if (count < 0)
        xendRun();

    return count;
}

void XTCPProcessor::xpause()
{
    if (! xisStopped())
        wait (processorSettings.readWaitMs);
}

void XTCPProcessor::xhandleRequest (MemoryBlock& request, unsigned int requestLength, MemoryBlock& reply,
                                    unsigned int& replyLength, bool markBusy)
{
    if (markBusy)
    {
        const ScopedLock guard (lock);
        busy = true;
    }

    unsigned char result = 0;
    const int id = connectionID;
    processListeners.Xcall ([&] (XServerProcessListener& listener)
    {
        listener.XincomingTCPMessageHandler (id, request, requestLength, reply, &replyLength, &result);
    });

    const ScopedLock guard (lock);
    busy = false;
    idleTime = 0;
}

bool XTCPProcessor::xwriteReply (const void* data, unsigned int length)
{
    // Stopped work sends nothing: a request whose call outlasted the stop (or was skipped by it)
    // gets no reply.
    if (xisStopped())
        return false;

    return xwrite (data, length, "xwriteReply");
}

void XTCPProcessor::xresetIdleTime()
{
    const ScopedLock guard (lock);
    idleTime = 0;
}

bool XTCPProcessor::xisStopped()
{
    const ScopedLock guard (lock);
    return stopped;
}
