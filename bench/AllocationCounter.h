#pragma once
// Heap allocations made by the calling thread so far, for the benchmarks' allocations-per-frame
// figures.
#include <cstdint>

// The sanitizers bring their own allocator; counting would bypass it, so their builds count nothing.
#if defined(__SANITIZE_ADDRESS__)
#define GAME_BENCH_COUNTS_ALLOCATIONS 0
#else
#define GAME_BENCH_COUNTS_ALLOCATIONS 1
#endif

uint64_t AllocationCount();
// False when this build does not count (the figures then read as unknown).
bool AllocationsCounted();

// Allocations made since `before` (an AllocationCount()) for each of `units` units of work; 0
// when there were none. Read it before anything else allocates.
inline double AllocationsPer(uint64_t before, double units) {
  return units > 0 ? static_cast<double>(AllocationCount() - before) / units : 0.0;
}
