/*
 * Moves its object along a queue of road paths by distance travelled. Init fills the queue and
 * sets the start, StartMoving releases the motion, and each update advances along the front path,
 * dropping it at its end and reporting a finished module. When a step finds the queue empty, the
 * level callback fires. The queue holds Refs, so a path destroyed while waiting is detected and
 * skipped.
 */
#include "game/runner/player_follow_path.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/path/spline_path.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"

namespace petloom {

namespace {
constexpr float kDefaultNormalStep = 20.0f;
constexpr float kDefaultStunStep = 10.0f;
constexpr std::size_t kPathCapacity = 64;
}  // namespace

PlayerFollowPath::PlayerFollowPath() { paths.reserve(kPathCapacity); }

void PlayerFollowPath::CheckSteps() {
  // Written as a negated comparison so that NaN fails too. The bad value is overwritten, and the
  // flag limits the warning to once per object.
  if (!(normalStep > 0.0f) || !std::isfinite(normalStep)) {
    if (!warnedNormal_)
      engine::Log::warnf("PlayerFollowPath \"{}\": normalStep {} is not a usable speed; using {}", gameObject().name(),
                         normalStep, kDefaultNormalStep);
    warnedNormal_ = true;
    normalStep = kDefaultNormalStep;
  }
  // Zero is allowed here, unlike for the normal step: a stun may stop the runner entirely.
  if (!(stunStep >= 0.0f) || !std::isfinite(stunStep)) {
    if (!warnedStun_)
      engine::Log::warnf("PlayerFollowPath \"{}\": stunStep {} is not a usable speed; using {}", gameObject().name(),
                         stunStep, kDefaultStunStep);
    warnedStun_ = true;
    stunStep = kDefaultStunStep;
  }
}

void PlayerFollowPath::Init(std::span<engine::SplinePath* const> list, Callback onCompleteModule,
                            Callback onCompleteLevel, float startFraction) {
  CheckSteps();
  paths.clear();
  for (engine::SplinePath* p : list)
    if (p) paths.emplace_back(p);
  _onCompleteModule = std::move(onCompleteModule);
  _onCompleteLevel = std::move(onCompleteLevel);
  _distanceTravelled = 0.0f;
  // The fraction applies to the first path only: a length of 50 and a fraction of 0.1 start the
  // runner at distance 5.
  if (engine::SplinePath* first = FrontPath()) _distanceTravelled = first->length() * startFraction;
  else
    engine::Log::warnf("PlayerFollowPath \"{}\": no road path given; the level ends at the first step of the run",
                       gameObject().name());
}

// Null means either an empty queue or a destroyed front path; DropDeadFront removes the second
// case.
engine::SplinePath* PlayerFollowPath::FrontPath() const { return paths.empty() ? nullptr : paths.front().get(); }

void PlayerFollowPath::DropDeadFront() {
  while (!paths.empty() && !paths.front().get()) {
    engine::Log::warnf("PlayerFollowPath \"{}\": a road path was destroyed while queued; skipping it",
                       gameObject().name());
    paths.erase(paths.begin());
    // The distance belonged to the dropped path, so the next one starts from its beginning.
    _distanceTravelled = 0.0f;
  }
}

void PlayerFollowPath::StartMoving() {
  CheckSteps();
  _currentStep = normalStep;
  _isMoving = true;
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Run, true));
}

void PlayerFollowPath::StopMoving() {
  _isMoving = false;
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Run, false));
}

void PlayerFollowPath::SetRunNormal() {
  CheckSteps();
  _currentStep = normalStep;
}

void PlayerFollowPath::SetRunStun() {
  CheckSteps();
  _currentStep = stunStep;
}

void PlayerFollowPath::AddNewdPath(engine::SplinePath* path) {
  if (!path) {
    engine::Log::warnf("PlayerFollowPath \"{}\": AddNewdPath got no path; ignored", gameObject().name());
    return;
  }
  paths.emplace_back(path);
}

void PlayerFollowPath::PlaceOnPath() {
  DropDeadFront();
  engine::SplinePath* path = FrontPath();
  if (!path) return;
  auto& t = transform();
  t.setPosition(path->pointAt(_distanceTravelled, endOfPathInstruction));
  t.setRotation(path->rotationAt(_distanceTravelled, endOfPathInstruction));
}

void PlayerFollowPath::update() { MoveFollowPath(engine::Time::deltaTime()); }

void PlayerFollowPath::MoveFollowPath(float dt) {
  if (!_isMoving) return;
  DropDeadFront();
  if (paths.empty()) {
    if (_onCompleteLevel) {
      // Moved out and cleared before the call, so it fires once even though later updates come
      // back here, and the callback may itself call Init and set a new one.
      Callback done = std::move(_onCompleteLevel);
      _onCompleteLevel = nullptr;
      done();
    }
    return;
  }
  _distanceTravelled += _currentStep * dt;
  PlaceOnPath();
  engine::SplinePath* path = FrontPath();
  if (path && _distanceTravelled >= path->length()) {
    _distanceTravelled = 0.0f;
    // Removed before the module callback, which can therefore append another path. If none
    // follows, the next update ends the level.
    paths.erase(paths.begin());
    if (_onCompleteModule) _onCompleteModule();
  }
}

}  // namespace petloom
