#pragma once
// A monster's ranged attack: it powers up at the monster's fire point, flies to the
// target's hit point and explodes there; the explosion is the hit.
#include <optional>
#include <string>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class ParticleEffect;
}

namespace petloom {

class PokemonController;
class PokemonGameplay;

class PokemonSpecialSkill : public engine::Component {
 public:
  struct Parts {
    PokemonGameplay& gameplay;
    engine::ParticleEffect* powerUpFx = nullptr;  // each effect is optional
    engine::ParticleEffect* idleFx = nullptr;
    engine::ParticleEffect* explosionFx = nullptr;
    engine::ParticleEffect* shockWave = nullptr;
  };
  PokemonSpecialSkill(std::string id, Parts parts) : uniqueID(std::move(id)), parts_(parts) {}

  std::string uniqueID = "Skill_01";  // its key in the store
  float speed = 2.0f;                 // units per second
  std::string powerUpSound = "whoosh", shotSound = "pop", explosionSound = "thud";

  void ShowFx(engine::vec3 position, PokemonController& target, float scale);
  void FireFx(PokemonController& atker);
  void ExplosionFx(PokemonController& atker);

  PokemonController* Target() const { return target_.get(); }

 private:
  Parts parts_;
  engine::Ref<PokemonController> target_;
  engine::Ref<PokemonController> attacker_;
};

}  // namespace petloom
