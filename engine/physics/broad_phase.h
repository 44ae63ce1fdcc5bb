#pragma once
// Candidate pairs of overlapping boxes through a uniform grid rebuilt each step.
// The cell size follows the typical volume (twice the median extent); volumes
// much larger than a cell are kept aside and tested against everything. When a
// required kind is rare (a few bodies among many triggers, as on a road), every pair
// must hold one of those few, so they are tested against all boxes directly and no
// grid is built. Working storage is reused, so a warm search allocates nothing.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/shapes.h"

namespace engine {

class BroadPhase {
 public:
  BroadPhase();
  // Pairs (i, j) of boxes that overlap and whose kinds together hold all of
  // `required` bits; each pair once, in no particular order.
  const std::vector<std::pair<int, int>>& find(const std::vector<Aabb>& boxes, const std::vector<unsigned>& kinds,
                                               unsigned required);

 private:
  struct Entry {
    int item;
    int x, y, z;
    std::uint32_t bucket;
  };
  static constexpr int kFewCarriers = 12;  // at most this many: test them directly
  void cellOf(vec3 p, int& x, int& y, int& z) const;
  void findThroughFew(const std::vector<Aabb>& boxes, const std::vector<unsigned>& kinds, unsigned required,
                      unsigned rareBit);
  std::vector<std::pair<int, int>> pairs_;
  std::vector<Entry> entries_, sorted_;
  std::vector<std::uint32_t> starts_;
  std::vector<float> extents_;
  std::vector<int> large_;
  std::vector<char> isLarge_;
  std::vector<int> few_;
  float inv_ = 1.0f;
};

}  // namespace engine
