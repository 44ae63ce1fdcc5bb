#pragma once
// The arena board: the player's slots and the enemy's, the two living lists the fighters
// aim at, and the drop highlight.
//
// The fight's result is decided once: the first side emptied raises Lose or Win, and a
// later death (a projectile of a dead fighter landing on the last enemy after a loss)
// raises nothing. The flag clears when the board is set up again.
//
// Enemy placement draws an index in [0, free count − 1) from the gameplay random stream,
// so the last free address is taken only when it is the only one left. A line-up longer
// than the enemy slots is cut to them, with a warning.
//
// The navigation floor is checked once, when the board is handed its parts: a slot
// (player or enemy) that stands off the floor is left out of play, hidden, with one
// warning naming it. Fighters could not walk from it or be walked to, and placing them
// at the floor's nearest point would stand them away from the slot a player dropped
// them on; without the slot an enemy line-up is cut as above.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/core/game_events.h"

namespace engine {
class GameObject;
class NavFloor;
}  // namespace engine

namespace petloom {

class EnemyAutoPetFightSlot;
class PlayerAutoPetFightSlot;
class SelectAutoPetFightPaletteUI;

class SlotController : public engine::Component {
 public:
  static constexpr float SLOT_OFFSET_SNAP_X = 3.0f;
  static constexpr float SLOT_OFFSET_SNAP_Z = 3.0f;

  struct Parts {
    std::vector<PlayerAutoPetFightSlot*> playerMonsterSlots;
    std::vector<EnemyAutoPetFightSlot*> enemyMonsterSlot;
    engine::GameObject* enemyMonstersHolder = nullptr;
    SelectAutoPetFightPaletteUI* selectAutoMonsterPaletteController = nullptr;  // none: no start button to drive
    // The fight's result; none = raise AutoArenaEvent Win / Lose on the bus.
    std::function<void(AutoArenaEventType)> raiseResult;
    const engine::NavFloor* navFloor = nullptr;  // none: every slot is in play
  };
  void Bind(Parts parts);

  void Init();
  void ConfigDisplayAllSlot();
  void AddEnemyToRandomSlot(std::shared_ptr<const AutoPetFightSO> so);
  void PreStartBattle();
  void StartBattle();
  PlayerAutoPetFightSlot* CurrentTargetDragSlot() const;
  void UpdateTargetDragSlot(engine::vec3 position);
  void ResetAllCurrentSlot() { SetCurrentSlotSelect(-1); }

  FighterList& PlayerAlive() { return playerAutoControllerAliveList; }
  FighterList& EnemyAlive() { return enemyAutoControllerAliveList; }
  const std::vector<int>& EnemyFreeAddresses() const { return enemyMonsterEmptySlotAddressList; }
  const std::vector<PlayerAutoPetFightSlot*>& PlayerSlots() const { return parts_.playerMonsterSlots; }
  const std::vector<EnemyAutoPetFightSlot*>& EnemySlots() const { return parts_.enemyMonsterSlot; }
  int CurrentTargetDrag() const { return currentTargetDrag; }
  bool FightOver() const { return fightOver_; }
  // Every fighter on either side, living or dead (the fight's frame steps and the bench).
  void AllFighters(FighterList& out) const;

 private:
  int TakeRandomEmptyEnemySlotAddress();
  void OnPlayerDeath(AutoPetFightController& f);
  void OnEnemyDeath(AutoPetFightController& f);
  void AddPlayerOnSlot(PlayerAutoPetFightController& f);
  void RemovePlayerFromSlot(PlayerAutoPetFightController& f);
  void SetCurrentSlotSelect(int slot);
  void Decide(AutoArenaEventType result);
  void LeaveOutSlotsOffTheFloor();

  Parts parts_;
  std::vector<int> enemyMonsterEmptySlotAddressList;
  FighterList playerAutoControllerAliveList;
  FighterList enemyAutoControllerAliveList;
  int currentTargetDrag = -1;
  bool fightOver_ = false;
};

}  // namespace petloom
