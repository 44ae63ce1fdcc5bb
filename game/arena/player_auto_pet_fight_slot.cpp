/*
 * Runs one player slot: its lock and unlocking, the fighter standing on it, and the drags that
 * start from it. ConfigDisplay derives the status from the stored flag and the fighter pointer,
 * and SetLock, SetEmpty and SetContainMonster change status and displays together. A press hands
 * the fighter to the drag controller, update feeds the drag, and the release leads into the target
 * slot's SetMonsterToSlot or back to the card. The slot's currentMonsterOnSlot and the fighter's
 * currentRootSlot point at each other and must be kept in step.
 */
#include "game/arena/player_auto_pet_fight_slot.h"

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/arena/drag_and_drop_controller.h"
#include "game/core/advanced_observer.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/services/ads_controller_extension.h"

namespace petloom {

using PM = PreferencesManager;

namespace {
void Show(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void PlayerAutoPetFightSlot::Bind(Parts parts) { parts_ = std::move(parts); }

void PlayerAutoPetFightSlot::Init(FighterAction onAdd, FighterAction onRemove, std::function<void()> onUnlock) {
  _onAddMonsterToGame = std::move(onAdd);
  _onRemoveMonsterToGame = std::move(onRemove);
  _onUnlockSlot = std::move(onUnlock);
  gameObject().setActive(true);
  if (PlayerAutoPetFightController* f = currentMonsterOnSlot) {
    f->ResetMonster();
    f->ReturnToPool();
  }
  // Cleared before ConfigDisplay, which would otherwise show an unlocked slot as occupied.
  currentMonsterOnSlot = nullptr;
  _isDraging = false;
  ConfigDisplay();
  // Set directly, since SetDefaultDrag ignores a locked slot and would leave its highlight on.
  dragStatus = DragStatus::Default;
  Show(parts_.highlight, false);
}

void PlayerAutoPetFightSlot::ConfigDisplay() {
  if (!parts_.slotSO || !parts_.slotSO->IsSlotUnlock())
    SetLock();
  else if (currentMonsterOnSlot)
    SetContainMonster();
  else
    SetEmpty();
}

void PlayerAutoPetFightSlot::SetLock() {
  slotStatus = SlotStatus::Lock;
  const SlotSO* so = parts_.slotSO.get();
  if (!so) {
    Show(parts_.lockAdsDisplay, false);
    Show(parts_.lockCoinDisplay, false);
    Show(parts_.unlockDisplay, false);
    return;
  }
  // A balance equal to the price counts as enough: at a price of 500, 499 coins show the advert
  // counter and 500 show the price.
  if (Wallet::Coin() < so->coinCosts) {
    Show(parts_.lockAdsDisplay, true);
    Show(parts_.lockCoinDisplay, false);
    Show(parts_.unlockDisplay, false);
    adsText_ = fmt::format("<sprite=0> {0}/{1}", so->CurrentAdsHave(), so->adCosts);
    if (parts_.adsText) parts_.adsText->setText(adsText_);
  } else {
    Show(parts_.lockAdsDisplay, false);
    Show(parts_.lockCoinDisplay, true);
    Show(parts_.unlockDisplay, false);
    coinText_ = fmt::format("<sprite=0> {0}$", so->coinCosts);
    if (parts_.coinText) parts_.coinText->setText(coinText_);
  }
}

void PlayerAutoPetFightSlot::SetEmpty() {
  slotStatus = SlotStatus::Empty;
  Show(parts_.lockAdsDisplay, false);
  Show(parts_.lockCoinDisplay, false);
  Show(parts_.unlockDisplay, true);
}

void PlayerAutoPetFightSlot::SetContainMonster() {
  slotStatus = SlotStatus::ContainMonster;
  Show(parts_.unlockDisplay, false);
}

void PlayerAutoPetFightSlot::OnUnlockSlotWithCoin() {
  const SlotSO* so = parts_.slotSO.get();
  if (!so || slotStatus != SlotStatus::Lock) return;
  // The price is taken only when the balance covers it at this moment.
  if (!Wallet::TrySpendCoin(so->coinCosts)) {
    // The payment failed, so the offer is worked out again from the current balance.
    ConfigDisplay();
    return;
  }
  AdvancedObserver::TriggerEvent(unlockSoundEvent);
  AdvancedObserver::TriggerEvent(HUDEvent(HUDEventType::UpdateMoneySlowly, engine::vec3(0.0f), -1));
  // The flag is set before the callback, so a ConfigDisplay call made from there already finds
  // this slot unlocked.
  so->SetIsSlotUnlock(true);
  if (_onUnlockSlot) _onUnlockSlot();
  SetEmpty();
}

void PlayerAutoPetFightSlot::OnUnlockSlotsWithAds() {
  if (!parts_.slotSO || slotStatus != SlotStatus::Lock || advertRunning_) return;
  advertRunning_ = true;  // a second press while the advert runs is ignored
  auto reward = [this] { OnAdvertWatched(); };
  const bool shown = parts_.showRewarded ? parts_.showRewarded(reward)
                                         : AdsControllerExtension::ShowReward(reward, engine::Ref<engine::GameObject>(gameObject()));
  // Only a refusal clears the mark here; a reward that runs inside the call has already cleared it
  // in OnAdvertWatched.
  if (!shown) advertRunning_ = false;
}

void PlayerAutoPetFightSlot::OnAdvertWatched() {
  advertRunning_ = false;
  const SlotSO* so = parts_.slotSO.get();
  // The slot may have been bought with coins while the advert ran; then the reward changes
  // nothing.
  if (!so || slotStatus != SlotStatus::Lock) return;
  const int have = so->CurrentAdsHave() + 1;
  // With a cost of 3 and 2 stored, this advert makes 3 and opens the slot; with 1 stored it makes
  // 2 and the slot stays locked.
  const bool open = have >= so->adCosts;
  const auto countKey = PM::KeyWithId(SlotSO::CURRENT_ADS_SLOT_HAVE, so->slotID);
  const auto unlockKey = PM::KeyWithId(SlotSO::IS_SLOT_UNLOCK, so->slotID);
  // The views point into the two key locals, which must outlive the write.
  const engine::Prefs::IntWrite writes[] = {{std::string_view(countKey), have}, {std::string_view(unlockKey), open ? 1 : 0}};
  if (!PM::SetIntsDurable(writes)) {
    // Not on disk: keep the in-memory progress so the player still gets what they watched.
    so->SetCurrentAdsHave(have);
    so->SetIsSlotUnlock(open);
  }
  if (!open) {
    adsText_ = fmt::format("<sprite=0> {0}/{1}", have, so->adCosts);
    if (parts_.adsText) parts_.adsText->setText(adsText_);
    return;
  }
  AdvancedObserver::TriggerEvent(unlockSoundEvent);
  SetEmpty();
}

bool PlayerAutoPetFightSlot::SetMonsterToSlot(PlayerAutoPetFightController& f) {
  if (slotStatus == SlotStatus::Lock) return false;
  if (slotStatus == SlotStatus::Empty) {
    if (f.currentRootSlot && f.currentRootSlot != this) f.currentRootSlot->RemoveMonsterFromSlot();
    currentMonsterOnSlot = &f;
  } else if (currentMonsterOnSlot && currentMonsterOnSlot != &f) {
    PlayerAutoPetFightController* o = currentMonsterOnSlot;
    PlayerAutoPetFightSlot* s = f.currentRootSlot;
    // Swap example: f from slot A lands on B, which holds o. A is emptied without a callback, o is
    // reported removed, B takes f, and A's own SetMonsterToSlot then seats o.
    if (s) s->TempRemoveMonsterFromSlot();
    // The occupant must point at its new slot before the nested call. If it still named this slot,
    // the Empty branch there would call RemoveMonsterFromSlot here and throw out f.
    o->currentRootSlot = s;
    if (_onRemoveMonsterToGame) _onRemoveMonsterToGame(*o);
    currentMonsterOnSlot = &f;
    if (s)
      s->SetMonsterToSlot(*o);
    else
      o->ReturnToUI();
  } else {
    currentMonsterOnSlot = &f;
  }
  f.transform().setPosition(transform().position());
  f.targetSlot = nullptr;
  // Written after the branches, because RemoveMonsterFromSlot on the old slot sets it to null.
  f.currentRootSlot = this;
  SetContainMonster();
  if (_onAddMonsterToGame) _onAddMonsterToGame(f);
  return true;
}

// Ends with SetEmpty even when no fighter was there, so it must not be called on a locked slot.
void PlayerAutoPetFightSlot::RemoveMonsterFromSlot() {
  if (PlayerAutoPetFightController* f = currentMonsterOnSlot) {
    currentMonsterOnSlot = nullptr;
    if (_onRemoveMonsterToGame) _onRemoveMonsterToGame(*f);
    f->currentRootSlot = nullptr;
  }
  SetEmpty();
}

// Used by the swap: no callback runs and the fighter's currentRootSlot stays, since
// SetMonsterToSlot is about to overwrite it.
void PlayerAutoPetFightSlot::TempRemoveMonsterFromSlot() {
  currentMonsterOnSlot = nullptr;
  SetEmpty();
}

void PlayerAutoPetFightSlot::SetSelectedDrag() {
  if (slotStatus == SlotStatus::Lock || dragStatus == DragStatus::Selected) return;
  dragStatus = DragStatus::Selected;
  Show(parts_.highlight, true);
}

void PlayerAutoPetFightSlot::SetDefaultDrag() {
  if (slotStatus == SlotStatus::Lock || dragStatus != DragStatus::Selected) return;
  dragStatus = DragStatus::Default;
  Show(parts_.highlight, false);
}

void PlayerAutoPetFightSlot::PreStartBattle(FighterDeathAction onDeathAction, FighterList* listAttackMonster) {
  if (currentMonsterOnSlot) currentMonsterOnSlot->PreStartBattle(std::move(onDeathAction), listAttackMonster);
  gameObject().setActive(false);
}

void PlayerAutoPetFightSlot::StartBattle() {
  if (currentMonsterOnSlot) currentMonsterOnSlot->StartBattle();
}

void PlayerAutoPetFightSlot::OnPointerDown() {
  DragAndDropController* drag = parts_.dragAndDropController;
  if (!drag || !drag->isActiveAndEnabled() || drag->IsDraging() || slotStatus != SlotStatus::ContainMonster ||
      !currentMonsterOnSlot)
    return;
  _isDraging = true;
  drag->OnStartSlotDragMonster(*currentMonsterOnSlot, this);
}

void PlayerAutoPetFightSlot::OnPointerUp() {
  if (!_isDraging || slotStatus != SlotStatus::ContainMonster || !currentMonsterOnSlot) return;
  _isDraging = false;
  if (parts_.dragAndDropController) parts_.dragAndDropController->OnStopSlotDragMonster(*currentMonsterOnSlot);
}

void PlayerAutoPetFightSlot::update() {
  if (!_isDraging || !currentMonsterOnSlot || !parts_.dragAndDropController) return;
  // The release is handled before any move, so the drop uses the targetSlot found by the last
  // update that moved the fighter.
  if (parts_.releaseOnPointerUp && engine::Input::mouseUpThisFrame()) {
    OnPointerUp();
    return;
  }
  parts_.dragAndDropController->UpdateMouseOnGrid();
  parts_.dragAndDropController->UpdateSlotDragMonster(*currentMonsterOnSlot);
}

}  // namespace petloom
