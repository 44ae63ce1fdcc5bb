/*
 * Remembers the requested trigger even without an animator, and forwards it when there is one.
 */
#include "game/runner/player_animation.h"

#include "engine/anim/animator.h"

namespace petloom {

void PlayerAnimation::Fire(const std::string& trigger) {
  last_ = trigger;
  if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}

}  // namespace petloom
