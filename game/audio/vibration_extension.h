#pragma once
// Short vibrations for hits, through the device's vibration service (a game
// controller's rumble on desktop, a record headless). The obstacle, monster and
// gate hits vibrate 20 ms while the stored vibration setting is on, and nothing
// while it is off; collecting food or money calls its own entry, which vibrates
// nothing, so the collection moments stay marked in code without a buzz per pickup.
#include "engine/scene/component.h"

namespace petloom {

class VibrationExtension {
 public:
  static constexpr int kHitMilliseconds = 20;

  static void VibrationInit();
  static void VibEatFruits();
  static void VibEatMoney();
  static void VibHitObstacle();
  static void VibAttackMonster();
  static void VibLastHit();
};

// Initialises the vibration service at its start step.
class VibrationInit : public engine::Component {
 public:
  void start() override { VibrationExtension::VibrationInit(); }
};

}  // namespace petloom
