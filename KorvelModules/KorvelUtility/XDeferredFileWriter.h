#pragma once

#include "KorvelJuceCoreHeader.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

/*  Writes one file whose whole content is rewritten on change (a list kept current), mostly off
    the threads that change it. A caller takes a copy of what the file is to hold and, under the
    same lock of its own, a ticket: tickets number the copies in the order they were taken. The
    write of a copy (a function that writes it through the one writer) is then handed on:

    - XwriteLater gives it to the writer's own thread, replacing a write still waiting there (the
      newest copy wins; the dropped one never reaches the disk);
    - XwriteNow runs it on the caller's thread, for a caller that needs the outcome.

    One write runs at a time, so two writes of the file never meet, and a write whose copy is
    older than one already written is skipped, so an older copy never replaces a newer one.

    The thread is made at the first XwriteLater. Where it cannot be made, the write runs on the
    caller's thread (logged). The end runs what still waits, then lets the thread end. */
class XDeferredFileWriter
{
public:
    using Write = std::function<bool()>;

    explicit XDeferredFileWriter (const String& fileName);
    ~XDeferredFileWriter();

    // The ticket of a copy being taken; take both under one lock, so that their orders agree.
    uint64_t XtakeTicket();

    // Hands the write of the ticket's copy to the writer's thread.
    void XwriteLater (uint64_t ticket, Write write);

    // Runs the write of the ticket's copy here, once the write in progress has ended; what it
    // gave. A newer copy written meanwhile makes it the outcome of that one, unwritten.
    bool XwriteNow (uint64_t ticket, Write write);

    // Waits until every write handed to the thread so far has run, and every XwriteNow begun on
    // another thread has returned (the end waits for both); the outcome of the last write (true
    // when none ran).
    bool XwaitForWrites();

private:
    void xrun();
    bool xwrite (uint64_t ticket, const Write& write);

    const String name;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::condition_variable settled;
    uint64_t nextTicket = 0;
    // The write waiting for the thread (none: 0).
    uint64_t waitingTicket = 0;
    Write waiting;
    bool running = false;
    // XwriteNow calls in progress.
    int writingNow = 0;
    bool ending = false;
    // The newest copy written, and what its write gave.
    uint64_t writtenTicket = 0;
    bool lastResult = true;

    // Held for the length of each write: one at a time.
    std::mutex writing;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (XDeferredFileWriter)
};
