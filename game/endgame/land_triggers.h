#pragma once
// Trigger components of the land that react to the cart directly (not through the
// runner's queue of areas).
//   FinishLevelInteraction: while the cart stands in it its ring fills from its value
//     to 1 over timeCountdownInteraction seconds, then onInteracable runs (once per
//     visit). Leaving before that cancels the fill and sets it to 0; the fill is 0
//     again whenever the component is enabled.
//   EndgameTransaction: the cart touching it raises StartEndgame (the flow handles
//     that event once per run, so a land may also place one).
//   TransactionBoundery: the cart touching it, when the walk is not already on a
//     path, makes the walk follow the boundary's path.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class Image;
class SplinePath;
}  // namespace engine

namespace petloom {

class EndgamePlayerMovement;

class FinishLevelInteraction : public engine::Component, public IPlayerCartInteracable {
 public:
  struct Links {
    engine::Image* outlineInteracting = nullptr;
    float timeCountdownInteraction = 1.0f;
    std::function<void()> onInteracable;  // what the finish does (the land's FinishEndgameEvent)
  };
  void Connect(Links links);
  bool HasAction() const { return static_cast<bool>(onInteracable_); }
  float Fill() const { return fill_; }
  // Back to an empty ring with no fill running (the land's build for a new level).
  void ResetFill();

  void OnCollideWithPlayerCart(PlayerController& cart) override;
  void OnLeaveCollideWithPlayerCart(PlayerController& cart) override;
  void onEnable() override;
  void onDisable() override;

 private:
  void SetFill(float v);
  engine::Ref<engine::Image> outlineInteracting_;
  float timeCountdownInteraction_ = 1.0f;
  std::function<void()> onInteracable_;
  engine::Tween fillTween_;
  float fill_ = 0.0f;
};

class EndgameTransaction : public engine::Component, public IPlayerCartInteracable {
 public:
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

class TransactionBoundery : public engine::Component, public IPlayerCartInteracable {
 public:
  struct Links {
    engine::SplinePath* path = nullptr;
    EndgamePlayerMovement* movement = nullptr;
  };
  void Connect(const Links& links);
  void OnCollideWithPlayerCart(PlayerController& cart) override;

 private:
  engine::Ref<engine::SplinePath> path_;
  engine::Ref<EndgamePlayerMovement> movement_;
};

}  // namespace petloom
