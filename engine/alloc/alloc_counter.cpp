#include "engine/alloc/alloc_counter.h"

#include <execinfo.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_news{0};    // operator new
thread_local std::uint64_t t_news = 0;  // operator new, on this thread
std::atomic<std::uint64_t> g_allocs{0};  // every heap allocation
std::atomic<bool> g_trace{false};
// Off, every allocation costs one relaxed load more than it would without the counter.
std::atomic<bool> g_counting{true};
bool counting() { return g_counting.load(std::memory_order_relaxed); }
thread_local bool t_inTrace = false;

void traceAllocation(std::size_t n) {
  if (!g_trace.load(std::memory_order_relaxed) || t_inTrace) return;
  t_inTrace = true;
  void* frames[12];
  const int depth = backtrace(frames, 12);
  char line[64];
  const int len = snprintf(line, sizeof line, "alloc %zu bytes:\n", n);
  if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
  backtrace_symbols_fd(frames + 1, depth - 1, 2);
  t_inTrace = false;
}

// Every heap allocation of the process passes through here once, whichever door it
// came in by (operator new, malloc, calloc, realloc, the aligned forms).
void countedOnHeap(std::size_t n) {
  if (!counting()) return;
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  traceAllocation(n);
}
}  // namespace


#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer owns malloc: it calls these hooks for every allocation it hands out
// and every release. It refuses the pair (returns 0) unless both are given.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                        void (*free_hook)(const volatile void*));
namespace {
void onSanitizerMalloc(const volatile void*, std::size_t n) { countedOnHeap(n); }
void onSanitizerFree(const volatile void*) {}
const int g_hookInstalled = __sanitizer_install_malloc_and_free_hooks(onSanitizerMalloc, onSanitizerFree);
}  // namespace
#else
// Without a sanitizer the program's own malloc family stands in front of glibc's, so
// allocations made inside C libraries (SQLite, SDL, fonts) are counted too.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  countedOnHeap(n);
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) {
  countedOnHeap(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) {
  // realloc(p, 0) frees; any other call may hand out new memory.
  if (n != 0 || !p) countedOnHeap(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) {
  countedOnHeap(n);
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  void* p = memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
#endif

namespace alloc_counter {
std::uint64_t count() { return g_news.load(std::memory_order_relaxed); }
std::uint64_t threadCount() { return t_news; }
std::uint64_t heapCount() { return g_allocs.load(std::memory_order_relaxed); }
bool installed() {
#if defined(__SANITIZE_ADDRESS__)
  return g_hookInstalled != 0;
#else
  return true;
#endif
}
void setTrace(bool on) { g_trace.store(on, std::memory_order_relaxed); }
void setCounting(bool on) { g_counting.store(on, std::memory_order_relaxed); }
}  // namespace alloc_counter

// operator new is counted on its own and takes its memory from malloc, where the heap
// count sees it as well.
void* operator new(std::size_t n) {
  if (counting()) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    ++t_news;
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting()) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    ++t_news;
  }
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
