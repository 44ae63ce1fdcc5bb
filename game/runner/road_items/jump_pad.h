#pragma once
// The jump pad at the end of a module: the first touch after its set-up throws the
// runner over moduleDistanceJump module lengths.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class GameObject;
}

namespace petloom {

class JumpPad : public engine::Component, public IPlayerCartInteracable {
 public:
  float moduleDistanceJump = 2.0f;
  bool hasCollide = false;
  // Squashes and springs back when used (looks only; optional).
  engine::Ref<engine::GameObject> padModel;

  // Called by the module set-up with the module's jump distance; re-arms.
  void Init(float moduleJump);
  void OnCollideWithPlayerCart(PlayerController& cart) override;
  void onDisable() override;

 private:
  engine::Tween spring_;
};

}  // namespace petloom
