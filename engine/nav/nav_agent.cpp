/*
 * Moves an object in a straight line over XZ toward a stored destination. Setting a destination
 * clamps it to a floor once; each update then runs a step that adjusts speed, moves and turns.
 * Speed carries over between steps, so resetting the path clears it, and both enabling and
 * disabling do that.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace engine {

// An assigned floor that is gone or disabled falls back to the search, which may find none;
// callers must handle null.
const NavFloor* NavAgent::activeFloor() const {
  if (NavFloor* f = floor.get(); f && f->isActiveAndEnabled()) return f;
  return gameObject().world().findFirst<NavFloor>();
}

bool NavAgent::setDestination(vec3 point) {
  if (!isActiveAndEnabled()) return false;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  const NavFloor* f = activeFloor();
  destination_ = f ? f->closestPoint(point) : point;
  hasPath_ = true;
  return true;
}

void NavAgent::resetPath() {
  hasPath_ = false;
  velocity_ = vec3(0.0f);
  currentSpeed_ = 0.0f;
}

float NavAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  const vec3 p = transform().position();
  return glm::length(vec2(destination_.x - p.x, destination_.z - p.z));
}

// The slack is wider than the 1e-5 at which step stops moving, so rounding cannot leave a halted
// agent short of arrival.
bool NavAgent::arrived() const { return hasPath_ && remainingDistance() <= stoppingDistance + 1e-4f; }

void NavAgent::onEnable() { resetPath(); }
void NavAgent::onDisable() { resetPath(); }

void NavAgent::update() { step(Time::deltaTime()); }

void NavAgent::step(float dt) {
  // Written as a negation so that a NaN dt is rejected too.
  if (!hasPath_ || isStopped || !(dt > 0.0f)) {
    if (isStopped) {
      velocity_ = vec3(0.0f);
      currentSpeed_ = 0.0f;
    }
    return;
  }
  Transform& t = transform();
  const vec3 pos = t.position();
  vec2 to(destination_.x - pos.x, destination_.z - pos.z);
  const float dist = glm::length(to);
  const float stop = std::max(0.0f, stoppingDistance);
  const float left = dist - stop;
  if (left <= 1e-5f) {
    velocity_ = vec3(0.0f);
    currentSpeed_ = 0.0f;
    return;
  }
  const float top = std::max(0.0f, speed);
  currentSpeed_ = acceleration > 0 ? mathf::moveTowards(currentSpeed_, top, acceleration * dt) : top;
  // The highest speed that can still brake to zero in the distance left: with acceleration 8 and
  // 0.25 units left, sqrt(2 * 8 * 0.25) = 2.
  if (autoBraking && acceleration > 0) currentSpeed_ = std::min(currentSpeed_, std::sqrt(2.0f * acceleration * left));
  // Capping at the distance left keeps a long frame from carrying the agent past its stopping
  // point.
  const float move = std::min(currentSpeed_ * dt, left);
  const vec2 dir = to / dist;
  t.setPosition(pos + vec3(dir.x, 0.0f, dir.y) * move);
  velocity_ = vec3(dir.x, 0.0f, dir.y) * currentSpeed_;

  if (updateRotation && move > 0) {
    const quat want = mathf::lookRotation(vec3(dir.x, 0.0f, dir.y));
    t.setRotation(angularSpeed > 0 ? mathf::rotateTowards(t.rotation(), want, angularSpeed * dt) : want);
  }
}

}  // namespace engine
