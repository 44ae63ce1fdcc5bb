#pragma once
// The battle's effects and sounds: hit sparks, death puffs, balls, damage numbers and
// ranged-attack skills come from the scene's ObjectPool, where the scene puts them while
// it loads (Prewarm); one that runs out is made again with a warning. Sounds play on
// the effect source only when sound is on.
#include <optional>
#include <span>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class AudioSource;
}

namespace petloom {

class ObjectPool;
class PokemonBall;
class PokemonGameplay;
class PokemonHealthFx;
class PokemonNormalSkill;
class PokemonSpecialSkill;

class PokemonEffectPool : public engine::Component {
 public:
  struct Parts {
    ObjectPool& objectPool;
    PokemonGameplay& gameplay;
    engine::AudioSource& bgMusic;
    engine::AudioSource& audioSource;
  };
  void Init(const Parts& parts);

  // Sound clips by name in the sound library.
  std::string_view hitSound = "hit", attackSound = "whoosh", explosionSound = "thud";
  std::string_view winBattleSound = "win", loseBattleSound = "lose";

  void start() override;

  void PlaySound(std::string_view audioClip, float volume);
  void StopSound();
  void PlayWinBattleSound() { PlaySound(winBattleSound, 1.0f); }
  void PlayLoseBattleSound() { PlaySound(loseBattleSound, 1.0f); }
  void PlayExplosionSound() { PlaySound(explosionSound, 1.0f); }
  void PlayNormalHitSound() { PlaySound(hitSound, 1.0f); }
  void PlayAttackSound() { PlaySound(attackSound, 1.0f); }

  PokemonHealthFx* GetPokemonHealthFx();
  PokemonBall* GetPokemonBall();
  PokemonNormalSkill* GetNormalHit();
  PokemonNormalSkill* GetDeathFx();
  // The stored skill of that kind, or a new copy of it under the effect pool.
  PokemonSpecialSkill* GetSkill(std::string_view skillTemplate);
  void SetNormalHit(PokemonNormalSkill& hit);
  void SetSkill(PokemonSpecialSkill& skill);
  // Makes the effects a battle uses up front (balls, sparks, puffs, numbers, one skill
  // of each of these kinds), so the fight itself makes none.
  void Prewarm(std::span<const std::string_view> skillKinds);

  // How many of each the battle holds at once at most: two balls in the air (both sides
  // sending in), a damage number per hit still fading, two sparks and a puff.
  static constexpr int kBalls = 2, kHealthNumbers = 3, kHitSparks = 2, kDeathPuffs = 1;

  // Sounds asked for so far (played or not); for tests.
  int SoundRequests() const { return soundRequests_; }

 private:
  PokemonNormalSkill* GetShortLived(std::string_view key, bool death);
  void WarnRanDry(std::string_view what) const;
  std::optional<Parts> parts_;
  int soundRequests_ = 0;
};

}  // namespace petloom
