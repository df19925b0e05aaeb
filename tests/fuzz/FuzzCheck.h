#pragma once

#include <cstdlib>

// A property a fuzz target asserts about what the code under test did: a failed one aborts, so
// libFuzzer keeps the input, and the corpus replay of the ordinary suite fails on it.
inline void xcheck (bool condition)
{
    if (! condition)
        std::abort();
}
