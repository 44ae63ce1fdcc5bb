/*
 * Keeps an unordered list of raw pointers to registered effects, which it does not own, and walks
 * it to advance, append and count them. Each effect stores its own slot number, so add() and
 * remove() need no search, but the list and those numbers must change together. The constructor
 * hooks step() into the engine's animation phase and makes the service current.
 */
#include "engine/fx/particles.h"

#include "engine/app/engine.h"
#include "engine/fx/particle_effect.h"
#include "engine/time/time.h"

namespace engine {

namespace {
Particles* g_current = nullptr;
}

Particles::Particles(Engine& engine, std::string effectDir) : engine_(engine), library_(std::move(effectDir)) {
  effects_.reserve(256);
  previous_ = g_current;
  g_current = this;
  system_ = engine_.addSystem(Phase::Animation, [this] { step(); }, kPhaseOrder);
}

Particles::~Particles() {
  engine_.removeSystem(system_);
  for (ParticleEffect* fx : effects_) {
    // Detaches the effects still registered, so none keeps a pointer to a destroyed service.
    fx->service_ = nullptr;
    fx->serviceIndex_ = -1;
  }
  if (g_current == this) g_current = previous_;
}

Particles* Particles::current() { return g_current; }

void Particles::add(ParticleEffect& fx) {
  fx.service_ = this;
  fx.serviceIndex_ = static_cast<int>(effects_.size());
  effects_.push_back(&fx);
}

void Particles::remove(ParticleEffect& fx) {
  const int i = fx.serviceIndex_;
  // Fills the hole with the last entry: removing slot 1 of 4 moves slot 3 there and renumbers it.
  // If fx is itself the last one, it is renumbered in place, so the -1 below has to come
  // afterwards.
  if (i >= 0 && i < static_cast<int>(effects_.size()) && effects_[i] == &fx) {
    effects_[i] = effects_.back();
    effects_[i]->serviceIndex_ = i;
    effects_.pop_back();
  }
  fx.service_ = nullptr;
  fx.serviceIndex_ = -1;
}

void Particles::step() {
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  for (ParticleEffect* fx : effects_)
    if (fx->isPlaying()) fx->simulate(fx->effect().unscaledTime ? unscaled : scaled);
}

void Particles::appendTo(DrawList& list) const {
  for (const ParticleEffect* fx : effects_) fx->appendTo(list);
}

int Particles::aliveParticles() const {
  int n = 0;
  for (const ParticleEffect* fx : effects_) n += fx->aliveCount();
  return n;
}

}  // namespace engine
