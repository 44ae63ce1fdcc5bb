#pragma once
// Builders: start a tween on a transform or on any value through a getter/setter.
// Transform tweens are bound to their object (they die with it; killTarget(&obj)
// finds them). Generic tweens can be bound with .target(obj or component).
// Every builder returns an empty handle (and logs once) when no TweenManager runs.
#include <functional>

#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
}

namespace engine::tw {

Tween move(GameObject& obj, vec3 end, float duration);
Tween moveLocal(GameObject& obj, vec3 end, float duration);
Tween moveX(GameObject& obj, float end, float duration);  // world axes
Tween moveY(GameObject& obj, float end, float duration);
Tween moveZ(GameObject& obj, float end, float duration);
// One local axis (0 = x, 1 = y, 2 = z); the others stay free for other tweens.
Tween moveLocalAxis(GameObject& obj, int axis, float end, float duration);

// Arcs to end: x/z (and the base height) follow the ease, `power` high bumps of
// |sin| shape on y, `jumps` of them.
Tween jump(GameObject& obj, vec3 end, float power, int jumps, float duration, bool local = false);

// Absolute rotation from Euler degrees (Z, X, Y order).
Tween rotate(GameObject& obj, vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
Tween rotateLocal(GameObject& obj, vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
// Turns the local rotation by an Euler delta (Euler components, so 360 is a full
// turn); with Loop::Incremental and loops(-1) it spins forever.
Tween rotateBy(GameObject& obj, vec3 eulerDelta, float duration);

Tween scale(GameObject& obj, vec3 end, float duration);
Tween scale(GameObject& obj, float uniform, float duration);
// Bounces the scale by `punch` and settles back: `vibrato` swings, `elasticity`
// (0..1) how far it swings past the start on the way back.
Tween punchScale(GameObject& obj, vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Random swings of up to `strength` (per axis), `vibrato` per second, each turned up
// to `randomness` degrees from the last; fadeOut shrinks them. Ends at the start
// value. Directions come from the visual random stream only.
Tween shakeRotation(GameObject& obj, float duration, vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakeScale(GameObject& obj, float duration, vec3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
Tween shakePosition(GameObject& obj, float duration, vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// Any value through a getter and a setter. The start is read when the tween starts.
Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween to(std::function<vec2()> get, std::function<void(vec2)> set, vec2 end, float duration);
Tween to(std::function<vec3()> get, std::function<void(vec3)> set, vec3 end, float duration);
Tween to(std::function<vec4()> get, std::function<void(vec4)> set, vec4 end, float duration);
// Shakes any vec2 (e.g. a widget's anchored position) the way shakePosition does,
// through a getter/setter; ends back at the start.
Tween shake(std::function<vec2()> get, std::function<void(vec2)> set, float duration, vec2 strength,
            int vibrato = 10, float randomness = 90, bool fadeOut = true);
// Jumps any vec2 (e.g. an anchored position) to end, the arc on y.
Tween jump(std::function<vec2()> get, std::function<void(vec2)> set, vec2 end, float power, int jumps,
           float duration);

Sequence sequence();

// Kills all tweens of a target (a GameObject, a Component or a key); with complete
// they jump to the end and run onComplete first. Returns how many.
int killTarget(const void* target, bool complete = false);
int killAll(bool complete = false);

inline void setDefaultEase(Ease e) { engine::setDefaultEase(e); }

}  // namespace engine::tw
