/*
 * Gives SQLite an allocator that keeps freed blocks in one free list per size class and hands them
 * out again without calling malloc. install registers the functions and has to run before SQLite
 * is initialized, as sqlite3_config is refused after that. The Header before each block tells
 * giveBack, sizeOf and resize which class it belongs to; blocks above 64 KiB go straight to malloc
 * and free. One mutex guards the lists, and blocks that enter them are not returned to the system.
 */
#include "engine/storage/backend/sqlite_memory.h"

#include <sanitizer/asan_interface.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine::sqlite_memory {
namespace {

constexpr std::size_t kSmallest = 16;
constexpr int kClasses = 13;  // 16 B .. 64 KiB, each twice the one before
constexpr std::uint32_t kLarge = 0xffffffffu;

// Sits in front of every block; 16 bytes, so what follows keeps 16-byte alignment.
struct Header {
  std::uint32_t cls;    // size class, or kLarge
  std::uint32_t large;  // requested bytes of a large block
  Header* next;         // next free block of the class while the block waits
};
static_assert(sizeof(Header) == 16);

// A request for 100 bytes gets class 3, 16 << 3 = 128 bytes.
std::size_t classBytes(int cls) { return kSmallest << cls; }

// The smallest class that holds n bytes, or -1 when n is above the largest.
int classFor(std::size_t n) {
  for (int c = 0; c < kClasses; ++c)
    if (n <= classBytes(c)) return c;
  return -1;
}

std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::array<Header*, kClasses> g_free{};
// Counts successful malloc calls and is not lowered by a free, so a steady value means the lists
// serve the requests.
std::atomic<std::size_t> g_systemBlocks{0};

void* userOf(Header* h) { return h + 1; }
Header* headerOf(void* p) { return static_cast<Header*>(p) - 1; }

void* take(int n) {
  if (n <= 0) return nullptr;
  const auto bytes = static_cast<std::size_t>(n);
  const int cls = classFor(bytes);
  if (cls >= 0) {
    {
      std::lock_guard<std::mutex> guard(lock());
      if (Header* h = g_free[cls]) {
        g_free[cls] = h->next;
        ASAN_UNPOISON_MEMORY_REGION(userOf(h), classBytes(cls));
        return userOf(h);
      }
    }
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + classBytes(cls)));
    if (!h) return nullptr;
    g_systemBlocks.fetch_add(1, std::memory_order_relaxed);
    *h = {static_cast<std::uint32_t>(cls), 0, nullptr};
    return userOf(h);
  }
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!h) return nullptr;
  g_systemBlocks.fetch_add(1, std::memory_order_relaxed);
  *h = {kLarge, static_cast<std::uint32_t>(bytes), nullptr};
  return userOf(h);
}

void giveBack(void* p) {
  if (!p) return;
  Header* h = headerOf(p);
  if (h->cls == kLarge) {
    std::free(h);
    return;
  }
  // Poisoned before it joins the list: afterwards another thread could already have taken the
  // block, and poisoning would hit memory in use. The header stays readable for the list link.
  ASAN_POISON_MEMORY_REGION(p, classBytes(static_cast<int>(h->cls)));
  std::lock_guard<std::mutex> guard(lock());
  h->next = g_free[h->cls];
  g_free[h->cls] = h;
}

int sizeOf(void* p) {
  if (!p) return 0;
  const Header* h = headerOf(p);
  return h->cls == kLarge ? static_cast<int>(h->large) : static_cast<int>(classBytes(static_cast<int>(h->cls)));
}

void* resize(void* p, int n) {
  if (!p) return take(n);
  if (n <= 0) {
    giveBack(p);
    return nullptr;
  }
  const int have = sizeOf(p);
  const Header* h = headerOf(p);
  // Growing from 100 to 120 bytes stays in the 128-byte class, so the block is kept without a
  // copy.
  if (h->cls != kLarge && classFor(static_cast<std::size_t>(n)) == static_cast<int>(h->cls)) return p;
  void* q = take(n);
  // The old block stays valid when no new one can be had, as with realloc.
  if (!q) return nullptr;
  std::memcpy(q, p, static_cast<std::size_t>(n < have ? n : have));
  giveBack(p);
  return q;
}

int roundUp(int n) {
  if (n <= 0) return n;
  const int cls = classFor(static_cast<std::size_t>(n));
  // Large sizes go up to a multiple of 8, so 70001 becomes 70008.
  return cls >= 0 ? static_cast<int>(classBytes(cls)) : (n + 7) & ~7;
}

int init(void*) { return SQLITE_OK; }
void shutdown(void*) {}

}  // namespace

bool install() {
  static const bool installed = [] {
    static const sqlite3_mem_methods methods{take, giveBack, resize, sizeOf, roundUp, init, shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  return installed;
}

std::size_t systemBlocks() { return g_systemBlocks.load(std::memory_order_relaxed); }

}  // namespace engine::sqlite_memory
