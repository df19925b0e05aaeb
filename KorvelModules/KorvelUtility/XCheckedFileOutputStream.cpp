#include "KorvelUtility/XCheckedFileOutputStream.h"

#include <cstring>
#include <system_error>

std::atomic<int64> XCheckedFileOutputStream::slowBlockWriteNs { std::chrono::nanoseconds (C_slowBlockWrite).count() };

void XCheckedFileOutputStream::XsetSlowBlockWrite (std::chrono::nanoseconds slow) noexcept
{
    slowBlockWriteNs = slow.count();
}

XCheckedFileOutputStream::XCheckedFileOutputStream (const File& file)
    : FileOutputStream (file, C_passThroughSize), opened (openedOk()), slowBlockWrite (slowBlockWriteNs.load())
{
    bufferStart = FileOutputStream::getPosition();
    if (opened)
        blocks[0].malloc (C_blockSize);
}

XCheckedFileOutputStream::XCheckedFileOutputStream (int descriptor)
    : XCheckedFileOutputStream (File ("/proc/self/fd/" + String (descriptor)))
{
}

XCheckedFileOutputStream::~XCheckedFileOutputStream()
{
    xhandOver (false);
    xwaitForWrites();

    if (writer.joinable())
    {
        {
            const std::lock_guard<std::mutex> held (lock);
            ending = true;
        }
        changed.notify_all();
        writer.join();
    }
}

bool XCheckedFileOutputStream::write (const void* data, size_t count)
{
    if (opened && count <= C_blockSize - used)
    {
        std::memcpy (blocks[filling].get() + used, data, count);
        used += count;
        return true;
    }

    if (! opened)
    {
        refused = true;
        return false;
    }

    auto* from = static_cast<const char*> (data);
    return xgather (count, [&from] (char* to, size_t piece)
    {
        std::memcpy (to, from, piece);
        from += piece;
    });
}

bool XCheckedFileOutputStream::writeRepeatedByte (uint8 byte, size_t count)
{
    if (! opened)
    {
        refused = true;
        return false;
    }

    return xgather (count, [byte] (char* to, size_t piece) { std::memset (to, byte, piece); });
}

bool XCheckedFileOutputStream::setPosition (int64 position)
{
    const bool handed = xhandOver (false);
    const bool written = xwaitForWrites();
    const bool moved = FileOutputStream::setPosition (position);
    bufferStart = FileOutputStream::getPosition();
    return handed && written && moved;
}

void XCheckedFileOutputStream::flush()
{
    xhandOver (false);
    xwaitForWrites();
    FileOutputStream::flush();
}

int64 XCheckedFileOutputStream::XgetExpectedSize()
{
    xhandOver (false);
    xwaitForWrites();
    return refused ? -1 : jmax (expectedEnd, bufferStart + (int64) used);
}

//==============================================================================
template <typename Fill>
bool XCheckedFileOutputStream::xgather (size_t count, Fill&& fill)
{
    // What does not fit what is left of the block: the block is filled, handed over, and the
    // rest gathered in the next, however large the piece.
    while (count > 0)
    {
        if (used == C_blockSize && ! xhandOver (true))
            return false;

        const size_t piece = jmin (count, C_blockSize - used);
        fill (blocks[filling].get() + used, piece);
        used += piece;
        count -= piece;
    }
    return true;
}

bool XCheckedFileOutputStream::xhandOver (bool more)
{
    if (used == 0)
        return ! refused;

    const size_t count = used;
    const char* data = blocks[filling].get();
    expectedEnd = jmax (expectedEnd, bufferStart + (int64) count);
    bufferStart += (int64) count;
    used = 0;

    if (! writer.joinable())
    {
        // A block that kept the writer waiting, with more bytes to follow, starts the thread for
        // the rest: a file of one block is written where it is closed, and one that the file
        // system takes at once never waits for a thread.
        const auto start = std::chrono::steady_clock::now();
        const bool done = xwriteBlock (data, count);
        if (done && more && ! writerTried && std::chrono::steady_clock::now() - start >= slowBlockWrite)
            xstartWriter();
        return done;
    }

    {
        // The other block may still be on its way to the file: it must be there before this
        // one is handed over and before it is filled again.
        std::unique_lock<std::mutex> held (lock);
        changed.wait (held, [this] { return pending == nullptr; });
        refused = refused || writerRefused;
        pending = data;
        pendingCount = count;
    }
    changed.notify_all();

    filling ^= 1;
    if (blocks[filling] == nullptr)
        blocks[filling].malloc (C_blockSize);
    return ! refused;
}

void XCheckedFileOutputStream::xstartWriter()
{
    writerTried = true;
    try
    {
        writer = std::thread ([this] { xrunWriter(); });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the blocks go to the file in turn.
    }
}

bool XCheckedFileOutputStream::xwaitForWrites()
{
    if (writer.joinable())
    {
        std::unique_lock<std::mutex> held (lock);
        changed.wait (held, [this] { return pending == nullptr; });
        refused = refused || writerRefused;
    }
    return ! refused;
}

bool XCheckedFileOutputStream::xwriteBlock (const char* data, size_t count)
{
    const bool done = FileOutputStream::write (data, count);
    refused = refused || ! done;
    return done;
}

void XCheckedFileOutputStream::xrunWriter()
{
    std::unique_lock<std::mutex> held (lock);
    for (;;)
    {
        changed.wait (held, [this] { return pending != nullptr || ending; });
        if (pending == nullptr)
            return;

        const char* data = pending;
        const size_t count = pendingCount;
        held.unlock();
        const bool done = FileOutputStream::write (data, count);
        held.lock();

        writerRefused = writerRefused || ! done;
        pending = nullptr;
        changed.notify_all();
    }
}
