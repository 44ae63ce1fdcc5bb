/*
 * Runs a road monster's life from placing to death. InitOnRoad starts a life, and from then on a
 * runner contact or a projectile hit changes the monster only while isAlive_ holds. Both drive the
 * animation and health display through handles that may be empty, so a monster lacking either part
 * still plays by the same rules.
 */
#include "game/runner/monster_on_road.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"
#include "game/core/pool_keys.h"
#include "game/runner/monster_templates.h"
#include "game/runner/player_controller.h"

namespace petloom {

// ---------------------------------------------------------------- animation

void MonsterOnRoadAnimation::WireAnimator(engine::Animator& animator) {
  // Wiring again first takes the handler off the earlier animator, whose events would otherwise
  // still reach onAttackAnim. A handler_ of 0 means nothing is registered.
  if (engine::Animator* previous = monsterAnimator.get(); previous && handler_) previous->removeEventHandler(handler_);
  monsterAnimator.reset(&animator);
  engine::Ref<MonsterOnRoadAnimation> self(this);
  handler_ = animator.onEvent([self](std::string_view fn, int) {
    if (fn != "OnAttackAnim") return;
    if (auto* p = self.get()) p->onAttackAnim.invoke();
  });
}

void MonsterOnRoadAnimation::onDestroy() {
  if (engine::Animator* a = monsterAnimator.get(); a && handler_) a->removeEventHandler(handler_);
  handler_ = 0;
}

void MonsterOnRoadAnimation::Fire(const std::string& trigger) {
  if (engine::Animator* a = monsterAnimator.get()) a->setTrigger(trigger);
}

// ---------------------------------------------------------------- health display

void MonsterOnRoadUIWorldSpace::SetHealth(std::int32_t current, std::int32_t full) {
  if (engine::Text* t = heath.get()) {
    std::snprintf(digits_, sizeof digits_, "%d", static_cast<int>(current));
    t->setText(digits_);
  }
  if (engine::ProgressBar* bar = healthBar.get()) {
    // Health 2 of 4 gives 0.5; a full value of 0 or less gives an empty bar instead of a division
    // by zero.
    const float v = full > 0 ? static_cast<float>(current) / static_cast<float>(full) : 0.0f;
    bar->setValueImmediate(std::clamp(v, 0.0f, 1.0f));
  }
}

// ---------------------------------------------------------------- the monster

void MonsterOnRoad::InitOnRoad() {
  // The corrected value stays in health, so later lives of this copy start from 1 too.
  if (health <= 0) {
    if (!warnedHealth_)
      engine::Log::warnf("MonsterOnRoad \"{}\": health {} is not usable; using 1", gameObject().name(), health);
    warnedHealth_ = true;
    health = 1;
  }
  // A new serial separates this life from the last one, since a pooled copy keeps its address
  // between lives.
  ++lifeSerial_;
  isAlive_ = true;
  _currentPlayerCart.reset();
  if (engine::Volume* v = monsterCollider.get()) v->setEnabled(true);
  _currentHealth = health;
  if (MonsterOnRoadAnimation* anim = monsterOnRoadAnimation.get()) anim->DoIdle();
  if (MonsterOnRoadUIWorldSpace* ui = monsterOnRoadUI.get()) ui->SetHealth(_currentHealth, health);
}

void MonsterOnRoad::OnCollideWithPlayerCart(PlayerController& cart) {
  if (!isAlive_) return;
  _currentPlayerCart.reset(&cart);
  if (MonsterOnRoadAnimation* anim = monsterOnRoadAnimation.get()) anim->DoAttack();
  cart.DoDeath();
}

void MonsterOnRoad::TakeDamage() {
  if (!isAlive_) return;
  _currentHealth = std::max(0, _currentHealth - 1);
  if (MonsterOnRoadUIWorldSpace* ui = monsterOnRoadUI.get()) ui->SetHealth(_currentHealth, health);
  // With health 2, the first hit leaves 1 and plays the damage trigger; the second leaves 0, shows
  // it and goes to Death without that trigger.
  if (_currentHealth <= 0) {
    Death();
    return;
  }
  if (MonsterOnRoadAnimation* anim = monsterOnRoadAnimation.get()) anim->DoTakeDamage();
}

void MonsterOnRoad::Death() {
  // Cleared first, so whatever the following steps set off finds a dead monster and is ignored.
  isAlive_ = false;
  if (engine::Volume* v = monsterCollider.get()) v->setEnabled(false);
  SpawnPoolEffect(EffectType::EvilDeath, transform().position() + deathEffectOffset, deathEffectScale);
  gameObject().setActive(false);
}

}  // namespace petloom
