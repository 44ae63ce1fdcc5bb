/*
 * Reacts to the cart's contact by switching the road's item mode and hiding the wall, then ignores
 * contacts until it is enabled again.
 */
#include "game/runner/road_items/gate_switch_item.h"

#include "engine/log/log.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "game/runner/level_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/road_items/road_feedback.h"
#include "game/audio/vibration_extension.h"

namespace petloom {

void GateSwitchItem::onEnable() {
  hasCollide = false;
  if (engine::GameObject* wall = wallEffect.get()) wall->setActive(true);
}

bool GateSwitchItem::TakesCartAt(engine::vec3 cartWorld) const {
  const engine::GameObject* middle = roadMiddle.get();
  if (side == 0 || !middle) return true;
  const engine::Transform& t = middle->transform();
  // The projection onto the road's right axis gives a signed sideways offset whatever way the road
  // is heading. An offset of -0.5 belongs to the left gate, and exactly 0 to the right one.
  const float x = glm::dot(cartWorld - t.position(), t.right());
  return side < 0 ? x < 0.0f : x >= 0.0f;
}

void GateSwitchItem::OnCollideWithPlayerCart(PlayerController& cart) {
  if (hasCollide) return;
  const engine::vec3 centre = cart.Parts().cartCollider.transform().position();
  // Leaves hasCollide unset, so this gate can still act on a later contact.
  if (!TakesCartAt(centre)) return;  // the neighbouring gate takes this cart
  VibrationExtension::VibLastHit();
  // A bad mode only skips the switch; the gate still counts as used and drops its wall.
  if (EnumInRange(itemSwitch))
    LevelController::ChangeDynamicItemMode(itemSwitch);
  else
    engine::Log::warnf("GateSwitchItem \"{}\": item mode {} is not a DynamicObjectItemMode; the road keeps its items",
                       gameObject().name(), static_cast<int>(itemSwitch));
  if (engine::GameObject* wall = wallEffect.get()) wall->setActive(false);
  hasCollide = true;
}

}  // namespace petloom
