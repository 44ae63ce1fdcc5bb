#pragma once
// The bot's part on the land (--autoplay). Once the visit starts it walks the cart
// with the stick's direction: first to the buy shop's meat area when it can pay and
// keep as much again in reserve (the items go on the cart and come back as money at
// the finish), pressing the popup's claim like a finger; then onto the finish pad.
// With no finish pad (or when it cannot reach it) it presses the complete button.
// On the complete panel it presses the multiplied claim and, when no advert comes of
// it, the plain one. It presses through the interface, so a button that is disabled
// or hidden is not pressed.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace petloom {

class BaseInteraction;
class BuyItemPopup;
class EndgameController;
class EndgamePlayerMovement;
class FinishLevelInteraction;
class ShopBuyItem;

class LandAutoplay : public engine::Component {
 public:
  enum class Step { Idle, ToShop, Buying, ToFinish, OnFinish, PressGo, Claiming, Done };
  struct Links {
    EndgameController* controller = nullptr;
    EndgamePlayerMovement* movement = nullptr;
    ShopBuyItem* buyShop = nullptr;
    BaseInteraction* buyArea = nullptr;
    BuyItemPopup* buyPopup = nullptr;
    engine::Button* buyClaimButton = nullptr;
    FinishLevelInteraction* finish = nullptr;
  };
  void Connect(const Links& links);

  // Money kept after a purchase: the bot buys only with price + reserve in hand.
  int reserve = 500;
  float arriveDistance = 1.0f;  // units from a target where it lets go of the stick
  float stepTimeout = 20.0f;    // seconds a step may take before the bot moves on

  Step CurrentStep() const { return _step; }
  int Purchases() const { return _purchases; }

  void update() override;
  void onDisable() override;

 private:
  void Go(Step next);
  // Steers toward a world point; true once there (the stick is let go).
  bool WalkTo(engine::vec3 target);
  void Stop();
  // Presses and releases a button through the pointer, one frame apart; true when released.
  bool Press(engine::Button& button);

  engine::Ref<EndgameController> _controller;
  engine::Ref<EndgamePlayerMovement> _movement;
  engine::Ref<ShopBuyItem> _buyShop;
  engine::Ref<BaseInteraction> _buyArea;
  engine::Ref<BuyItemPopup> _buyPopup;
  engine::Ref<engine::Button> _buyClaim;
  engine::Ref<FinishLevelInteraction> _finish;
  Step _step = Step::Idle;
  float _stepTime = 0.0f;
  bool _pointerDown = false;
  bool _triedX3 = false;
  int _purchases = 0;
};

}  // namespace petloom
