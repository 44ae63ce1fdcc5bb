/*
 * Turns a component's requests for delayed calls into calls on the current scheduler, tied to the
 * component's object. Each CallWith method first checks the action, then the scheduler, and gives
 * back an empty handle if either is missing. Only then are the delay and condition checked and
 * replaced where unusable, and the scheduler's own handle is returned. SetWorldScale stands apart
 * and works on a transform alone.
 */
#include "game/core/behaviour_extension.h"

#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace petloom {

namespace {

engine::Scheduler* scheduler(const char* op) {
  engine::Scheduler* s = engine::Scheduler::current();
  if (!s) engine::Log::warnf("BehaviourExtension.{}: no scheduler is running; the call is dropped", op);
  return s;
}

// A NaN delay would never count down; it is taken as no delay.
double checkedDelay(const char* op, engine::Component& owner, float delay) {
  if (std::isnan(delay)) {
    engine::Log::warnf("BehaviourExtension.{} on \"{}\": the delay is not a number; using 0", op,
                       owner.gameObject().name());
    return 0.0;
  }
  // Only NaN is replaced: negative and infinite delays go to the scheduler unchanged.
  return delay;
}

// metValue is the result that ends the caller's wait: true for the "until" calls, false for the
// "while" call. An empty condition becomes a function that returns it, so the action isn't held
// back for good.
BehaviourExtension::Condition checkedCondition(const char* op, engine::Component& owner,
                                               BehaviourExtension::Condition condition, bool metValue) {
  if (condition) return condition;
  engine::Log::warnf("BehaviourExtension.{} on \"{}\": the condition is empty; treating it as met", op,
                     owner.gameObject().name());
  if (metValue) return [] { return true; };
  return [] { return false; };
}

}  // namespace

engine::CallHandle BehaviourExtension::CallWithDelayTime(engine::Component& owner, float delay, Action action) {
  // Tested before the scheduler, so an empty action is dropped without a warning even when no
  // scheduler runs.
  if (!action) return {};
  auto* s = scheduler("CallWithDelayTime");
  if (!s) return {};
  return s->afterSeconds(owner.gameObject(), checkedDelay("CallWithDelayTime", owner, delay), std::move(action));
}

engine::CallHandle BehaviourExtension::CallAtEndOfFrame(engine::Component& owner, Action action) {
  if (!action) return {};
  auto* s = scheduler("CallAtEndOfFrame");
  if (!s) return {};
  return s->atEndOfFrame(owner.gameObject(), std::move(action));
}

engine::CallHandle BehaviourExtension::CallWithDelayRealTime(engine::Component& owner, float delay, Action action) {
  if (!action) return {};
  auto* s = scheduler("CallWithDelayRealTime");
  if (!s) return {};
  return s->afterRealSeconds(owner.gameObject(), checkedDelay("CallWithDelayRealTime", owner, delay),
                             std::move(action));
}

engine::CallHandle BehaviourExtension::CallWithDelayUntil(engine::Component& owner, Condition condition,
                                                          Action action) {
  if (!action) return {};
  auto* s = scheduler("CallWithDelayUntil");
  if (!s) return {};
  return s->when(owner.gameObject(), checkedCondition("CallWithDelayUntil", owner, std::move(condition), true),
                 std::move(action));
}

engine::CallHandle BehaviourExtension::CallWithDelayWhile(engine::Component& owner, Condition condition,
                                                          Action action) {
  if (!action) return {};
  auto* s = scheduler("CallWithDelayWhile");
  if (!s) return {};
  return s->afterWhile(owner.gameObject(),
                       checkedCondition("CallWithDelayWhile", owner, std::move(condition), false),
                       std::move(action));
}

engine::CallHandle BehaviourExtension::CallWithDelayCondition(engine::Component& owner, float delay,
                                                              Condition condition, Action action) {
  if (!action) return {};
  auto* s = scheduler("CallWithDelayCondition");
  if (!s) return {};
  // The condition belongs to the second stage, after the delay. If it is empty, the delay still
  // applies.
  return s->afterSecondsThenWhen(owner.gameObject(), checkedDelay("CallWithDelayCondition", owner, delay),
                                 checkedCondition("CallWithDelayCondition", owner, std::move(condition), true),
                                 std::move(action));
}

void BehaviourExtension::Cancel(engine::CallHandle& handle) {
  if (handle)
    if (auto* s = engine::Scheduler::current()) s->cancel(handle);
  // The handle is cleared even when no scheduler runs, so the owner never keeps a stale one.
  handle = {};
}

bool BehaviourExtension::IsPending(engine::CallHandle handle) {
  auto* s = engine::Scheduler::current();
  // Without a running scheduler nothing counts as pending.
  return s && s->isPending(handle);
}

void BehaviourExtension::SetWorldScale(engine::Transform& node, engine::vec3 worldScale) {
  // With a local scale of 1, the world scale read next is what the parents contribute. Reading it
  // before this reset would mix in the node's old scale.
  node.setLocalScale(engine::vec3(1.0f));
  const engine::vec3 unit = node.lossyScale();
  engine::vec3 local = worldScale;
  // Each axis is divided by the parents' share: for a world scale of 3 under a parent of 2, local
  // becomes 1.5. The zero test avoids a division by 0.
  for (int i = 0; i < 3; ++i)
    if (unit[i] != 0.0f) local[i] = worldScale[i] / unit[i];
  node.setLocalScale(local);
}

}  // namespace petloom
