/*
 * Builds the palette once and then refills it. The first Init walks the catalogue, adds each
 * fighter to the pool and to usedPlayerAutoMonsterList in one pass, and starts the list, which
 * fills its cards through SetCell; one index then serves the card, the list entry and the pool.
 * Arena events drive Init and OnStartGame. A fighter sent back goes to the card showing its index,
 * or to the pool if no card does.
 */
#include "game/arena/select_auto_pet_fight_palette_ui.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/arena/player_auto_pet_pool.h"
#include "game/arena/player_select_auto_monster_ui.h"
#include "game/core/event_register.h"
#include "game/data/pet_so.h"

namespace petloom {

// listening_ pairs each start with one stop: onDisable looks at this flag and not at
// listenToArenaEvents, so a Bind in between that changes the option cannot leave the listener
// registered.
void SelectAutoPetFightPaletteUI::onEnable() {
  if (parts_.listenToArenaEvents && !listening_) {
    EventRegister::EventStartListening<AutoArenaEvent>(this);
    listening_ = true;
  }
}

void SelectAutoPetFightPaletteUI::onDisable() {
  if (listening_) {
    EventRegister::EventStopListening<AutoArenaEvent>(this);
    listening_ = false;
  }
}

void SelectAutoPetFightPaletteUI::OnEvent(AutoArenaEvent e) {
  if (e.eventType == AutoArenaEventType::Start) OnStartGame();
  if (e.eventType == AutoArenaEventType::ReInit) Init();
}

void SelectAutoPetFightPaletteUI::CurrentCards(std::vector<PlayerSelectAutoMonsterUI*>& out) const {
  if (parts_.recycleScroll) {
    for (engine::GameObject* cell : parts_.recycleScroll->cells())
      if (auto* card = cell->getComponent<PlayerSelectAutoMonsterUI>()) out.push_back(card);
  }
  for (auto* c : looseCards_) out.push_back(c);
}

void SelectAutoPetFightPaletteUI::Init() {
  if (parts_.paletteHolder) parts_.paletteHolder->setActive(true);
  SetEnableStarButton(false);
  // Later calls keep the list and the pool as first filled, since another pass would add the
  // fighters to the pool a second time.
  if (_HasFirstInit) {
    std::vector<PlayerSelectAutoMonsterUI*> cards;
    CurrentCards(cards);
    for (auto* c : cards) c->ResetSelectUI();
    if (parts_.recycleScroll) parts_.recycleScroll->reload();
    return;
  }
  usedPlayerAutoMonsterList.clear();
  if (parts_.pets && parts_.autoMonsterPool) {
    for (const auto& pet : *parts_.pets) {
      // Skipped pets take no index, so indices stay dense: levels 2, 0 and 1, all with fighters,
      // give index 0 to the first pet and index 1 to the third.
      if (!pet || pet->CurrentLevelPet() <= 0) continue;
      if (!pet->arenaFighter) {
        engine::Log::warnf("arena palette: pet {} has no arena fighter; it gets no card", pet->petID);
        continue;
      }
      parts_.autoMonsterPool->AddPlayerAutoMonster(*pet->arenaFighter, pet->CurrentLevelHealthDragon(),
                                                   pet->CurrentLevelAttackDragon(), this);
      usedPlayerAutoMonsterList.push_back(pet->arenaFighter);
    }
  }
  if (parts_.recycleScroll) parts_.recycleScroll->init(*this, parts_.cardTemplate);
  _HasFirstInit = true;
}

void SelectAutoPetFightPaletteUI::SetCell(engine::GameObject& cell, int index) {
  auto* card = cell.getComponent<PlayerSelectAutoMonsterUI>();
  if (!card || index < 0 || index >= GetItemCount() || !parts_.autoMonsterPool) return;
  card->Init(index, usedPlayerAutoMonsterList[static_cast<std::size_t>(index)], parts_.dragAndDropController, this,
             parts_.autoMonsterPool->GetMonsterFromPool(index));
}

void SelectAutoPetFightPaletteUI::ReturnMonsterToUI(PlayerAutoPetFightController& f) {
  std::vector<PlayerSelectAutoMonsterUI*> cards;
  CurrentCards(cards);
  bool matched = false;
  // Cards start with index -1, so the >= 0 test keeps a fighter without a card index from matching
  // an unfilled card.
  for (auto* c : cards)
    if (c->GetCellIndex() == f.RootUIIndex() && f.RootUIIndex() >= 0) {
      c->MoveMonsterBackToUI();
      matched = true;
    }
  if (!matched) f.ReturnToPool();
}

void SelectAutoPetFightPaletteUI::SetEnableStarButton(bool enable) {
  startShown_ = enable;
  if (parts_.startButton) parts_.startButton->setActive(enable);
}

void SelectAutoPetFightPaletteUI::OnStartGame() {
  if (parts_.paletteHolder) parts_.paletteHolder->setActive(false);
  SetEnableStarButton(false);
}

void SelectAutoPetFightPaletteUI::OnStartDragMonster() {
  if (parts_.recycleScroll) parts_.recycleScroll->setScrollEnabled(false);
}

void SelectAutoPetFightPaletteUI::OnStopDragMonster() {
  if (parts_.recycleScroll) parts_.recycleScroll->setScrollEnabled(true);
}

}  // namespace petloom
