#include "game/runner/road_items/looping_motion.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"

namespace petloom {
namespace {

// A duration that a tween can loop on: non-finite or not above 0 is reported and
// read as 1 s (a zero-length endless loop would spin in place every frame).
float loopSeconds(float value, const char* field, const engine::GameObject& who) {
  if (std::isfinite(value) && value > 0.0f) return value;
  engine::Log::warnf("{} \"{}\": {} {} is not a usable duration; using 1", who.tag().empty() ? "motion" : who.tag(),
                     who.name(), field, value);
  return 1.0f;
}

// Eases a 0..1 phase back and forth and sets the Euler angles lerped by it, so any
// swing range (even above 180 degrees) goes the authored way.
engine::Tween swingBetween(LoopingMotion& self, engine::vec3 from, engine::vec3 to, float duration, engine::Ease ease) {
  engine::Transform* t = &self.transform();
  t->setLocalRotation(engine::eulerZXY(from));
  return engine::tw::to([] { return 0.0f; },
                        [t, from, to](float k) { t->setLocalRotation(engine::eulerZXY(from + (to - from) * k)); },
                        1.0f, duration)
      .ease(ease)
      .loops(-1, engine::Loop::Yoyo)
      .target(self);
}

}  // namespace

void LoopingMotion::onEnable() {
  motion_.kill();
  StartMotion();
}

void LoopingMotion::onDisable() { motion_.kill(); }
void LoopingMotion::onDestroy() { motion_.kill(); }

void LoopingMotion::Restart() {
  motion_.kill();
  if (isActiveAndEnabled()) StartMotion();
}

void HammerSwing::StartMotion() {
  motion_ = swingBetween(*this, fromRotateSwing, targetRotateSwing,
                         loopSeconds(swingDuration, "swingDuration", gameObject()), engine::Ease::InOutSine);
}

void Pendulum::StartMotion() {
  motion_ = swingBetween(*this, rotateFrom, rotateTo, loopSeconds(timeRotate, "timeRotate", gameObject()),
                         engine::Ease::Default);
}

void MoveX::StartMotion() {
  engine::vec3 p = transform().localPosition();
  p.x = fromX;
  transform().setLocalPosition(p);
  motion_ = engine::tw::moveLocalAxis(gameObject(), 0, toX, loopSeconds(moveDuration, "moveDuration", gameObject()))
                .ease(engine::Ease::Linear)
                .loops(-1, engine::Loop::Yoyo)
                .target(*this);
}

void Spin::StartMotion() {
  const engine::vec3 turn = axis_ * (invert ? -360.0f : 360.0f);
  motion_ = engine::tw::rotateBy(gameObject(), turn, loopSeconds(rotateDuration, "rotateDuration", gameObject()))
                .ease(engine::Ease::Linear)
                .loops(-1, engine::Loop::Incremental)
                .target(*this);
}

}  // namespace petloom
