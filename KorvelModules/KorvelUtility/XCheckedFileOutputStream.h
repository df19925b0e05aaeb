#pragma once

#include "KorvelJuceCoreHeader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

/*  The stream every file of the system is written through.

    The framework's stream takes a short write (a full disk, a file-size limit) as done when part
    of the bytes went out: its status fails only when nothing could be written, and its position
    counts what its buffer held. This one keeps the end of everything its writer handed it and
    whether any write was refused, so that the file's size afterwards shows whether every byte
    arrived.

    It also makes a small write cheap: writers of large files hand it thousands of pieces of a
    few bytes (one attribute or element each), which it gathers by a bare copy in blocks of its
    own. Each full block goes to the file as it fills. Only a file system slow to take a block
    (C_slowBlockWrite or more, a disk that holds the writer back) has the rest of the file
    written behind, on a thread of the stream's own, while the writer fills the other block: a
    block that goes to the page cache takes far less than the writer's wait for that thread,
    which on busy cores is a wait for a core as well. A file that fits one block never starts
    the thread, and where no thread can be started the blocks are written in turn.

    Position, flush, a move of the position and the close behave as those of a file stream that
    had written every byte itself; each of them first waits for the blocks handed over. The
    framework's status (getStatus) is the file's only after a flush or XgetExpectedSize: until
    then the thread may still be writing. */
class XCheckedFileOutputStream final : public FileOutputStream
{
public:
    explicit XCheckedFileOutputStream (const File& file);
    // The stream of the file that `descriptor` made, opened through the descriptor's own entry
    // of the process (/proc/self/fd), never by a name that another process may have taken over
    // meanwhile. The descriptor stays the caller's.
    explicit XCheckedFileOutputStream (int descriptor);
    ~XCheckedFileOutputStream() override;

    bool write (const void* data, size_t count) override;
    // Large runs are gathered as well: the largest end counts, never the sum.
    bool writeRepeatedByte (uint8 byte, size_t count) override;

    int64 getPosition() override    { return bufferStart + (int64) used; }
    bool setPosition (int64 position) override;
    void flush() override;

    // Every byte handed over so far goes to the file first; then the bytes the file must hold
    // (the largest end written), or -1 once a write was refused.
    int64 XgetExpectedSize();

    static constexpr size_t C_blockSize = 128 * 1024;
    // A block written in turn that takes this long starts the thread that writes the rest behind.
    static constexpr std::chrono::milliseconds C_slowBlockWrite { 2 };
    // The time of a block that starts the thread, for the streams made from now on: tests give 0
    // so that every file of more than one block is written behind from its second block on.
    static void XsetSlowBlockWrite (std::chrono::nanoseconds slow) noexcept;

private:
    // `count` bytes gathered, `fill (to, piece)` making each piece in place.
    template <typename Fill>
    bool xgather (size_t count, Fill&& fill);
    // The block being filled goes to the file (through the thread once there is one; `more`:
    // the writer goes on). False once any write was refused.
    bool xhandOver (bool more);
    // Every block handed over is in the file; false once any write was refused.
    bool xwaitForWrites();
    bool xwriteBlock (const char* data, size_t count);
    void xstartWriter();
    void xrunWriter();

    static constexpr size_t C_passThroughSize = 16;

    HeapBlock<char> blocks[2];
    int filling = 0;
    size_t used = 0;
    int64 bufferStart = 0;          // the file position of the filling block's first byte
    const bool opened;
    int64 expectedEnd = 0;
    bool refused = false;

    // Shared with the thread, under `lock`: the block it writes, what its writes gave, the end.
    std::mutex lock;
    std::condition_variable changed;
    const char* pending = nullptr;
    size_t pendingCount = 0;
    bool writerRefused = false;
    bool ending = false;
    std::thread writer;
    bool writerTried = false;
    const std::chrono::nanoseconds slowBlockWrite;

    static std::atomic<int64> slowBlockWriteNs;

    JUCE_DECLARE_NON_COPYABLE (XCheckedFileOutputStream)
};
