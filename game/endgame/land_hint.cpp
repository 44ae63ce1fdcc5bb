/*
 * Bobs a hint in one of two ways: a connected screen node slides sideways from its rest position;
 * without one, this object follows the first active target and the pointer bobs along y. Connect
 * stores the parts and rest positions update works from.
 */
#include "game/endgame/land_hint.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_node.h"

namespace petloom {

void LandHint::Connect(Parts p) {
  targets_.clear();
  for (engine::GameObject* t : p.targets)
    if (t) targets_.emplace_back(t);
  faceLike_.reset(p.faceLike);
  pointer_.reset(p.pointer);
  pointerRest_ = p.pointerRest;
  screenNode_.reset(p.screenNode);
  if (const engine::RectNode* n = screenNode_.get()) screenRest_ = n->anchoredPosition;
}

engine::GameObject* LandHint::Target() const {
  for (const auto& t : targets_)
    if (engine::GameObject* g = t.get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

void LandHint::onEnable() {
  phase_ = 0.0f;
  // Places the hint at once instead of leaving it at its old position until the next update.
  update();
}

void LandHint::update() {
  phase_ += engine::Time::unscaledDeltaTime() * kBobSpeed;
  if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
  // Shifts the sine into 0..1: phase 0 gives 0.5, a quarter turn gives 1.
  const float bob = 0.5f * (1.0f + std::sin(phase_));
  if (engine::RectNode* n = screenNode_.get()) {
    n->anchoredPosition = screenRest_ + engine::vec2(bob * kBobHeight * 100.0f, 0.0f);
    return;
  }
  if (targets_.empty()) return;
  engine::GameObject* target = Target();
  engine::GameObject* pointer = pointer_.get();
  // Hides just the pointer, so update can show it again once a target is active.
  if (pointer && pointer->activeSelf() != (target != nullptr)) pointer->setActive(target != nullptr);
  if (!target) return;
  engine::Transform& t = gameObject().transform();
  t.setPosition(target->transform().position());
  if (const engine::GameObject* face = faceLike_.get()) t.setRotation(face->transform().rotation());
  if (pointer) pointer->transform().setLocalPosition(pointerRest_ + engine::vec3(0.0f, bob * kBobHeight, 0.0f));
}

}  // namespace petloom
