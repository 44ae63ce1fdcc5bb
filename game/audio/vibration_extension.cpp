/*
 * Sends the hit entries through one helper that obeys the stored setting, while the pickup entries
 * do nothing and initialisation goes straight to the device service.
 */
#include "game/audio/vibration_extension.h"

#include "engine/device/haptics.h"
#include "game/data/preferences_manager.h"

namespace petloom {

namespace {
// The setting is read on each hit, so a toggle takes effect from the next one.
void hitPulse() {
  if (PreferencesManager::Vibration()) engine::haptics().vibrate(VibrationExtension::kHitMilliseconds);
}
}  // namespace

void VibrationExtension::VibrationInit() { engine::haptics().init(); }
void VibrationExtension::VibEatFruits() {}
void VibrationExtension::VibEatMoney() {}
void VibrationExtension::VibHitObstacle() { hitPulse(); }
void VibrationExtension::VibAttackMonster() { hitPulse(); }
void VibrationExtension::VibLastHit() { hitPulse(); }

}  // namespace petloom
