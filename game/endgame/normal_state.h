#pragma once
// Whether the land is in its normal, interactive state, as a set of blocks: an area
// counting down, a celebration and the finish each take a block of their own and
// give back only that one, so the land reads normal again only when every block is
// back. A block handed out before ClearAll (the next level's build) gives back nothing.
// Fixed capacity: taking and giving back never allocates.
#include <array>
#include <cstdint>

namespace petloom {

class NormalState {
 public:
  // 0 = no block held.
  using Block = std::uint64_t;
  static constexpr int kCapacity = 64;

  // Takes a new block (the land stops reading normal). When all blocks are taken a
  // warning is logged and 0 comes back: the caller then blocks nothing.
  static Block Take();
  // Gives back this block only, and sets it to 0; a block not held does nothing.
  static void Release(Block& block);
  static bool IsNormal() { return count_ == 0; }
  static int Blocks() { return count_; }
  // Every block given back at once (the land's build for a new level).
  static void ClearAll();

 private:
  static inline std::array<Block, kCapacity> held_{};
  static inline int count_ = 0;
  static inline Block serial_ = 0;
};

}  // namespace petloom
