// InlineFunction: small callables live in place (no allocation to make, copy, move or
// call them), large ones on the heap, each destroyed once; and the main-thread queue,
// which holds its actions that way.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/alloc/inline_function.h"
#include "engine/time/scheduler.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

using Small = InlineFunction<int(int), 32>;

TEST(InlineFunction, SmallCallablesAllocateNothingAndLargeOnesStillWork) {
  // What a large capture holds is counted alive, so a copy destroyed twice or never shows.
  auto alive = std::make_shared<int>(0);
  struct Counted {
    std::shared_ptr<int> alive;
    explicit Counted(std::shared_ptr<int> a) : alive(std::move(a)) { ++*alive; }
    Counted(const Counted& o) : alive(o.alive) { ++*alive; }
    ~Counted() { --*alive; }
  };
  {
    const std::uint64_t before = alloc_counter::count();
    int base = 5;
    Small add = [base](int x) { return base + x; };
    Small copy = add;
    Small moved = std::move(add);
    EXPECT_FALSE(add);
    EXPECT_EQ(copy(1), 6);
    EXPECT_EQ(moved(2), 7);
    EXPECT_EQ(alloc_counter::count(), before) << "a small capture is kept in place";

    std::array<int, 40> big{};
    big[39] = 100;
    Small large = [big, c = Counted(alive)](int x) { return big[39] + x; };
    EXPECT_EQ(*alive, 1);
    Small largeCopy = large;
    EXPECT_EQ(*alive, 2);
    Small largeMoved = std::move(large);
    EXPECT_EQ(*alive, 2) << "moving hands the heap copy over";
    EXPECT_EQ(largeCopy(1), 101);
    EXPECT_EQ(largeMoved(2), 102);
    largeCopy = nullptr;
    EXPECT_EQ(*alive, 1);
  }
  EXPECT_EQ(*alive, 0);

  // An empty std::function gives an empty one; a full one is called through.
  const std::function<int(int)> none;
  EXPECT_FALSE(Small(none));
  const std::function<int(int)> twice = [](int x) { return 2 * x; };
  EXPECT_EQ(Small(twice)(21), 42);
}

TEST(InlineFunction, TheMainThreadQueuePostsAndDrainsSmallActionsWithoutAllocating) {
  MainThreadQueue q;
  int ran = 0;
  std::string text = "a text longer than any short string kept in place";
  q.post([&ran] { ++ran; });
  q.drain();
  const std::uint64_t before = alloc_counter::count();
  for (int frame = 0; frame < 100; ++frame) {
    for (int i = 0; i < 8; ++i) q.post([&ran, &text, i] { ran += static_cast<int>(text.size() > 0) + i * 0; });
    q.drain();
  }
  EXPECT_EQ(alloc_counter::count(), before);
  EXPECT_EQ(ran, 801);
}

}  // namespace
