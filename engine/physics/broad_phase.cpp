/*
 * Finds pairs of overlapping boxes whose kind bits together cover the required ones. A search
 * first looks for a required bit with few carriers and, if there is one, tests just those against
 * all boxes. Otherwise boxes are entered into grid cells, the entries are bucketed by cell hash
 * and compared within each bucket, and oversized boxes are tested separately at the end. The
 * returned list is member storage that the next search overwrites.
 */
#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxCellsPerItem = 64;
// Keeps the float-to-int conversion in range. It also limits an axis to 2,000,001 cells, whose
// cube, about 8.0e18, still fits the 64-bit count in find.
constexpr float kMaxCellCoord = 1.0e6f;

// Unsigned arithmetic lets the products wrap. Different cells can share a value, so users must
// compare the coordinates too.
std::uint32_t hashCell(int x, int y, int z) {
  return (std::uint32_t(x) * 73856093u) ^ (std::uint32_t(y) * 19349663u) ^ (std::uint32_t(z) * 83492791u);
}
}  // namespace

BroadPhase::BroadPhase() {
  pairs_.reserve(1024);
  entries_.reserve(4096);
  sorted_.reserve(4096);
  starts_.reserve(8193);
  extents_.reserve(1024);
  large_.reserve(64);
  isLarge_.reserve(1024);
  few_.reserve(kFewCarriers + 1);
}

// Relies on few_ holding every carrier of rareBit: a valid pair needs that bit on one side, so
// none is missed by starting from these boxes.
void BroadPhase::findThroughFew(const std::vector<Aabb>& boxes, const std::vector<unsigned>& kinds,
                                unsigned required, unsigned rareBit) {
  const int n = static_cast<int>(boxes.size());
  for (int r : few_) {
    const Aabb& br = boxes[static_cast<std::size_t>(r)];
    for (int k = 0; k < n; ++k) {
      if (k == r) continue;
      // Two carriers of the rare kind meet once: from the lower index.
      if ((kinds[static_cast<std::size_t>(k)] & rareBit) && k < r) continue;
      if (((kinds[static_cast<std::size_t>(r)] | kinds[static_cast<std::size_t>(k)]) & required) != required) continue;
      if (br.overlaps(boxes[static_cast<std::size_t>(k)])) pairs_.push_back({r, k});
    }
  }
}

void BroadPhase::cellOf(vec3 p, int& x, int& y, int& z) const {
  auto c = [this](float v) {
    return static_cast<int>(std::floor(std::clamp(v * inv_, -kMaxCellCoord, kMaxCellCoord)));
  };
  x = c(p.x);
  y = c(p.y);
  z = c(p.z);
}

const std::vector<std::pair<int, int>>& BroadPhase::find(const std::vector<Aabb>& boxes,
                                                         const std::vector<unsigned>& kinds, unsigned required) {
  pairs_.clear();
  entries_.clear();
  large_.clear();
  const int n = static_cast<int>(boxes.size());
  if (n < 2) return pairs_;
  auto wanted = [&](int a, int b) {
    return ((kinds[static_cast<std::size_t>(a)] | kinds[static_cast<std::size_t>(b)]) & required) == required;
  };

  // The rarest required kind: with only a few boxes carrying it, test those directly.
  for (unsigned bits = required; bits; bits &= bits - 1) {
    // Isolates the lowest set bit, and the loop step clears it: required = 6 tries 2, then 4.
    const unsigned bit = bits & (~bits + 1);
    few_.clear();
    // Stops at one more than the limit, which is enough to know that this kind is not rare. No
    // carriers at all also counts as few and gives an empty result.
    for (int i = 0; i < n && static_cast<int>(few_.size()) <= kFewCarriers; ++i)
      if (kinds[static_cast<std::size_t>(i)] & bit) few_.push_back(i);
    if (static_cast<int>(few_.size()) <= kFewCarriers) {
      findThroughFew(boxes, kinds, required, bit);
      return pairs_;
    }
  }

  extents_.clear();
  for (const Aabb& b : boxes) {
    vec3 e = b.max - b.min;
    extents_.push_back(std::max(e.x, std::max(e.y, e.z)));
  }
  auto mid = extents_.begin() + n / 2;
  // Only the middle element is put in place, which is cheaper than a full sort. Extents 4, 30, 1,
  // 2 give the median 4 and a cell size of 8. The lower limit avoids dividing by zero when the
  // median box is a point.
  std::nth_element(extents_.begin(), mid, extents_.end());
  float cell = std::max(2.0f * *mid, 1e-3f);
  inv_ = 1.0f / cell;

  isLarge_.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const Aabb& b = boxes[static_cast<std::size_t>(i)];
    int x0, y0, z0, x1, y1, z1;
    cellOf(b.min, x0, y0, z0);
    cellOf(b.max, x1, y1, z1);
    // The cast comes first so that the whole product is computed in 64 bits.
    long long count = (long long)(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
    if (count > kMaxCellsPerItem) {
      large_.push_back(i);
      isLarge_[static_cast<std::size_t>(i)] = 1;
      continue;
    }
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        for (int z = z0; z <= z1; ++z) entries_.push_back({i, x, y, z, hashCell(x, y, z)});
  }

  // Bucket the entries by cell hash (a counting sort into reused storage).
  std::uint32_t buckets = 64;
  while (buckets < 2 * entries_.size()) buckets <<= 1;
  const std::uint32_t mask = buckets - 1;
  starts_.assign(buckets + 1, 0);
  for (Entry& e : entries_) {
    e.bucket &= mask;
    // Counting one slot higher makes the running sum yield bucket beginnings: counts 2, 0, 3
    // become starts 0, 2, 2, 5. Placing the entries then advances the first three to 2, 2, 5, the
    // bucket ends.
    ++starts_[e.bucket + 1];
  }
  for (std::uint32_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
  sorted_.resize(entries_.size());
  for (const Entry& e : entries_) sorted_[starts_[e.bucket]++] = e;
  // starts_[b] now holds the end of bucket b; bucket b begins at the end of b - 1.
  for (std::uint32_t b = 0, begin = 0; b < buckets; ++b) {
    std::uint32_t end = starts_[b];
    for (std::uint32_t i = begin; i < end; ++i) {
      const Entry& ea = sorted_[i];
      const Aabb& ba = boxes[static_cast<std::size_t>(ea.item)];
      for (std::uint32_t j = i + 1; j < end; ++j) {
        const Entry& eb = sorted_[j];
        if (ea.x != eb.x || ea.y != eb.y || ea.z != eb.z) continue;  // another cell, same hash
        if (!wanted(ea.item, eb.item)) continue;
        const Aabb& bb = boxes[static_cast<std::size_t>(eb.item)];
        if (!ba.overlaps(bb)) continue;
        // Report each pair from one cell only: the one holding the low corner of the overlap.
        int cx, cy, cz;
        // This corner lies inside both boxes, so both have an entry in its cell and the pair is
        // not lost.
        cellOf(glm::max(ba.min, bb.min), cx, cy, cz);
        if (cx != ea.x || cy != ea.y || cz != ea.z) continue;
        pairs_.push_back({ea.item, eb.item});
      }
    }
    begin = end;
  }

  // Large boxes have no grid entries, so their pairs come only from here. Two large ones are
  // reported from the lower index.
  for (int l : large_) {
    const Aabb& bl = boxes[static_cast<std::size_t>(l)];
    for (int k = 0; k < n; ++k) {
      if (k == l || (isLarge_[static_cast<std::size_t>(k)] && k < l)) continue;
      if (!wanted(l, k) || !bl.overlaps(boxes[static_cast<std::size_t>(k)])) continue;
      pairs_.push_back({l, k});
    }
  }
  return pairs_;
}

}  // namespace engine
