/*
 * Creates, places and clears the enemy fighter of one board place. Init must empty the slot before
 * AddMonsterToSlot refills it, because a refill overwrites the fighter pointer without destroying
 * the old object. PreStartBattle and StartBattle then pass the fight on to the fighter, if there
 * is one.
 */
#include "game/arena/enemy_auto_pet_fight_slot.h"

#include "engine/math/euler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom {

void EnemyAutoPetFightSlot::Init() {
  gameObject().setActive(true);
  if (enemyAutoMonsterOnSlot) gameObject().world().destroy(enemyAutoMonsterOnSlot->gameObject());
  enemyAutoMonsterOnSlot = nullptr;
  autoMonsterSO.reset();
}

void EnemyAutoPetFightSlot::AddMonsterToSlot(std::shared_ptr<const AutoPetFightSO> so, engine::GameObject& holder) {
  autoMonsterSO = std::move(so);
  if (!autoMonsterSO || !makeFighter) return;
  // A factory result of another type casts to null, and the slot then gets no new fighter.
  auto* f = dynamic_cast<EnemyAutoPetFightController*>(makeFighter(*autoMonsterSO, holder, false));
  if (!f) return;
  f->transform().setLocalEulerAngles(autoMonsterSO->ThreeDRotation);
  f->transform().setLocalScale(autoMonsterSO->ThreeDScale);
  f->transform().setPosition(transform().position());
  f->SetupData(autoMonsterSO->monsterData);
  enemyAutoMonsterOnSlot = f;
}

void EnemyAutoPetFightSlot::PreStartBattle(FighterDeathAction onDeathAction, FighterList* listTargetPlayers) {
  if (enemyAutoMonsterOnSlot) enemyAutoMonsterOnSlot->PreStartBattle(std::move(onDeathAction), listTargetPlayers);
  gameObject().setActive(false);
}

void EnemyAutoPetFightSlot::StartBattle() {
  if (enemyAutoMonsterOnSlot) enemyAutoMonsterOnSlot->StartBattle();
}

}  // namespace petloom
