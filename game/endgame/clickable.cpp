/*
 * Picks one figure for each pointer press and plays its tap reaction. The first component to
 * update in the frame of a press resets the shared PressJudge and casts the ray; the figures then
 * offer their hit distances and the smallest wins. The winner waits for lateUpdate, when the
 * updates have compared every candidate.
 */
#include "game/endgame/clickable.h"

#include <cmath>
#include <cstdint>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/ray.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_service.h"
#include "game/core/gameplay_controller.h"
#include "game/data/pet_so.h"
#include "game/endgame/pet_nest_controller.h"

namespace petloom {

namespace {
// One press is judged once per frame for every figure: the nearest figure on the ray
// takes it. The figures compare during their updates; the winner reacts in the
// late update.
struct PressJudge {
  // Starts at the largest value, so the first press sees a different frame and resets the judge.
  std::uint64_t frame = ~std::uint64_t{0};
  bool judged = false;
  engine::Ray ray;
  float best = -1.0f;
  engine::Ref<Clickable> winner;
};
PressJudge& judge() {
  static PressJudge j;
  return j;
}
}  // namespace

void Clickable::Connect(const Links& l) {
  nest_.reset(l.nest);
  model_.reset(l.model);
  radius_ = l.radius > 0.0f ? l.radius : 1.0f;
  height_ = l.height;
  if (l.model) _restingScale = l.model->transform().localScale();
}

// Takes ray.dir as unit length. A centre 10 ahead on the ray with radius 1.2 gives 8.8. From
// inside the sphere the result is 0 when the centre lies ahead and -1 when it lies behind.
float Clickable::HitDistance(const engine::Ray& ray) const {
  const engine::GameObject* m = model_.get();
  const engine::GameObject& o = m ? *m : gameObject();
  // The sphere grows with the figure's place (its form's scale), not with its bounce.
  const float scale = gameObject().transform().lossyScale().y;
  const engine::vec3 centre = o.transform().position() + engine::vec3(0.0f, height_ * scale, 0.0f);
  const engine::vec3 toCentre = centre - ray.origin;
  const float along = glm::dot(toCentre, ray.dir);
  const float off2 = glm::dot(toCentre, toCentre) - along * along;
  const float r2 = radius_ * radius_ * scale * scale;
  if (off2 > r2) return -1.0f;
  const float t = along - std::sqrt(r2 - off2);
  return t > 0.0f ? t : (along > 0.0f ? 0.0f : -1.0f);
}

void Clickable::update() {
  if (!engine::Input::mouseDownThisFrame()) return;
  PressJudge& j = judge();
  const std::uint64_t frame = engine::Time::frameCount();
  if (j.frame != frame) {
    j.frame = frame;
    j.best = -1.0f;
    j.winner.reset(nullptr);
    j.judged = false;
    const engine::vec2 px = engine::Input::mousePosition();
    const engine::UI* ui = engine::UI::current();
    const engine::Camera* cam = engine::Camera::main();
    if (cam && !(ui && ui->events().overUi(px))) {
      j.ray = cam->screenPointToRay(px);
      // Stays false without a camera or over the interface, and then every figure ignores the
      // press.
      j.judged = true;
    }
  }
  if (!j.judged) return;
  const float t = HitDistance(j.ray);
  // The strict comparison leaves a tie with the figure compared first.
  if (t >= 0.0f && (j.best < 0.0f || t < j.best)) {
    j.best = t;
    j.winner.reset(this);
  }
}

void Clickable::lateUpdate() {
  PressJudge& j = judge();
  if (j.frame != engine::Time::frameCount() || j.winner.get() != this) return;
  j.winner.reset(nullptr);
  OnClick();
}

void Clickable::OnClick() {
  PetNestController* nest = nest_.get();
  PetSO* pet = nest ? nest->Pet() : nullptr;
  if (!pet || pet->CurrentLevelPet() <= 0) return;
  ++taps_;
  if (engine::GameObject* m = model_.get()) {
    tween_.kill();
    // Set from the resting scale, not the current one, so quick taps restart at 1.1 x instead of
    // growing to 1.21 x.
    m->transform().setLocalScale(_restingScale * TAP_SCALE);
    tween_ = engine::tw::scale(*m, _restingScale, TAP_TIME).target(*m);
  }
  GameplayController::DragonClickAction.invoke(pet);
  engine::Log::info("CLICK TO DRAGON: " + std::to_string(pet->petID));
}

void Clickable::onDestroy() { tween_.kill(); }

}  // namespace petloom
