/*
 * Runs one controller's state machine for one game object. An update takes at most one transition,
 * moves the state time forward while firing the events it crosses, and then samples, fades and
 * applies a pose. The controller data is shared and only read here; parameter values, state, time
 * and fade belong to the animator. Event handlers may call back in and change state or disable the
 * animator, so every state entry bumps a serial number that the event loop compares to know when
 * to stop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_library.h"
#include "engine/anim/animators.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// Enough for very short loops at long frames; a guard against runaway passes.
constexpr int kMaxStepsPerUpdate = 64;
}  // namespace

Animator::Animator(std::string_view controllerName) { setController(controllerName); }
Animator::Animator(const AnimControllerAsset* controller) { setController(controller); }

Animator::~Animator() {
  if (registered_) Animators::remove(*this);
}

void Animator::setController(std::string_view controllerName) { setController(AnimLibrary::get(controllerName)); }

void Animator::setController(const AnimControllerAsset* controller) {
  asset_ = controller;
  rebind();
}


void Animator::onEnable() {
  // The first enable skips the rebind, so parameters set between construction and enabling are
  // kept.
  if (enabledOnce_ && !keepStateOnDisable) rebind();
  enabledOnce_ = true;
  if (!registered_) {
    Animators::add(*this);
    registered_ = true;
  }
  static bool warnedNoService = false;
  if (!Animators::current() && !warnedNoService) {
    warnedNoService = true;
    Log::warnf("Animator on '{}': no Animators service is running; animators will not play", gameObject().name());
  }
}

void Animator::onDisable() {
  if (registered_) Animators::remove(*this);
  registered_ = false;
}

// Looks a name up without checking its type, since all types share one float array in which a flag
// is 0 or 1. Each unknown name is logged once per animator.
int Animator::paramIndex(std::string_view name, std::string_view call) const {
  if (!asset_) return -1;
  const int i = asset_->findParam(name);
  if (i >= 0 && i < static_cast<int>(values_.size())) return i;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::warnf("Animator on '{}': {}('{}'): controller '{}' has no such parameter", gameObject().name(), call, name,
               asset_->name);
  }
  return -1;
}

void Animator::resetParams() {
  const std::size_t n = asset_ ? asset_->params.size() : 0;
  values_.assign(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i)
    if (asset_->params[i].type != AnimParamType::Trigger) values_[i] = asset_->params[i].defaultValue;
}

void Animator::setTrigger(std::string_view name) {
  if (int i = paramIndex(name, "setTrigger"); i >= 0) values_[i] = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
  if (int i = paramIndex(name, "resetTrigger"); i >= 0) values_[i] = 0.0f;
}
bool Animator::isTriggerSet(std::string_view name) const {
  const int i = paramIndex(name, "isTriggerSet");
  return i >= 0 && values_[i] != 0.0f;
}
void Animator::setBool(std::string_view name, bool value) {
  if (int i = paramIndex(name, "setBool"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
  const int i = paramIndex(name, "getBool");
  return i >= 0 && values_[i] != 0.0f;
}
void Animator::setFloat(std::string_view name, float value) {
  if (int i = paramIndex(name, "setFloat"); i >= 0) values_[i] = std::isfinite(value) ? value : 0.0f;
}
float Animator::getFloat(std::string_view name) const {
  const int i = paramIndex(name, "getFloat");
  return i >= 0 ? values_[i] : 0.0f;
}

void Animator::crossFade(std::string_view stateName, float duration) {
  if (!asset_) return;
  const int i = asset_->findState(stateName);
  if (i < 0) {
    Log::warnf("Animator on '{}': crossFade: controller '{}' has no state '{}'", gameObject().name(), asset_->name,
               stateName);
    return;
  }
  enterState(i, std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f);
}

void Animator::rebind() {
  resetParams();
  state_ = asset_ ? asset_->initialIndex : 0;
  time_ = 0.0f;
  cycles_ = 0;
  ++serial_;
  fadeTime_ = fadeElapsed_ = 0.0f;
  lastPose_ = PoseSample{};
  // Back to rest; parts are looked up again on the next update (new parts are found).
  rig_.restore();
  // The restore has to come first: the rest transforms go with the old rig.
  rig_ = PoseRig{};
}

std::string_view Animator::state() const {
  if (!asset_ || state_ < 0 || state_ >= static_cast<int>(asset_->states.size())) return {};
  return asset_->states[state_].name;
}

float Animator::normalizedTime() const {
  if (!asset_) return 0.0f;
  const AnimState& st = asset_->states[state_];
  if (st.length <= 0) return 1.0f;
  if (!st.loop) return std::min(1.0f, time_ / st.length);
  // Two finished cycles and 0.5 s into a 2 s loop read 2.25.
  return static_cast<float>(cycles_) + time_ / st.length;
}

int Animator::onEvent(EventHandler handler) {
  const int id = nextHandler_++;
  handlers_.push_back({id, std::move(handler)});
  return id;
}

void Animator::removeEventHandler(int id) {
  for (Handler& h : handlers_)
    if (h.id == id) {
      h.id = 0;  // skipped from now on; dropped when no dispatch is running
      handlersDirty_ = true;
    }
  if (dispatching_ == 0 && handlersDirty_) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.id == 0; }),
                    handlers_.end());
    handlersDirty_ = false;
  }
}

void Animator::enterState(int index, float fade) {
  state_ = index;
  time_ = 0.0f;
  cycles_ = 0;
  ++serial_;
  // lastPose_ already includes any fade in progress, so interrupting one starts from the blended
  // pose and does not jump.
  fadeFrom_ = lastPose_;
  fadeTime_ = fade;
  fadeElapsed_ = 0.0f;
}

// Tries transitions in list order and takes the first whose source state, trigger and bool all
// match; a negative index means that condition is absent.
bool Animator::takeTransition() {
  const auto& list = asset_->transitions;
  for (const AnimTransition& t : list) {
    if (t.fromIndex >= 0 && t.fromIndex != state_) continue;
    const bool hasTrigger = t.triggerIndex >= 0 && t.triggerIndex < static_cast<int>(values_.size());
    if (t.triggerIndex >= 0 && (!hasTrigger || values_[t.triggerIndex] == 0.0f)) continue;
    if (t.boolIndex >= 0) {
      if (t.boolIndex >= static_cast<int>(values_.size())) continue;
      if ((values_[t.boolIndex] != 0.0f) != t.boolValue) continue;
    }
    // A condition that merely holds must not restart the state it leads to every frame.
    if (!hasTrigger && t.toIndex == state_) continue;
    // Consumed only after the bool condition passed too, so a trigger that arrives early stays set
    // for a later update. A triggered transition may lead back to the current state and restart
    // it.
    if (hasTrigger) values_[t.triggerIndex] = 0.0f;
    enterState(t.toIndex, t.duration);
    return true;
  }
  return false;
}

// Fires events in [from, to), or [from, to] at the end of a state. With an event at 0.5, the
// update from 0.3 to 0.5 leaves it and the one starting at 0.5 fires it, so it is not fired twice.
// Returns false when a handler changed state or disabled the animator.
bool Animator::fireEvents(const AnimState& st, float from, float to, bool includeEnd) {
  if (st.events.empty()) return true;
  const unsigned serial = serial_;
  ++dispatching_;
  bool alive = true;
  for (const AnimEvent& e : st.events) {
    if (e.time < from) continue;
    if (includeEnd ? e.time > to : e.time >= to) break;
    const std::size_t n = handlers_.size();
    for (std::size_t h = 0; h < n && alive; ++h) {
      if (handlers_[h].id == 0 || !handlers_[h].fn) continue;
      handlers_[h].fn(e.fn, e.arg);
      // The serial also catches a jump to the same state, which comparing state_ would miss. The
      // remaining handlers and events are then dropped.
      alive = serial_ == serial && isActiveAndEnabled();
    }
    if (!alive) break;
  }
  if (--dispatching_ == 0 && handlersDirty_) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.id == 0; }),
                    handlers_.end());
    handlersDirty_ = false;
  }
  return alive;
}

// Spends dt across as many cycles and states as it covers. A 1 s loop at 0.9 advanced by 0.3 fires
// 0.9 to 1.0, counts a cycle, and continues from 0 with the 0.2 left. Time left after
// kMaxStepsPerUpdate passes is dropped.
void Animator::advance(float dt) {
  float remaining = dt;
  for (int guard = 0; guard < kMaxStepsPerUpdate; ++guard) {
    const AnimState& st = asset_->states[state_];
    const float len = st.length;
    if (!st.loop && cycles_ > 0) return;  // finished and holding its last moment
    const float from = time_;
    const float to = from + remaining;
    if (to < len) {
      // Stored before the events fire: a handler may enter another state, which resets time_, and
      // a later write would undo that.
      time_ = to;
      fireEvents(st, from, to, false);
      return;
    }
    // Reached the end of the state (events at exactly `length` count for this cycle).
    time_ = len;
    if (!fireEvents(st, from, len, true)) return;
    remaining = to - len;
    if (st.loop) {
      ++cycles_;
      time_ = 0.0f;
      if (remaining <= 0.0f) return;
      continue;
    }
    if (st.nextIndex < 0) {
      cycles_ = 1;  // finished; normalized time reads 1
      return;
    }
    enterState(st.nextIndex, 0.1f);
    if (remaining <= 0.0f) return;
  }
}

void Animator::applyPose(float dt) {
  if (!poseEnabled || !rig_.bound() || !rig_.hasParts()) return;
  const AnimState& st = asset_->states[state_];
  const float phase = st.length > 0 ? std::clamp(time_ / st.length, 0.0f, 1.0f) : 1.0f;
  PoseSample pose = samplePose(st.pose, phase, time_, poseScale);
  if (fadeTime_ > 0.0f && fadeElapsed_ < fadeTime_) {
    // dt already includes the animator and state speeds, so fades run at playback rate.
    fadeElapsed_ += dt;
    const float k = std::clamp(fadeElapsed_ / fadeTime_, 0.0f, 1.0f);
    pose = blendPose(fadeFrom_, pose, k);
  }
  lastPose_ = pose;
  if (const Animators* service = Animators::current(); service && !service->partsPosed()) return;
  rig_.apply(pose);
}

void Animator::step(float dt) {
  if (!asset_ || asset_->states.empty()) return;
  // AnimLibrary::add can replace the controller's contents under a live animator, so the parameter
  // count and state index are checked again on each update.
  if (values_.size() != asset_->params.size()) resetParams();
  if (state_ < 0 || state_ >= static_cast<int>(asset_->states.size())) state_ = asset_->initialIndex;
  if (poseEnabled && !rig_.bound()) rig_.bind(gameObject());

  const float base = dt * std::max(0.0f, speed);
  if (!(base > 0.0f) || !std::isfinite(base)) return;  // frozen: no transitions, no events

  // Comes before the rate is read, so this update runs at the new state's speed.
  takeTransition();
  const AnimState& st = asset_->states[state_];
  float rate = st.speed;
  if (st.speedParamIndex >= 0 && st.speedParamIndex < static_cast<int>(values_.size()))
    rate *= values_[st.speedParamIndex];
  const float d = base * rate;
  // A speed parameter at 0 holds the state still, but the transition check above has run, so the
  // animator can still leave it. The negated test also rejects NaN.
  if (!(d > 0.0f) || !std::isfinite(d)) return;
  advance(d);
  if (isActiveAndEnabled()) applyPose(d);
}

}  // namespace engine
