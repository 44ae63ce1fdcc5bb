/*
 * Chooses the battle's opponent from the scene manager's state, with pvp as the fallback when
 * there is no manager or nothing to fight.
 */
#include "game/battle/battle_opponent.h"

#include "game/core/singleton_scene_manager.h"
#include <string>

#include "game/data/nest_so.h"
#include "game/data/trainer_so.h"

namespace petloom {

const TrainerSO* BattleOpponent::Trainer() const { return IsTrainer() ? nest->trainerSO.get() : nullptr; }

BattleOpponent BattleOpponent::FromSceneManager() {
  BattleOpponent o;
  // Returning here leaves arenaIndex at -1, the value FloorIndex answers with a random floor.
  if (!SingletonSceneManager::HasInstance()) {
    o.pvp = true;
    return o;
  }
  const SingletonSceneManager* m = SingletonSceneManager::Instance();
  o.pvp = m->isPvpMode;
  if (!o.pvp) {
    o.nest = m->currentNestSO;
    o.pet = m->currentPetSO;
    if (!o.nest && !o.pet && m->trainerSO) {
      // A trainer chosen directly is fought as the trainer of a nest of its own.
      o.nest = std::make_shared<NestSO>();
      o.nest->id = "trainer_" + std::to_string(m->trainerSO->id);
      o.nest->trainerSO = m->trainerSO;
    }
    // Without nest, pet or trainer there is nobody to fight.
    if (!o.nest && !o.pet) o.pvp = true;
  }
  o.arenaIndex = m->GetArenaIndex();
  return o;
}

}  // namespace petloom
