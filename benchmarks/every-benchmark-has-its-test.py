#!/usr/bin/env python3
"""Checks that the test suite's runs of the benchmarks (one test per source file, each with a
filter of the names that its file registers) take in every benchmark the program has, each once:
a benchmark registered in a way that the file's filter does not see would never run in the suite.

    every-benchmark-has-its-test.py FILTERS_FILE BENCHMARK_PROGRAM

FILTERS_FILE holds one line per test: its name, a tab, its filter."""

import re
import subprocess
import sys


def main():
    filters_file, program = sys.argv[1], sys.argv[2]
    tests = []
    with open(filters_file, encoding="utf-8") as lines:
        for line in lines:
            if line.strip():
                name, pattern = line.rstrip("\n").split("\t", 1)
                tests.append((name, re.compile(pattern)))

    listed = subprocess.run([program, "--benchmark_list_tests"], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, timeout=120)
    if listed.returncode != 0:
        print(f"{program} --benchmark_list_tests failed ({listed.returncode}):\n{listed.stderr}")
        return 1
    benchmarks = [name.strip() for name in listed.stdout.splitlines() if name.strip()]
    if not benchmarks:
        print("the program lists no benchmark")
        return 1

    faults = []
    for benchmark in benchmarks:
        takers = [name for name, pattern in tests if pattern.search(benchmark)]
        if len(takers) != 1:
            faults.append(f"{benchmark}: run by {len(takers)} tests {takers}")
    for fault in faults:
        print(fault)
    print(f"{len(benchmarks)} benchmarks, {len(tests)} tests, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
