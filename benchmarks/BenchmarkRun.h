#pragma once

// How the benchmark program was started (BenchmarkMain.cpp).

namespace benchrun
{
    // True when the program was started with --shortest: each benchmark runs once at its
    // shortest, as the test suite runs them, for their own checks rather than their figures.
    // A benchmark whose work has a fixed length of its own (rounds, a number of updates) may do
    // less of it then; it never checks less.
    bool isShortest();
}
