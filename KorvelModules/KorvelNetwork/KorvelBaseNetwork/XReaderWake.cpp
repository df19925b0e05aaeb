#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XReaderWake.h"
#include "KorvelUtility/XLogger.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

XReaderWake::XReaderWake (Thread& owner, bool forSockets)
    : thread (owner),
      wakeHandle (forSockets ? ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC) : -1)
{
    if (forSockets && wakeHandle < 0)
        XLogger::Xlog (XLogLevelError, "XReaderWake: No wake for the thread \"" + thread.getThreadName() + "\" (error "
                                       + String (errno) + "); it looks at its socket at its pauses instead");

    thread.addListener (this);
}

XReaderWake::~XReaderWake()
{
    thread.removeListener (this);

    if (wakeHandle >= 0)
        ::close (wakeHandle);
}

void XReaderWake::Xwake()
{
    // Without a descriptor the thread waits on its own event.
    if (wakeHandle < 0)
    {
        thread.notify();
        return;
    }

    const uint64_t one = 1;
    ssize_t written = 0;

    // A full counter (never reached in practice) is still a wake.
    do
        written = ::write (wakeHandle, &one, sizeof (one));
    while (written < 0 && errno == EINTR);
}

XReaderWake::XWaited XReaderWake::XwaitFor (int socketHandle, int waitMs)
{
    pollfd descriptors[2] {};
    nfds_t count = 0;
    int socketIndex = -1, wakeIndex = -1;

    if (socketHandle >= 0)
    {
        socketIndex = (int) count;
        descriptors[count++] = { socketHandle, POLLIN, 0 };
    }

    if (wakeHandle >= 0)
    {
        wakeIndex = (int) count;
        descriptors[count++] = { wakeHandle, POLLIN, 0 };
    }

    // Nothing to wait on (no socket and no wake): the thread's own wait, which its stop and
    // close notify, serves.
    if (count == 0)
        return thread.wait (jmax (0, waitMs)) ? XWaited::woken : XWaited::timedOut;

    int result = 0;

    do
        result = ::poll (descriptors, count, jmax (0, waitMs));
    while (result < 0 && errno == EINTR);

    if (result < 0)
    {
        // The wait itself failed (no memory for it): the pause still passes, without a look.
        thread.wait (jmax (1, waitMs));
        return XWaited::timedOut;
    }

    const bool woken = wakeIndex >= 0 && (descriptors[wakeIndex].revents & POLLIN) != 0;

    if (woken)
    {
        uint64_t taken = 0;
        [[maybe_unused]] const auto read = ::read (wakeHandle, &taken, sizeof (taken));
    }

    // An error, a hang-up or a handle that is no socket any more is "readable": the read that
    // follows finds out what became of the connection.
    if (socketIndex >= 0 && descriptors[socketIndex].revents != 0)
        return XWaited::readable;

    return woken ? XWaited::woken : XWaited::timedOut;
}
