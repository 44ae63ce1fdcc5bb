// The allocation counter the no-allocation checks rely on: it must see memory taken
// through every door, C libraries included, or those checks pass without meaning it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/alloc_counter.h"

namespace {

// Keeps the optimiser from pairing an allocation with its release and dropping both.
void keep(void* p) { asm volatile("" : : "r"(p) : "memory"); }

TEST(AllocCounter, CountsEveryKindOfAllocation) {
  ASSERT_TRUE(alloc_counter::installed());
  struct Case {
    const char* name;
    bool throughNew;
    std::function<void()> allocate;
  };
  const std::vector<Case> cases = {
      {"operator new", true, [] { auto p = std::make_unique<std::string>(64, 'x'); keep(p.get()); }},
      {"malloc", false, [] { void* p = std::malloc(48); keep(p); std::free(p); }},
      {"calloc", false, [] { void* p = std::calloc(4, 16); keep(p); std::free(p); }},
      {"realloc", false, [] { void* p = std::realloc(nullptr, 32); keep(p); std::free(p); }},
      {"aligned_alloc", false, [] { void* p = std::aligned_alloc(64, 128); keep(p); std::free(p); }},
      {"inside a C library", false, [] { void* p = sqlite3_malloc(40); keep(p); sqlite3_free(p); }},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = alloc_counter::heapCount();
    const std::uint64_t newsBefore = alloc_counter::count();
    c.allocate();
    const std::uint64_t heap = alloc_counter::heapCount() - before;
    const std::uint64_t news = alloc_counter::count() - newsBefore;
    EXPECT_GE(heap, 1u) << c.name;
    // The operator new count sees only what comes through operator new.
    if (c.throughNew) {
      EXPECT_GE(news, 1u) << c.name;
    } else {
      EXPECT_EQ(news, 0u) << c.name;
    }
  }
  // Releasing is not allocating.
  void* p = std::malloc(16);
  keep(p);
  const std::uint64_t before = alloc_counter::heapCount();
  std::free(p);
  EXPECT_EQ(alloc_counter::heapCount(), before);
}

}  // namespace
