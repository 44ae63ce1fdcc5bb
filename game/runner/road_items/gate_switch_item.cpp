#include "game/runner/road_items/gate_switch_item.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/runner/level_controller.h"
#include "game/runner/road_items/road_feedback.h"

namespace petloom {

void GateSwitchItem::onEnable() {
  hasCollide = false;
  if (engine::GameObject* wall = wallEffect.get()) wall->setActive(true);
}

void GateSwitchItem::OnCollideWithPlayerCart(PlayerController&) {
  if (hasCollide) return;
  road_feedback::VibLastHit();
  if (EnumInRange(itemSwitch))
    LevelController::ChangeDynamicItemMode(itemSwitch);
  else
    engine::Log::warnf("GateSwitchItem \"{}\": item mode {} is not a DynamicObjectItemMode; the road keeps its items",
                       gameObject().name(), static_cast<int>(itemSwitch));
  if (engine::GameObject* wall = wallEffect.get()) wall->setActive(false);
  hasCollide = true;
}

}  // namespace petloom
