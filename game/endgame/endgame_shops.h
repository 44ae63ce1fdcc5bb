#pragma once
// The shops of the land. Each stands under its own group (hidden from the land's
// build until the visit starts, hidden again at the finish) and acts through areas
// the cart stands in. The claim's control is disabled at its first press; the
// balance is checked at the moment of payment.
//   ShopBuyItem: 10 items of a kind for 500 money, or for a rewarded advert when the
//     money is below 500 at the moment of the claim.
//   ShopExchangeItem: after an interstitial, every cart item turns into one kind.
//   ShopSpeed: after a rewarded advert the walk uses its boosted step; once per visit.
//   Shopx2Fruit: after a rewarded advert the cart's items double; once per visit and
//     only with at least one item.
// A shop given no popup warns once and stays hidden.
#include <array>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/data/cart_item_type.h"

namespace engine {
class GameObject;
}

namespace petloom {

class BaseInteraction;
class BuyItemPopup;
class EndgamePlayerMovement;
class ExchangeFoodPopup;
class FoodX2Popup;
class PlayerController;
class SpeedX3Popup;

inline constexpr int kShopKinds = 5;
// The areas' kinds, in the order of their fields: meat, fish, pig, attack, health.
inline constexpr std::array<CartItemType, kShopKinds> kShopKindOrder = {
    CartItemType::Meat, CartItemType::Fish, CartItemType::Pig, CartItemType::AttackPiece, CartItemType::HealthPiece};

class ShopBuyItem : public engine::Component {
 public:
  static constexpr int BUY_PRICE = 500;
  static constexpr int BUY_AMOUNT = 10;
  struct Links {
    engine::GameObject* interacableCanvas = nullptr;
    // buyMeatInteraction, buyFishInteraction, buyPigInteraction, buyAttackInteraction, buyHealthInteraction
    std::array<BaseInteraction*, kShopKinds> areas{};
    engine::GameObject* shopPosition = nullptr;  // where bought items appear
  };
  void Connect(const Links& links);
  void Init(BuyItemPopup* buyItemPopup);
  void StartEndgame();
  void FinishEndgame();
  bool HasPopup() const { return _popup.get() != nullptr; }
  bool IsOpen() const;

  // An area's action: fills the popup for kind K and shows it.
  void Buy(CartItemType kind, PlayerController& cart);
  // The popup's claim.
  void Claim(CartItemType kind, PlayerController& cart);
  // Gives the items and closes the popup (after the payment or the advert).
  void GiveItems(CartItemType kind, PlayerController& cart);

 private:
  engine::Ref<engine::GameObject> group_;
  std::array<engine::Ref<BaseInteraction>, kShopKinds> areas_{};
  engine::Ref<engine::GameObject> shopPosition_;
  engine::Ref<BuyItemPopup> _popup;
  bool warnedNoPopup_ = false;
};

class ShopExchangeItem : public engine::Component {
 public:
  struct Links {
    engine::GameObject* interacableCanvas = nullptr;
    // exchangeToMeatInteraction, ..FishInteraction, ..PigInteraction, ..AttackPieceInteraction, ..HealthPieceInteraction
    std::array<BaseInteraction*, kShopKinds> areas{};
    engine::GameObject* shopTransform = nullptr;  // where converted items start
  };
  void Connect(const Links& links);
  void Init(ExchangeFoodPopup* exchangeFoodPopup);
  void StartEndgame() { OnStartEndgame(); }
  void OnStartEndgame();
  void FinishEndgame();
  bool HasPopup() const { return _popup.get() != nullptr; }

  void Exchange(CartItemType kind, PlayerController& cart);
  void Claim(CartItemType kind, PlayerController& cart);

 private:
  engine::Ref<engine::GameObject> group_;
  std::array<engine::Ref<BaseInteraction>, kShopKinds> areas_{};
  engine::Ref<engine::GameObject> shopTransform_;
  engine::Ref<ExchangeFoodPopup> _popup;
  bool warnedNoPopup_ = false;
};

class ShopSpeed : public engine::Component {
 public:
  struct Links {
    engine::GameObject* interacableCanvas = nullptr;
    BaseInteraction* speedInteraction = nullptr;
    EndgamePlayerMovement* movement = nullptr;  // the walk that gets the boost
  };
  void Connect(const Links& links);
  void Init(SpeedX3Popup* speedX3Popup);
  void OnStartEndgame();
  void FinishEndgame();
  bool HasPopup() const { return _popup.get() != nullptr; }

  void BuffSpeed(PlayerController& cart);
  // After the rewarded advert: the boosted step, the shop hidden for this visit.
  void GrantBuff();

 private:
  engine::Ref<engine::GameObject> group_;
  engine::Ref<BaseInteraction> area_;
  engine::Ref<EndgamePlayerMovement> movement_;
  engine::Ref<SpeedX3Popup> _popup;
  bool warnedNoPopup_ = false;
};

class Shopx2Fruit : public engine::Component {
 public:
  struct Links {
    engine::GameObject* interacableCanvas = nullptr;
    BaseInteraction* x3FruitInteraction = nullptr;
  };
  void Connect(const Links& links);
  void Init(FoodX2Popup* foodX2Popup);
  void OnStartEndgame();
  void FinishEndgame();
  bool HasPopup() const { return _popup.get() != nullptr; }

  void DoubleFruit(PlayerController& cart);
  // After the rewarded advert: the cart doubled, the shop hidden for this visit.
  void GrantDouble(PlayerController& cart);

 private:
  engine::Ref<engine::GameObject> group_;
  engine::Ref<BaseInteraction> area_;
  engine::Ref<FoodX2Popup> _popup;
  bool warnedNoPopup_ = false;
};

}  // namespace petloom
