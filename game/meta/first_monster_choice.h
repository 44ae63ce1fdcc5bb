#pragma once
// Keeps the player's first pet. The writes go in an order that a kill at any point
// leaves safe:
//   1. the chosen starter's record, unlocked, is saved (atomic file write);
//   2. CurrentPetFollow = id (durable);
//   3. FirstMonsterId = id (durable), last.
// Until 3 is on disk FirstMonsterId reads -1, every starter still counts as owned by
// default, and the choice is offered again at the next launch. In memory the other
// two starters lose their default ownership (IsPetUnlock reads the saved flag once
// FirstMonsterId is set) and their unlock flag.
// `afterWrite(step)` (1, 2 or 3) runs after each write; the kill test stops there.
#include <functional>

namespace petloom {

class GameConfigsSO;

// False (nothing written) when `id` is not a starter of the catalogue, or a write failed;
// the writes already done stay, and FirstMonsterId is then not written.
bool SaveFirstMonsterChoice(GameConfigsSO& config, int id, const std::function<void(int step)>& afterWrite = {});

}  // namespace petloom
