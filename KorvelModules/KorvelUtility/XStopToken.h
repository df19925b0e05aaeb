#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLogger.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class XTicketLock;

/*  The stop of a piece of work that runs on a thread of its own: a proxy's commands, a worker's
    current command. Requesting a stop only sets a flag and signals, so it is safe under any lock
    and from any thread.

    While a scope (XScope) is open on a thread, its token counts as a stop of what that thread does
    (scopes nest; the thread is stopped when any of its open scopes' tokens is). The waits and
    requests deep in the network layer look at the thread's stop without knowing whose work they
    do: XcurrentIsStopped, XsleepUnlessStopped, and, for a call that blocks where no loop can look
    (an HTTP request), XAbortOnStop, which runs an abort when the stop comes. Work outside every
    scope is never stopped, so the requests of other threads (services, drivers) keep their own
    rules; only a sleep also ends when its thread is asked to exit. */
class XStopToken
{
public:
    XStopToken() = default;
    ~XStopToken();

    void XrequestStop();
    void XclearStop();
    bool XisStopRequested() const noexcept      { return stopped.load(); }

    // Counts the token as a stop of the calling thread's work while it lives.
    class XScope
    {
    public:
        explicit XScope (XStopToken& token);
        ~XScope();

    private:
        friend class XStopToken;
        XStopToken& token;
        XScope* outer;

        JUCE_DECLARE_NON_COPYABLE (XScope)
    };

    // Runs `abort` once when a stop of the calling thread's work is requested while it lives: on
    // the stopping thread, under the token's lock, so it must only set flags and signal; at once
    // (on this thread) when the work is stopped already. Once the destructor has returned it never
    // runs again.
    class XAbortOnStop
    {
    public:
        explicit XAbortOnStop (std::function<void()> abort);
        ~XAbortOnStop();

    private:
        friend class XStopToken;
        void xfire();

        std::function<void()> abort;
        std::once_flag fired;
        std::vector<XStopToken*> tokens;

        JUCE_DECLARE_NON_COPYABLE (XAbortOnStop)
    };

    // Holds the lock, unless the calling thread's work is stopped before its turn comes (isHeld
    // false then): work that can be stopped (a scope is open) waits for its turn until the
    // holder's release or its stop, whichever comes first (XTicketLock::enterUnlessStopped); other
    // work waits for the lock as ever.
    class XLockUnlessStopped
    {
    public:
        explicit XLockUnlessStopped (const XTicketLock& lock);
        ~XLockUnlessStopped();

        bool isHeld() const noexcept    { return held; }

    private:
        const XTicketLock& lock;
        const bool held;

        JUCE_DECLARE_NON_COPYABLE (XLockUnlessStopped)
    };

    // True when the calling thread's work was stopped (a token of its open scopes).
    static bool XcurrentIsStopped() noexcept;
    // True while a scope is open on the calling thread: its work can be stopped.
    static bool XcurrentIsStoppable() noexcept;
    // Sleeps the time unless the calling thread's work is stopped, or the thread is asked to
    // exit, before or meanwhile (also when the stop was cleared again before the thread woke);
    // true when the whole time passed, false (at once) on a stop.
    static bool XsleepUnlessStopped (int milliseconds);
    // The level a failure of the calling thread's work is logged at: a request of stopped work
    // that ends unanswered is no fault of the peer, so an error becomes an info line then.
    static XLogLevel XfailureLevel (XLogLevel level = XLogLevelError) noexcept;

    // The stop of the calling thread's work as it stands, for what the work leaves to run after
    // its scopes have closed (a reply's apply that the connection hands on later): stopped once a
    // token of the scopes open when it was taken is stopped, then or since, also when that stop
    // was cleared again. It holds no token, only the count of its stops, so the tokens may go
    // before it. Copyable; asked from any thread.
    class XMark
    {
    public:
        XMark() = default;  // of work outside every scope: never stopped

        // The mark of the calling thread's work.
        static XMark XofCurrentWork();
        bool XisStopped() const noexcept;

    private:
        bool stoppedWhenTaken = false;
        std::vector<std::pair<std::shared_ptr<const std::atomic<uint32>>, uint32>> stops;
    };

private:
    void xadd (XAbortOnStop* abort);
    void xremove (XAbortOnStop* abort);

    std::atomic<bool> stopped { false };
    std::mutex lock;
    std::vector<XAbortOnStop*> aborts;   // under lock
    // Counts the requests, for the marks (XMark) taken of the work it stops.
    const std::shared_ptr<std::atomic<uint32>> stopCount = std::make_shared<std::atomic<uint32>> (0u);

    JUCE_DECLARE_NON_COPYABLE (XStopToken)
};
