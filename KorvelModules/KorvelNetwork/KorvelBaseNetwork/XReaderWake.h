#pragma once

#include "KorvelJuceCoreHeader.h"

// The wait of a connection's reading thread: for its socket to have something to read (bytes,
// the peer's end, an error), or for its wake, with no lock held, so that a caller who takes the
// connection meanwhile never waits for the thread. The wake is given by whoever has work for the
// thread (what a caller queued for it to hand on, the connection's close) and by the thread's
// own exit signal, so a stop ends the wait at once. A wake given while the thread is busy is
// kept until its next wait, which then returns at once.
//
// Made and deleted with the thread's object; the wait runs on the thread alone, the wake on any
// thread. A thread that never waits for a socket (a synchronous Taldor connection's) takes no
// descriptor: its waits are the thread's own, which the wake notifies. Without a wake descriptor
// (the process is out of them: logged) a wait for a socket lasts its whole time unless the socket
// becomes readable, so the thread still looks at least that often.
class XReaderWake : private Thread::Listener
{
public:
    // forSockets: whether the thread waits for a socket (false: it needs no descriptor).
    explicit XReaderWake (Thread& thread, bool forSockets = true);
    ~XReaderWake() override;

    enum class XWaited
    {
        readable,   // the socket has something to read (or to report): a read finds out what
        woken,      // the wake came, and the socket had nothing
        timedOut    // neither came within the wait
    };

    // Waits up to waitMs for the socket handle to become readable (none when it is below 0) or
    // for the wake, and takes the wake given by then.
    XWaited XwaitFor (int socketHandle, int waitMs);
    // Ends the thread's wait, or its next one.
    void Xwake();

private:
    void exitSignalSent() override     { Xwake(); }

    Thread& thread;
    int wakeHandle = -1;

    JUCE_DECLARE_NON_COPYABLE (XReaderWake)
};
