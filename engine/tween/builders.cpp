/*
 * Turns each builder call into a tween record in the current TweenManager. A builder picks a kind,
 * and onObject or onValue creates the tween, binds it to its object or its getter and setter, and
 * stores the end value widened to a vec4. The builder then fills in the extra fields its kind
 * needs, such as axis, count or strength. Nothing is animated here, and without a manager the
 * builders pass back empty handles.
 */
#include "engine/tween/builders.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"

namespace engine::tw {

using tween_detail::Access;
using tween_detail::Kind;
using tween_detail::Record;

namespace {
TweenManager* manager() { return TweenManager::currentOrWarn("tweens are not started"); }

// Starts a tween of `kind` on obj's transform; r receives the slot to fill in.
Tween onObject(GameObject& obj, Kind kind, float duration, vec4 end, Record*& r) {
  // r stays null when there is no manager, which is why callers test it before filling in fields.
  // The record belongs to the manager, and callers here write to it at once and do not keep the
  // pointer.
  r = nullptr;
  TweenManager* m = manager();
  if (!m) return {};
  Tween t = m->create(kind, duration);
  t.target(obj);
  r = m->find(t);
  r->end = end;
  // A destroyed object is only reported: the caller still gets the handle of the tween just
  // created.
  if (obj.destroyed()) Log::warnf("tween: '{}' is destroyed; the tween will not run", obj.name());
  return t;
}

Tween onObject(GameObject& obj, Kind kind, float duration, vec4 end) {
  Record* r = nullptr;
  return onObject(obj, kind, duration, end, r);
}

// Starts a tween on a value behind a getter and a setter. Both are stored together as Access<T>,
// so T has to be the value type that kind stands for. No target is set, so the caller binds one if
// the tween should be found by it.
template <class T>
Tween onValue(Kind kind, std::function<T()> get, std::function<void(T)> set, vec4 end, float duration,
              Record*& r) {
  r = nullptr;
  TweenManager* m = manager();
  if (!m) return {};
  if (!get || !set) Log::warn("tween: a value tween needs both a getter and a setter");
  Tween t = m->create(kind, duration);
  r = m->find(t);
  r->access.template emplace<Access<T>>(Access<T>{std::move(get), std::move(set)});
  r->end = end;
  return t;
}

// A bad axis falls back to 0, not to the nearest valid one: 5 gives 0, not 2.
int clampAxis(int axis) {
  if (axis < 0 || axis > 2) {
    Log::warnf("tween: axis {} is not 0, 1 or 2; using 0", axis);
    return 0;
  }
  return axis;
}

// Shared by the three transform shakes, which differ only in kind. The end is zero because a shake
// has no destination of its own; its size comes from strength.
Tween shakeOn(GameObject& obj, Kind kind, float duration, vec3 strength, int vibrato, float randomness,
              bool fadeOut) {
  Record* r = nullptr;
  Tween t = onObject(obj, kind, duration, vec4(0), r);
  if (r) {
    r->strength = strength;
    // At least one swing, so a vibrato of 0 or -3 is stored as 1.
    r->count = std::max(vibrato, 1);
    r->randomness = randomness;
    r->fadeOut = fadeOut;
  }
  return t;
}
}  // namespace

Tween move(GameObject& obj, vec3 end, float duration) { return onObject(obj, Kind::Position, duration, vec4(end, 0)); }
Tween moveLocal(GameObject& obj, vec3 end, float duration) {
  return onObject(obj, Kind::LocalPosition, duration, vec4(end, 0));
}

Tween moveX(GameObject& obj, float end, float duration) {
  Record* r = nullptr;
  Tween t = onObject(obj, Kind::PositionAxis, duration, vec4(end, 0, 0, 0), r);
  if (r) r->axis = 0;
  return t;
}
// The target always sits in the first component of end, whatever the axis: moving to y = 3 stores
// (3, 0, 0, 0) with axis 1.
Tween moveY(GameObject& obj, float end, float duration) {
  Record* r = nullptr;
  Tween t = onObject(obj, Kind::PositionAxis, duration, vec4(end, 0, 0, 0), r);
  if (r) r->axis = 1;
  return t;
}
Tween moveZ(GameObject& obj, float end, float duration) {
  Record* r = nullptr;
  Tween t = onObject(obj, Kind::PositionAxis, duration, vec4(end, 0, 0, 0), r);
  if (r) r->axis = 2;
  return t;
}
Tween moveLocalAxis(GameObject& obj, int axis, float end, float duration) {
  Record* r = nullptr;
  Tween t = onObject(obj, Kind::LocalPositionAxis, duration, vec4(end, 0, 0, 0), r);
  // The axis is checked only when there is a record, so a bad one gives no second warning when no
  // manager runs.
  if (r) r->axis = clampAxis(axis);
  return t;
}

Tween jump(GameObject& obj, vec3 end, float power, int jumps, float duration, bool local) {
  Record* r = nullptr;
  Tween t = onObject(obj, local ? Kind::LocalJump : Kind::Jump, duration, vec4(end, 0), r);
  if (r) {
    r->power = power;
    // At least one arc, even when jumps is 0 or negative.
    r->count = std::max(jumps, 1);
  }
  return t;
}

Tween rotate(GameObject& obj, vec3 euler, float duration, RotateMode mode) {
  // Shortest is the only mode that selects the plain rotation kind; any other mode selects the
  // Euler kind. The end angles are passed on unchanged in both cases.
  return onObject(obj, mode == RotateMode::Shortest ? Kind::Rotation : Kind::EulerRotation, duration, vec4(euler, 0));
}
Tween rotateLocal(GameObject& obj, vec3 euler, float duration, RotateMode mode) {
  return onObject(obj, mode == RotateMode::Shortest ? Kind::LocalRotation : Kind::LocalEulerRotation, duration,
                  vec4(euler, 0));
}
Tween rotateBy(GameObject& obj, vec3 eulerDelta, float duration) {
  Tween t = onObject(obj, Kind::LocalEulerRotation, duration, vec4(eulerDelta, 0));
  // Makes the end a delta instead of an absolute angle, so (0, 360, 0) means one full turn from
  // wherever the rotation starts.
  t.relative();
  return t;
}

Tween scale(GameObject& obj, vec3 end, float duration) { return onObject(obj, Kind::Scale, duration, vec4(end, 0)); }
// The vec3 argument selects the overload above, so this does not call itself: 2 becomes (2, 2, 2).
Tween scale(GameObject& obj, float uniform, float duration) { return scale(obj, vec3(uniform), duration); }

Tween punchScale(GameObject& obj, vec3 punch, float duration, int vibrato, float elasticity) {
  Record* r = nullptr;
  Tween t = onObject(obj, Kind::PunchScale, duration, vec4(0), r);
  if (r) {
    r->strength = punch;
    r->count = std::max(vibrato, 1);
    // Kept within 0 to 1, so 1.5 is stored as 1 and -0.2 as 0.
    r->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  }
  return t;
}

Tween shakeRotation(GameObject& obj, float duration, vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return shakeOn(obj, Kind::ShakeRotation, duration, strength, vibrato, randomness, fadeOut);
}
Tween shakeScale(GameObject& obj, float duration, vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return shakeOn(obj, Kind::ShakeScale, duration, strength, vibrato, randomness, fadeOut);
}
Tween shakePosition(GameObject& obj, float duration, vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return shakeOn(obj, Kind::ShakePosition, duration, strength, vibrato, randomness, fadeOut);
}

Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  Record* r = nullptr;
  return onValue<float>(Kind::Float, std::move(get), std::move(set), vec4(end, 0, 0, 0), duration, r);
}
Tween to(std::function<vec2()> get, std::function<void(vec2)> set, vec2 end, float duration) {
  Record* r = nullptr;
  // The value fills the leading components and the rest are zero, so (4, 7) is stored as (4, 7, 0,
  // 0).
  return onValue<vec2>(Kind::Vec2, std::move(get), std::move(set), vec4(end, 0, 0), duration, r);
}
Tween to(std::function<vec3()> get, std::function<void(vec3)> set, vec3 end, float duration) {
  Record* r = nullptr;
  return onValue<vec3>(Kind::Vec3, std::move(get), std::move(set), vec4(end, 0), duration, r);
}
Tween to(std::function<vec4()> get, std::function<void(vec4)> set, vec4 end, float duration) {
  Record* r = nullptr;
  return onValue<vec4>(Kind::Vec4, std::move(get), std::move(set), end, duration, r);
}

Tween shake(std::function<vec2()> get, std::function<void(vec2)> set, float duration, vec2 strength, int vibrato,
            float randomness, bool fadeOut) {
  Record* r = nullptr;
  Tween t = onValue<vec2>(Kind::ShakeVec2, std::move(get), std::move(set), vec4(0), duration, r);
  if (r) {
    // The strength field is a vec3 shared with the transform shakes, so a vec2 shake leaves z at
    // 0.
    r->strength = vec3(strength, 0);
    r->count = std::max(vibrato, 1);
    r->randomness = randomness;
    r->fadeOut = fadeOut;
  }
  return t;
}

// Uses the same power and count fields as the transform jump, but reaches the value through the
// getter and setter.
Tween jump(std::function<vec2()> get, std::function<void(vec2)> set, vec2 end, float power, int jumps,
           float duration) {
  Record* r = nullptr;
  Tween t = onValue<vec2>(Kind::JumpVec2, std::move(get), std::move(set), vec4(end, 0, 0), duration, r);
  if (r) {
    r->power = power;
    r->count = std::max(jumps, 1);
  }
  return t;
}

Sequence sequence() {
  TweenManager* m = manager();
  // With no manager this gives an empty Sequence, and the kill functions below report 0 tweens
  // killed.
  return m ? m->createSequence() : Sequence{};
}

int killTarget(const void* target, bool complete) {
  TweenManager* m = manager();
  return m ? m->killTarget(target, complete) : 0;
}

int killAll(bool complete) {
  TweenManager* m = manager();
  return m ? m->killAll(complete) : 0;
}

}  // namespace engine::tw
