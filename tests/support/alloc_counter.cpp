/*
 * Replaces the global unaligned operator new and delete with versions over malloc and free. Each
 * allocation adds one to a shared atomic count. While tracing is on, the throwing forms also write
 * the size and call stack to stderr.
 */
#include "tests/support/alloc_counter.h"

#include <execinfo.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocs{0};
std::atomic<bool> g_trace{false};
thread_local bool t_inTrace = false;

void traceAllocation(std::size_t n) {
  if (!g_trace.load(std::memory_order_relaxed) || t_inTrace) return;
  // Anything below that calls operator new would come back here; the per-thread flag stops that
  // recursion without silencing other threads.
  t_inTrace = true;
  void* frames[12];
  const int depth = backtrace(frames, 12);
  char line[64];
  const int len = snprintf(line, sizeof line, "alloc %zu bytes:\n", n);
  if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
  backtrace_symbols_fd(frames + 1, depth - 1, 2);
  t_inTrace = false;
}
}  // namespace

namespace alloc_counter {
std::uint64_t count() { return g_allocs.load(std::memory_order_relaxed); }
void setTrace(bool on) { g_trace.store(on, std::memory_order_relaxed); }
}  // namespace alloc_counter

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  traceAllocation(n);
  // malloc(0) may return null, which would read as out of memory, so zero bytes become one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards, so an array is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
