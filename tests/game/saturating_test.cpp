// Counter arithmetic at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "game/core/saturating.h"

namespace petloom {
namespace {

TEST(Saturating, AddStopsAtTheEndsOfItsRange) {
  struct Case {
    std::int64_t current, delta;
    int lo, hi;
    int expected;
  };
  const std::vector<Case> cases = {
      {3, 1, 0, INT_MAX, 4},
      {INT_MAX - 1, 1, 0, INT_MAX, INT_MAX},
      {INT_MAX, 1, 0, INT_MAX, INT_MAX},  // the last level stays the last
      {INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX},
      {0, -1, 0, INT_MAX, 0},  // a price above the balance
      {INT_MIN, -1, INT_MIN, INT_MAX, INT_MIN},
      {LLONG_MAX, LLONG_MAX, 0, INT_MAX, INT_MAX},  // the sum itself would overflow 64 bits
      {LLONG_MIN, LLONG_MIN, INT_MIN, INT_MAX, INT_MIN},
      {LLONG_MAX, LLONG_MIN, INT_MIN, INT_MAX, 0},
      {5, 10, 0, 9, 9},  // a narrower range
      {5, 0, 7, 3, 7},  // an empty range gives its low end
  };
  for (const Case& c : cases)
    EXPECT_EQ(saturating::Add(c.current, c.delta, c.lo, c.hi), c.expected)
        << c.current << " + " << c.delta << " in [" << c.lo << ", " << c.hi << "]";
}

TEST(Saturating, IncrementDifferenceAndMultiplyAtTheEdges) {
  for (auto [v, expected] : std::vector<std::pair<int, int>>{
           {0, 1}, {-5, 0}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, 0}})
    EXPECT_EQ(saturating::Increment(v), expected) << v;

  struct Pair {
    std::int64_t a, b;
    int expected;
  };
  for (const Pair& c : std::vector<Pair>{{7, 3, 4}, {3, 7, -4}, {INT_MAX, INT_MIN, INT_MAX}, {INT_MIN, INT_MAX, INT_MIN},
                                         {1, INT_MIN, INT_MAX}, {LLONG_MIN, 0, INT_MIN}})
    EXPECT_EQ(saturating::Difference(c.a, c.b), c.expected) << c.a << " - " << c.b;

  for (const Pair& c : std::vector<Pair>{{70'000, 70'000, INT_MAX}, {400, 5, 2000}, {-3, 5, 0}, {-3, -5, 15},
                                         {LLONG_MIN, -1, INT_MAX}, {LLONG_MIN, LLONG_MIN, INT_MAX}, {0, LLONG_MAX, 0},
                                         {46'341, 46'340, 2'147'441'940}, {46'341, 46'341, INT_MAX}})
    EXPECT_EQ(saturating::Multiply(c.a, c.b), c.expected) << c.a << " * " << c.b;
}

// Usable where a constant is needed, so the same arithmetic serves tables and limits.
static_assert(saturating::Increment(INT_MAX) == INT_MAX);
static_assert(saturating::Add(1, -2) == 0);

}  // namespace
}  // namespace petloom
