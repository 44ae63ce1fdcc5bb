/*
 * Shows the result of an arena round and pays for a win. Win and Lose events open the matching
 * panel after a delay; a claim button then runs an advert, whose callback leads to PayClaim, and
 * that raises ReInit to clear the screen for the next round. resultDecided_ lets one result
 * through per round, claimPending_ one claim at a time, and serial_ ties an advert's callback to
 * the round it was started in.
 */
#include "game/arena/auto_arena_hud_controller.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/arena/arena_egg_rule.h"
#include "game/core/advanced_observer.h"
#include "game/core/behaviour_extension.h"
#include "game/core/event_register.h"
#include "game/data/constants.h"
#include "game/data/game_configs_so.h"
#include "game/data/wallet.h"
#include "game/endgame/complete_panel.h"
#include "game/endgame/reward_grants.h"
#include "game/endgame/rewarded_press.h"
#include "game/services/ads_controller_extension.h"

namespace petloom {

// The egg drawn by the latest win, or -1 for none. It is static, so all controllers share it;
// PayClaim clears it once granted.
int AutoArenaHUDController::eggCollectedIndex = -1;

void AutoArenaHUDController::Wire(const Parts& p) {
  winPanel_.reset(&p.winPanel);
  losePanel_.reset(&p.losePanel);
  claim_.reset(&p.claimButton);
  claimX3_.reset(&p.claimX3Button);
  retry_.reset(&p.retryButton);
  // Kept as a plain pointer, so the configs must outlive this controller.
  configs_ = &p.configs;
  eggShown_.reset(p.eggShown);
  confetti_.reset(p.confetti);
  engine::Ref<AutoArenaHUDController> self(this);
  // The listener ids are kept so that onDestroy can remove them; the listeners themselves check
  // that the controller still exists.
  hooks_[0] = p.claimButton.onClick.add([self] {
    if (auto* h = self.get()) h->OnButtonWinClaim();
  });
  hooks_[1] = p.claimX3Button.onClick.add([self] {
    if (auto* h = self.get()) h->OnButtonWinClaimX3();
  });
  hooks_[2] = p.retryButton.onClick.add([self] {
    if (auto* h = self.get()) h->OnButtonRetry();
  });
}

void AutoArenaHUDController::onDestroy() {
  BehaviourExtension::Cancel(panelCall_);
  if (auto* b = claim_.get()) b->onClick.remove(hooks_[0]);
  if (auto* b = claimX3_.get()) b->onClick.remove(hooks_[1]);
  if (auto* b = retry_.get()) b->onClick.remove(hooks_[2]);
}

void AutoArenaHUDController::onEnable() { EventRegister::EventStartListening<AutoArenaEvent>(this); }
void AutoArenaHUDController::onDisable() { EventRegister::EventStopListening<AutoArenaEvent>(this); }

void AutoArenaHUDController::OnEvent(AutoArenaEvent e) {
  switch (e.eventType) {
    case AutoArenaEventType::Win: OnPlayerWin(); break;
    case AutoArenaEventType::Lose: OnPlayerLose(); break;
    case AutoArenaEventType::ReInit: Init(); break;
    case AutoArenaEventType::Start: OnStartGame(); break;
  }
}

void AutoArenaHUDController::Init() {
  // Makes callbacks from earlier rounds stale. A claim started at serial 4 finds 5 after this and
  // neither pays nor reopens the buttons.
  ++serial_;
  BehaviourExtension::Cancel(panelCall_);
  if (auto* p = winPanel_.get()) p->gameObject().setActive(false);
  if (auto* p = losePanel_.get()) p->setActive(false);
  if (auto* c = confetti_.get()) c->setActive(false);
  onButtonStartEvent = AutoArenaEvent(AutoArenaEventType::Start);
  onReInitEvent = AutoArenaEvent(AutoArenaEventType::ReInit);
  resultDecided_ = false;
  claimPending_ = false;
  SetClaimsInteractable(true);
}

void AutoArenaHUDController::ShowPanel(engine::GameObject* panel) {
  // There is one pending panel at most: a new one replaces it, and Init cancels it so that no
  // panel opens over a fresh line-up. A null panel leads to a call that does nothing.
  BehaviourExtension::Cancel(panelCall_);
  engine::Ref<engine::GameObject> shown(panel);
  panelCall_ = BehaviourExtension::CallWithDelayTime(*this, Constants::ARENA_ENDGAME_DELAY_PANEL, [shown] {
    if (auto* p = shown.get()) p->setActive(true);
  });
}

void AutoArenaHUDController::OnPlayerWin() {
  if (resultDecided_) return;
  resultDecided_ = true;
  // The egg is drawn at the win, not at the claim, so the panel can show what the claim will
  // grant. Without configs there is no egg.
  eggCollectedIndex = configs_ ? DrawArenaEgg(*configs_) : -1;
  if (auto* e = eggShown_.get()) e->setActive(eggCollectedIndex >= 0);
  if (auto* p = losePanel_.get()) p->setActive(false);
  if (auto* c = confetti_.get()) c->setActive(true);
  ShowPanel(winPanel_ ? &winPanel_->gameObject() : nullptr);
  AdvancedObserver::TriggerEvent(soundWin);
}

void AutoArenaHUDController::OnPlayerLose() {
  if (resultDecided_) return;
  resultDecided_ = true;
  eggCollectedIndex = -1;
  if (auto* p = winPanel_.get()) p->gameObject().setActive(false);
  ShowPanel(losePanel_.get());
  AdvancedObserver::TriggerEvent(soundLose);
}

void AutoArenaHUDController::OnButtonStart() {
  AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::Click);
  AdvancedObserver::TriggerEvent(onButtonStartEvent);
}

void AutoArenaHUDController::OnButtonRetry() {
  AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::Click);
  AdvancedObserver::TriggerEvent(onReInitEvent);
}

void AutoArenaHUDController::SetClaimsInteractable(bool on) {
  if (auto* b = claim_.get()) b->interactable = on;
  if (auto* b = claimX3_.get()) b->interactable = on;
}

void AutoArenaHUDController::OnButtonWinClaim() {
  if (claimPending_ || !resultDecided_) return;
  // Set before the advert is asked for. PayClaim ends in ReInit, which clears the flag, so a
  // callback that came at once would otherwise be followed by a flag that stays set.
  claimPending_ = true;
  SetClaimsInteractable(false);
  engine::Ref<AutoArenaHUDController> self(this);
  const unsigned serial = serial_;
  AdsControllerExtension::ShowInter([self, serial] {
    if (auto* h = self.get(); h && h->serial_ == serial) h->PayClaim(CLAIM_MONEY, false);
  });
}

void AutoArenaHUDController::OnButtonWinClaimX3() {
  if (claimPending_ || !resultDecided_) return;
  claimPending_ = true;
  SetClaimsInteractable(false);
  engine::Ref<AutoArenaHUDController> self(this);
  const unsigned serial = serial_;
  ShowRewardForPress(
      *this,
      [self, serial] {
        auto* h = self.get();
        if (!h || h->serial_ != serial) return;
        // The wheel's value when the advert rewards.
        const CompletePanel* panel = h->winPanel_.get();
        // Without a panel the multiplier falls back to 1, which pays the plain amount.
        const int value = panel ? panel->CurrentWheelMulValue() : 1;
        AdvancedObserver::TriggerEvent(AudioAutoArenaEvent::Unlock);
        // The product is capped instead of overflowing. The true flag takes the grant path meant
        // for advert rewards.
        h->PayClaim(Wallet::SaturatingMultiply(value, CLAIM_MONEY), true);
      },
      [self, serial] {
        // No reward was earned: nothing is paid, and both claims open again. The win still stands,
        // so the player can retry the advert or take the plain claim.
        auto* h = self.get();
        if (!h || h->serial_ != serial) return;
        h->claimPending_ = false;
        h->SetClaimsInteractable(true);
      });
}

// Both claims end here. The egg comes with either one, whatever the amount, and its index is reset
// before ReInit so it cannot be granted again.
void AutoArenaHUDController::PayClaim(int amount, bool durable) {
  if (durable)
    GrantAfterReward(RewardGrant::Coin, amount);
  else
    Wallet::AddCoin(amount);
  if (eggCollectedIndex >= 0) {
    if (configs_) GrantArenaEgg(*configs_, eggCollectedIndex);
    eggCollectedIndex = -1;
  }
  // Raised last, after everything is paid: it brings this controller's Init, which hides the panel
  // and reopens the claims, and the set-up of the next line-up.
  AdvancedObserver::TriggerEvent(onReInitEvent);
}

}  // namespace petloom
