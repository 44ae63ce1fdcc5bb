#pragma once
// The land's small confirmation popups. Each shows what its caller gives it and runs
// the caller's action on its claim button (nothing when no action was given). The
// first press on the claim or the close button makes both non-interactable, so a
// second tap during an advert cannot run the action twice; the caller gives them
// back with SetButtonsInteractable(true) when its advert was not available. Every
// Show() starts with both buttons interactable.
#include <functional>
#include <string>

#include "engine/scene/handle.h"
#include "game/data/cart_item_type.h"
#include "game/meta/base_popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace petloom {

class EndgameConfirmPopup : public BasePopup {
 public:
  using Action = std::function<void()>;
  struct Links {
    engine::Button* claimButton = nullptr;
    engine::Button* closeButton = nullptr;
  };
  void ConnectButtons(const Links& links);

  void SetButtonsInteractable(bool on);
  bool ButtonsInteractable() const;
  // The claim press (the claim button's click runs this).
  void PressClaim();
  void PressClose();
  engine::Button* CloseButton() const { return _closeButton.get(); }
  engine::Button* ClaimButton() const { return claimButton_.get(); }

  void OnPreShow() override;
  void onDestroy() override;

 protected:
  Action _onClaimAction;

 private:
  engine::Ref<engine::Button> claimButton_;
  engine::Ref<engine::Button> _closeButton;
  int claimHook_ = 0, _closeHook = 0;
  bool pressed_ = false;
};

// The tint an item kind's icon is drawn with (the icons are flat shapes).
engine::Color ItemKindColor(CartItemType kind);

class BuyItemPopup : public EndgameConfirmPopup {
 public:
  struct Links {
    engine::Image* itemImage = nullptr;
    engine::Text* itemNumberText = nullptr;
    engine::GameObject* buyItemMoney = nullptr;  // the money claim
    engine::GameObject* buyItemAds = nullptr;    // the advert claim
  };
  void Connect(const Links& links);
  // Icon, "+ {number}", the advert claim shown iff isAds, the money claim iff not.
  void Init(CartItemType kind, int number, bool isAds, Action onClaimAction);
  void OnClaimButton() { PressClaim(); }
  bool ShowsAdsClaim() const;
  const std::string& NumberText() const;

 private:
  engine::Ref<engine::Image> itemImage_;
  engine::Ref<engine::Text> itemNumberText_;
  engine::Ref<engine::GameObject> buyItemMoney_, buyItemAds_;
};

class ExchangeFoodPopup : public EndgameConfirmPopup {
 public:
  struct Links {
    engine::Image* exchangeImage = nullptr;
    engine::Text* exchangeNumberText = nullptr;
  };
  void Connect(const Links& links);
  void Init(CartItemType kind, int number, Action onClaimAction);
  void OnButtonClaimClick() { PressClaim(); }
  const std::string& NumberText() const;

 private:
  engine::Ref<engine::Image> exchangeImage_;
  engine::Ref<engine::Text> exchangeNumberText_;
};

class FoodX2Popup : public EndgameConfirmPopup {
 public:
  void Init(Action onClaimButton) { _onClaimAction = std::move(onClaimButton); }
  void OnClaimButtonClick() { PressClaim(); }
};

class SpeedX3Popup : public EndgameConfirmPopup {
 public:
  void Init(Action onClaimButton) { _onClaimAction = std::move(onClaimButton); }
  void OnClaimButtonClick() { PressClaim(); }
};

}  // namespace petloom
