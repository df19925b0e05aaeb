#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XProxyProcessor.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XLogger.h"

XProxyProcessor::XProxyProcessor (std::shared_ptr<XProxyProcessorPoolState> owningPool)
    : Thread ("Proxy_Processor"),
      pool (std::move (owningPool))
{
}

XProxyProcessor::~XProxyProcessor()
{
    // The pool deletes a worker only after its thread has ended; this never waits in practice.
    signalThreadShouldExit();
    notify();
    stopThread (-1);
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

void XProxyProcessor::xhandOver()
{
    handedOver = true;
    notify();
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

        wait (-1);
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
    }
    else
    {
        // Its own copies, whatever the command does with them.
        const XProxyCommandArguments copies (arguments);
        proxy->XperformRemoteCommand (command, copies);
    }

    proxy->XfinishProxyObjectForAsyncProcessing();
}
