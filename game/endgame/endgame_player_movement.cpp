/*
 * Turns stick, scripted or key input into a walk driven by body velocity, and can hand the
 * character over to a spline path for a while. In fixedUpdate, isMovingPath_ and canMove choose
 * between path, walk and standing, and walking_ marks the edges where animation and sound change.
 * CharacterMoveFollowPath locks the free walk, tweens to the path's start and only then lets
 * fixedUpdate follow it.
 */
#include "game/endgame/endgame_player_movement.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/path/spline_path.h"
#include "engine/physics/body.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "engine/ui/joystick.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/runner/player_animation.h"

namespace petloom {

namespace {
constexpr float kPathSpeed = 6.0f;      // units per second along a boundary path
constexpr float kPathMoveTime = 0.45f;  // to the path's start
constexpr float kPathTurnTime = 0.2f;
constexpr float kStickDeadZone = 1e-3f;

void raiseRun(bool play) { AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Run, play)); }
}  // namespace

void EndgamePlayerMovement::Connect(const Links& links) {
  joystick_.reset(links.joystick);
  gameCamera_.reset(links.gameCamera);
  playerAnimation_.reset(links.playerAnimation);
  playerRigidBody_.reset(links.playerRigidBody);
  bodyCollider_.reset(links.bodyCollider);
  // The collider may be linked after onEnable has run, so it takes the current state here instead
  // of waiting for the next toggle.
  if (auto* v = bodyCollider_.get()) v->setEnabled(isActiveAndEnabled());
  movementStep_ = links.movementStep;
  buffMovementStep_ = links.buffMovementStep;
  rotationStep_ = links.rotationStep;
  _currentStep = movementStep_;
}

// A touched stick wins even while its direction is zero, then the scripted direction, then the
// keys. Two keys giving (1, 1) are scaled to about (0.71, 0.71). The length matters only against
// the dead zone: CharacterMove uses the full step however far the stick is pushed.
engine::vec2 EndgamePlayerMovement::CharacterMoveDirection() const {
  if (engine::Joystick* stick = joystick_.get(); stick && stick->touched()) return stick->direction();
  if (glm::length(scripted_) > kStickDeadZone) return scripted_;
  engine::vec2 keys = engine::Input::directionKeys();
  const float len = glm::length(keys);
  return len > 1.0f ? keys / len : keys;
}

bool EndgamePlayerMovement::IsMove() const { return glm::length(CharacterMoveDirection()) > kStickDeadZone; }

void EndgamePlayerMovement::SetStep(bool buff) { _currentStep = buff ? buffMovementStep_ : movementStep_; }

float EndgamePlayerMovement::CameraYaw() const {
  const engine::GameObject* cam = gameCamera_.get();
  return cam ? cam->transform().eulerAngles().y : 0.0f;
}

engine::quat EndgamePlayerMovement::ConvertDirToQuatByCam(engine::vec2 direction,
                                                          const engine::GameObject* characterCamera) {
  // A direction of (0, 1) gives 0 degrees and (1, 0) gives 90; with the camera at yaw 30 the
  // second becomes 120.
  float yaw = engine::mathf::atan2Deg(direction.x, direction.y);
  if (characterCamera) yaw += characterCamera->transform().eulerAngles().y;
  return engine::eulerZXY(engine::vec3(0.0f, yaw, 0.0f));
}

void EndgamePlayerMovement::CharacterRotate() {
  engine::Transform& t = gameObject().transform();
  const engine::quat from = t.rotation();
  const engine::quat to = ConvertDirToQuatByCam(CharacterMoveDirection(), gameCamera_.get());
  // q and -q are the same rotation, so the absolute dot picks the shorter turn, and the cap at 1
  // keeps rounding from making acos return NaN.
  const float d = std::fabs(glm::dot(from, to));
  const float angle = glm::degrees(2.0f * std::acos(std::fmin(d, 1.0f)));
  if (angle < 1e-4f) return;
  const float step = rotationStep_ * engine::Time::deltaTime();
  // At 180 degrees per second and a 0.02 s step the limit is 3.6 degrees: with 90 left f is 0.04,
  // with 2 left it is capped at 1 and lands on the target.
  const float f = std::fmin(1.0f, step / angle);
  t.setRotation(glm::slerp(from, to, f));
}

void EndgamePlayerMovement::CharacterMove() {
  engine::Body* body = playerRigidBody_.get();
  if (!body) return;
  engine::vec3 forward = gameObject().transform().forward();
  forward.y = 0.0f;
  body->velocity = forward * _currentStep * engine::Time::deltaTime();
}

void EndgamePlayerMovement::CharacterStop() {
  if (walking_) raiseRun(false);
  walking_ = false;
  if (PlayerAnimation* anim = playerAnimation_.get()) anim->PlayIdleAnim();
  if (engine::Body* body = playerRigidBody_.get()) body->velocity = engine::vec3(0.0f);
}

void EndgamePlayerMovement::CharacterMoveFollowPath(engine::SplinePath& path) {
  // Stays false during the tween, so fixedUpdate holds the body at zero velocity instead of
  // pushing against the move.
  canMove = false;
  _distance = 0.0f;
  path_.reset(&path);
  CharacterStop();
  pathMove_.kill();
  pathTurn_.kill();
  pathTurn_ = engine::tw::rotate(gameObject(), engine::eulerAnglesZXY(path.rotationAt(0.0f)), kPathTurnTime);
  engine::Ref<EndgamePlayerMovement> self(this);
  pathMove_ = engine::tw::move(gameObject(), path.pointAt(0.0f), kPathMoveTime).onComplete([self] {
    if (auto* m = self.get()) m->isMovingPath_ = true;
  });
}

void EndgamePlayerMovement::fixedUpdate() {
  if (isMovingPath_) {
    engine::SplinePath* path = path_.get();
    if (!path) {
      isMovingPath_ = false;
      canMove = true;
      return;
    }
    _distance += engine::Time::deltaTime() * kPathSpeed;
    engine::Transform& t = gameObject().transform();
    // Stop holds the end point when the last step overshoots: at 0.12 units a step, a path of 1
    // unit is passed at 1.08 on the ninth step.
    t.setPosition(path->pointAt(_distance, engine::EndOfPath::Stop));
    t.setRotation(path->rotationAt(_distance, engine::EndOfPath::Stop));
    if (_distance >= path->length()) {
      isMovingPath_ = false;
      canMove = true;
      path_.reset();
    }
    return;
  }
  if (IsMove() && canMove) {
    if (!walking_) {
      walking_ = true;
      if (PlayerAnimation* anim = playerAnimation_.get()) anim->PlayWalkAnim();
      raiseRun(true);
    }
    CharacterRotate();
    CharacterMove();
    return;
  }
  if (walking_) CharacterStop();
  else if (engine::Body* body = playerRigidBody_.get()) body->velocity = engine::vec3(0.0f);
}

// Frees the walk again in case onDisable cut a path move short, which leaves canMove false.
void EndgamePlayerMovement::onEnable() {
  if (auto* v = bodyCollider_.get()) v->setEnabled(true);
  path_.reset();
  canMove = true;
  isMovingPath_ = false;
  _distance = 0.0f;
}

void EndgamePlayerMovement::onDisable() {
  if (auto* v = bodyCollider_.get()) v->setEnabled(false);
  pathMove_.kill();
  pathTurn_.kill();
  CharacterStop();
}

}  // namespace petloom
