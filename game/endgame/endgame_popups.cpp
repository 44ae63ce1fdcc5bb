#include "game/endgame/endgame_popups.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace petloom {

namespace {
const std::string kEmpty;
}

void EndgameConfirmPopup::ConnectButtons(const Links& links) {
  _claimButton.reset(links.claimButton);
  _closeButton.reset(links.closeButton);
  engine::Ref<EndgameConfirmPopup> self(this);
  if (auto* b = links.claimButton) _claimHook = b->onClick.add([self] {
    if (auto* p = self.get()) p->PressClaim();
  });
  if (auto* b = links.closeButton) _closeHook = b->onClick.add([self] {
    if (auto* p = self.get()) p->PressClose();
  });
}

void EndgameConfirmPopup::onDestroy() {
  if (auto* b = _claimButton.get(); b && _claimHook) b->onClick.remove(_claimHook);
  if (auto* b = _closeButton.get(); b && _closeHook) b->onClick.remove(_closeHook);
  BasePopup::onDestroy();
}

void EndgameConfirmPopup::SetButtonsInteractable(bool on) {
  _pressed = !on;
  if (auto* b = _claimButton.get()) b->interactable = on;
  if (auto* b = _closeButton.get()) b->interactable = on;
}

bool EndgameConfirmPopup::ButtonsInteractable() const { return !_pressed; }

void EndgameConfirmPopup::OnPreShow() { SetButtonsInteractable(true); }

void EndgameConfirmPopup::PressClaim() {
  if (_pressed) return;
  SetButtonsInteractable(false);
  if (_onClaimAction) {
    // The action may Init this popup again; run a copy.
    Action action = _onClaimAction;
    action();
  } else {
    SetButtonsInteractable(true);
  }
}

void EndgameConfirmPopup::PressClose() {
  if (_pressed) return;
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
  return {1, 1, 1, 1};
}

void BuyItemPopup::Connect(const Links& links) {
  _itemImage.reset(links.itemImage);
  _itemNumberText.reset(links.itemNumberText);
  _buyItemMoney.reset(links.buyItemMoney);
  _buyItemAds.reset(links.buyItemAds);
}

void BuyItemPopup::Init(CartItemType kind, int number, bool isAds, Action onClaimAction) {
  if (auto* img = _itemImage.get()) img->color = ItemKindColor(kind);
  if (auto* t = _itemNumberText.get()) t->setText(fmt::format("+ {}", number));
  if (auto* o = _buyItemMoney.get()) o->setActive(!isAds);
  if (auto* o = _buyItemAds.get()) o->setActive(isAds);
  _onClaimAction = std::move(onClaimAction);
}

bool BuyItemPopup::ShowsAdsClaim() const {
  auto* o = _buyItemAds.get();
  return o && o->activeSelf();
}

const std::string& BuyItemPopup::NumberText() const {
  auto* t = _itemNumberText.get();
  return t ? t->text : kEmpty;
}

void ExchangeFoodPopup::Connect(const Links& links) {
  _exchangeImage.reset(links.exchangeImage);
  _exchangeNumberText.reset(links.exchangeNumberText);
}

void ExchangeFoodPopup::Init(CartItemType kind, int number, Action onClaimAction) {
  if (auto* img = _exchangeImage.get()) img->color = ItemKindColor(kind);
  if (auto* t = _exchangeNumberText.get()) t->setText(fmt::format("+ {}", number));
  _onClaimAction = std::move(onClaimAction);
}

const std::string& ExchangeFoodPopup::NumberText() const {
  auto* t = _exchangeNumberText.get();
  return t ? t->text : kEmpty;
}

}  // namespace petloom
