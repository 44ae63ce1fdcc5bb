#pragma once
// The order the interface's pieces are drawn in, so that pieces of one drawing state
// (program, texture, clip) share a draw call as often as the picture allows.
//
// A piece is one command's quads of one state, with the screen box they cover. Drawn in
// the order given, the picture is right; a piece may still go before an earlier one it
// does not overlap (the two touch no common pixel). Each piece gets a layer: one above
// the highest earlier piece of another state it overlaps, and at least the layer of an
// earlier piece of its own state it overlaps. Sorting by layer, then state, then the
// given order keeps every overlapping pair in its order and brings pieces of one state
// in a layer together. Past `most` pieces the pairwise look is skipped and the given
// order kept. Allocation-free once `order` has the capacity.
//
// Piece needs: vec4 box (x0, y0, x1, y1), std::uint32_t layer, bool sameState(const
// Piece&) const and bool stateBefore(const Piece&) const (a strict order of states).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class Piece>
void orderUiPieces(std::vector<Piece>& pieces, std::vector<std::uint32_t>& order, std::size_t most) {
  order.clear();
  const bool reorder = pieces.size() <= most;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Piece& piece = pieces[i];
    piece.layer = reorder ? 0u : static_cast<std::uint32_t>(i);
    if (reorder)
      for (std::size_t j = 0; j < i; ++j) {
        const Piece& before = pieces[j];
        const bool overlap = before.box.x < piece.box.z && piece.box.x < before.box.z && before.box.y < piece.box.w &&
                             piece.box.y < before.box.w;
        if (overlap) piece.layer = std::max(piece.layer, before.layer + (before.sameState(piece) ? 0u : 1u));
      }
    order.push_back(static_cast<std::uint32_t>(i));
  }
  // By layer, then state, then the given order (a total order, so std::sort allocates nothing).
  std::sort(order.begin(), order.end(), [&pieces](std::uint32_t a, std::uint32_t b) {
    const Piece& x = pieces[a];
    const Piece& y = pieces[b];
    if (x.layer != y.layer) return x.layer < y.layer;
    if (!x.sameState(y)) return x.stateBefore(y);
    return a < b;
  });
}

}  // namespace engine
