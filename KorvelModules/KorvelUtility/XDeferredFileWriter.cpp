/*
 * Puts the writes of one file in ticket order and runs them one at a time, on the writer's thread
 * or the caller's. Both ways end in xwrite, which decides by the ticket whether a copy is still
 * worth writing. Two mutexes share the work: writing is held for a whole write, lock just for the
 * fields. Where both are held, writing is taken first, and xwrite must be called without lock,
 * which it takes itself.
 */
#include "KorvelUtility/XDeferredFileWriter.h"
#include "KorvelUtility/XLogger.h"

#include <system_error>

XDeferredFileWriter::XDeferredFileWriter (const String& fileName) : name (fileName) {}

XDeferredFileWriter::~XDeferredFileWriter()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        ending = true;
    }
    wake.notify_all();

    // The thread runs what still waits before it ends.
    if (thread.joinable())
        thread.join();

    // A write run on another caller's thread ends before the writer does.
    std::unique_lock<std::mutex> guard (lock);
    settled.wait (guard, [this] { return writingNow == 0; });
}

uint64_t XDeferredFileWriter::XtakeTicket()
{
    const std::lock_guard<std::mutex> guard (lock);
    return ++nextTicket;
}

void XDeferredFileWriter::XwriteLater (uint64_t ticket, Write write)
{
    {
        std::unique_lock<std::mutex> guard (lock);

        // An older copy than the one waiting (its taker was slower to hand it on) is dropped.
        if (ticket <= waitingTicket)
            return;

        // xrun leaves this number standing when it takes the write, so an older copy is still
        // dropped afterwards: once 7 was handed on, 5 returns above.
        waitingTicket = ticket;
        waiting = std::move (write);

        if (! thread.joinable())
        {
            try
            {
                thread = std::thread ([this] { xrun(); });
            }
            catch (const std::system_error& error)
            {
                auto now = std::exchange (waiting, nullptr);
                waitingTicket = 0;
                guard.unlock();
                XLogger::Xlog (XLogLevelError, "XDeferredFileWriter: no thread to write " + name + " (" + String (error.what())
                                               + "); written on the caller's thread");
                xwrite (ticket, now);
                return;
            }
        }
    }

    wake.notify_one();
}

bool XDeferredFileWriter::XwriteNow (uint64_t ticket, Write write)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        ++writingNow;
    }

    const bool written = xwrite (ticket, write);

    // Told under the lock: a waiter that ends the writer cannot end it before this call is done.
    const std::lock_guard<std::mutex> guard (lock);
    --writingNow;
    settled.notify_all();
    return written;
}

bool XDeferredFileWriter::XwaitForWrites()
{
    std::unique_lock<std::mutex> guard (lock);
    settled.wait (guard, [this] { return waiting == nullptr && ! running && writingNow == 0; });
    return lastResult;
}

void XDeferredFileWriter::xrun()
{
    std::unique_lock<std::mutex> guard (lock);

    for (;;)
    {
        wake.wait (guard, [this] { return waiting != nullptr || ending; });

        // The wait ends with nothing waiting only when ending is set, so a write handed on before
        // the end still runs.
        if (waiting == nullptr)
            return;

        const auto ticket = waitingTicket;
        const auto write = std::exchange (waiting, nullptr);
        running = true;
        guard.unlock();

        xwrite (ticket, write);

        guard.lock();
        running = false;
        if (waiting == nullptr)
            settled.notify_all();
    }
}

bool XDeferredFileWriter::xwrite (uint64_t ticket, const Write& write)
{
    const std::lock_guard<std::mutex> one (writing);
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Tickets start at 1, so the first write passes; after 4 was written, 3 returns the
        // outcome of 4.
        if (ticket <= writtenTicket)
            return lastResult;
    }

    bool written = false;
    try
    {
        // An empty function counts as a failed write. Exceptions are caught because one that left
        // the thread's function would end the program.
        written = write != nullptr && write();
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XDeferredFileWriter: the write of " + name + " threw; not written");
    }

    const std::lock_guard<std::mutex> guard (lock);
    // Recorded after a failure too, so an older copy does not follow a newer one that failed.
    writtenTicket = ticket;
    lastResult = written;
    return written;
}
