#pragma once
// One slot of the tween pool: a tween, a sequence or a sequence callback.
// Internal to the tween service and its builders.
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::tween_detail {

enum class Kind : std::uint8_t {
  None,
  Sequence,
  Callback,  // a sequence step that runs onComplete when reached
  // Through a getter and a setter.
  Float,
  Vec2,
  Vec3,
  Vec4,
  // Transform properties of the bound object.
  Position,
  LocalPosition,
  PositionAxis,
  LocalPositionAxis,
  Scale,
  Rotation,       // shortest way, quaternion slerp
  LocalRotation,
  EulerRotation,  // Euler components, beyond 360
  LocalEulerRotation,
  Jump,
  LocalJump,
  ShakeRotation,
  ShakeScale,
  ShakePosition,
  PunchScale,
  // vec2 through a getter and a setter (widgets' anchored positions).
  ShakeVec2,
  JumpVec2,
};

template <class T>
struct Access {
  std::function<T()> get;
  std::function<void(T)> set;
};
using Accessor = std::variant<std::monostate, Access<float>, Access<vec2>, Access<vec3>, Access<vec4>>;

enum class State : std::uint8_t { Free, Alive, Dead };

struct Record {
  std::uint32_t generation = 0;
  State state = State::Free;
  Kind kind = Kind::None;

  // Life binding and killTarget keys.
  Ref<GameObject> object;
  Ref<Component> component;
  bool bound = false;
  bool boundComponent = false;
  const void* objectKey = nullptr;
  const void* componentKey = nullptr;
  const void* key = nullptr;

  // Timing.
  Ease ease = Ease::OutQuad;
  Loop loopType = Loop::Restart;
  int loops = 1;  // -1 = forever
  float duration = 0;
  float delay = 0;
  double elapsed = 0;  // delay included
  bool playing = true;
  bool started = false;  // start values read
  bool completed = false;
  bool relative = false;
  bool fromApplied = false;
  bool unscaled = false;
  bool autoKill = true;

  // Values: start, end (as given until started, then absolute) and end - start.
  vec4 start{0.0f};
  vec4 end{0.0f};
  vec4 change{0.0f};
  int axis = 0;

  // Jump, shake and punch parameters.
  float power = 0;
  int count = 0;  // jumps / vibrato
  vec3 strength{0.0f};
  float randomness = 0;
  float elasticity = 1;
  bool fadeOut = false;
  // Shake state: the segment being played and its end points.
  int shakeLoop = -1;
  int shakeSegment = -1;
  vec3 shakeFrom{0.0f};
  vec3 shakeTo{0.0f};
  vec3 shakeDir{0.0f};

  Accessor access;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  // Sequences: children form a list; a child knows its parent and start time.
  std::int32_t parent = -1;
  std::int32_t firstChild = -1;
  std::int32_t lastChild = -1;
  std::int32_t next = -1;
  std::int32_t prev = -1;
  double placedAt = 0;
  double seqDuration = 0;
  double lastPlacedAt = 0;
  double seqPos = 0;
  int seqLoop = 0;
};

}  // namespace engine::tween_detail
