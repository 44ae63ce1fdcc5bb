#pragma once
// One player place on the arena board: Lock (its stored unlock flag false), Empty or
// ContainMonster. A locked slot offers its money price while the player can pay it and
// its advert counter otherwise. Paying checks the balance at the moment of payment, so
// a second tap after the money ran out buys nothing; an advert request is refused while
// one is already running for this slot. Advert progress and the unlock are stored with
// the durable write, together, before the slot opens.
//
// Swaps: a fighter dropped on an occupied slot takes it; the occupant moves into the
// place the newcomer left, or back to its card when the newcomer came from a card.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "game/core/game_events.h"
#include "game/data/slot_so.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace petloom {

class DragAndDropController;

enum class SlotStatus : int { Lock = 0, Empty = 1, ContainMonster = 2 };
enum class DragStatus : int { Default = 0, Selected = 1 };

using FighterAction = std::function<void(PlayerAutoPetFightController&)>;
// Shows a rewarded advert; runs the reward only when it was watched. False: none shown.
using RewardedAdvert = std::function<bool(std::function<void()> reward)>;

class PlayerAutoPetFightSlot : public engine::Component {
 public:
  struct Parts {
    DragAndDropController* dragAndDropController = nullptr;
    std::shared_ptr<const SlotSO> slotSO;
    engine::GameObject* unlockDisplay = nullptr;
    engine::GameObject* lockAdsDisplay = nullptr;
    engine::GameObject* lockCoinDisplay = nullptr;
    engine::GameObject* highlight = nullptr;  // the drop highlight, shown while Selected
    engine::Text* adsText = nullptr;
    engine::Text* coinText = nullptr;
    RewardedAdvert showRewarded;  // none: the game's advert service
    bool releaseOnPointerUp = true;  // the pointer's release ends a drag from this slot
  };
  void Bind(Parts parts);

  AudioAutoArenaEvent unlockSoundEvent = AudioAutoArenaEvent::Unlock;
  SlotStatus slotStatus = SlotStatus::Lock;
  DragStatus dragStatus = DragStatus::Default;
  PlayerAutoPetFightController* currentMonsterOnSlot = nullptr;

  void Init(FighterAction onAddMonsterToGame, FighterAction onRemoveMonsterToGame, std::function<void()> onUnlockSlot);
  void ConfigDisplay();
  bool SetMonsterToSlot(PlayerAutoPetFightController& f);
  void RemoveMonsterFromSlot();
  void TempRemoveMonsterFromSlot();
  void SetSelectedDrag();
  void SetDefaultDrag();
  void OnUnlockSlotWithCoin();
  void OnUnlockSlotsWithAds();
  void PreStartBattle(FighterDeathAction onDeathAction, FighterList* listAttackMonster);
  void StartBattle();
  // Pointer press and release on the slot's area.
  void OnPointerDown();
  void OnPointerUp();

  const SlotSO* Slot() const { return parts_.slotSO.get(); }
  const std::string& AdsText() const { return adsText_; }
  const std::string& CoinText() const { return coinText_; }
  bool IsDraging() const { return _isDraging; }
  bool AdvertRunning() const { return advertRunning_; }
  // Ends a drag from this slot without a drop (the fight started or the drag was cancelled).
  void CancelDrag() { _isDraging = false; }

  void update() override;

 private:
  void SetLock();
  void SetEmpty();
  void SetContainMonster();
  void OnAdvertWatched();
  Parts parts_;
  FighterAction _onAddMonsterToGame, _onRemoveMonsterToGame;
  std::function<void()> _onUnlockSlot;
  bool _isDraging = false;
  bool advertRunning_ = false;
  std::string adsText_, coinText_;
};

}  // namespace petloom
