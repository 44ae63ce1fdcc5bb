/*
 * Runs contacts in fixed steps and answers sphere and ray queries. A step moves simulated bodies,
 * copies the participating volumes into proxies, pushes bodies out of walls, finds touching pairs,
 * compares them with the previous step's and delivers enter and leave events. The stages hand data
 * on through member vectors, so their order matters. Volumes and bodies are not owned; they hold a
 * pointer back to the service they are registered with. Queries read the volumes directly, so they
 * see moves made since the last step.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/physics/body.h"
#include "engine/physics/sweep.h"
#include "engine/physics/volume.h"
#include "engine/time/time.h"

namespace engine {

namespace {
Physics*& currentPhysics() {
  static Physics* p = nullptr;
  return p;
}

bool takesPart(const Volume* v) { return v && !v->destroyed() && v->isActiveAndEnabled(); }
}  // namespace

Physics::Physics(Engine& engine) : engine_(&engine) {
  // Services stack: the newest is current, and its destructor puts the previous one back.
  previous_ = currentPhysics();
  currentPhysics() = this;
  volumes_.reserve(1024);
  bodies_.reserve(256);
  proxies_.reserve(1024);
  boxes_.reserve(1024);
  kinds_.reserve(1024);
  simulatedSolids_.reserve(64);
  staticSolids_.reserve(256);
  pairs_.reserve(256);
  next_.reserve(256);
  events_.reserve(256);
  // Components that woke before the service existed join now.
  std::vector<Volume*> vs;
  engine.world().findAll<Volume>(vs, true);
  for (Volume* v : vs) add(*v);
  std::vector<Body*> bs;
  engine.world().findAll<Body>(bs, true);
  for (Body* b : bs) add(*b);
  system_ = engine.addSystem(Phase::FixedPhysics, [this] { step(Time::fixedDeltaTime()); });
}

Physics::~Physics() {
  // The stored engine is only compared, not touched, unless it is still the current one.
  if (Engine::current() == engine_) engine_->removeSystem(system_);
  // Clearing the back pointers keeps components that outlive the service from calling into it when
  // they detach.
  for (Volume* v : volumes_) v->physics_ = nullptr;
  for (Body* b : bodies_) b->physics_ = nullptr;
  if (currentPhysics() == this) currentPhysics() = previous_;
}

Physics* Physics::current() { return currentPhysics(); }

// The first serial fills the high half, so (3, 7) and (7, 3) give different keys. Callers must
// pass the lower serial first.
std::uint64_t Physics::key(const Volume& a, const Volume& b) {
  return (std::uint64_t(a.serial()) << 32) | b.serial();
}

void Physics::add(Volume& v) {
  if (v.physics_ == this) return;
  if (v.physics_) v.physics_->remove(v);
  v.physics_ = this;
  // Sorted by serial, so removal can use a binary search and iteration does not depend on the
  // order of registration.
  auto it = std::lower_bound(volumes_.begin(), volumes_.end(), v.serial(),
                             [](const Volume* x, std::uint32_t s) { return x->serial() < s; });
  volumes_.insert(it, &v);
}

void Physics::remove(Volume& v) {
  if (v.physics_ != this) return;
  // Pairs hold raw pointers, so they must go before the volume does. No leave event is sent for
  // them.
  dropContacts(v);
  auto it = std::lower_bound(volumes_.begin(), volumes_.end(), v.serial(),
                             [](const Volume* x, std::uint32_t s) { return x->serial() < s; });
  if (it != volumes_.end() && *it == &v) volumes_.erase(it);
  v.physics_ = nullptr;
}

void Physics::add(Body& b) {
  if (b.physics_ == this) return;
  if (b.physics_) b.physics_->remove(b);
  b.physics_ = this;
  bodies_.push_back(&b);
}

void Physics::remove(Body& b) {
  if (b.physics_ != this) return;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  b.physics_ = nullptr;
}

void Physics::dropContacts(Volume& v) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&v](const Pair& p) { return p.a == &v || p.b == &v; }),
               pairs_.end());
}

bool Physics::touching(const Volume& a, const Volume& b) const {
  // Puts the serials in the order used for stored keys, so the arguments can come either way
  // round. The answer reflects the latest pair search, not moves made since.
  std::uint64_t k = a.serial() < b.serial() ? key(a, b) : key(b, a);
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), k, [](const Pair& p, std::uint64_t x) { return p.key < x; });
  return it != pairs_.end() && it->key == k;
}

void Physics::step(float dt) {
  if (stepping_) return;  // a handler asked for a step inside a step
  stepping_ = true;
  integrate(dt);
  gather();
  resolveBodies();
  findPairs();
  diff();
  dispatch();
  stepping_ = false;
}

// Must run before gather, which reads the world shapes at the new positions.
void Physics::integrate(float dt) {
  for (Body* b : bodies_) {
    if (!b->simulated() || !b->isActiveAndEnabled()) continue;
    if (b->velocity == vec3(0.0f)) continue;
    Transform& t = b->transform();
    t.setPosition(t.position() + b->velocity * dt);
  }
}

void Physics::gather() {
  proxies_.clear();
  simulatedSolids_.clear();
  staticSolids_.clear();
  for (Volume* v : volumes_) {
    if (!takesPart(v)) continue;
    Proxy p{v, v->attachedBody(), v->worldShape(), {}, v->trigger};
    p.box = bounds(p.shape);
    // The lists store indices because proxies_ may reallocate while it grows. A solid on a
    // kinematic body goes into neither list: it does not block simulated bodies and is not pushed.
    int index = static_cast<int>(proxies_.size());
    proxies_.push_back(p);
    if (!p.trigger) {
      if (!p.body)
        staticSolids_.push_back(index);
      else if (p.body->simulated())
        simulatedSolids_.push_back(index);
    }
  }
}

void Physics::resolveBodies() {
  if (simulatedSolids_.empty() || staticSolids_.empty()) return;
  // A few passes settle a body pressed into a corner of two walls.
  for (int pass = 0; pass < 4; ++pass) {
    bool moved = false;
    for (int si : simulatedSolids_) {
      for (int wi : staticSolids_) {
        Proxy& s = proxies_[static_cast<std::size_t>(si)];
        const Proxy& w = proxies_[static_cast<std::size_t>(wi)];
        if (!s.box.overlaps(w.box)) continue;
        Penetration pen;
        if (!penetration(s.shape, w.shape, &pen) || pen.depth <= 0.0f) continue;
        Body* body = s.body;
        vec3 push = pen.normal * pen.depth;
        Transform& t = body->transform();
        t.setPosition(t.position() + push);
        // Only the part of the velocity going into the wall is removed, so the body slides along
        // it. Velocity (3, 0, -2) against normal (0, 0, 1) gives into = -2 and leaves (3, 0, 0). A
        // body already moving away keeps its velocity.
        float into = glm::dot(body->velocity, pen.normal);
        if (into < 0.0f) body->velocity -= pen.normal * into;
        // The proxies are copies, so each solid of the moved body must be shifted by hand.
        // Otherwise later tests would use the old place and push the body out again.
        for (int k : simulatedSolids_) {
          Proxy& o = proxies_[static_cast<std::size_t>(k)];
          if (o.body == body) {
            o.shape.translate(push);
            o.box.translate(push);
          }
        }
        // Triggers riding on the same body move with it too.
        for (Proxy& o : proxies_)
          if (o.trigger && o.body == body) {
            o.shape.translate(push);
            o.box.translate(push);
          }
        moved = true;
      }
    }
    // A pass without a push means that nothing is left to resolve.
    if (!moved) break;
  }
}

void Physics::findPairs() {
  next_.clear();
  boxes_.clear();
  kinds_.clear();
  for (const Proxy& p : proxies_) {
    boxes_.push_back(p.box);
    // The two bits may come from the same side: a trigger on a body also meets a plain solid
    // without one. Two triggers without bodies never pair.
    kinds_.push_back((p.trigger ? kTrigger : 0u) | (p.body ? kBody : 0u));
  }
  // A contact needs a trigger on one side and a body on one side.
  for (auto [i, j] : broad_.find(boxes_, kinds_, kTrigger | kBody)) {
    const Proxy& a = proxies_[static_cast<std::size_t>(i)];
    const Proxy& b = proxies_[static_cast<std::size_t>(j)];
    if (a.body && a.body == b.body) continue;  // parts of one body
    if (!overlaps(a.shape, b.shape)) continue;
    // Ordering by serial gives a pair the same key in every step, whichever way round the broad
    // phase reports it.
    const Proxy& lo = a.volume->serial() < b.volume->serial() ? a : b;
    const Proxy& hi = &lo == &a ? b : a;
    next_.push_back({key(*lo.volume, *hi.volume), lo.volume, hi.volume});
  }
  // diff and touching both need the keys in ascending order.
  std::sort(next_.begin(), next_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
}

// Walks both sorted lists twice, first for pairs that ended and then for new ones, so every leave
// is queued before any enter. Old keys 1, 2 and new keys 2, 3 give a leave for 1, an enter for 3
// and nothing for 2.
void Physics::diff() {
  events_.clear();
  // Ended pairs: a leave when both sides still take part, else dropped silently.
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < next_.size()) {
    if (j == next_.size() || (i < pairs_.size() && pairs_[i].key < next_[j].key)) {
      const Pair& p = pairs_[i++];
      if (takesPart(p.a) && takesPart(p.b))
        events_.push_back({false, Ref<Volume>(p.a), Ref<Volume>(p.b), p.a->activation(), p.b->activation()});
    } else if (i == pairs_.size() || next_[j].key < pairs_[i].key) {
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  i = j = 0;
  while (j < next_.size()) {
    if (i < pairs_.size() && pairs_[i].key < next_[j].key) {
      ++i;
    } else if (i < pairs_.size() && pairs_[i].key == next_[j].key) {
      ++i;
      ++j;
    } else {
      const Pair& p = next_[j++];
      events_.push_back({true, Ref<Volume>(p.a), Ref<Volume>(p.b), p.a->activation(), p.b->activation()});
    }
  }
  // Swapped before dispatch, so a handler that calls touching sees this step's contacts, and a
  // volume removed by a handler is dropped from the current list. The old list stays as storage
  // for the next step.
  pairs_.swap(next_);
}

void Physics::dispatch() {
  // Handlers may disable, destroy or move volumes: each delivery checks that both
  // sides still exist and have not stopped taking part since the step looked.
  for (std::size_t e = 0; e < events_.size(); ++e) {
    const Event ev = events_[e];
    auto valid = [&ev] {
      Volume* a = ev.a.get();
      Volume* b = ev.b.get();
      // A changed activation number voids the event even if the volume takes part again by now.
      return a && b && takesPart(a) && takesPart(b) && a->activation() == ev.activationA &&
             b->activation() == ev.activationB;
    };
    if (!valid()) continue;
    Volume& a = *ev.a.get();
    Volume& b = *ev.b.get();
    ContactHandlers& ha = ev.enter ? a.enter_ : a.leave_;
    ha.call(a, b, valid);
    if (!valid()) continue;
    ContactHandlers& hb = ev.enter ? b.enter_ : b.leave_;
    hb.call(b, a, valid);
  }
  events_.clear();
}

std::optional<Hit> Physics::sphereCast(vec3 origin, float radius, vec3 dir, float maxDistance,
                                       std::uint32_t layerMask) const {
  float len = glm::length(dir);
  // The negated comparisons also reject NaN. An infinite maxDistance is allowed and only skips the
  // bounding box test.
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || std::isnan(radius)) return std::nullopt;
  // Normalising makes distances world units: dir (0, 0, 5) with maxDistance 10 reaches 10 units,
  // not 50.
  dir /= len;
  radius = std::max(0.0f, radius);
  WorldShape start = WorldShape::sphere(origin, radius);
  // Bounds of the whole sweep for a cheap first rejection.
  bool bounded = std::isfinite(maxDistance);
  Aabb sweep;
  if (bounded) {
    vec3 end = origin + dir * maxDistance;
    // From the origin, 10 units along +Z with radius 1, the box runs from (-1, -1, -1) to (1, 1,
    // 11).
    sweep = {glm::min(origin, end) - vec3(radius), glm::max(origin, end) + vec3(radius)};
  }
  std::optional<Hit> best;
  for (Volume* v : volumes_) {
    if (!takesPart(v) || !(layerMask & Layers::bit(v->layer()))) continue;
    WorldShape s = v->worldShape();
    if (bounded && !sweep.overlaps(bounds(s))) continue;
    if (overlaps(start, s)) continue;  // already touching at the start: not a hit
    // The best distance so far becomes the limit for later volumes. On a tie the earlier volume,
    // the one with the lower serial, is kept.
    auto h = sweepSphere(s, origin, dir, radius, best ? best->distance : maxDistance);
    if (h && (!best || h->distance < best->distance)) best = Hit{v, h->point, h->normal, h->distance};
  }
  return best;
}

std::optional<Hit> Physics::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
  // A ray is a sphere of radius 0, so volumes that overlap its origin are skipped here too.
  return sphereCast(ray.origin, 0.0f, ray.dir, maxDistance, layerMask);
}

// Appends to out without clearing it and returns only the number added by this call.
int Physics::overlapSphere(vec3 center, float radius, std::vector<Volume*>& out, std::uint32_t layerMask) const {
  WorldShape probe = WorldShape::sphere(center, radius);
  int n = 0;
  for (Volume* v : volumes_) {
    if (!takesPart(v) || !(layerMask & Layers::bit(v->layer()))) continue;
    if (overlaps(probe, v->worldShape())) {
      out.push_back(v);
      ++n;
    }
  }
  return n;
}

}  // namespace engine
