#pragma once
// The particle service: advances every enabled ParticleEffect once per frame in
// Phase::Animation (after tweens and animators, so effects emit from where those
// left their objects) and appends the live particles to a DrawList on request.
// It owns the library of effect definitions read from assets/fx/.
#include <vector>

#include "engine/fx/effect_library.h"

namespace engine {

class DrawList;
class Engine;
class ParticleEffect;

class Particles {
 public:
  // Runs after the animators of the same phase.
  static constexpr int kPhaseOrder = 100;

  explicit Particles(Engine& engine, std::string effectDir = EffectLibrary::defaultDirectory());
  ~Particles();
  Particles(const Particles&) = delete;
  Particles& operator=(const Particles&) = delete;
  static Particles* current();

  EffectLibrary& library() { return library_; }

  // Steps every registered effect (the system does this each frame).
  void step();
  // One item per visible particle of every active effect; the render phase calls this.
  void appendTo(DrawList& list) const;

  std::size_t effectCount() const { return effects_.size(); }
  int aliveParticles() const;

 private:
  friend class ParticleEffect;
  void add(ParticleEffect& fx);
  void remove(ParticleEffect& fx);

  Engine& engine_;
  int system_ = 0;
  EffectLibrary library_;
  std::vector<ParticleEffect*> effects_;
  Particles* previous_ = nullptr;
};

}  // namespace engine
