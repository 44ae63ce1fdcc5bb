/*
 * Puts the claim and close presses of the confirmation popups behind one shared guard. A caller
 * hands Init an action and shows the popup; PressClaim locks both buttons and runs the action, and
 * closing the popup after a claim is left to that action. The derived popups add only what is
 * displayed.
 */
#include "game/endgame/endgame_popups.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace petloom {

namespace {
// NumberText returns a reference, so its fallback must outlive the call; a local string would
// dangle.
const std::string kEmpty;
}

// Keeps the hook ids so that onDestroy can take the handlers off buttons that are still there; 0
// means no handler was added.
void EndgameConfirmPopup::ConnectButtons(const Links& links) {
  claimButton_.reset(links.claimButton);
  _closeButton.reset(links.closeButton);
  engine::Ref<EndgameConfirmPopup> self(this);
  if (auto* b = links.claimButton) claimHook_ = b->onClick.add([self] {
    if (auto* p = self.get()) p->PressClaim();
  });
  if (auto* b = links.closeButton) _closeHook = b->onClick.add([self] {
    if (auto* p = self.get()) p->PressClose();
  });
}

void EndgameConfirmPopup::onDestroy() {
  if (auto* b = claimButton_.get(); b && claimHook_) b->onClick.remove(claimHook_);
  if (auto* b = _closeButton.get(); b && _closeHook) b->onClick.remove(_closeHook);
  BasePopup::onDestroy();
}

void EndgameConfirmPopup::SetButtonsInteractable(bool on) {
  // The flag, not the buttons, is what the press methods test, so the guard also holds when a
  // press is called directly or no button is linked.
  pressed_ = !on;
  if (auto* b = claimButton_.get()) b->interactable = on;
  if (auto* b = _closeButton.get()) b->interactable = on;
}

bool EndgameConfirmPopup::ButtonsInteractable() const { return !pressed_; }

void EndgameConfirmPopup::OnPreShow() { SetButtonsInteractable(true); }

void EndgameConfirmPopup::PressClaim() {
  if (pressed_) return;
  SetButtonsInteractable(false);
  if (_onClaimAction) {
    // The action may Init this popup again; run a copy.
    Action action = _onClaimAction;
    action();
  } else {
    // With no action to close the popup or give the buttons back, they are unlocked here.
    SetButtonsInteractable(true);
  }
}

// Leaves the stored action unrun and in place until the next Init replaces it.
void EndgameConfirmPopup::PressClose() {
  if (pressed_) return;
  SetButtonsInteractable(false);
  Close();
}

engine::Color ItemKindColor(CartItemType kind) {
  switch (kind) {
    case CartItemType::Meat: return {0.86f, 0.30f, 0.28f, 1.0f};
    case CartItemType::Pig: return {0.98f, 0.62f, 0.70f, 1.0f};
    case CartItemType::Fish: return {0.30f, 0.62f, 0.92f, 1.0f};
    case CartItemType::HealthPiece: return {0.36f, 0.80f, 0.38f, 1.0f};
    case CartItemType::AttackPiece: return {0.98f, 0.70f, 0.20f, 1.0f};
  }
  // Reached only by a kind with no case above, such as one newly added to the enum.
  return {1, 1, 1, 1};
}

void BuyItemPopup::Connect(const Links& links) {
  itemImage_.reset(links.itemImage);
  itemNumberText_.reset(links.itemNumberText);
  buyItemMoney_.reset(links.buyItemMoney);
  buyItemAds_.reset(links.buyItemAds);
}

void BuyItemPopup::Init(CartItemType kind, int number, bool isAds, Action onClaimAction) {
  if (auto* img = itemImage_.get()) img->color = ItemKindColor(kind);
  if (auto* t = itemNumberText_.get()) t->setText(fmt::format("+ {}", number));
  if (auto* o = buyItemMoney_.get()) o->setActive(!isAds);
  if (auto* o = buyItemAds_.get()) o->setActive(isAds);
  _onClaimAction = std::move(onClaimAction);
}

bool BuyItemPopup::ShowsAdsClaim() const {
  auto* o = buyItemAds_.get();
  return o && o->activeSelf();
}

const std::string& BuyItemPopup::NumberText() const {
  auto* t = itemNumberText_.get();
  return t ? t->text : kEmpty;
}

void ExchangeFoodPopup::Connect(const Links& links) {
  exchangeImage_.reset(links.exchangeImage);
  exchangeNumberText_.reset(links.exchangeNumberText);
}

void ExchangeFoodPopup::Init(CartItemType kind, int number, Action onClaimAction) {
  if (auto* img = exchangeImage_.get()) img->color = ItemKindColor(kind);
  if (auto* t = exchangeNumberText_.get()) t->setText(fmt::format("+ {}", number));
  _onClaimAction = std::move(onClaimAction);
}

const std::string& ExchangeFoodPopup::NumberText() const {
  auto* t = exchangeNumberText_.get();
  return t ? t->text : kEmpty;
}

}  // namespace petloom
