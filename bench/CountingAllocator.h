// Heap allocations made so far by the benchmark binary that links
// CountingAllocator.cpp (it replaces the global operator new).
#pragma once

namespace groove::bench {
long long Allocations();
}  // namespace groove::bench
