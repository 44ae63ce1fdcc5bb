#pragma once
// The pops played where money or a key is picked up: a small ring of prepared
// copies (a coin or key look that jumps up, spins and shrinks, with a particle
// burst), reused in turn so a pickup allocates nothing. When the scene's effect pool
// hands out an EatMoney / EatKey effect, that one gives the particles instead.
#include <array>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/core/pool_keys.h"

namespace engine {
class GameObject;
class ParticleEffect;
class World;
}  // namespace engine

namespace petloom {

class RoadPickupEffects : public engine::Component {
 public:
  static constexpr int kCopies = 6;
  static constexpr float kPopTime = 0.4f;
  static constexpr float kPopRise = 1.6f;

  // The world's copy, made (at the root) when there is none yet. Call at set-up time.
  static RoadPickupEffects* Ensure(engine::World& world);
  static RoadPickupEffects* Current();
  // Plays the pop of an EatMoney or EatKey pickup at a world position.
  static void Play(EffectType kind, engine::vec3 worldPos);

  void awake() override;
  void onDestroy() override;

  // Inspection: the pops started so far.
  int PlayedCount() const { return played_; }

 private:
  struct Pop {
    engine::GameObject* root = nullptr;
    engine::GameObject* look = nullptr;
    engine::ParticleEffect* burst = nullptr;
    float scale = 1.0f;
    engine::Tween rise, shrink, spin;
  };
  struct Ring {
    std::array<Pop, kCopies> pops;
    int next = 0;
  };
  void Build(Ring& ring, const char* lookModel, const char* burstName, float lookScale);
  void Start(Ring& ring, engine::vec3 worldPos, bool burst);

  Ring coins_, keys_;
  int played_ = 0;
};

}  // namespace petloom
