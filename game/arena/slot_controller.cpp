/*
 * Runs the board through one fight: Bind fixes the slots in play, Init empties the living lists,
 * placements fill them, and deaths drain them until one is empty and Decide raises the result.
 * Player slots report arrivals and departures through callbacks given in Init; enemies are placed
 * from here by AddEnemyToRandomSlot. Each side is handed the other's living list, so these lists
 * serve both as targets and as the score. The drag highlight is kept apart as one slot index.
 */
#include "game/arena/slot_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/nav/nav_floor.h"
#include "engine/scene/game_object.h"
#include "game/arena/enemy_auto_pet_fight_slot.h"
#include "game/arena/player_auto_pet_fight_slot.h"
#include "game/arena/select_auto_pet_fight_palette_ui.h"
#include "game/core/advanced_observer.h"

namespace petloom {

void SlotController::Bind(Parts parts) {
  parts_ = std::move(parts);
  // Runs before the sizes are read. Enemy addresses are positions in these vectors, so slots have
  // to be dropped before any address is handed out.
  LeaveOutSlotsOffTheFloor();
  const std::size_t n = parts_.playerMonsterSlots.size() + parts_.enemyMonsterSlot.size();
  playerAutoControllerAliveList.reserve(n);
  enemyAutoControllerAliveList.reserve(n);
  enemyMonsterEmptySlotAddressList.reserve(parts_.enemyMonsterSlot.size());
}

void SlotController::LeaveOutSlotsOffTheFloor() {
  const engine::NavFloor* floor = parts_.navFloor;
  if (!floor) return;
  auto leaveOut = [floor](auto& slots, const char* side) {
    // Compacts in place and keeps the order: with slots 0 to 3 and slot 1 off the floor, 2 moves
    // to 1, 3 moves to 2, and kept ends at 3 for the resize. The warning prints i, the position
    // before the move.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      auto* s = slots[i];
      if (floor->contains(s->transform().position())) {
        slots[kept++] = s;
        continue;
      }
      engine::Log::warnf("arena: {} slot {} (\"{}\") stands off the navigation floor; it is left out of play", side, i,
                         s->gameObject().name());
      s->gameObject().setActive(false);
    }
    slots.resize(kept);
  };
  leaveOut(parts_.playerMonsterSlots, "player");
  leaveOut(parts_.enemyMonsterSlot, "enemy");
}

void SlotController::Init() {
  fightOver_ = false;
  playerAutoControllerAliveList.clear();
  for (PlayerAutoPetFightSlot* s : parts_.playerMonsterSlots)
    s->Init([this](PlayerAutoPetFightController& f) { AddPlayerOnSlot(f); },
            [this](PlayerAutoPetFightController& f) { RemovePlayerFromSlot(f); }, [this] { ConfigDisplayAllSlot(); });
  enemyMonsterEmptySlotAddressList.clear();
  enemyAutoControllerAliveList.clear();
  for (std::size_t i = 0; i < parts_.enemyMonsterSlot.size(); ++i) {
    parts_.enemyMonsterSlot[i]->Init();
    enemyMonsterEmptySlotAddressList.push_back(static_cast<int>(i));
  }
  currentTargetDrag = -1;
}

void SlotController::ConfigDisplayAllSlot() {
  for (PlayerAutoPetFightSlot* s : parts_.playerMonsterSlots) s->ConfigDisplay();
}

int SlotController::TakeRandomEmptyEnemySlotAddress() {
  auto& list = enemyMonsterEmptySlotAddressList;
  if (list.empty()) return -1;
  // i is a position in the free list, not an address: from {0, 1, 2, 3}, i = 1 returns address 1
  // and leaves {0, 2, 3}, where i = 1 then returns address 2. The erase keeps two enemies from
  // getting the same slot.
  const int i = engine::Rng::gameplay().range(0, static_cast<int>(list.size()) - 1);
  const int address = list[static_cast<std::size_t>(i)];
  list.erase(list.begin() + i);
  return address;
}

void SlotController::AddEnemyToRandomSlot(std::shared_ptr<const AutoPetFightSO> so) {
  const int address = TakeRandomEmptyEnemySlotAddress();
  if (address < 0) {
    engine::Log::warnf("arena: no free enemy slot for \"{}\"; the line-up is cut to the {} enemy slots",
                       so ? so->key : std::string("?"), parts_.enemyMonsterSlot.size());
    return;
  }
  EnemyAutoPetFightSlot& slot = *parts_.enemyMonsterSlot[static_cast<std::size_t>(address)];
  slot.AddMonsterToSlot(std::move(so), parts_.enemyMonstersHolder ? *parts_.enemyMonstersHolder : gameObject());
  if (slot.enemyAutoMonsterOnSlot) enemyAutoControllerAliveList.push_back(slot.enemyAutoMonsterOnSlot);
}

// Each slot gets a pointer to the other side's list itself, so a fighter removed on death is gone
// from its opponents' view without the list being handed over again.
void SlotController::PreStartBattle() {
  for (PlayerAutoPetFightSlot* s : parts_.playerMonsterSlots)
    s->PreStartBattle([this](AutoPetFightController& f) { OnPlayerDeath(f); }, &enemyAutoControllerAliveList);
  for (EnemyAutoPetFightSlot* s : parts_.enemyMonsterSlot)
    s->PreStartBattle([this](AutoPetFightController& f) { OnEnemyDeath(f); }, &playerAutoControllerAliveList);
}

void SlotController::StartBattle() {
  for (PlayerAutoPetFightSlot* s : parts_.playerMonsterSlots) s->StartBattle();
  for (EnemyAutoPetFightSlot* s : parts_.enemyMonsterSlot) s->StartBattle();
}

void SlotController::Decide(AutoArenaEventType result) {
  if (fightOver_) return;  // the first result stands
  // Set before the result is raised, so a death caused by a handler of that result cannot raise a
  // second one.
  fightOver_ = true;
  if (parts_.raiseResult)
    parts_.raiseResult(result);
  else
    AdvancedObserver::TriggerEvent(AutoArenaEvent(result));
}

void SlotController::OnPlayerDeath(AutoPetFightController& f) {
  auto& list = playerAutoControllerAliveList;
  list.erase(std::remove(list.begin(), list.end(), &f), list.end());
  if (list.empty()) Decide(AutoArenaEventType::Lose);
}

void SlotController::OnEnemyDeath(AutoPetFightController& f) {
  auto& list = enemyAutoControllerAliveList;
  list.erase(std::remove(list.begin(), list.end(), &f), list.end());
  if (list.empty()) Decide(AutoArenaEventType::Win);
}

void SlotController::AddPlayerOnSlot(PlayerAutoPetFightController& f) {
  auto& list = playerAutoControllerAliveList;
  // A fighter reported twice is still listed once, so the list counts fighters and not reports.
  if (std::find(list.begin(), list.end(), &f) == list.end()) list.push_back(&f);
  if (parts_.selectAutoMonsterPaletteController) parts_.selectAutoMonsterPaletteController->SetEnableStarButton(true);
}

void SlotController::RemovePlayerFromSlot(PlayerAutoPetFightController& f) {
  auto& list = playerAutoControllerAliveList;
  list.erase(std::remove(list.begin(), list.end(), &f), list.end());
  if (list.empty() && parts_.selectAutoMonsterPaletteController)
    parts_.selectAutoMonsterPaletteController->SetEnableStarButton(false);
}

PlayerAutoPetFightSlot* SlotController::CurrentTargetDragSlot() const {
  if (currentTargetDrag < 0 || currentTargetDrag >= static_cast<int>(parts_.playerMonsterSlots.size())) return nullptr;
  return parts_.playerMonsterSlots[static_cast<std::size_t>(currentTargetDrag)];
}

void SlotController::UpdateTargetDragSlot(engine::vec3 position) {
  int found = -1;
  for (std::size_t i = 0; i < parts_.playerMonsterSlots.size(); ++i) {
    const engine::vec3 p = parts_.playerMonsterSlots[i]->transform().position();
    // A box test on the ground plane, edges included; height is ignored and the first match wins.
    // With slots 0 and 1 at x = 0 and x = 5 and equal z, a drag at x = 3 picks slot 0, because 3
    // <= 3 holds before slot 1 is tried.
    if (std::fabs(p.x - position.x) <= SLOT_OFFSET_SNAP_X && std::fabs(p.z - position.z) <= SLOT_OFFSET_SNAP_Z) {
      found = static_cast<int>(i);
      break;
    }
  }
  SetCurrentSlotSelect(found);
}

void SlotController::SetCurrentSlotSelect(int slot) {
  if (slot == currentTargetDrag) return;
  // The old slot is looked up through currentTargetDrag, so its highlight must be cleared before
  // the index changes. An index of -1 yields no slot on either side of the change.
  if (PlayerAutoPetFightSlot* old = CurrentTargetDragSlot()) old->SetDefaultDrag();
  currentTargetDrag = slot;
  if (PlayerAutoPetFightSlot* now = CurrentTargetDragSlot()) now->SetSelectedDrag();
}

// Appends to out without clearing it, so a reused list has to be emptied by the caller.
void SlotController::AllFighters(FighterList& out) const {
  for (PlayerAutoPetFightSlot* s : parts_.playerMonsterSlots)
    if (s->currentMonsterOnSlot) out.push_back(s->currentMonsterOnSlot);
  for (EnemyAutoPetFightSlot* s : parts_.enemyMonsterSlot)
    if (s->enemyAutoMonsterOnSlot) out.push_back(s->enemyAutoMonsterOnSlot);
}

}  // namespace petloom
