#pragma once
// The player's fighters, one per card, kept inactive under the pool node while they are
// neither in a card nor on the board. A fighter's index here is its card's index.
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/arena/enemy_auto_pet_fight_slot.h"

namespace petloom {

class PlayerAutoPetFightController;
class SelectAutoPetFightPaletteUI;

class PlayerAutoPetPool : public engine::Component {
 public:
  FighterFactory makeFighter;  // set by the board's builder
  std::vector<PlayerAutoPetFightController*> playerAutoMonsterList;

  void AddPlayerAutoMonster(const AutoPetFightSO& so, int levelHealth, int levelAttack,
                            SelectAutoPetFightPaletteUI* paletteMonster);
  PlayerAutoPetFightController* GetMonsterFromPool(int index) const;
  void ReturnMonsterToPool(int index);
};

}  // namespace petloom
