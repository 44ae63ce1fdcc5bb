#pragma once
// Delayed calls bound to a component's object, on the running scheduler.
//
// Every call belongs to the owner's object: if that object is deactivated or
// destroyed before the call fires, it never fires. Each returns a handle the
// owner may cancel with Cancel. An empty action schedules nothing; an empty
// condition is reported and treated as already met.
#include <functional>

#include "engine/math/types.h"
#include "engine/time/scheduler.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace petloom {

class BehaviourExtension {
 public:
  using Action = std::function<void()>;
  using Condition = std::function<bool()>;

  // After `delay` seconds of scaled game time (a time scale of 0 holds it back).
  static engine::CallHandle CallWithDelayTime(engine::Component& owner, float delay, Action action);
  // At the end of the current frame, after rendering.
  static engine::CallHandle CallAtEndOfFrame(engine::Component& owner, Action action);
  // After `delay` seconds of unscaled real time.
  static engine::CallHandle CallWithDelayRealTime(engine::Component& owner, float delay, Action action);
  // At the first frame where `condition` is true (tested once per frame, also at time scale 0).
  static engine::CallHandle CallWithDelayUntil(engine::Component& owner, Condition condition, Action action);
  // At the first frame where `condition` is false.
  static engine::CallHandle CallWithDelayWhile(engine::Component& owner, Condition condition, Action action);
  // Waits `delay` seconds of scaled time, then until `condition` is true.
  static engine::CallHandle CallWithDelayCondition(engine::Component& owner, float delay, Condition condition,
                                                   Action action);

  // Cancels a pending call and clears the handle; harmless on a fired or empty one.
  static void Cancel(engine::CallHandle& handle);
  static bool IsPending(engine::CallHandle handle);

  // Sets the node's local scale so that its world scale becomes `worldScale`.
  // An axis whose parent scale is 0 keeps the requested value (any value reads 0).
  static void SetWorldScale(engine::Transform& node, engine::vec3 worldScale);
};

}  // namespace petloom
