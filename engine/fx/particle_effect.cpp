/*
 * Emits, moves and draws the particles of one effect from a pool whose live entries are packed at
 * the front. play marks a burst as pending; simulate first advances the live particles, then calls
 * emit for the burst and the continuous rate; appendTo turns the live range into draw items. A
 * definition must be set before any of this has effect, so play fetches one through awake if
 * needed. attach and detach tie the component to the Particles service as it is enabled and
 * disabled.
 */
#include "engine/fx/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/device/rng.h"
#include "engine/fx/particles.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

const EffectDefPtr& defaultDef() {
  static const EffectDefPtr def = std::make_shared<const EffectDef>();
  return def;
}

// Uniform over the sphere, because bands of equal height on a sphere have equal area. The max
// guards the square root against a rounding error below 0.
vec3 randomUnit(Rng& rng) {
  const float z = rng.range(-1.0f, 1.0f);
  const float phi = rng.range(0.0f, kTwoPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), z, r * std::sin(phi)};
}

// A direction around +Y within `angleDeg`, uniform over the spherical cap.
vec3 randomInCone(Rng& rng, float angleDeg) {
  // Drawing the cosine evenly is what makes the cap uniform: 60 degrees draws from 0.5 to 1, 0
  // gives straight up and 180 covers the whole sphere.
  const float cosMax = std::cos(glm::radians(std::clamp(angleDeg, 0.0f, 180.0f)));
  const float c = rng.range(cosMax, 1.0f);
  const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
  const float phi = rng.range(0.0f, kTwoPi);
  return {s * std::cos(phi), c, s * std::sin(phi)};
}

}  // namespace

// The effect and its particle storage are set up when the component is made (at load),
// not at its first activation in the middle of a level.
ParticleEffect::ParticleEffect(std::string effectName) : name_(std::move(effectName)) {
  // Without a service def_ stays null, and awake tries again with the stored name.
  if (Particles* service = Particles::current()) setEffect(service->library().get(name_));
}
ParticleEffect::ParticleEffect(EffectDef def) { setEffect(std::make_shared<const EffectDef>(std::move(def))); }
ParticleEffect::ParticleEffect(EffectDefPtr def) { setEffect(def ? std::move(def) : defaultDef()); }

ParticleEffect::~ParticleEffect() { detach(); }

void ParticleEffect::setEffect(EffectDefPtr def) {
  def_ = def ? std::move(def) : defaultDef();
  name_ = def_->name;
  // Keeps at least one slot even if a definition built in code has capacity 0.
  pool_.assign(static_cast<std::size_t>(std::max(1, def_->capacity)), Particle{});
  alive_ = 0;
  emitting_ = false;
  burstPending_ = false;
}

const EffectDef& ParticleEffect::effect() const { return def_ ? *def_ : *defaultDef(); }

void ParticleEffect::awake() {
  if (def_) return;
  if (Particles* service = Particles::current()) {
    setEffect(service->library().get(name_));
  } else {
    // Shared by all instances, so the warning appears once per run.
    static bool warned = false;
    if (!warned) Log::warnf("ParticleEffect '{}': no Particles service; effects will not play", name_);
    warned = true;
    setEffect(defaultDef());
  }
}

void ParticleEffect::attach() {
  if (service_) return;
  if (Particles* service = Particles::current()) service->add(*this);
}

void ParticleEffect::detach() {
  if (service_) service_->remove(*this);
}

void ParticleEffect::onEnable() {
  attach();
  if (playOnEnable_) restart();
}

void ParticleEffect::onDisable() {
  stop(true);
  detach();
}

void ParticleEffect::onDestroy() {
  stop(true);
  detach();
}

void ParticleEffect::play() {
  if (!def_) awake();
  // On a disabled component play only marks the effect as emitting; onEnable attaches it later.
  if (isActiveAndEnabled()) attach();
  if (emitting_) return;
  emitting_ = true;
  burstPending_ = true;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
}

void ParticleEffect::stop(bool clearParticles) {
  emitting_ = false;
  burstPending_ = false;
  if (clearParticles) clear();
}

void ParticleEffect::clear() { alive_ = 0; }

void ParticleEffect::restart() {
  clear();
  // play returns early while emitting_ is set, so without this a running effect would not start
  // over.
  emitting_ = false;
  play();
}

void ParticleEffect::simulate(float dt) {
  if (!def_ || dt < 0.0f) return;
  const EffectDef& d = *def_;

  // Age, move and retire the live particles (swap-remove keeps the live range packed).
  const vec3 worldGravity(0.0f, -d.gravity, 0.0f);
  // Local particles store velocity in the object's frame, so world down is rotated into it. For an
  // object rolled 180 degrees about Z, gravity becomes local +Y.
  const vec3 gravity = d.localSpace ? glm::inverse(transform().rotation()) * worldGravity : worldGravity;
  // Floored at 0 so a long step can't reverse the motion: drag 50 with dt 0.1 would give -4.
  const float dragFactor = std::max(0.0f, 1.0f - d.drag * dt);
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.life) {
      p = pool_[--alive_];
      // i stays put because the slot now holds a different particle that hasn't been advanced yet.
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * dragFactor;
    p.position += p.velocity * dt;
    p.angle += p.spinSpeed * dt;
    ++i;
  }

  if (!emitting_) return;
  const mat4 world = transform().worldMatrix();
  // Averages the three axis scales into one factor: a scale of (1, 2, 3) gives 2.
  const float scale =
      (glm::length(vec3(world[0])) + glm::length(vec3(world[1])) + glm::length(vec3(world[2]))) / 3.0f;

  if (burstPending_) {
    // Adding 0.5 rounds to nearest: 5 particles at scale 0.5 give 3.
    emit(static_cast<int>(static_cast<float>(d.count) * countScale_ + 0.5f), world, scale);
    burstPending_ = false;
  }
  if (d.rate > 0.0f) {
    // A one-shot effect emits only for what is left of its cycle: duration 0.5 at time 0.45 with
    // dt 0.1 leaves 0.05 s.
    const float active = d.loop ? dt : std::clamp(d.duration - cycleTime_, 0.0f, dt);
    // Fractions carry over between steps, otherwise low rates would emit nothing: rate 10 at dt
    // 0.05 adds 0.5, one particle every second step.
    rateCarry_ += d.rate * active * countScale_;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emit(n, world, scale);
  }
  cycleTime_ += dt;
  if (cycleTime_ >= d.duration) {
    if (d.loop && d.duration > 0.0f) {
      // Keeps the overshoot so cycles don't drift. A step longer than several cycles still queues
      // a single burst.
      cycleTime_ = std::fmod(cycleTime_, d.duration);
      burstPending_ = true;  // the next cycle's burst goes out on the next step
    } else {
      emitting_ = false;
    }
  }
}

void ParticleEffect::emit(int n, const mat4& world, float scale) {
  const EffectDef& d = *def_;
  Rng& rng = Rng::visual();
  n = std::min(n, capacity() - alive_);  // a full pool drops the extra particles
  // Divides the average scale out, leaving pure rotation for uniform scaling; the scale is
  // multiplied back into the velocity below. The floor avoids dividing by zero.
  const mat3 basis = mat3(world) / std::max(scale, 1e-6f);
  for (int k = 0; k < n; ++k) {
    vec3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    switch (d.shape) {
      case EmitShape::Point:
        dir = randomUnit(rng);
        break;
      case EmitShape::Sphere:
        dir = randomUnit(rng);
        // The cube root spreads points evenly by volume: a draw of 0.125 lands at half the radius,
        // which encloses an eighth of the ball.
        pos = dir * d.radius * std::cbrt(rng.value01());
        break;
      case EmitShape::Cone: {
        dir = randomInCone(rng, d.angle);
        // The square root does the same by area: a draw of 0.25 lands at half the radius.
        const float r = d.radius * std::sqrt(rng.value01());
        const float phi = rng.range(0.0f, kTwoPi);
        pos = vec3(r * std::cos(phi), 0.0f, r * std::sin(phi));
        break;
      }
      case EmitShape::Ring: {
        const float phi = rng.range(0.0f, kTwoPi);
        dir = vec3(std::cos(phi), 0.0f, std::sin(phi));
        pos = dir * d.radius;
        break;
      }
      case EmitShape::Box:
        pos = vec3(rng.range(-0.5f, 0.5f), rng.range(-0.5f, 0.5f), rng.range(-0.5f, 0.5f)) * d.boxSize;
        dir = randomInCone(rng, d.angle);
        break;
    }
    // The slot may hold a dead particle's data, so every field is written below.
    Particle& p = pool_[alive_++];
    const float speed = rng.range(d.speed.x, d.speed.y);
    if (d.localSpace) {
      p.position = pos;
      p.velocity = dir * speed;
      // The object's scale is applied by the parent matrix in appendTo; world-space particles bake
      // it in at emission instead.
      p.size = 1.0f;
    } else {
      p.position = vec3(world * vec4(pos, 1.0f));
      p.velocity = basis * dir * speed * scale;
      p.size = scale;
    }
    p.size *= 1.0f + rng.range(-d.sizeJitter, d.sizeJitter);
    p.age = 0.0f;
    p.life = rng.range(d.lifetime.x, d.lifetime.y);
    p.axis = randomUnit(rng);
    p.angle = rng.range(0.0f, kTwoPi);
    p.spinSpeed = glm::radians(rng.range(d.spin.x, d.spin.y));
    p.color = d.colors[d.colorCount > 1 ? rng.below(static_cast<std::uint32_t>(d.colorCount)) : 0];
  }
}

void ParticleEffect::appendTo(DrawList& list) const {
  if (!def_ || alive_ == 0) return;
  const EffectDef& d = *def_;
  const mat4 parent = d.localSpace ? transform().worldMatrix() : mat4(1.0f);
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = pool_[i];
    const float t = p.age / p.life;
    const float size = p.size * d.size.at(t);
    const float alpha = d.alpha.at(t);
    if (size <= 0.0f || alpha <= 0.0f) continue;
    // Applied to the mesh in reverse: scaled, spun about its own centre, then moved into place.
    mat4 m = glm::translate(parent, p.position);
    m = glm::rotate(m, p.angle, p.axis);
    m = glm::scale(m, vec3(size));
    Material mat;
    mat.baseColor = p.color * tint_;
    mat.baseColor.a *= alpha;
    if (d.emissive) {
      mat.emissive = true;
      // Taken after tinting so the glow matches the tinted colour; the fade stays in baseColor's
      // alpha.
      mat.emission = Color(vec3(mat.baseColor), 1.0f);
    }
    list.add(d.mesh, m, mat);
  }
}

}  // namespace engine
