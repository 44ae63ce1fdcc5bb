#pragma once
// A nest of the endgame land: which pet lives in it and which trainer guards it.
// Its unlock flag is stored under "nest_unlock_" + id; a nest without a trainer is
// open from the start.
#include <memory>
#include <string>

#include "game/data/trainer_so.h"

namespace petloom {

// assets/config/nests.json: {"nests": [entry, ...]}; each entry an object:
//   "id"         text, not empty                 default "" (reported)
//   "petOnNest"  int, a pet id                   default -1 (no pet)
//   "land"       int, 1..5 (not checked)         default 1
//   "trainerSO"  int, a trainer id               default -1 (no trainer: open from the start);
//                an unknown trainer is reported and the nest has none
// A bad value is reported and keeps its default.
class NestSO {
 public:
  std::string NEST_UNLOCK_PREF = "nest_unlock_";
  std::string id;
  int petOnNest = -1;  // negative: the nest has no pet
  std::shared_ptr<TrainerSO> trainerSO;
  std::string trainerKey;  // content reference ("" = none), resolved on load
  int land = 1;            // the island the nest stands on (1..5)

  bool HasUnlockNest() const;
  void SetHasUnlockNest(bool value) const;
  int PetNestContain() const { return petOnNest; }
};

}  // namespace petloom
