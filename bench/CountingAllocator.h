// Heap allocations made so far by the benchmark binary that links
// CountingAllocator.cpp (it replaces the global operator new).
#pragma once

namespace groove::bench {
long long Allocations();

// Between Trace(true) and Trace(false), when the environment variable
// GROOVE_ALLOC_TRACE is set, each allocation writes its size and its call
// stack to stderr. Each line of a stack gives the binary and an offset
// in it: `addr2line -f -i -C -e BINARY OFFSET...` names them in a build
// with -g (a release build configured with CMAKE_CXX_FLAGS=-g will do).
// Benchmarks switch it on for the stretch they count.
void TraceAllocations(bool on);
}  // namespace groove::bench
