// The interface's pieces are reordered so pieces of one state share a draw call, but
// never so that two overlapping pieces swap: the picture stays the one drawn in order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/types.h"
#include "engine/render/ui_piece_order.h"

using namespace engine;

namespace {

struct Piece {
  vec4 box;
  int state;
  std::uint32_t layer = 0;
  bool sameState(const Piece& o) const { return state == o.state; }
  bool stateBefore(const Piece& o) const { return state < o.state; }
};

// How many draw calls the order makes: one per run of equal states.
int runs(const std::vector<Piece>& pieces, const std::vector<std::uint32_t>& order) {
  int n = 0;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (i == 0 || !pieces[order[i]].sameState(pieces[order[i - 1]])) ++n;
  return n;
}

bool overlap(const vec4& a, const vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

}  // namespace

TEST(UiPieceOrder, JoinsStatesWithoutSwappingOverlaps) {
  const struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<std::uint32_t> order;
    int draws;
  } cases[] = {
      {"apart: pieces of one state come together",
       {{{0, 0, 10, 10}, 0}, {{20, 0, 30, 10}, 1}, {{40, 0, 50, 10}, 0}},
       {0, 2, 1},
       2},
      {"two buttons with labels: panels first, then the labels",
       {{{0, 0, 100, 40}, 0}, {{10, 10, 90, 30}, 1}, {{0, 50, 100, 90}, 0}, {{10, 60, 90, 80}, 1}},
       {0, 2, 1, 3},
       2},
      {"overlapping pieces of other states keep their order",
       {{{0, 0, 10, 10}, 1}, {{5, 5, 15, 15}, 0}},
       {0, 1},
       2},
      {"a piece of the first state over one between cannot join the first",
       {{{0, 0, 10, 10}, 0}, {{5, 0, 15, 10}, 1}, {{12, 0, 20, 10}, 0}},
       {0, 1, 2},
       3},
      {"sharing only an edge is no overlap",
       {{{0, 0, 10, 10}, 1}, {{10, 0, 20, 10}, 0}},
       {1, 0},
       2},
      {"one state overlapping itself stays in order",
       {{{0, 0, 10, 10}, 0}, {{2, 2, 8, 8}, 0}, {{4, 4, 6, 6}, 0}},
       {0, 1, 2},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Piece> pieces = c.pieces;
    std::vector<std::uint32_t> order;
    orderUiPieces(pieces, order, 1024);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(runs(pieces, order), c.draws);
  }
}

TEST(UiPieceOrder, AGridOfLabelledCardsKeepsEveryOverlapInOrder) {
  // Cards (state 0), a picture on each (state 1), a label over the picture's edge (state 2).
  std::vector<Piece> pieces;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 3; ++col) {
      const float x = col * 120.0f, y = row * 150.0f;
      pieces.push_back({{x, y, x + 110, y + 140}, 0});
      pieces.push_back({{x + 10, y + 40, x + 100, y + 130}, 1});
      pieces.push_back({{x + 5, y + 5, x + 105, y + 50}, 2});
    }
  std::vector<std::uint32_t> order;
  orderUiPieces(pieces, order, 1024);
  ASSERT_EQ(order.size(), pieces.size());
  std::vector<std::size_t> at(pieces.size());
  for (std::size_t i = 0; i < order.size(); ++i) at[order[i]] = i;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      if (overlap(pieces[i].box, pieces[j].box)) {
        EXPECT_LT(at[i], at[j]) << i << " then " << j;
      }
    }
  }
  EXPECT_EQ(runs(pieces, order), 3);  // 54 pieces in three draws, not 54

  // Past the limit the given order is kept.
  orderUiPieces(pieces, order, 10);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
}
