#pragma once
// An area of the land that acts after the cart has stood in it for a while.
//   The cart enters: the area remembers it, the runner queues the area (entry order)
//   and only the first queued area counts down: its ring fills from its current
//   value to 1 over timeCountdownInteraction seconds, then the action runs once with
//   the cart. The area then keeps counting (no second action) until the cart leaves.
//   The cart leaves, or the area is disabled: the countdown stops, the leave callback
//   runs with the remembered cart (also when the ring never filled), the ring goes
//   back to 0, the runner drops the area and the next queued area starts from empty.
// A counting area holds a NormalState block of its own and gives back only that one.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/endgame/normal_state.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class Image;
}

namespace petloom {

class BaseInteraction : public engine::Component, public IPlayerCartInteracable {
 public:
  using CartAction = std::function<void(PlayerController&)>;

  struct Links {
    engine::Image* outlineInteracting = nullptr;  // the filling ring; none: the area still counts down
    float timeCountdownInteraction = 1.0f;        // seconds to fill the ring
  };
  void Connect(const Links& links);

  // Ring back to 0; either callback may be empty.
  void Init(CartAction onInteracble, CartAction onLeave);

  void OnCollideWithPlayerCart(PlayerController& cart) override;
  void OnLeaveCollideWithPlayerCart(PlayerController& cart) override;
  void StartCountdown();
  void StopCountdown();
  bool IsCountdown() const { return isCountdown; }
  float Fill() const;
  float CountdownTime() const { return timeCountdownInteraction_; }
  PlayerController* CurrentCart() const { return _currentPlayerInteraction.get(); }

  void onDisable() override;
  void onDestroy() override;

 protected:
  void SetFill(float value);

 private:
  engine::Ref<engine::Image> outlineInteracting_;
  float timeCountdownInteraction_ = 1.0f;
  engine::Tween _countDownTweener;
  engine::Ref<PlayerController> _currentPlayerInteraction;
  CartAction _onInteracble;
  CartAction _onLeave;
  bool isCountdown = false;
  float fill_ = 0.0f;  // kept here too, so an area without a ring still has a fill to read
  NormalState::Block block_ = 0;
};

// The runner's queue: when its first area is not counting down yet, start it.
void StartInteractingFirst(PlayerController& runner);

}  // namespace petloom
