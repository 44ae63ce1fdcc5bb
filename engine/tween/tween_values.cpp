// How each kind of tween reads, computes and writes its value.
#include <cmath>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"

namespace engine {

using tween_detail::Access;
using tween_detail::Kind;
using tween_detail::Record;

namespace {
// Computes tweened values in one common form, a vec4, whatever the target holds. read() packs the
// current value, with quaternions as x, y, z, w, and write() unpacks it again. capture() or
// applyFrom() fixes start, end and change for a Record, and apply() then turns a loop number and a
// fraction into an eased value and writes it. The Record's kind selects both the property and the
// arithmetic, and it may switch from quaternion to Euler during setup. apply() reads the stored
// ends without checking them, so one of the two setup methods has to run first.
constexpr float kPi = 3.14159265358979f;

vec4 fromQuat(const quat& q) { return vec4(q.x, q.y, q.z, q.w); }
// The quat constructor takes w first, while the vec4 keeps it last.
quat toQuat(vec4 v) { return quat(v.w, v.x, v.y, v.z); }

bool isQuatKind(Kind k) { return k == Kind::Rotation || k == Kind::LocalRotation; }
bool isEulerKind(Kind k) { return k == Kind::EulerRotation || k == Kind::LocalEulerRotation; }
bool isShakeOrPunch(Kind k) {
  return k == Kind::ShakeRotation || k == Kind::ShakeScale || k == Kind::ShakePosition || k == Kind::PunchScale ||
         k == Kind::ShakeVec2;
}
bool isJump(Kind k) { return k == Kind::Jump || k == Kind::LocalJump || k == Kind::JumpVec2; }

// Whole turns added by incremental loops are dropped so endless spinners keep precision.
vec4 wrapTurns(vec4 v) {
  // fmod keeps the sign, so 1090 becomes 10 and -370 becomes -10; both stay the same orientation.
  for (int c = 0; c < 3; ++c) v[c] = std::fmod(v[c], 360.0f);
  return v;
}

// Decaying oscillation for punches: `count` half-waves, back to 0 at t = 1. Swings to
// the opposite side are scaled by elasticity.
float punchWave(float t, int count, float elasticity) {
  // With count 4 and t = 0.375 the sine is -1 and the decay 0.625, giving -0.625; an elasticity of
  // 0.5 halves that to -0.3125.
  float w = std::sin(t * static_cast<float>(count) * kPi) * (1.0f - t);
  if (w < 0) w *= elasticity;
  return w;
}
}  // namespace

// Accessor kinds go through the stored getter and need no object; the others read the object's
// transform. Unused components are 0, so they add nothing to change. A missing getter or object
// reads as zeros.
vec4 TweenManager::read(Record& r) {
  GameObject* o = r.object.get();
  switch (r.kind) {
    case Kind::Float:
      if (auto* a = std::get_if<Access<float>>(&r.access); a && a->get) return vec4(a->get(), 0, 0, 0);
      return vec4(0);
    case Kind::Vec2:
    case Kind::ShakeVec2:
    case Kind::JumpVec2:
      if (auto* a = std::get_if<Access<vec2>>(&r.access); a && a->get) return vec4(a->get(), 0, 0);
      return vec4(0);
    case Kind::Vec3:
      if (auto* a = std::get_if<Access<vec3>>(&r.access); a && a->get) return vec4(a->get(), 0);
      return vec4(0);
    case Kind::Vec4:
      if (auto* a = std::get_if<Access<vec4>>(&r.access); a && a->get) return a->get();
      return vec4(0);
    default: break;
  }
  if (!o) return vec4(0);
  Transform& tf = o->transform();
  switch (r.kind) {
    case Kind::Position:
    case Kind::Jump: return vec4(tf.position(), 0);
    case Kind::LocalPosition:
    case Kind::LocalJump:
    case Kind::ShakePosition: return vec4(tf.localPosition(), 0);
    // The single-axis kinds carry their number in x, whichever axis it came from; write() puts it
    // back the same way.
    case Kind::PositionAxis: return vec4(tf.position()[r.axis], 0, 0, 0);
    case Kind::LocalPositionAxis: return vec4(tf.localPosition()[r.axis], 0, 0, 0);
    case Kind::Scale:
    case Kind::ShakeScale:
    case Kind::PunchScale: return vec4(tf.localScale(), 0);
    case Kind::Rotation: return fromQuat(tf.rotation());
    case Kind::LocalRotation:
    case Kind::ShakeRotation: return fromQuat(tf.localRotation());
    case Kind::EulerRotation: return vec4(tf.eulerAngles(), 0);
    case Kind::LocalEulerRotation: return vec4(tf.localEulerAngles(), 0);
    default: return vec4(0);
  }
}

void TweenManager::write(Record& r, vec4 v) {
  switch (r.kind) {
    case Kind::Float:
      if (auto* a = std::get_if<Access<float>>(&r.access); a && a->set) a->set(v.x);
      return;
    case Kind::Vec2:
    case Kind::ShakeVec2:
    case Kind::JumpVec2:
      if (auto* a = std::get_if<Access<vec2>>(&r.access); a && a->set) a->set(vec2(v));
      return;
    case Kind::Vec3:
      if (auto* a = std::get_if<Access<vec3>>(&r.access); a && a->set) a->set(vec3(v));
      return;
    case Kind::Vec4:
      if (auto* a = std::get_if<Access<vec4>>(&r.access); a && a->set) a->set(v);
      return;
    default: break;
  }
  GameObject* o = r.object.get();
  if (!o) return;
  Transform& tf = o->transform();
  switch (r.kind) {
    case Kind::Position:
    case Kind::Jump: tf.setPosition(vec3(v)); break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
    case Kind::ShakePosition: tf.setLocalPosition(vec3(v)); break;
    case Kind::PositionAxis: {
      // The position is read afresh on every write, so the other two axes keep whatever else has
      // moved them, such as a second tween on another axis.
      vec3 p = tf.position();
      p[r.axis] = v.x;
      tf.setPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: {
      vec3 p = tf.localPosition();
      p[r.axis] = v.x;
      tf.setLocalPosition(p);
      break;
    }
    case Kind::Scale:
    case Kind::ShakeScale:
    case Kind::PunchScale: tf.setLocalScale(vec3(v)); break;
    case Kind::Rotation: tf.setRotation(toQuat(v)); break;
    case Kind::LocalRotation:
    case Kind::ShakeRotation: tf.setLocalRotation(toQuat(v)); break;
    // Euler kinds interpolate plain angles and become a rotation only here, which lets a turn
    // exceed 180 degrees.
    case Kind::EulerRotation: tf.setRotation(eulerZXY(vec3(v))); break;
    case Kind::LocalEulerRotation: tf.setLocalRotation(eulerZXY(vec3(v))); break;
    default: break;
  }
}

void TweenManager::capture(Record& r) {
  r.started = true;
  // applyFrom() has already set the ends and written the start value to the target; reading again
  // would lose them.
  if (r.fromApplied) return;
  if (isQuatKind(r.kind) && r.relative) {
    // A relative turn is a delta of Euler components (360 must really turn).
    r.kind = r.kind == Kind::Rotation ? Kind::EulerRotation : Kind::LocalEulerRotation;
  }
  // Read after the kind switch above, so that start is in the same units as end.
  r.start = read(r);
  if (isQuatKind(r.kind)) {
    // Until now end held Euler angles; slerp in apply() needs a quaternion.
    r.end = fromQuat(eulerZXY(vec3(r.end)));
  } else if (isShakeOrPunch(r.kind)) {
    // Shakes and punches swing around start and finish on it, so their change is zero.
    r.end = r.start;
  } else if (r.relative) {
    // end held a delta until here: a start of 30 with a delta of 360 ends at 390.
    r.end = r.start + r.end;
  }
  r.change = r.end - r.start;
}

// Reverses the roles: the value given as the end becomes the start, and the target's current value
// becomes the end. It must run before capture(), because started blocks it afterwards.
void TweenManager::applyFrom(const Tween& t) {
  Record* r = find(t);
  if (!r) return;
  if (r->started) {
    Log::warn("tween: from() after the tween started is ignored");
    return;
  }
  if (isShakeOrPunch(r->kind) || isJump(r->kind) || r->kind == Kind::Sequence) {
    Log::warn("tween: from() does not apply to shakes, punches, jumps or sequences");
    return;
  }
  // read() answers zeros for a missing object, and those would become the end value.
  if (!targetAlive(*r)) return;
  if (isQuatKind(r->kind) && r->relative)
    r->kind = r->kind == Kind::Rotation ? Kind::EulerRotation : Kind::LocalEulerRotation;
  const vec4 current = read(*r);
  const vec4 given = r->end;
  // For a relative tween at 10 with a given -4, start becomes 6, end 10 and change 4.
  r->end = current;
  if (isQuatKind(r->kind))
    r->start = fromQuat(eulerZXY(vec3(given)));
  else
    r->start = r->relative ? current + given : given;
  r->change = r->end - r->start;
  r->started = true;
  r->fromApplied = true;
  // Written at once, so the target shows the start value before the first apply().
  write(*r, r->start);
}

// Moves on to the next swing: the old goal becomes the starting point and a new goal is picked.
// apply() sets shakeSegment to -1 and shakeTo to zero for a new loop, so the first swing leaves
// from rest.
void TweenManager::shakeAdvance(Record& r, int segments) {
  const int s = ++r.shakeSegment;
  r.shakeFrom = r.shakeTo;
  if (s >= segments - 1) {
    r.shakeTo = vec3(0);  // the last swing comes back to rest
    return;
  }
  Rng& rng = Rng::visual();
  vec3 rnd(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f));
  // Cleared before the direction is normalised, so a 2D shake keeps its full length in the plane.
  if (r.kind == Kind::ShakeVec2) rnd.z = 0;
  vec3 dir = rnd;
  if (s > 0) {
    // Swing back the other way, bent by up to `randomness` degrees' worth of noise.
    const float spread = std::clamp(r.randomness, 0.0f, 180.0f) / 90.0f;
    // A randomness of 90 gives a spread of 1; at 180 it is 2, where the noise can outweigh the
    // reversal.
    dir = -r.shakeDir + rnd * spread;
  }
  const float len = glm::length(dir);
  // A vector this short has no usable direction, so the x axis stands in and a division by zero is
  // avoided.
  dir = len > 1e-4f ? dir / len : vec3(1, 0, 0);
  r.shakeDir = dir;
  // With 5 segments the swings scale by 1, 0.8, 0.6 and 0.4, and the fifth returns to rest.
  const float amplitude = r.fadeOut ? 1.0f - static_cast<float>(s) / static_cast<float>(segments) : 1.0f;
  r.shakeTo = dir * r.strength * amplitude;
}

void TweenManager::apply(Record& r, int loop, float fraction) {
  // Odd yoyo loops mirror the fraction before easing, so the way back retraces the same curve:
  // 0.25 is evaluated as 0.75.
  const bool mirrored = r.loopType == Loop::Yoyo && (loop % 2 != 0);
  const float f = mirrored ? 1.0f - fraction : fraction;
  const float e = evaluateEase(r.ease, f);
  vec4 offset(0);
  if (r.loopType == Loop::Incremental && loop > 0) {
    // Each finished loop shifts the path by one whole change; a change of 10 starts loop 2 at
    // start + 20.
    offset = r.change * static_cast<float>(loop);
    // Only angles may be wrapped; a position would jump.
    if (isEulerKind(r.kind)) offset = wrapTurns(offset);
  }

  switch (r.kind) {
    case Kind::Rotation:
    case Kind::LocalRotation:
      write(r, fromQuat(glm::slerp(toQuat(r.start), toQuat(r.end), e)));
      return;
    case Kind::Jump:
    case Kind::LocalJump:
    case Kind::JumpVec2: {
      vec4 p = r.start + offset + r.change * e;
      // The hop follows f rather than the eased e, so the arcs stay even in time: a count of 2
      // peaks at f = 0.25 and 0.75.
      p.y += r.power * std::fabs(std::sin(kPi * static_cast<float>(r.count) * f));
      write(r, p);
      return;
    }
    case Kind::ShakeRotation:
    case Kind::ShakeScale:
    case Kind::ShakePosition:
    case Kind::ShakeVec2: {
      // At least one swing out and one back.
      const int segments = std::max(2, static_cast<int>(std::lround(r.count * r.duration)));
      // A new loop starts its own chain of swings; segment -1 makes the loop below draw at least
      // one.
      if (loop != r.shakeLoop) {
        r.shakeLoop = loop;
        r.shakeSegment = -1;
        r.shakeTo = vec3(0);
      }
      // Easing can overshoot 0..1, hence the clamp. With 5 segments, e = 0.5 gives u = 2.5:
      // segment 2, halfway through.
      const float u = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
      // At e = 1, u equals segments, so the index is held at the last swing.
      const int seg = std::min(static_cast<int>(u), segments - 1);
      while (r.shakeSegment < seg) shakeAdvance(r, segments);
      // shakeSegment does not step back within a loop, so a u that dips below it is held at 0.
      const float local = std::clamp(u - static_cast<float>(r.shakeSegment), 0.0f, 1.0f);
      const vec3 off = glm::mix(r.shakeFrom, r.shakeTo, local);
      if (r.kind == Kind::ShakeRotation)
        write(r, fromQuat(toQuat(r.start) * eulerZXY(off)));
      else
        write(r, r.start + vec4(off, 0));
      return;
    }
    case Kind::PunchScale:
      write(r, r.start + vec4(r.strength * punchWave(e, r.count, r.elasticity), 0));
      return;
    default:
      write(r, r.start + offset + r.change * e);
      return;
  }
}

}  // namespace engine
