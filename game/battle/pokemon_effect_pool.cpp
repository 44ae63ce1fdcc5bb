/*
 * Lends out battle effects and plays sounds on top of a shared object pool. A getter asks the pool
 * first; when it has none idle, the getter warns and builds one on the spot, so the caller still
 * gets an effect. Prewarm fills the pool beforehand, and the two setters put finished sparks,
 * puffs and skills back under their uniqueID. Init must come first: until then the getters return
 * null and sound requests are counted but not played.
 */
#include "game/battle/pokemon_effect_pool.h"

#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_effect_templates.h"
#include "game/battle/object_pool.h"
#include "game/battle/pokemon_ball.h"
#include "game/battle/pokemon_health_fx.h"
#include "game/battle/pokemon_normal_skill.h"
#include "game/battle/pokemon_special_skill.h"
#include "game/data/preferences_manager.h"

namespace petloom {

void PokemonEffectPool::Init(const Parts& parts) { parts_.emplace(parts); }

void PokemonEffectPool::start() {
  if (parts_ && PreferencesManager::Sound()) parts_->bgMusic.play();
}

// The request is counted before the checks, so SoundRequests also grows with sound off, an empty
// name or no audio device.
void PokemonEffectPool::PlaySound(std::string_view audioClip, float volume) {
  ++soundRequests_;
  if (!parts_ || audioClip.empty() || !PreferencesManager::Sound()) return;
  engine::Audio* audio = engine::Audio::current();
  if (!audio) return;
  if (auto clip = audio->clip(audioClip)) parts_->audioSource.playOneShot(clip, volume);
}

void PokemonEffectPool::StopSound() {
  if (parts_) parts_->audioSource.stop();
}

PokemonHealthFx* PokemonEffectPool::GetPokemonHealthFx() {
  if (!parts_) return nullptr;
  PokemonHealthFx* fx = parts_->objectPool.Get<PokemonHealthFx>();
  if (!fx) WarnRanDry("damage number");
  if (!fx) fx = &MakeHealthFx(gameObject().world(), gameObject(), parts_->objectPool);
  return fx;
}

PokemonBall* PokemonEffectPool::GetPokemonBall() {
  if (!parts_) return nullptr;
  PokemonBall* ball = parts_->objectPool.Get<PokemonBall>();
  if (!ball) WarnRanDry("ball");
  if (!ball) ball = &MakeBall(gameObject().world(), gameObject(), parts_->objectPool, parts_->gameplay);
  return ball;
}

// Shared by sparks and puffs, which differ in key and the death flag. The effect is activated
// here, whether stored or new; the ball, number and skill getters make no such call.
PokemonNormalSkill* PokemonEffectPool::GetShortLived(std::string_view key, bool death) {
  if (!parts_) return nullptr;
  PokemonNormalSkill* fx = parts_->objectPool.Get<PokemonNormalSkill>(key);
  if (!fx) WarnRanDry(key);
  if (!fx) fx = &MakeShortLivedFx(gameObject().world(), gameObject(), parts_->objectPool, key, death);
  fx->gameObject().setActive(true);
  return fx;
}

PokemonNormalSkill* PokemonEffectPool::GetNormalHit() { return GetShortLived(kHitSparkKey, false); }
PokemonNormalSkill* PokemonEffectPool::GetDeathFx() { return GetShortLived(kDeathFxKey, true); }

PokemonSpecialSkill* PokemonEffectPool::GetSkill(std::string_view skillTemplate) {
  if (!parts_) return nullptr;
  PokemonSpecialSkill* skill = parts_->objectPool.Get<PokemonSpecialSkill>(skillTemplate);
  if (!skill) WarnRanDry(skillTemplate);
  if (!skill) skill = &MakeSkill(gameObject().world(), gameObject(), parts_->gameplay, skillTemplate);
  return skill;
}

void PokemonEffectPool::WarnRanDry(std::string_view what) const {
  engine::Log::warnf("PokemonEffectPool: no idle {} was made with the scene; one is made now", what);
}

// Balls, numbers, sparks and puffs are added without looking at what the pool holds, so a second
// call adds another set. Skill kinds are checked first and skipped when the pool already counts
// one.
void PokemonEffectPool::Prewarm(std::span<const std::string_view> skillKinds) {
  if (!parts_) return;
  engine::World& w = gameObject().world();
  ObjectPool& pool = parts_->objectPool;
  for (int i = 0; i < kBalls; ++i) {
    PokemonBall& ball = MakeBall(w, gameObject(), pool, parts_->gameplay);
    ball.gameObject().setActive(false);
    pool.Set(ball);
  }
  for (int i = 0; i < kHealthNumbers; ++i) {
    PokemonHealthFx& fx = MakeHealthFx(w, gameObject(), pool);
    fx.gameObject().setActive(false);
    pool.Set(fx);
  }
  // One loop makes both kinds: with 2 sparks and 1 puff, i = 0 and 1 give sparks and i = 2 gives
  // the puff.
  for (int i = 0; i < kHitSparks + kDeathPuffs; ++i) {
    const bool death = i >= kHitSparks;
    PokemonNormalSkill& fx = MakeShortLivedFx(w, gameObject(), pool, death ? kDeathFxKey : kHitSparkKey, death);
    fx.gameObject().setActive(false);
    pool.Set(fx.uniqueID, fx);
  }
  for (std::string_view kind : skillKinds) {
    if (pool.CountOf(kind) > 0) continue;
    PokemonSpecialSkill& skill = MakeSkill(w, gameObject(), parts_->gameplay, kind);
    pool.Set(skill.uniqueID, skill);
  }
}

// The key is read from the effect itself, so a death puff can come back through here as well as a
// spark.
void PokemonEffectPool::SetNormalHit(PokemonNormalSkill& hit) {
  if (parts_) parts_->objectPool.Set(hit.uniqueID, hit);
  hit.gameObject().setActive(false);
}

void PokemonEffectPool::SetSkill(PokemonSpecialSkill& skill) {
  if (parts_) parts_->objectPool.Set(skill.uniqueID, skill);
  skill.gameObject().setActive(false);
}

}  // namespace petloom
