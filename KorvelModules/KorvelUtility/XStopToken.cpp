#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XTicketLock.h"

#include <algorithm>
#include <cmath>

namespace
{
    thread_local XStopToken::XScope* innermostScope = nullptr;

    // A thread's exit request has no event of its own: a wait on a thread of the framework looks
    // at it this often.
    constexpr int C_exitLookMs = 20;
}

XStopToken::~XStopToken()
{
    // Every scope and abort registration ends before its token goes.
    jassert (aborts.empty());
}

void XStopToken::XrequestStop()
{
    const std::lock_guard<std::mutex> guard (lock);
    stopped = true;
    ++*stopCount;

    for (auto* abort : aborts)
        abort->xfire();
}

void XStopToken::XclearStop()
{
    stopped = false;
}

void XStopToken::xadd (XAbortOnStop* abort)
{
    const std::lock_guard<std::mutex> guard (lock);
    aborts.push_back (abort);
}

void XStopToken::xremove (XAbortOnStop* abort)
{
    const std::lock_guard<std::mutex> guard (lock);
    aborts.erase (std::remove (aborts.begin(), aborts.end(), abort), aborts.end());
}

//==============================================================================
XStopToken::XScope::XScope (XStopToken& tokenToOpen) : token (tokenToOpen), outer (innermostScope)
{
    innermostScope = this;
}

XStopToken::XScope::~XScope()
{
    jassert (innermostScope == this);
    innermostScope = outer;
}

//==============================================================================
XStopToken::XAbortOnStop::XAbortOnStop (std::function<void()> abortToRun) : abort (std::move (abortToRun))
{
    for (auto* scope = innermostScope; scope != nullptr; scope = scope->outer)
    {
        scope->token.xadd (this);
        tokens.push_back (&scope->token);
    }

    if (XcurrentIsStopped())
        xfire();
}

XStopToken::XAbortOnStop::~XAbortOnStop()
{
    // Once removed from every token, no stop can run the abort any more.
    for (auto* token : tokens)
        token->xremove (this);
}

void XStopToken::XAbortOnStop::xfire()
{
    std::call_once (fired, [this] { if (abort) abort(); });
}

//==============================================================================
XStopToken::XLockUnlessStopped::XLockUnlessStopped (const XTicketLock& lockToHold)
    : lock (lockToHold),
      held (lockToHold.enterUnlessStopped())
{
}

XStopToken::XLockUnlessStopped::~XLockUnlessStopped()
{
    if (held)
        lock.exit();
}

//==============================================================================
bool XStopToken::XcurrentIsStopped() noexcept
{
    for (auto* scope = innermostScope; scope != nullptr; scope = scope->outer)
        if (scope->token.XisStopRequested())
            return true;

    return false;
}

bool XStopToken::XcurrentIsStoppable() noexcept
{
    return innermostScope != nullptr;
}

bool XStopToken::XsleepUnlessStopped (int milliseconds)
{
    // A stop that came meanwhile ends the sleep even when its token was cleared again before this
    // thread woke: the signal stays set, so a look at the token alone would miss the stop and
    // spin on the signal for the rest of the time.
    WaitableEvent woken (true);
    std::atomic<bool> stopCame { false };
    const XAbortOnStop wake ([&woken, &stopCame] { stopCame = true; woken.signal(); });
    const bool onThread = Thread::getCurrentThread() != nullptr;
    const auto end = Time::getMillisecondCounterHiRes() + jmax (0, milliseconds);

    for (;;)
    {
        if (stopCame.load() || XcurrentIsStopped() || Thread::currentThreadShouldExit())
            return false;

        const auto left = end - Time::getMillisecondCounterHiRes();

        if (left <= 0)
            return true;

        woken.wait ((int) std::ceil (onThread ? jmin ((double) C_exitLookMs, left) : left));
    }
}

XLogLevel XStopToken::XfailureLevel (XLogLevel level) noexcept
{
    return level == XLogLevelError && XcurrentIsStopped() ? XLogLevelInfo : level;
}

//==============================================================================
XStopToken::XMark XStopToken::XMark::XofCurrentWork()
{
    XMark mark;
    mark.stoppedWhenTaken = XcurrentIsStopped();

    for (auto* scope = innermostScope; scope != nullptr; scope = scope->outer)
        mark.stops.emplace_back (scope->token.stopCount, scope->token.stopCount->load());

    return mark;
}

bool XStopToken::XMark::XisStopped() const noexcept
{
    if (stoppedWhenTaken)
        return true;

    for (const auto& stop : stops)
        if (stop.first->load() != stop.second)
            return true;

    return false;
}
