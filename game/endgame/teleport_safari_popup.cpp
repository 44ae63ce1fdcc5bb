/*
 * Sells or gives away one teleport and guards the payment against double taps. Init stores the
 * action and picks the button to show; the pay handlers then lock the buttons, settle their own
 * kind of payment and end in RunTeleport, which runs the action. pressed_ gates the four handlers,
 * while waitingAdvert_ links the advert handler, its reward callback and update(), so that only
 * one of them ends the wait. Connect has to come before Init, or there are no buttons for Init to
 * switch.
 */
#include "game/endgame/teleport_safari_popup.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/core/advanced_observer.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/services/ads_controller.h"
#include "game/services/ads_controller_extension.h"

namespace petloom {

namespace {
void showButton(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.get()) button->gameObject().setActive(on);
}

bool buttonShown(const engine::Ref<engine::Button>& b) {
  engine::Button* button = b.get();
  return button && button->gameObject().activeSelf();
}

bool advertOnScreen() {
  AdsController* ads = AdsController::instance();
  return ads && ads->FullScreenShowing();
}
}  // namespace

void TeleportSafariPopup::Connect(const Links& links) {
  teleportWithAds_.reset(links.teleportWithAds);
  teleportWithMoney_.reset(links.teleportWithMoney);
  teleportFree_.reset(links.teleportFree);
  closeButton_.reset(links.closeButton);
  engine::Ref<TeleportSafariPopup> self(this);
  // The slot is the button's index in hooks_ and has to match the order of the array in onDestroy,
  // which removes the listeners by it. The listener holds a handle and looks the popup up at each
  // press, so a press after the popup is gone does nothing.
  auto hook = [&](engine::Button* b, int slot, void (TeleportSafariPopup::*fn)()) {
    if (!b) return;
    hooks_[slot] = b->onClick.add([self, fn] {
      if (auto* p = self.get()) (p->*fn)();
    });
  };
  hook(links.teleportWithAds, 0, &TeleportSafariPopup::OnButtonClick_TeleWithAds);
  hook(links.teleportWithMoney, 1, &TeleportSafariPopup::OnButtonClick_TeleWithMoney);
  hook(links.teleportFree, 2, &TeleportSafariPopup::OnButtonClick_TeleFree);
  hook(links.closeButton, 3, &TeleportSafariPopup::OnButtonClick_Close);
}

void TeleportSafariPopup::onDestroy() {
  engine::Button* buttons[4] = {teleportWithAds_.get(), teleportWithMoney_.get(), teleportFree_.get(),
                                closeButton_.get()};
  for (int i = 0; i < 4; ++i)
    if (buttons[i] && hooks_[i]) buttons[i]->onClick.remove(hooks_[i]);
  BasePopup::onDestroy();
}

void TeleportSafariPopup::Init(Action onTeleport, bool isFree) {
  _onTeleport = std::move(onTeleport);
  isFree_ = isFree;
  waitingAdvert_ = false;
  ShowPaymentButton();
  SetPressed(false);
}

void TeleportSafariPopup::ShowPaymentButton() {
  // The three conditions exclude each other: free wins whatever the balance, and the advert is
  // what remains when neither of the others holds.
  const bool money = !isFree_ && Wallet::CanAfford(TELEPORT_PRICE);
  showButton(teleportFree_, isFree_);
  showButton(teleportWithMoney_, money);
  showButton(teleportWithAds_, !isFree_ && !money);
}

void TeleportSafariPopup::OnPreShow() { SetPressed(false); }

void TeleportSafariPopup::SetPressed(bool pressed) {
  pressed_ = pressed;
  for (auto* b : {teleportWithAds_.get(), teleportWithMoney_.get(), teleportFree_.get(), closeButton_.get()})
    if (b) b->interactable = !pressed;
}

bool TeleportSafariPopup::ShowsAds() const { return buttonShown(teleportWithAds_); }
bool TeleportSafariPopup::ShowsMoney() const { return buttonShown(teleportWithMoney_); }
bool TeleportSafariPopup::ShowsFree() const { return buttonShown(teleportFree_); }

void TeleportSafariPopup::RunTeleport() {
  // The action may Init this popup again; run a copy.
  Action action = _onTeleport;
  // With an action the buttons stay locked after it returns, until Init or OnPreShow unlocks them.
  // Without one nothing will follow, so they are unlocked here.
  if (action) action();
  else SetPressed(false);
}

void TeleportSafariPopup::OnButtonClick_TeleWithAds() {
  if (pressed_ || isFree_) return;
  SetPressed(true);
  // Set before ShowReward, because the reward callback gives up when the flag is down, even if it
  // runs inside that call.
  waitingAdvert_ = true;
  engine::Ref<TeleportSafariPopup> self(this);
  const bool showing = AdsControllerExtension::ShowReward(
      [self] {
        TeleportSafariPopup* p = self.get();
        if (!p || !p->waitingAdvert_) return;
        // Lowered before the action runs, so a repeated callback cannot teleport again and
        // update() no longer sees a wait.
        p->waitingAdvert_ = false;
        p->RunTeleport();
      },
      engine::Ref<engine::GameObject>(&gameObject()));
  // A flag already down means the reward came during the call, and the buttons then stay as
  // RunTeleport left them.
  if (!showing && waitingAdvert_) {
    waitingAdvert_ = false;
    SetPressed(false);
  }
}

void TeleportSafariPopup::update() {
  // The advert left the screen without its reward: the player may try again.
  if (waitingAdvert_ && !advertOnScreen()) {
    waitingAdvert_ = false;
    SetPressed(false);
  }
}

void TeleportSafariPopup::OnButtonClick_TeleWithMoney() {
  if (pressed_ || isFree_) return;
  SetPressed(true);
  if (!Wallet::TrySpendCoin(TELEPORT_PRICE)) {
    // Spent elsewhere since the popup opened: nothing is taken, the advert is offered.
    ShowPaymentButton();
    SetPressed(false);
    return;
  }
  AdvancedObserver::TriggerEvent(_hudEvent);
  RunTeleport();
}

void TeleportSafariPopup::OnButtonClick_TeleFree() {
  if (pressed_ || !isFree_) return;
  SetPressed(true);
  if (PreferencesManager::IsCompleteTut6()) {
    // The free trip was used since the popup opened.
    isFree_ = false;
    ShowPaymentButton();
    SetPressed(false);
    return;
  }
  // Marked before the action runs, so an action that reads the mark already finds the free trip
  // used.
  PreferencesManager::SetIsCompleteTut6(true);
  RunTeleport();
}

void TeleportSafariPopup::OnButtonClick_Close() {
  if (pressed_) return;
  SetPressed(true);
  Close();
}

}  // namespace petloom
