#pragma once
// A burst or loop of small coloured primitives emitted from its object.
//
// The particle pool is sized from the effect definition when the effect is set, so a
// playing effect allocates nothing. Particles are simulated by the Particles service
// (engine/fx/particles.h) while the component is active and enabled; randomness comes
// from the visual stream only, so seeded gameplay draws never shift.
//
// playOnEnable (default on) replays the effect from the start each time it becomes
// enabled, so a pooled effect re-activated by recycling plays again. Disabling clears it.
#include <span>
#include <string>
#include <vector>

#include "engine/fx/effect_def.h"
#include "engine/scene/component.h"

namespace engine {

class DrawList;
class Particles;

struct Particle {
  vec3 position{0.0f};  // world space, or the effect's local space for local effects
  vec3 velocity{0.0f};
  vec3 axis{0.0f, 1.0f, 0.0f};
  float angle = 0.0f;  // radians about axis
  float spinSpeed = 0.0f;
  float age = 0.0f;
  float life = 1.0f;
  float size = 1.0f;  // multiplies the size curve
  Color color{1.0f};
};

class ParticleEffect : public Component {
 public:
  // Looks the effect up by name in the Particles service's library (assets/fx/<name>.json).
  explicit ParticleEffect(std::string effectName);
  explicit ParticleEffect(EffectDef def);
  explicit ParticleEffect(EffectDefPtr def);
  ~ParticleEffect() override;

  // Replaces the definition and resizes the pool (allocates; do it at set-up time). Stops and clears.
  void setEffect(EffectDefPtr def);
  const EffectDef& effect() const;
  const std::string& effectName() const { return name_; }

  bool playOnEnable() const { return playOnEnable_; }
  void setPlayOnEnable(bool on) { playOnEnable_ = on; }

  // Starts emitting from the beginning of a cycle; does nothing while already emitting.
  void play();
  // Stops emitting; live particles finish their lives unless clear is set.
  void stop(bool clear = false);
  // Removes every live particle; emission (if any) goes on.
  void clear();
  // Clears and plays from the start.
  void restart();

  // Emitting or still showing particles.
  bool isPlaying() const { return emitting_ || alive_ > 0; }
  bool isEmitting() const { return emitting_; }
  int aliveCount() const { return alive_; }
  int capacity() const { return static_cast<int>(pool_.size()); }
  std::span<const Particle> particles() const { return {pool_.data(), static_cast<std::size_t>(alive_)}; }

  // Multiplies how many particles each burst and each second of emission throw (0..1;
  // e.g. a calmer burst for players who asked for less motion). Capacity is unchanged.
  void setCountScale(float s) { countScale_ = s > 0.0f ? (s < 1.0f ? s : 1.0f) : 0.0f; }
  float countScale() const { return countScale_; }

  // Multiplies every particle's colour (e.g. one effect asset in several colours).
  void setTint(Color c) { tint_ = c; }
  Color tint() const { return tint_; }

  // Advances by dt seconds (the service passes scaled or unscaled time as the effect asks).
  void simulate(float dt);
  // Appends one draw item per visible particle.
  void appendTo(DrawList& list) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Particles;
  void emit(int n, const mat4& world, float scale);
  void attach();
  void detach();

  std::string name_;
  EffectDefPtr def_;
  std::vector<Particle> pool_;  // live particles are [0, alive_)
  int alive_ = 0;
  bool emitting_ = false;
  bool burstPending_ = false;
  bool playOnEnable_ = true;
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;
  float countScale_ = 1.0f;
  Color tint_{1.0f};
  Particles* service_ = nullptr;
  int serviceIndex_ = -1;
};

}  // namespace engine
