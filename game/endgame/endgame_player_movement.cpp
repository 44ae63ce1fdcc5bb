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
  _joystick.reset(links.joystick);
  _gameCamera.reset(links.gameCamera);
  _playerAnimation.reset(links.playerAnimation);
  _playerRigidBody.reset(links.playerRigidBody);
  _bodyCollider.reset(links.bodyCollider);
  if (auto* v = _bodyCollider.get()) v->setEnabled(isActiveAndEnabled());
  _movementStep = links.movementStep;
  _buffMovementStep = links.buffMovementStep;
  _rotationStep = links.rotationStep;
  _currentStep = _movementStep;
}

engine::vec2 EndgamePlayerMovement::CharacterMoveDirection() const {
  if (engine::Joystick* stick = _joystick.get(); stick && stick->touched()) return stick->direction();
  if (glm::length(_scripted) > kStickDeadZone) return _scripted;
  engine::vec2 keys = engine::Input::directionKeys();
  const float len = glm::length(keys);
  return len > 1.0f ? keys / len : keys;
}

bool EndgamePlayerMovement::IsMove() const { return glm::length(CharacterMoveDirection()) > kStickDeadZone; }

void EndgamePlayerMovement::SetStep(bool buff) { _currentStep = buff ? _buffMovementStep : _movementStep; }

float EndgamePlayerMovement::CameraYaw() const {
  const engine::GameObject* cam = _gameCamera.get();
  return cam ? cam->transform().eulerAngles().y : 0.0f;
}

engine::quat EndgamePlayerMovement::ConvertDirToQuatByCam(engine::vec2 direction,
                                                          const engine::GameObject* characterCamera) {
  float yaw = engine::mathf::atan2Deg(direction.x, direction.y);
  if (characterCamera) yaw += characterCamera->transform().eulerAngles().y;
  return engine::eulerZXY(engine::vec3(0.0f, yaw, 0.0f));
}

void EndgamePlayerMovement::CharacterRotate() {
  engine::Transform& t = gameObject().transform();
  const engine::quat from = t.rotation();
  const engine::quat to = ConvertDirToQuatByCam(CharacterMoveDirection(), _gameCamera.get());
  const float d = std::fabs(glm::dot(from, to));
  const float angle = glm::degrees(2.0f * std::acos(std::fmin(d, 1.0f)));
  if (angle < 1e-4f) return;
  const float step = _rotationStep * engine::Time::deltaTime();
  const float f = std::fmin(1.0f, step / angle);
  t.setRotation(glm::slerp(from, to, f));
}

void EndgamePlayerMovement::CharacterMove() {
  engine::Body* body = _playerRigidBody.get();
  if (!body) return;
  engine::vec3 forward = gameObject().transform().forward();
  forward.y = 0.0f;
  body->velocity = forward * _currentStep * engine::Time::deltaTime();
}

void EndgamePlayerMovement::CharacterStop() {
  if (_walking) raiseRun(false);
  _walking = false;
  if (PlayerAnimation* anim = _playerAnimation.get()) anim->PlayIdleAnim();
  if (engine::Body* body = _playerRigidBody.get()) body->velocity = engine::vec3(0.0f);
}

void EndgamePlayerMovement::CharacterMoveFollowPath(engine::SplinePath& path) {
  _canMove = false;
  _distance = 0.0f;
  _path.reset(&path);
  CharacterStop();
  _pathMove.kill();
  _pathTurn.kill();
  _pathTurn = engine::tw::rotate(gameObject(), engine::eulerAnglesZXY(path.rotationAt(0.0f)), kPathTurnTime);
  engine::Ref<EndgamePlayerMovement> self(this);
  _pathMove = engine::tw::move(gameObject(), path.pointAt(0.0f), kPathMoveTime).onComplete([self] {
    if (auto* m = self.get()) m->_isMovingPath = true;
  });
}

void EndgamePlayerMovement::fixedUpdate() {
  if (_isMovingPath) {
    engine::SplinePath* path = _path.get();
    if (!path) {
      _isMovingPath = false;
      _canMove = true;
      return;
    }
    _distance += engine::Time::deltaTime() * kPathSpeed;
    engine::Transform& t = gameObject().transform();
    t.setPosition(path->pointAt(_distance, engine::EndOfPath::Stop));
    t.setRotation(path->rotationAt(_distance, engine::EndOfPath::Stop));
    if (_distance >= path->length()) {
      _isMovingPath = false;
      _canMove = true;
      _path.reset();
    }
    return;
  }
  if (IsMove() && _canMove) {
    if (!_walking) {
      _walking = true;
      if (PlayerAnimation* anim = _playerAnimation.get()) anim->PlayWalkAnim();
      raiseRun(true);
    }
    CharacterRotate();
    CharacterMove();
    return;
  }
  if (_walking) CharacterStop();
  else if (engine::Body* body = _playerRigidBody.get()) body->velocity = engine::vec3(0.0f);
}

void EndgamePlayerMovement::onEnable() {
  if (auto* v = _bodyCollider.get()) v->setEnabled(true);
  _path.reset();
  _canMove = true;
  _isMovingPath = false;
  _distance = 0.0f;
}

void EndgamePlayerMovement::onDisable() {
  if (auto* v = _bodyCollider.get()) v->setEnabled(false);
  _pathMove.kill();
  _pathTurn.kill();
  CharacterStop();
}

}  // namespace petloom
