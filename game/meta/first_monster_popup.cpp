/*
 * Runs the first-pet choice as a small state machine over the current id, the pending-advert flag
 * and the showing counter. Each activation resets the first two, so nothing carries over from an
 * earlier showing. Card presses end in Select, either at once or from the advert's reward
 * callback, and confirm then saves the id and closes the popup. Connect has to run before the
 * first activation, since onEnable already uses the parts.
 */
#include "game/meta/first_monster_popup.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/core/gameplay_controller.h"
#include "game/core/shown.h"
#include "game/data/game_configs_so.h"
#include "game/endgame/rewarded_press.h"
#include "game/meta/first_monster_choice.h"
#include "game/services/analytics_manager.h"

namespace petloom {

void FirstMonsterPopup::Connect(Parts parts) {
  petFollowNest_ = std::move(parts.petFollowNest);
  ads_.reset(parts.ads);
  confirm_.reset(parts.confirm);
  confirmLook_.reset(parts.confirmLook);
  startHint_.reset(parts.startHint);
  for (std::size_t i = 0; i < selecteds_.size(); ++i) selecteds_[i].reset(parts.selecteds[i]);
  showReward_ = std::move(parts.showReward);
  if (!showReward_) {
    engine::Ref<FirstMonsterPopup> self(this);
    showReward_ = [self](std::function<void()> reward, std::function<void()> notRewarded) {
      FirstMonsterPopup* p = self.get();
      if (!p) return;
      ShowRewardForPress(*p, std::move(reward), std::move(notRewarded));
    };
  }
}

bool FirstMonsterPopup::AdsMarkerShown() const {
  const engine::GameObject* a = ads_.get();
  return a && a->activeSelf();
}

void FirstMonsterPopup::onEnable() {
  // Goes up before anything else, so callbacks made in an earlier showing no longer match and
  // cannot touch the state reset below.
  ++showing_;
  advertPending_ = false;
  currentid = -1;
  setShown(ads_, true);
  SetConfirmEnabled(false);
  setShown(startHint_, false);
  for (auto& s : selecteds_) setShown(s, false);
  GameplayController::Invoke(GameplayController::ShowPetCameraAction, true);
  if (petFollowNest_.StartSelectPetFollow) petFollowNest_.StartSelectPetFollow();
}

void FirstMonsterPopup::onDisable() {
  setShown(startHint_, true);
  if (petFollowNest_.StopSelectPetFollow) petFollowNest_.StopSelectPetFollow();
}

void FirstMonsterPopup::OnClick_Select(int id) {
  if (id < 0 || id >= static_cast<int>(selecteds_.size())) return;
  // Only the marker decides whether card 2 costs an advert: once the reward has hidden it,
  // pressing 2 again selects directly.
  if (id != 2 || !AdsMarkerShown()) {
    Select(id);
    return;
  }
  if (advertPending_) return;  // the advert for it is already up
  advertPending_ = true;
  engine::Ref<FirstMonsterPopup> self(this);
  const unsigned showing = showing_;
  showReward_(
      [self, showing] {
        FirstMonsterPopup* p = self.get();
        // An advert asked for in showing 1 that rewards in showing 2 is dropped here;
        // advertPending_ was already cleared by onEnable and may now belong to a newer advert.
        if (!p || p->showing_ != showing) return;
        p->advertPending_ = false;
        AnalyticsManager::PushEventChooseMonsterStart();
        p->Select(2);
        setShown(p->ads_, false);
      },
      [self, showing] {
        if (FirstMonsterPopup* p = self.get(); p && p->showing_ == showing) p->advertPending_ = false;
      });
}

void FirstMonsterPopup::Select(int id) {
  currentid = id;
  SetConfirmEnabled(true);
  for (std::size_t i = 0; i < selecteds_.size(); ++i) setShown(selecteds_[i], static_cast<int>(i) == id);
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, id);
}

void FirstMonsterPopup::OnClick_Confirm() {
  engine::Button* c = confirm_.get();
  // Cards 0 and 1 can still be picked while the advert is up, but confirming waits, because the
  // reward would switch the choice to 2. With no confirm button connected, only the other two
  // conditions count.
  if (currentid < 0 || (c && !c->interactable) || advertPending_) return;
  // Confirm stays interactable after a failed save, so the player can press it again.
  if (!SaveFirstMonsterChoice(GameConfigsSO::Instance(), currentid)) return;
  SetConfirmEnabled(false);
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::RestartGame));
  GameplayController::Invoke(GameplayController::ShowPetCameraAction, false);
  // Comes last because it sets off onDisable, which brings the start hint back and ends the nest's
  // select mode.
  gameObject().setActive(false);
}

}  // namespace petloom

namespace petloom {

void FirstMonsterPopup::SetConfirmEnabled(bool enabled) {
  if (engine::Button* c = confirm_.get()) c->interactable = enabled;
  if (engine::CanvasGroup* look = confirmLook_.get()) look->alpha = enabled ? 1.0f : 0.45f;
}

}  // namespace petloom
