/*
 * Builds the fighters of the cards, hands them out by index and parks them again as inactive
 * children of the pool.
 */
#include "game/arena/player_auto_pet_pool.h"

#include "engine/scene/game_object.h"
#include "game/arena/auto_pet_fight_controller.h"

namespace petloom {

void PlayerAutoPetPool::AddPlayerAutoMonster(const AutoPetFightSO& so, int levelHealth, int levelAttack,
                                             SelectAutoPetFightPaletteUI* paletteMonster) {
  auto* f = makeFighter ? dynamic_cast<PlayerAutoPetFightController*>(makeFighter(so, gameObject(), true)) : nullptr;
  // A failed build still takes a place, so later indices keep matching the cards: if the second of
  // three fails, the list holds null at 1 and the third fighter still gets index 2.
  playerAutoMonsterList.push_back(f);
  if (!f) return;
  f->SetUpData(so.monsterData, levelHealth, levelAttack, this, paletteMonster,
               static_cast<int>(playerAutoMonsterList.size()) - 1);
  f->gameObject().setActive(false);
}

PlayerAutoPetFightController* PlayerAutoPetPool::GetMonsterFromPool(int index) const {
  if (index < 0 || index >= static_cast<int>(playerAutoMonsterList.size())) return nullptr;
  return playerAutoMonsterList[static_cast<std::size_t>(index)];
}

void PlayerAutoPetPool::ReturnMonsterToPool(int index) {
  PlayerAutoPetFightController* f = GetMonsterFromPool(index);
  if (!f) return;
  f->gameObject().setActive(false);
  f->gameObject().setParent(&gameObject(), false);
}

}  // namespace petloom
