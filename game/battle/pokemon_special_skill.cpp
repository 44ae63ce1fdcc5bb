/*
 * Carries a ranged attack through its stages: ShowFx places and powers it up, FireFx sends it off,
 * and ExplosionFx reports the hit to the gameplay. ShowFx must come first, since it stores the
 * target FireFx aims at. Target and attacker are held as references that can turn null if the
 * monster goes away in between.
 */
#include "game/battle/pokemon_special_skill.h"

#include <algorithm>

#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "game/battle/pokemon_controller.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_gameplay.h"

namespace petloom {

namespace {
void play(engine::ParticleEffect* fx) {
  if (fx) fx->restart();
}
void stop(engine::ParticleEffect* fx, bool clear = false) {
  if (fx) fx->stop(clear);
}
}  // namespace

void PokemonSpecialSkill::ShowFx(engine::vec3 position, PokemonController& target, float scale) {
  parts_.gameplay.Effects().PlaySound(powerUpSound, 1.0f);
  target_.reset(&target);
  transform().setPosition(position);
  transform().setLocalScale(engine::vec3(scale));
  gameObject().setActive(true);
  play(parts_.powerUpFx);
  play(parts_.idleFx);
  stop(parts_.explosionFx);
}

void PokemonSpecialSkill::FireFx(PokemonController& atker) {
  PokemonEffectPool& effects = parts_.gameplay.Effects();
  effects.StopSound();
  effects.PlaySound(shotSound, 1.0f);
  stop(parts_.powerUpFx, true);
  play(parts_.idleFx);
  stop(parts_.explosionFx);
  attacker_.reset(&atker);
  PokemonController* target = target_.get();
  // With the target gone it explodes where it stands, so the gameplay still gets its
  // OnSkillExploded.
  if (!target) {
    ExplosionFx(atker);
    return;
  }
  const engine::vec3 hit = target->HitPoint();
  // Height comes from the attacker's fire point, so a shot that starts there flies level.
  const engine::vec3 end(hit.x, atker.FirePoint().y, hit.z);
  const float distance = glm::length(target->transform().position() - transform().position());
  // A distance of 4 at speed 2 takes 2 s. The lower bounds prevent a division by zero and a flight
  // of no length.
  const float seconds = std::max(0.05f, distance / std::max(0.01f, speed));
  engine::tw::move(gameObject(), end, seconds).ease(engine::Ease::Linear).onComplete([this] {
    if (PokemonController* a = attacker_.get()) ExplosionFx(*a);
  });
}

void PokemonSpecialSkill::ExplosionFx(PokemonController& atker) {
  parts_.gameplay.Effects().PlaySound(explosionSound, 1.0f);
  stop(parts_.powerUpFx);
  stop(parts_.idleFx, true);
  play(parts_.explosionFx);
  // The in-game screen's SpecialAttack sets exactly 3, which brings the shock wave.
  if (parts_.gameplay.damageBonus == 3.0f && parts_.shockWave) play(parts_.shockWave);
  parts_.gameplay.OnSkillExploded(*this, atker);
}

}  // namespace petloom
