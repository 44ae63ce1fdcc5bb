/*
 * Hands out numbered blocks and keeps the held ones packed in the first count_ slots of a fixed
 * array.
 */
#include "game/endgame/normal_state.h"

#include "engine/log/log.h"

namespace petloom {

NormalState::Block NormalState::Take() {
  if (count_ >= kCapacity) {
    engine::Log::warn("NormalState: every block is taken; this one blocks nothing");
    return 0;
  }
  // ClearAll does not reset the serial, so an old handle matches no later block.
  const Block b = ++serial_;
  held_[static_cast<std::size_t>(count_++)] = b;
  return b;
}

void NormalState::Release(Block& block) {
  if (block == 0) return;
  for (int i = 0; i < count_; ++i) {
    if (held_[static_cast<std::size_t>(i)] != block) continue;
    // The last block fills the gap: releasing 1 from {1, 2, 3} leaves {3, 2}.
    held_[static_cast<std::size_t>(i)] = held_[static_cast<std::size_t>(count_ - 1)];
    --count_;
    break;
  }
  block = 0;
}

void NormalState::ClearAll() { count_ = 0; }

}  // namespace petloom
