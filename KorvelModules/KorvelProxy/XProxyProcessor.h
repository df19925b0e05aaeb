#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XBaseProxy.h"
#include <atomic>
#include <memory>

class XProxyProcessorPoolState;

// One worker of the proxy worker pool: a thread that carries out one command of one proxy at a
// time. Its thread lives as long as the worker: after a command it asks the pool for the next
// queued one and otherwise waits until the pool hands it another, so a reused worker never
// depends on a thread that is still winding down being started again.
//
// The pool writes the command into the worker (XsetProcessorParam) only while the worker has
// none, under the pool's lock; the worker reads it only after it was handed over.
class XProxyProcessor : public Thread
{
public:
    explicit XProxyProcessor (std::shared_ptr<XProxyProcessorPoolState> pool);
    ~XProxyProcessor() override;

    // Stores the proxy, the command and copies of its arguments.
    void XsetProcessorParam (XBaseProxy* proxy, XProxyCommandType command, const XProxyCommandArguments& arguments);

    // Milliseconds the worker may still stay idle.
    void XsetupIdleCount (int milliseconds) noexcept     { idleCount = milliseconds; }
    // Subtracts the milliseconds; true when nothing is left.
    bool XcheckIdleTimeout (int milliseconds) noexcept;

    // True from hand-out until its command (and any queued command it took after it) ended.
    void XsetRunning (bool running) noexcept            { runningFlag = running; }
    bool XisRunning() const noexcept                    { return runningFlag; }

    // Hands the stored command to the thread, and takes the hand-over back once the worker is
    // free again (both with the pool's lock held).
    void xhandOver();
    void xreleaseHandOver() noexcept;

    void run() override;

    // The pool shuts down: the command in hand ends at its next step (its waits and requests in
    // the services too, XStopToken), and the thread ends after it.
    void XstopCommand();

private:
    // Runs the stored command: the preparation hook, the command (skipped, logged, when the
    // argument count is above eight), the finishing hook.
    void xrunStoredCommand();

    std::shared_ptr<XProxyProcessorPoolState> pool;

    XBaseProxy* proxy = nullptr;
    XProxyCommandType command = XProxyCommandType (0);
    XProxyCommandArguments arguments;
    int idleCount = -1;
    std::atomic<bool> runningFlag { false };
    std::atomic<bool> handedOver { false };
    XStopToken shutDownStop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProxyProcessor)
};
