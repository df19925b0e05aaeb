#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/*  The process-wide instance of a manager that the controller's end clears while other threads
    may still call it (a proxy worker whose stop outlived the pool's end, a service's thread, a
    driver's script).

    Every caller gets a counted reference, taken under the slot's lock, and keeps it for the
    length of its call. The clearing forgets the instance at once and runs the instance's end on
    the clearing thread (its stops and their bounded waits); the object itself is deleted by
    whoever lets go of it last, the clearing thread or a caller still inside a call. Its
    destructor therefore only frees what the end left: it may run on any thread.

    What later callers get is the clearing's choice (XAfterClear): a test's clearing lets the
    next use make a new instance; the program's end gives none from then on, for the rest of the
    process, so that a call arriving after the end (a worker, a service's thread, a device
    proxy's command) finds none and does nothing instead of making an instance nobody clears.
    Every caller therefore checks for none.

    An end that reports a call still running through a pointer that is not counted (a service's
    or a processor's listener list, whose removal waited within its bound) keeps the instance for
    the rest of the process instead, never deleted under that call.

    A class keeps its slot in a function-local static made with new and never destroyed, so that
    a caller during the program's static destructors still finds it (a last instance is left to
    the end of the process rather than deleted there). */
// What a caller asking for an instance gets once a clearing has begun: a new one, made at its
// next use (a test's clearing), or none for the rest of the process (the program's end, from the
// moment its clearing begins).
enum class XAfterClear { makeAgain, noneEver };

template <typename T>
class XSharedInstance
{
public:
    using Ptr = std::shared_ptr<T>;

    // The instance, made by `make` (a new T, or null) when there is none and the program's end
    // has not begun; null after it.
    template <typename Make>
    Ptr XgetOrMake (Make&& make)
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (instance == nullptr && ! ended)
            instance = Ptr (make());

        return instance;
    }

    // The instance when there is one; never makes one.
    Ptr Xget() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return instance;
    }

    // Forgets the instance and runs `end` on it, outside the lock (a call in progress may ask for
    // the instance meanwhile). `end` gives false when a call of the instance it could not count
    // outlasted its wait: the instance is then kept. Without an instance nothing runs.
    void Xclear (const std::function<bool (T&)>& end, XAfterClear after = XAfterClear::makeAgain)
    {
        Ptr doomed;
        {
            const std::lock_guard<std::mutex> guard (lock);
            doomed = std::move (instance);
            instance = nullptr;
            ended = ended || after == XAfterClear::noneEver;
        }

        if (doomed != nullptr && ! end (*doomed))
        {
            const std::lock_guard<std::mutex> guard (lock);
            kept.push_back (doomed);
        }

        // `doomed` goes here: the instance is deleted now, or by the last caller still in it.
    }

    // Instances kept by a clearing.
    int XgetNumberOfKept() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return (int) kept.size();
    }

private:
    mutable std::mutex lock;
    Ptr instance;
    bool ended = false;      // a clearing for good has begun
    std::vector<Ptr> kept;   // for the rest of the process
};
