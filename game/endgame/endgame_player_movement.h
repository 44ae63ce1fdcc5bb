#pragma once
// The free walk on the land (on the runner). Every fixed step:
//   on a path: the distance grows by 6 units per second; the character stands at the
//     path's point there, turned to its rotation; at the path's end the walk is free again;
//   else, with the stick touched (or a direction key held) and moving allowed: the walk
//     animation starts (with the Run sound) the first time, the character turns toward
//     the stick's heading by at most rotationStep degrees per second and the cart's
//     simulated body moves forward;
//   else the character stops (Run sound off, idle animation, velocity zero).
// Heading: yaw = atan2(dir.x, dir.y) + the camera's yaw (0 without a camera).
// Speed: velocity = forward x current step x frame time, and inside a fixed step the
// frame time is the fixed step (0.02 s), so a step of 500 walks 10 units per second.
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"

namespace engine {
class Body;
class GameObject;
class Joystick;
class SplinePath;
class Volume;
}  // namespace engine

namespace petloom {

class PlayerAnimation;

class EndgamePlayerMovement : public engine::Component {
 public:
  struct Links {
    engine::Joystick* joystick = nullptr;      // none: the direction keys only
    engine::GameObject* gameCamera = nullptr;  // its yaw turns the stick's heading
    PlayerAnimation* playerAnimation = nullptr;
    engine::Body* playerRigidBody = nullptr;   // on the object that walks
    engine::Volume* bodyCollider = nullptr;    // solid; on only while the walk is
    float movementStep = 10.0f;
    float buffMovementStep = 30.0f;
    float rotationStep = 180.0f;  // degrees per second
  };
  void Connect(const Links& links);

  bool IsMove() const;
  bool IsMovingPath() const { return isMovingPath_; }
  bool CanMove() const { return canMove; }
  // The stick's direction, or the direction keys when the stick is not touched.
  engine::vec2 CharacterMoveDirection() const;
  void SetStep(bool buff);
  float CurrentStep() const { return _currentStep; }
  void CharacterRotate();
  void CharacterMove();
  void CharacterMoveFollowPath(engine::SplinePath& path);
  void CharacterStop();
  // Camera-relative heading of a stick direction.
  static engine::quat ConvertDirToQuatByCam(engine::vec2 direction, const engine::GameObject* characterCamera);

  // The yaw (degrees) the stick's heading is turned by.
  float CameraYaw() const;
  // Drives the walk as a held stick would (the bot, tests); zero releases it.
  void SetScriptedDirection(engine::vec2 dir) { scripted_ = dir; }

  void fixedUpdate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Ref<engine::Joystick> joystick_;
  engine::Ref<engine::GameObject> gameCamera_;
  engine::Ref<PlayerAnimation> playerAnimation_;
  engine::Ref<engine::Body> playerRigidBody_;
  engine::Ref<engine::Volume> bodyCollider_;
  float movementStep_ = 10.0f;
  float buffMovementStep_ = 30.0f;
  float rotationStep_ = 180.0f;
  float _currentStep = 10.0f;
  bool canMove = true;
  bool isMovingPath_ = false;
  bool walking_ = false;  // walk animation playing
  float _distance = 0.0f;
  engine::Ref<engine::SplinePath> path_;
  engine::vec2 scripted_{0.0f};
  engine::Tween pathMove_, pathTurn_;
};

}  // namespace petloom
