#pragma once
// Candidate pairs of overlapping boxes through a uniform grid rebuilt each step.
// The cell size follows the typical volume (twice the median extent); volumes
// much larger than a cell are kept aside and tested against everything. Working
// storage is reused, so a warm grid allocates nothing.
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
  void cellOf(vec3 p, int& x, int& y, int& z) const;
  std::vector<std::pair<int, int>> pairs_;
  std::vector<Entry> entries_, sorted_;
  std::vector<std::uint32_t> starts_;
  std::vector<float> extents_;
  std::vector<int> large_;
  std::vector<char> isLarge_;
  float inv_ = 1.0f;
};

}  // namespace engine
