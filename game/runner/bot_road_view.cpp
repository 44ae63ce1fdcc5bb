/*
 * Turns the road ahead into a flat list of planner features, once per frame. Collect finds the
 * module slot the runner is on and walks forward from it, keeping in base the distance from the
 * runner to each slot's start. SurveyOf supplies the cached path positions of what the slot holds,
 * and EmitSlot combines them with live state such as active copies, monster offsets and contact
 * volumes. Surveys also carry the sweep and last centre of each fixed obstacle between frames, so
 * Collect's dt has to be the time since the call before. Forget makes the next Collect survey
 * afresh.
 */
#include "game/runner/bot_road_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/path/spline_path.h"
#include "engine/physics/shapes.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "game/runner/level_controller.h"
#include "game/runner/module_controller.h"
#include "game/runner/player_follow_path.h"

namespace petloom {

namespace {

using engine::vec3;

// Marks an entry that has no position on the path. The entry is still stored, so survey indices
// keep matching the module's lists.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::size_t kReserve = 64;
constexpr float kSweepSlack = 0.6f;  // how far past its seen sweep a moving part is expected

// Sideways and along-road extents of a volume in the road frame (`right`, `fwd`, `up`
// unit vectors at `origin`), and its height span.
struct Extent {
  // All values are relative to the frame's origin. half and depth are half extents, so a volume
  // covers centre - half to centre + half.
  float centre = 0.0f, half = 0.0f, depth = 0.0f, bottom = 0.0f, top = 0.0f;
};

// Half the length of the shape's shadow on a unit axis. A box adds up the absolute projections of
// its three half edges: half sizes 1 and 2 turned 45 degrees to the axis give 0.71 + 1.41 = 2.12.
// A capsule adds its radius to half the projected segment.
float spanAlong(const engine::WorldShape& s, vec3 axis) {
  switch (s.kind) {
    case engine::WorldShape::Kind::Box: {
      float h = 0.0f;
      for (int c = 0; c < 3; ++c) h += std::fabs(glm::dot(s.axes[c] * s.half[c], axis));
      return h;
    }
    case engine::WorldShape::Kind::Capsule:
      return 0.5f * std::fabs(glm::dot(s.b - s.a, axis)) + s.radius;
    case engine::WorldShape::Kind::Sphere:
    default:
      return s.radius;
  }
}

Extent extentOf(const engine::Volume& v, vec3 origin, vec3 right, vec3 fwd, vec3 up) {
  const engine::WorldShape s = v.worldShape();
  const vec3 c = s.kind == engine::WorldShape::Kind::Capsule ? (s.a + s.b) * 0.5f : s.center;
  Extent e;
  e.centre = glm::dot(c - origin, right);
  e.half = spanAlong(s, right);
  e.depth = spanAlong(s, fwd);
  const float h = spanAlong(s, up);
  const float mid = glm::dot(c - origin, up);
  e.bottom = mid - h;
  e.top = mid + h;
  return e;
}

bool isObstacle(StaticObject k) {
  switch (k) {
    case StaticObject::Barrier:
    case StaticObject::SpinBarrier:
    case StaticObject::Pillar:
    case StaticObject::Barrier2:
    case StaticObject::Hammer:
    case StaticObject::PunchGlove:
      return true;
    default:
      return false;
  }
}

// The result indexes values.gate, so the item modes used here have to stay within that array. -1
// means the object is not a gate.
int gateMode(StaticObject k) {
  switch (k) {
    case StaticObject::GateFood: return static_cast<int>(DynamicObjectItemMode::Food);
    case StaticObject::GateHealth: return static_cast<int>(DynamicObjectItemMode::Health);
    case StaticObject::GateDamage: return static_cast<int>(DynamicObjectItemMode::Attack);
    default: return -1;
  }
}

bool isObstacle(StaticObjectFullRoad k) {
  return k == StaticObjectFullRoad::Saw || k == StaticObjectFullRoad::BarrierChop ||
         k == StaticObjectFullRoad::BarrierSpin;
}

// Half widths used when an obstacle has no contact volume to read.
float fallbackHalf(StaticObject k) {
  switch (k) {
    case StaticObject::Pillar: return 0.6f;
    case StaticObject::Hammer: return 1.2f;
    case StaticObject::PunchGlove: return 1.3f;
    case StaticObject::Barrier: return 1.4f;
    default: return 1.6f;
  }
}

bool isDynamicObstacle(DynamicObjectType t) {
  return t == DynamicObjectType::Pillar || t == DynamicObjectType::Barrier || t == DynamicObjectType::BarrierSpin ||
         t == DynamicObjectType::Barrier2;
}

// Undoing the path's rotation brings the world offset into the path's own frame, where x is the
// sideways part whichever way the road bends.
vec3 sidewaysAt(const engine::SplinePath& path, float s, vec3 world, float& x) {
  const vec3 p = path.pointAt(s);
  x = (glm::inverse(path.rotationAt(s)) * (world - p)).x;
  return p;
}

}  // namespace

// Samples the whole path coarsely first, because a bending path can have several local minima and
// the refinement only finds the one inside its bracket. Equal distances keep the earlier sample.
void ProjectOnPath(const engine::SplinePath& path, vec3 world, float& distance, float& sideways) {
  const float length = path.length();
  const float step = 1.5f;
  float bestS = 0.0f;
  float bestD = std::numeric_limits<float>::max();
  for (float s = 0.0f;; s += step) {
    // Clamping makes the path's end a sample too: a length of 4 is tried at 0, 1.5, 3 and 4.
    const float at = std::min(s, length);
    const vec3 d = path.pointAt(at) - world;
    const float dd = glm::dot(d, d);
    if (dd < bestD) {
      bestD = dd;
      bestS = at;
    }
    if (at >= length) break;
  }
  // Golden-section refinement around the nearest sample.
  float a = std::max(bestS - step, 0.0f), b = std::min(bestS + step, length);
  // The inverse of the golden ratio. Since g * g = 1 - g, one inner point of the old bracket is
  // also an inner point of the new one, and each round needs a single new path evaluation.
  constexpr float g = 0.6180339887f;
  auto dist2 = [&](float s) {
    const vec3 d = path.pointAt(s) - world;
    return glm::dot(d, d);
  };
  float c = b - g * (b - a), e = a + g * (b - a);
  float fc = dist2(c), fe = dist2(e);
  // Each round keeps 0.618 of the bracket, so 24 rounds shrink 3 units to about 0.00003.
  for (int i = 0; i < 24; ++i) {
    if (fc < fe) {
      b = e;
      e = c;
      fe = fc;
      c = b - g * (b - a);
      fc = dist2(c);
    } else {
      a = c;
      c = e;
      fc = fe;
      e = a + g * (b - a);
      fe = dist2(e);
    }
  }
  distance = 0.5f * (a + b);
  sidewaysAt(path, distance, world, sideways);
}

// Reserving up front keeps surveys of ordinary size from allocating during play, as clear() leaves
// the capacity in place.
BotRoadView::BotRoadView() {
  for (auto& s : surveys_) {
    s.itemS.reserve(kReserve);
    s.itemX.reserve(kReserve);
    s.monsterS.reserve(kReserve);
    s.itemCopy.reserve(kReserve);
    s.itemHalf.reserve(kReserve);
    s.monsterCopy.reserve(kReserve);
    s.monsterHalf.reserve(kReserve);
  }
  volumeScratch_.reserve(16);
}

// A null slot can't match in SurveyOf, so each entry is filled again before it is used. The
// vectors keep their memory.
void BotRoadView::Forget() {
  for (auto& s : surveys_) {
    s.slot = nullptr;
    s.module = nullptr;
    s.planeId = -1;
    s.fixedCount = 0;
  }
}

// The key is slot, module, plane and position together, so a slot that is given another module or
// moved elsewhere is surveyed again. On a miss the entry unused for longest is replaced. Collect
// asks for at most kSlotsAhead surveys per stamp and there is one entry more, so a survey used in
// this call is not the one evicted.
BotRoadView::Survey& BotRoadView::SurveyOf(const ModuleController& slot, const engine::SplinePath& path) {
  const vec3 pos = slot.transform().position();
  Survey* oldest = &surveys_[0];
  for (auto& s : surveys_) {
    if (s.slot == &slot && s.module == slot.moduleSO.get() && s.planeId == slot.planeID && s.position == pos) {
      s.usedStamp = stamp_;
      return s;
    }
    if (s.usedStamp < oldest->usedStamp) oldest = &s;
  }
  SurveySlot(*oldest, slot, path);
  oldest->usedStamp = stamp_;
  return *oldest;
}

void BotRoadView::AddFixed(Survey& survey, engine::GameObject* object, BotFeature::Kind kind, float value,
                           float fallback, const engine::SplinePath& path) {
  if (!object || survey.fixedCount >= kMaxFixed) return;
  Fixed& f = survey.fixed[static_cast<std::size_t>(survey.fixedCount++)];
  f.object.reset(object);
  f.kind = kind;
  f.value = value;
  f.fallbackHalfWidth = fallback;
  // Entries are reused between surveys, so the previous object's sweep and last centre must not
  // carry over.
  f.seen = false;
  f.hasLast = false;
  float x = 0.0f;
  // Only the distance is kept; the sideways result is dropped because EmitFixed measures it again
  // each frame.
  ProjectOnPath(path, object->transform().position(), f.s, x);
  volumeScratch_.clear();
  object->getComponentsInChildren<engine::Volume>(volumeScratch_, true);
  f.volumeCount = 0;
  for (engine::Volume* v : volumeScratch_) {
    if (f.volumeCount >= kMaxVolumes) break;
    f.volumes[static_cast<std::size_t>(f.volumeCount++)].reset(v);
  }
}

// Rebuilds an entry from nothing. The item and monster arrays run parallel to the module's and
// controller's lists, so each list element must push exactly one value to each of its arrays, even
// when it has no position.
void BotRoadView::SurveySlot(Survey& survey, const ModuleController& slot, const engine::SplinePath& path) {
  survey.slot = &slot;
  survey.module = slot.moduleSO.get();
  survey.planeId = slot.planeID;
  survey.position = slot.transform().position();
  survey.itemS.clear();
  survey.itemX.clear();
  survey.monsterS.clear();
  survey.itemCopy.clear();
  survey.itemHalf.clear();
  survey.monsterCopy.clear();
  survey.monsterHalf.clear();
  survey.fixedCount = 0;
  const ModuleSO* m = survey.module;
  if (!m) return;

  if (const DynamicObjectsController* items = slot.dynamicObjectsController.get()) {
    const engine::GameObject* holder = items->dynamicObjectHolder.get();
    for (const DynamicObjectData& d : m->dynamicObjectDatas) {
      float s = kNaN, x = kNaN;
      if (holder) ProjectOnPath(path, holder->transform().transformPoint(d.objectLocalPos), s, x);
      survey.itemS.push_back(s);
      survey.itemX.push_back(x);
      // The default id and zero width are placeholders until HalfWidthOf reads the first copy.
      survey.itemCopy.push_back({});
      survey.itemHalf.push_back(0.0f);
    }
  }
  if (const MonsterOnRoadController* monsters = slot.monsterOnRoadController.get()) {
    for (const auto& ref : monsters->monsterOnRoadList) {
      // The monster's sideways offset is not stored, as EmitSlot reads it live.
      float s = kNaN, x = 0.0f;
      if (const PoolItem* monster = ref.get()) ProjectOnPath(path, monster->transform().position(), s, x);
      survey.monsterS.push_back(s);
      survey.monsterCopy.push_back({});
      survey.monsterHalf.push_back(0.0f);
    }
  }
  const StaticObjectPart* part = slot.staticObjectPart1.get();
  if (!part || !part->gameObject().activeInHierarchy()) return;
  // A whole-road object takes the place of both halves, so left and right are not looked at even
  // when it is no obstacle.
  if (m->staticFullRoad1 != StaticObjectFullRoad::None) {
    // Whole-road gates leave no choice; only the obstacles matter.
    if (isObstacle(m->staticFullRoad1))
      AddFixed(survey, part->staticGroupAllRoad.ObjectOf(m->staticFullRoad1), BotFeature::Kind::Obstacle,
               values.obstacle, 4.0f, path);
    return;
  }
  const std::pair<StaticObject, const StaticObjectGroup*> halves[] = {{m->staticObjectLeft1, &part->staticGroupLeft},
                                                                       {m->staticObjectRight1, &part->staticGroupRight}};
  for (const auto& [k, group] : halves) {
    if (isObstacle(k)) {
      AddFixed(survey, group->ObjectOf(k), BotFeature::Kind::Obstacle, values.obstacle, fallbackHalf(k), path);
    } else if (const int mode = gateMode(k); mode >= 0) {
      AddFixed(survey, group->ObjectOf(k), BotFeature::Kind::Gate, values.gate[static_cast<std::size_t>(mode)], 1.9f,
               path);
    }
  }
}

// Remembers the width by the copy's id: seen and half are the survey's slots for this entry, and
// the volume is read again only when another copy appears. A box gives half its size.x, other
// shapes their radius, and an object without a volume of its own the fallback.
float BotRoadView::HalfWidthOf(const engine::GameObject& object, float fallback, engine::HandleId copy,
                               engine::HandleId& seen, float& half) {
  if (seen == copy) return half;
  seen = copy;
  half = fallback;
  if (const auto* v = object.getComponent<engine::Volume>())
    half = v->shape == engine::Volume::Shape::Box ? 0.5f * v->size.x : v->radius;
  return half;
}

// Measures the object as it stands this frame, merges its volumes into one sideways range, and for
// obstacles adds motion over time. A gate is reported where it is; a moving obstacle is reported
// where it may be when the cart arrives.
void BotRoadView::EmitFixed(Fixed& f, const engine::SplinePath& path, float base, float dt,
                            std::vector<BotFeature>& out) {
  engine::GameObject* obj = f.object.get();
  if (!obj || !obj->activeInHierarchy()) return;
  // The frame is taken at the surveyed distance, not at the object's current place, so centres
  // from different frames can be compared.
  const engine::quat rot = path.rotationAt(f.s);
  const vec3 origin = path.pointAt(f.s);
  const vec3 right = rot * vec3(1, 0, 0), fwd = rot * vec3(0, 0, 1), up = rot * vec3(0, 1, 0);
  float lo = 0.0f, hi = 0.0f, depth = 0.3f;
  bool any = false;
  for (int i = 0; i < f.volumeCount; ++i) {
    const engine::Volume* v = f.volumes[static_cast<std::size_t>(i)].get();
    if (!v || !v->isActiveAndEnabled()) continue;
    const Extent e = extentOf(*v, origin, right, fwd, up);
    if (e.bottom > kCartTop || e.top < 0.0f) continue;  // passes over or under the cart
    // The merged range covers gaps as well: volumes over -2 to -1 and 0 to 1 become -2 to 1.
    if (!any) {
      lo = e.centre - e.half;
      hi = e.centre + e.half;
      depth = e.depth;
    } else {
      lo = std::min(lo, e.centre - e.half);
      hi = std::max(hi, e.centre + e.half);
      depth = std::max(depth, e.depth);
    }
    any = true;
  }
  // The fallback is for objects without any volume. If there are volumes but none counts right
  // now, any stays false: a gate is then left out, and an obstacle has to rely on its remembered
  // sweep.
  if (f.volumeCount == 0) {
    float x = 0.0f;
    sidewaysAt(path, f.s, obj->transform().position(), x);
    lo = x - f.fallbackHalfWidth;
    hi = x + f.fallbackHalfWidth;
    any = true;
  }
  // base is negative for the slot the runner is on: 12 units travelled and an object at 30 give 18
  // ahead.
  const float ahead = base + f.s;
  BotFeature feature;
  feature.kind = f.kind;
  feature.ahead = ahead;
  feature.halfDepth = depth;
  feature.value = f.value;
  if (f.kind == BotFeature::Kind::Gate) {
    if (!any) return;
    feature.x = 0.5f * (lo + hi);
    feature.halfWidth = 0.5f * (hi - lo);
    out.push_back(feature);
    return;
  }
  // Obstacles: remember the sweep of moving parts and how fast they go.
  float centre = 0.5f * (lo + hi), half = 0.5f * (hi - lo);
  float speed = 0.0f;
  if (any) {
    // Speed needs a centre from the call before. A move of 0.1 in 0.02 s gives 5 units per second.
    if (f.hasLast && dt > 0.0f) speed = (centre - f.lastCentre) / dt;
    f.lastCentre = centre;
    f.hasLast = true;
    f.sweepLo = f.seen ? std::min(f.sweepLo, lo) : lo;
    f.sweepHi = f.seen ? std::max(f.sweepHi, hi) : hi;
    f.seen = true;
  } else {
    // Forgetting the last centre stops the next sighting from dividing a move made over many
    // frames by a single dt.
    f.hasLast = false;
  }
  if (!f.seen) return;
  // Either sign is enough, because a part turning round at the end of its swing has almost no
  // speed but already has a wide sweep.
  const bool moving = (f.sweepHi - f.sweepLo) > 2.0f * half + 0.3f || std::fabs(speed) > 0.5f;
  const float arrival = runSpeed > 0.1f ? std::max(ahead, 0.0f) / runSpeed : 0.0f;
  // At a run speed of 20, half a second is 10 units. Beyond that, or while the part is out of
  // sight, its whole sweep is blocked and a cost of -14 becomes -8.4.
  if (moving && (!any || arrival > kPredictTime)) {
    // Too far to say where it will be: keep clear of everywhere it has been, less firmly.
    centre = 0.5f * (f.sweepLo + f.sweepHi);
    half = 0.5f * (f.sweepHi - f.sweepLo);
    feature.value *= 0.6f;
  } else if (moving) {
    // Where its speed takes it, a little past the sweep seen so far at most.
    const float lo = std::min(f.sweepLo + half, centre) - kSweepSlack;
    const float hi = std::max(f.sweepHi - half, centre) + kSweepSlack;
    // With a sweep of -2 to 2 and half 0.5, the centre may go from -2.1 to 2.1. From 1 at speed 4
    // with 0.5 s to go the sum is 3, which is cut to 2.1.
    centre = std::clamp(centre + speed * arrival, lo, hi);
  }
  feature.x = centre;
  feature.halfWidth = half;
  out.push_back(feature);
}

// Goes through items, monsters and fixed objects in a steady order, which matters because
// BotPlanStands compares features index by index.
void BotRoadView::EmitSlot(Survey& survey, const ModuleController& slot, const engine::SplinePath& path, float base,
                           float dt, std::vector<BotFeature>& out) {
  const ModuleSO* m = survey.module;
  if (!m) return;
  if (const DynamicObjectsController* items = slot.dynamicObjectsController.get()) {
    // The lists can differ in length, so only indices present in all three are read.
    const std::size_t n = std::min({m->dynamicObjectDatas.size(), items->poolItemList.size(), survey.itemS.size()});
    for (std::size_t i = 0; i < n; ++i) {
      if (std::isnan(survey.itemS[i]) || !items->OwnsEntry(i)) continue;
      const PoolItem* copy = items->poolItemList[i].get();
      if (!copy || !copy->gameObject().activeInHierarchy()) continue;
      const DynamicObjectType type = m->dynamicObjectDatas[i].dynamicObjectType;
      BotFeature f;
      f.ahead = base + survey.itemS[i];
      f.x = survey.itemX[i];
      f.halfWidth = HalfWidthOf(copy->gameObject(), 0.5f, copy->handleId(), survey.itemCopy[i], survey.itemHalf[i]);
      if (isDynamicObstacle(type)) {
        f.kind = BotFeature::Kind::Obstacle;
        f.value = values.obstacle;
        // Only the sideways width is measured, so the depth is taken to be the same.
        f.halfDepth = f.halfWidth;
      } else {
        f.kind = BotFeature::Kind::Pickup;
        switch (type) {
          case DynamicObjectType::Money: f.value = values.coin; break;
          case DynamicObjectType::Key: f.value = values.key; break;
          case DynamicObjectType::Magnet: f.value = values.magnet; break;
          case DynamicObjectType::Attach_0: f.value = values.wearItem; break;
          default: f.value = values.cartItem; break;
        }
      }
      out.push_back(f);
    }
  }
  if (const MonsterOnRoadController* monsters = slot.monsterOnRoadController.get()) {
    const std::size_t n = std::min(monsters->monsterOnRoadList.size(), survey.monsterS.size());
    for (std::size_t i = 0; i < n; ++i) {
      const PoolItem* monster = monsters->monsterOnRoadList[i].get();
      // A dead monster stays listed but inactive.
      if (!monster || !monster->gameObject().activeInHierarchy() || std::isnan(survey.monsterS[i])) continue;
      BotFeature f;
      f.kind = BotFeature::Kind::Obstacle;
      f.ahead = base + survey.monsterS[i];
      // The sideways offset follows the monster each frame, while its distance along the road
      // stays as surveyed.
      sidewaysAt(path, survey.monsterS[i], monster->transform().position(), f.x);
      f.halfWidth =
          HalfWidthOf(monster->gameObject(), 0.8f, monster->handleId(), survey.monsterCopy[i], survey.monsterHalf[i]);
      f.halfDepth = f.halfWidth;
      f.value = values.monster;
      out.push_back(f);
    }
  }
  for (int i = 0; i < survey.fixedCount; ++i) EmitFixed(survey.fixed[static_cast<std::size_t>(i)], path, base, dt, out);
}

void BotRoadView::Collect(const LevelController& level, const PlayerFollowPath& follow, float dt,
                          std::vector<BotFeature>& out) {
  // Cleared before the early returns, so a runner without a path leaves an empty list and not last
  // frame's features.
  out.clear();
  // One stamp per call lets SurveyOf tell the entries in use now from older ones.
  ++stamp_;
  const engine::SplinePath* front = follow.FrontPath();
  if (!front) return;
  const auto& slots = level.Modules();
  const int count = static_cast<int>(slots.size());
  int current = -1;
  for (int i = 0; i < count; ++i) {
    const ModuleController* slot = slots[static_cast<std::size_t>(i)].get();
    // The runner's slot is recognised by sharing the very same path object.
    if (slot && slot->CurrentPath() == front) {
      current = i;
      break;
    }
  }
  if (current < 0) return;
  float base = -follow.DistanceTravelled();
  for (int k = 0; k < kSlotsAhead && base < horizon; ++k) {
    // The slots are walked as a ring: with 5 slots and the runner on index 4, the order is 4, 0,
    // 1.
    const ModuleController* slot = slots[static_cast<std::size_t>((current + k) % count)].get();
    // Stops instead of skipping, because without this slot's path length the distances of later
    // slots would be wrong.
    if (!slot || !slot->gameObject().activeInHierarchy() || !slot->moduleSO) break;
    const engine::SplinePath* path = slot->CurrentPath();
    if (!path) break;
    Survey& survey = SurveyOf(*slot, *path);
    EmitSlot(survey, *slot, *path, base, dt, out);
    base += path->length();
    // With fewer slots than kSlotsAhead, this ends the walk before it comes round to the runner's
    // slot again.
    if (k + 1 >= count) break;
  }
}

}  // namespace petloom
