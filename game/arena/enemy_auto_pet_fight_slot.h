#pragma once
// One enemy place on the arena board and the fighter created for it.
#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/data/auto_pet_fight_so.h"

namespace petloom {

// Builds a fighter of an entry under a parent (the arena's fighter template).
using FighterFactory = std::function<AutoPetFightController*(const AutoPetFightSO&, engine::GameObject& parent, bool isPlayer)>;

class EnemyAutoPetFightSlot : public engine::Component {
 public:
  std::shared_ptr<const AutoPetFightSO> autoMonsterSO;
  EnemyAutoPetFightController* enemyAutoMonsterOnSlot = nullptr;
  FighterFactory makeFighter;  // set by the board's builder

  bool IsContainEnemy() const { return enemyAutoMonsterOnSlot != nullptr; }
  void Init();
  void AddMonsterToSlot(std::shared_ptr<const AutoPetFightSO> so, engine::GameObject& enemyMonsterHolder);
  void PreStartBattle(FighterDeathAction onDeathAction, FighterList* listTargetPlayers);
  void StartBattle();
};

}  // namespace petloom
