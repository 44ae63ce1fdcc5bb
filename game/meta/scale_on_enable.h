#pragma once
// Pulses its object while it is active: from 0.95 to 1.1 and back over 0.3 s each way,
// for ever, in real time (it keeps pulsing while the game is paused). Deactivated, it
// stops and rests at scale 1.
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace petloom {

class ScaleOnEnable : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Tween pulse_;
};

}  // namespace petloom
