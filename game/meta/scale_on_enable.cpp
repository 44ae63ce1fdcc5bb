/*
 * Restarts the pulse from a known scale on each enable; killing the object's tweens first keeps a
 * second endless one from stacking on it.
 */
#include "game/meta/scale_on_enable.h"

#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"

namespace petloom {

void ScaleOnEnable::onEnable() {
  engine::tw::killTarget(&gameObject());
  gameObject().transform().setLocalScale(engine::vec3(0.95f));
  pulse_ = engine::tw::scale(gameObject(), 1.1f, 0.3f).loops(-1, engine::Loop::Yoyo).unscaled();
}

void ScaleOnEnable::onDisable() {
  pulse_.kill();
  engine::tw::killTarget(&gameObject());
  gameObject().transform().setLocalScale(engine::vec3(1.0f));
}

}  // namespace petloom
