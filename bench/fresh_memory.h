#pragma once

#include <benchmark/benchmark.h>

// The program does each operation once, in a fresh process, so its large
// blocks are fresh pages that fault in one by one. A benchmark repeats the
// operation, and glibc then serves the blocks from memory already paged in
// (its mmap threshold rises once a large block has been freed). Cold
// benchmarks call UseFreshMemory(true): every large block is mapped afresh and
// given back when freed; warm ones UseFreshMemory(false): blocks stay.
void UseFreshMemory(bool fresh);

// Between the rounds of a cold benchmark, outside the timing: the program's
// kept blocks and the allocator's free memory are given back, so that every
// block handed out again is fresh pages too. Does nothing when cold is false.
void DropFreeMemory(bool cold);
// The same within a timed round, the timing paused meanwhile.
void DropFreeMemory(benchmark::State& state, bool cold);
