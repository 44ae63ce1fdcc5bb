#pragma once
// The contact service. Each fixed step (Phase::FixedPhysics, after the fixed
// updates): simulated bodies move by their velocity and are pushed out of solid
// static volumes; then every pair of overlapping volumes where at least one is a
// trigger and at least one belongs to a body is compared with the previous step.
// New pairs report ENTER, ended pairs LEAVE, to both volumes' handlers: leaves
// first, then enters, each sorted by the volumes' creation order. A volume that
// stops taking part (disabled, object deactivated or destroyed) drops its pairs
// without a leave; if it comes back while still overlapping, it enters afresh.
//
// Queries see the volumes where their objects stand at the time of the call.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/broad_phase.h"
#include "engine/physics/layers.h"
#include "engine/physics/ray.h"
#include "engine/physics/shapes.h"
#include "engine/scene/handle.h"

namespace engine {

class Engine;
class Volume;
class Body;

struct Hit {
  Volume* volume = nullptr;
  vec3 point{0.0f};   // on the volume's surface
  vec3 normal{0.0f};  // outward at that point
  float distance = 0.0f;
};

class Physics {
 public:
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;
  static Physics* current();

  // One fixed step (the engine calls it; tests may too).
  void step(float dt);

  // First volume met by a sphere swept from origin along dir (normalised here) within
  // maxDistance. Volumes overlapping the start sphere and disabled ones are skipped;
  // triggers count. Ties go to the earlier-created volume.
  std::optional<Hit> sphereCast(vec3 origin, float radius, vec3 dir, float maxDistance,
                                std::uint32_t layerMask = Layers::kAll) const;
  // A ray against volumes (those containing the origin are skipped).
  std::optional<Hit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask = Layers::kAll) const;
  // Volumes overlapping a sphere, in creation order; returns how many were added.
  int overlapSphere(vec3 center, float radius, std::vector<Volume*>& out,
                    std::uint32_t layerMask = Layers::kAll) const;

  // Whether a and b are in contact as of the last step.
  bool touching(const Volume& a, const Volume& b) const;
  std::size_t contactCount() const { return pairs_.size(); }

  // Registration, done by the components themselves.
  void add(Volume& v);
  void remove(Volume& v);
  void add(Body& b);
  void remove(Body& b);
  // Forgets v's contacts without telling anyone.
  void dropContacts(Volume& v);

 private:
  struct Proxy {
    Volume* volume;
    Body* body;
    WorldShape shape;
    Aabb box;
    bool trigger;
  };
  struct Pair {
    std::uint64_t key;  // serials of a and b, a first
    Volume* a;
    Volume* b;
  };
  struct Event {
    bool enter;
    Ref<Volume> a, b;
    std::uint32_t activationA, activationB;
  };
  void integrate(float dt);
  void gather();
  void resolveBodies();
  void findPairs();
  static constexpr unsigned kTrigger = 1, kBody = 2;
  void diff();
  void dispatch();
  static std::uint64_t key(const Volume& a, const Volume& b);

  Engine* engine_;
  int system_ = 0;
  Physics* previous_ = nullptr;
  std::vector<Volume*> volumes_;  // sorted by serial
  std::vector<Body*> bodies_;
  std::vector<Proxy> proxies_;
  BroadPhase broad_;
  std::vector<Aabb> boxes_;
  std::vector<unsigned> kinds_;
  std::vector<int> simulatedSolids_, staticSolids_;
  std::vector<Pair> pairs_;       // current contacts, sorted by key
  std::vector<Pair> next_;
  std::vector<Event> events_;
  bool stepping_ = false;
};

}  // namespace engine
