#pragma once
// The palette of the player's fighters: one card per pet of the catalogue at level 1 or
// more that has an arena fighter, in catalogue order, shown by a recycling list (only
// the card objects on screen exist; each is refilled by index as it scrolls in). A pet
// at level 1 or more without a fighter is left out with one warning.
//
// Also the start button: shown while at least one fighter stands on the board.
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/ui/recycle_list.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/data/auto_pet_fight_so.h"

namespace petloom {

class DragAndDropController;
class PetSO;
class PlayerAutoPetFightController;
class PlayerAutoPetPool;
class PlayerSelectAutoMonsterUI;

class SelectAutoPetFightPaletteUI : public engine::Component,
                                    public engine::RecycleList::Source,
                                    public EventListener<AutoArenaEvent> {
 public:
  struct Parts {
    engine::GameObject* startButton = nullptr;
    engine::GameObject* paletteHolder = nullptr;
    engine::RecycleList* recycleScroll = nullptr;  // none: cards are not shown (tests drive them directly)
    engine::Template cardTemplate;                  // builds one card object (carrying a PlayerSelectAutoMonsterUI)
    PlayerAutoPetPool* autoMonsterPool = nullptr;
    DragAndDropController* dragAndDropController = nullptr;
    const std::vector<std::shared_ptr<PetSO>>* pets = nullptr;  // the catalogue
    bool listenToArenaEvents = true;
  };
  void Bind(Parts parts) { parts_ = std::move(parts); }

  std::vector<std::shared_ptr<const AutoPetFightSO>> usedPlayerAutoMonsterList;

  void Init();
  void ReturnMonsterToUI(PlayerAutoPetFightController& f);
  void SetEnableStarButton(bool enable);
  void OnStartGame();
  void OnStartDragMonster();
  void OnStopDragMonster();
  int GetItemCount() const { return static_cast<int>(usedPlayerAutoMonsterList.size()); }
  void SetCell(engine::GameObject& cell, int index);
  // Card objects the list holds now (or the ones given to SetCell without a list).
  void CurrentCards(std::vector<PlayerSelectAutoMonsterUI*>& out) const;
  bool StartButtonShown() const { return startShown_; }

  int count() override { return GetItemCount(); }
  void setCell(engine::GameObject& cell, int index) override { SetCell(cell, index); }
  void OnEvent(AutoArenaEvent e) override;
  void onEnable() override;
  void onDisable() override;

  // Without a list: cards registered here stand in for the list's cells.
  void AddLooseCard(PlayerSelectAutoMonsterUI& card) { looseCards_.push_back(&card); }

 private:
  Parts parts_;
  bool _HasFirstInit = false;
  bool startShown_ = false;
  bool listening_ = false;
  std::vector<PlayerSelectAutoMonsterUI*> looseCards_;
};

}  // namespace petloom
