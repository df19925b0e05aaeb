#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XProxyProcessor.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XLogger.h"

void XProxyProcessorWake::xsignal()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        signalled = true;
    }
    woken.notify_one();
}

void XProxyProcessorWake::xwait()
{
    std::unique_lock<std::mutex> guard (lock);
    woken.wait (guard, [this] { return signalled; });
    signalled = false;
}

//==============================================================================
XProxyProcessor::XProxyProcessor (std::shared_ptr<XProxyProcessorPoolState> owningPool)
    : Thread ("Proxy_Processor"),
      pool (std::move (owningPool))
{
    addListener (this);
}

XProxyProcessor::~XProxyProcessor()
{
    // The pool deletes a worker only after its thread has ended; this never waits in practice.
    signalThreadShouldExit();
    stopThread (-1);
    removeListener (this);
}

void XProxyProcessor::exitSignalSent()
{
    wake->xsignal();
}

void XProxyProcessor::XsetProcessorParam (XBaseProxy* proxyToUse, XProxyCommandType commandToRun,
                                          const XProxyCommandArguments& commandArguments)
{
    proxy = proxyToUse;
    command = commandToRun;
    arguments = commandArguments;
}

bool XProxyProcessor::XcheckIdleTimeout (int milliseconds) noexcept
{
    idleCount -= milliseconds;
    return idleCount <= 0;
}

std::shared_ptr<XProxyProcessorWake> XProxyProcessor::xhandOver()
{
    handedOver = true;
    return wake;
}

void XProxyProcessor::xreleaseHandOver() noexcept
{
    handedOver = false;
}

void XProxyProcessor::run()
{
    for (;;)
    {
        // A command handed over always runs, also once the thread was asked to exit (its pool
        // shuts down): the command sees the stop at its first step, and its proxy's hooks pair
        // with the queuing.
        if (handedOver)
        {
            xrunStoredCommand();

            // Either the next queued command is loaded into this worker, or it is free again
            // and waits for a hand-over (or, after its pool shut down, ends).
            pool->xtakeNextCommand (this);
            continue;
        }

        if (threadShouldExit())
            break;

        wake->xwait();
    }
}

void XProxyProcessor::XstopCommand()
{
    shutDownStop.XrequestStop();
    signalThreadShouldExit();
}

void XProxyProcessor::xrunStoredCommand()
{
    if (proxy == nullptr)
        return;

    // What the command waits for in the services ends at its proxy's stop and at the pool's.
    const XStopToken::XScope poolScope (shutDownStop);
    const XStopToken::XScope proxyScope (proxy->XgetStopToken());

    proxy->XpreppareProxyObjectForAsyncProcessing();

    if (! arguments.XisValid())
    {
        XLogger::Xlog (XLogLevelError, "XProxyProcessor->run: Invalid number of argument :" + String (arguments.XgetCount())
                                       + " Operation Skipped");
        proxy->XqueuedCommandNotRun (command);
    }
    else
    {
        // Its own copies, whatever the command does with them.
        const XProxyCommandArguments copies (arguments);
        proxy->XperformRemoteCommand (command, copies);
    }

    proxy->XfinishProxyObjectForAsyncProcessing();
}
