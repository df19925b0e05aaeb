#include "KorvelJuceHeader.h"
#include "KorvelUtility/XDeferredFileWriter.h"

#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The writer of a file rewritten whole on change: the newest copy wins, one write at a time, and
// an older copy never follows a newer one onto the disk, whichever way each is handed on.
namespace
{
    // What reached "the disk": the tickets written, in order, and on which threads.
    struct Disk
    {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<uint64_t> written;
        std::vector<std::thread::id> threads;
        int atOnce = 0, mostAtOnce = 0;
        // The first write waits here until released.
        bool holdFirst = false, firstEntered = false, released = false;

        XDeferredFileWriter::Write writeOf (uint64_t ticket)
        {
            return [this, ticket]
            {
                std::unique_lock<std::mutex> guard (lock);
                mostAtOnce = std::max (mostAtOnce, ++atOnce);
                if (holdFirst && ! firstEntered)
                {
                    firstEntered = true;
                    changed.notify_all();
                    changed.wait_for (guard, std::chrono::seconds (20), [this] { return released; });
                }
                written.push_back (ticket);
                threads.push_back (std::this_thread::get_id());
                --atOnce;
                return true;
            };
        }

        bool waitForFirst()
        {
            std::unique_lock<std::mutex> guard (lock);
            return changed.wait_for (guard, std::chrono::seconds (20), [this] { return firstEntered; });
        }

        void release()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                released = true;
            }
            changed.notify_all();
        }
    };
}

TEST (XDeferredFileWriter, TheNewestWaitingCopyWinsAndNoOlderCopyFollowsANewerOne)
{
    Disk disk;
    disk.holdFirst = true;
    XDeferredFileWriter writer ("list.xml");

    const auto first = writer.XtakeTicket();
    writer.XwriteLater (first, disk.writeOf (first));
    ASSERT_TRUE (disk.waitForFirst());

    // While the first is written: three copies taken; the second of them is handed on last and
    // is dropped (older than the one waiting); the third replaces the first waiting one.
    const auto second = writer.XtakeTicket();
    const auto third = writer.XtakeTicket();
    const auto fourth = writer.XtakeTicket();
    writer.XwriteLater (second, disk.writeOf (second));
    writer.XwriteLater (fourth, disk.writeOf (fourth));
    writer.XwriteLater (third, disk.writeOf (third));

    // A copy taken after all of them, written on this thread: it waits for the write in progress.
    const auto fifth = writer.XtakeTicket();
    std::thread now ([&] { EXPECT_TRUE (writer.XwriteNow (fifth, disk.writeOf (fifth))); });
    disk.release();
    now.join();
    EXPECT_TRUE (writer.XwaitForWrites());

    // The fourth, if it ran before the fifth, and never after it.
    const std::vector<uint64_t> oneWay { first, fourth, fifth }, otherWay { first, fifth };
    EXPECT_TRUE (disk.written == oneWay || disk.written == otherWay) << ::testing::PrintToString (disk.written);
    EXPECT_EQ (disk.mostAtOnce, 1);
    EXPECT_NE (disk.threads.front(), std::this_thread::get_id());

    // An older copy written now, after a newer one: skipped, with the newer one's outcome.
    EXPECT_TRUE (writer.XwriteNow (third, disk.writeOf (third)));
    EXPECT_EQ (disk.written.back(), fifth);
}

// Its end writes what still waits.
TEST (XDeferredFileWriter, TheEndWritesWhatStillWaits)
{
    Disk disk;
    disk.holdFirst = true;
    {
        XDeferredFileWriter writer ("list.xml");
        const auto first = writer.XtakeTicket();
        writer.XwriteLater (first, disk.writeOf (first));
        ASSERT_TRUE (disk.waitForFirst());
        const auto last = writer.XtakeTicket();
        writer.XwriteLater (last, disk.writeOf (last));
        disk.release();
    }
    EXPECT_EQ (disk.written, (std::vector<uint64_t> { 1, 2 }));
}

// A write run on a caller's thread (XwriteNow) counts as a write handed on: a flush on another
// thread returns only once it has ended, and the writer's end waits for it, so that nothing it
// holds is freed under it. Both used to return at once, the write still in progress.
TEST (XDeferredFileWriter, AFlushAndTheEndWaitForAWriteRunOnAnotherCallersThread)
{
    for (const bool theEnd : { false, true })
    {
        SCOPED_TRACE (theEnd ? "the writer's end" : "a flush");
        Disk disk;
        disk.holdFirst = true;
        auto writer = std::make_unique<XDeferredFileWriter> ("list.xml");

        const auto ticket = writer->XtakeTicket();
        std::thread caller ([&] { EXPECT_TRUE (writer->XwriteNow (ticket, disk.writeOf (ticket))); });
        ASSERT_TRUE (disk.waitForFirst());

        std::mutex lock;
        std::condition_variable returned;
        bool waiterReturned = false;
        std::vector<uint64_t> writtenAtReturn;
        std::thread waiter ([&]
        {
            if (theEnd)
                writer.reset();
            else
                EXPECT_TRUE (writer->XwaitForWrites());
            {
                const std::lock_guard<std::mutex> guard (disk.lock);
                writtenAtReturn = disk.written;
            }
            const std::lock_guard<std::mutex> guard (lock);
            waiterReturned = true;
            returned.notify_all();
        });

        // A waiter that does not wait returns at once; one that waits is still waiting when the
        // held write is let go.
        {
            std::unique_lock<std::mutex> guard (lock);
            returned.wait_for (guard, std::chrono::milliseconds (500), [&] { return waiterReturned; });
        }
        disk.release();
        caller.join();
        waiter.join();

        EXPECT_EQ (writtenAtReturn, (std::vector<uint64_t> { ticket })) << "returned while the write was still in progress";
    }
}
