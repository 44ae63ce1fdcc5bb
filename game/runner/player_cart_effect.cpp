/*
 * Switches effect objects through their active state; an effect whose object is missing is skipped
 * silently, so each one is optional.
 */
#include "game/runner/player_cart_effect.h"

#include "engine/scene/game_object.h"

namespace petloom {

void PlayerCartEffect::Show(const engine::Ref<engine::GameObject>& fx, bool on) {
  if (auto* o = fx.get()) o->setActive(on);
}

void PlayerCartEffect::Restart(const engine::Ref<engine::GameObject>& fx) {
  auto* o = fx.get();
  if (!o) return;
  if (o->activeSelf()) o->setActive(false);
  o->setActive(true);
}

}  // namespace petloom
