#pragma once

#include "KorvelJuceCoreHeader.h"

/*  The message thread never waits on the network (a device that does not answer would freeze the
    screen for the whole connect or reply budget). The blocking entry points of the transport (a
    TCP connect, a send that waits for its reply, an HTTP request, the wait for a thread to stop)
    call XassertNotOnMessageThread first, the inverse of the framework's message-thread assertion.

    A call on the message thread is a fault: it is logged with the call's name and then given to
    the violation handler when one is installed (the test programs install one that fails the
    running test), else, in a debug build, it stops in the debugger. A release build without a
    handler checks nothing.

    The few waits that are meant to happen on the message thread (the program's shut-down, when
    nothing is shown any more) hold an XAllowedWait for their length. */
class XMessageThreadCheck
{
public:
    XMessageThreadCheck() = delete;

    using XViolationHandler = void (*) (const char* call);

    // The check; the call names the entry point ("XTCPClientConnection connect").
    static void XassertNotOnMessageThread (const char* call);

    // Replaces the handler (null: none) and returns the one it replaced; for the test programs.
    static XViolationHandler XsetViolationHandler (XViolationHandler handler) noexcept;

    // True on the message thread (false when there is no message manager).
    static bool XisMessageThread() noexcept;

    // Whether this thread may wait for a thread or the network here: anywhere but on the message
    // thread, and there only inside an XAllowedWait. Code that can hand a wait to another thread
    // asks this first.
    static bool XmayBlock() noexcept;

    // While one is held on a thread, the check lets that thread's blocking calls pass. Says why
    // (logged at debug level when a call passes because of it).
    class XAllowedWait
    {
    public:
        explicit XAllowedWait (const char* reason) noexcept;
        ~XAllowedWait();

    private:
        const char* previous;
        JUCE_DECLARE_NON_COPYABLE (XAllowedWait)
    };

    // The inverse, for a stretch that runs the program's own events inside an allowed wait (a
    // message loop run there): those may not block, whatever the code around them may do. While
    // one is held, no XAllowedWait taken before it applies on this thread.
    class XCheckedStretch
    {
    public:
        XCheckedStretch() noexcept;
        ~XCheckedStretch();

    private:
        const char* previous;
        JUCE_DECLARE_NON_COPYABLE (XCheckedStretch)
    };
};

#define PALVET_ASSERT_NOT_MESSAGE_THREAD(call) XMessageThreadCheck::XassertNotOnMessageThread (call)
