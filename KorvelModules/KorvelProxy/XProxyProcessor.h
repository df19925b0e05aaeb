#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XBaseProxy.h"
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class XProxyProcessorPoolState;

// How a free worker is woken: the flag is set under a lock of its own and the waiting thread is
// woken after that lock is let go, so a thread woken on the waker's own core, which takes that
// core at once, finds no lock held. A wake given before the wait is kept for it.
class XProxyProcessorWake
{
public:
    void xsignal();
    // Returns once signalled, and takes the signal.
    void xwait();

private:
    std::mutex lock;
    std::condition_variable woken;
    bool signalled = false;     // under lock
};

// One worker of the proxy worker pool: a thread that carries out one command of one proxy at a
// time. Its thread lives as long as the worker: after a command it asks the pool for the next
// queued one and otherwise waits until the pool hands it another, so a reused worker never
// depends on a thread that is still winding down being started again.
//
// The pool writes the command into the worker (XsetProcessorParam) only while the worker has
// none, under the pool's lock; the worker reads it only after it was handed over.
class XProxyProcessor : public Thread,
                        private Thread::Listener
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
    // free again (both with the pool's lock held). The thread is woken through the wake that
    // xhandOver gives, once the pool's lock is let go: a waker that loses its core to the worker
    // it woke would otherwise make the worker wait for that lock until the waker runs again.
    // The wake is shared, so that waking a worker deleted meanwhile (its command ended and its
    // pool stopped before the wake came) touches no freed memory.
    std::shared_ptr<XProxyProcessorWake> xhandOver();
    void xreleaseHandOver() noexcept;

    void run() override;

    // The pool shuts down: the command in hand ends at its next step (its waits and requests in
    // the services too, XStopToken), and the thread ends after it.
    void XstopCommand();

private:
    // Runs the stored command: the preparation hook, the command (skipped, logged, when the
    // argument count is above eight), the finishing hook.
    void xrunStoredCommand();
    // A stop (signalThreadShouldExit, from wherever it comes) wakes the free worker's wait.
    void exitSignalSent() override;

    std::shared_ptr<XProxyProcessorPoolState> pool;

    XBaseProxy* proxy = nullptr;
    XProxyCommandType command = XProxyCommandType (0);
    XProxyCommandArguments arguments;
    int idleCount = -1;
    std::atomic<bool> runningFlag { false };
    std::atomic<bool> handedOver { false };
    XStopToken shutDownStop;
    const std::shared_ptr<XProxyProcessorWake> wake = std::make_shared<XProxyProcessorWake>();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProxyProcessor)
};
