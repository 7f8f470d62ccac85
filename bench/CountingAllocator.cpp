// Every allocation of a benchmark binary goes through these, so that it can
// count the ones made while frames run. They pair malloc with free on
// purpose, which GCC cannot see through.
#include "bench/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> gAllocations{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;

// Writes the allocation's size and stack with no allocation of its own
// (backtrace_symbols_fd writes straight to the descriptor).
void Count(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  char head[64];
  const int len = std::snprintf(head, sizeof head, "allocation of %zu bytes:\n", n);
  if (len > 0) (void)!write(2, head, static_cast<size_t>(len));
  void* frames[48];
  const int depth = backtrace(frames, 48);
  backtrace_symbols_fd(frames, depth, 2);
  tInTrace = false;
}
}  // namespace

long long groove::bench::Allocations() {
  return gAllocations.load(std::memory_order_relaxed);
}

void groove::bench::TraceAllocations(bool on) {
  if (on && !std::getenv("GROOVE_ALLOC_TRACE")) return;
  if (on) {
    // The first backtrace loads the unwinder, which allocates: do it before.
    void* frames[4];
    tInTrace = true;
    backtrace(frames, 4);
    tInTrace = false;
  }
  gTracing.store(on, std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
  Count(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  Count(n);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
  Count(n);
  std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return operator new(n, a);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
