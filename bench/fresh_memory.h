#pragma once

// The program does each operation once, in a fresh process, so its large
// blocks are fresh pages that fault in one by one. A benchmark repeats the
// operation, and glibc then serves the blocks from memory already paged in
// (its mmap threshold rises once a large block has been freed). Cold
// benchmarks call UseFreshMemory(true): every large block is mapped afresh and
// given back when freed; warm ones UseFreshMemory(false): blocks stay.
void UseFreshMemory(bool fresh);
