#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"

XTCPProcessorSettings XTCPProcessor::C_settings;

XTCPProcessor::XTCPProcessor (StreamingSocket* acceptedSocket, XServerProcessListener* listener)
    : Thread ("TCP Processor Thread"),
      socket (acceptedSocket)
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

        if (busy)
            return false;

        idleTime += elapsed;
        stopNow = idleTime > timeout;
    }

    if (stopNow)
        XstopProcessor();

    return stopNow;
}

bool XTCPProcessor::XsendMessage (void* data, unsigned int length)
{
    int lastResult = 0;
    return XNetworkIO::XwriteAll (socket.get(), data, length, C_settings.writeWaitMs, lastResult);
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
    const int count = XNetworkIO::XreadAvailable (socket.get(), destination, capacity, C_settings.readWaitMs);

    if (count < 0)
        xendRun();

    return count;
}

void XTCPProcessor::xpause()
{
    if (! xisStopped())
        wait (C_settings.readWaitMs);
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
    int lastResult = 0;
    return XNetworkIO::XwriteAll (socket.get(), data, length, C_settings.writeWaitMs, lastResult);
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
