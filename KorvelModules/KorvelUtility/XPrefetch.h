#pragma once

#include <cstddef>

/*  A hint to the processor: the memory of an object that is about to be read is asked for now,
    and the code goes on without waiting for it. Writers that walk many small objects spread over
    the heap ask for the next ones ahead of time, so that their cache misses overlap instead of
    coming one after another. A hint only: it reads nothing, faults never and changes nothing. */
struct XPrefetch
{
    static constexpr size_t C_lineSize = 64;

    // The cache lines that hold the `size` bytes at `bytes` (none for null).
    static void Xfetch (const void* bytes, size_t size) noexcept
    {
        if (bytes == nullptr)
            return;

        const auto* first = static_cast<const char*> (bytes);
        for (size_t offset = 0; offset < size; offset += C_lineSize)
            fetchLine (first + offset);
        if (size > 0)
            fetchLine (first + size - 1);
    }

private:
    static void fetchLine (const char* address) noexcept
    {
#if defined (__GNUC__) || defined (__clang__)
        __builtin_prefetch (address);
#else
        (void) address;
#endif
    }
};
