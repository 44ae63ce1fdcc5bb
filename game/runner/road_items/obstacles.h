#pragma once
// The obstacles: touching one knocks three items off the cart, rocks it and stuns the
// runner. Each is spent by its first hit and re-armed when it becomes active (a pooled
// copy when taken, a fixed one when its group shows it); the saw by its Init.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/game_events.h"
#include "game/core/pool_item.h"
#include "game/runner/contact_interfaces.h"

namespace engine {
class GameObject;
}

namespace petloom {

class MoveX;

inline constexpr float kDefaultStunTime = 5.0f;

// Pooled (Barrier, BarrierSpin, Barrier2 keys) and in the fixed groups.
class Barrier : public PoolItem, public IPlayerCartInteracable {
 public:
  AudioMainEvent collideSound{AudioMainEventType::Hit, true};
  float stunTime = kDefaultStunTime;
  bool _hasCollide = false;

  void onEnable() override { _hasCollide = false; }
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

// Pooled (Pillar key) and in the fixed groups.
class Pillar : public PoolItem, public IPlayerCartInteracable {
 public:
  AudioMainEvent collideAudio{AudioMainEventType::Hit, true};
  float stunTime = kDefaultStunTime;
  bool _hasCollide = false;

  void onEnable() override { _hasCollide = false; }
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

class Hammer : public engine::Component, public IPlayerCartInteracable {
 public:
  AudioMainEvent collideSound{AudioMainEventType::Hit, true};
  float stunTime = kDefaultStunTime;
  bool _hasCollide = false;

  void onEnable() override { _hasCollide = false; }
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

class PunchGlove : public engine::Component, public IPlayerCartInteracable {
 public:
  AudioMainEvent collideAudio{AudioMainEventType::Hit, true};
  float stunTime = kDefaultStunTime;
  bool _hasCollide = false;

  void onEnable() override { _hasCollide = false; }
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

// The whole-road saw: slides across the road on its MoveX at a duration drawn anew
// at every set-up.
class Saw : public engine::Component, public IPlayerCartInteracable {
 public:
  AudioMainEvent collideAudio{AudioMainEventType::Hit, true};
  engine::vec2 moveDurationInterval{1.6f, 2.6f};
  float stunTime = kDefaultStunTime;
  engine::Ref<MoveX> moveX;
  bool _hasCollide = false;

  // Stores a duration drawn uniformly from moveDurationInterval (gameplay random
  // stream) on the MoveX, for the motion of the next showing, and re-arms.
  void Init();
  void OnCollideWithPlayerCart(PlayerController& cart) override;
};

}  // namespace petloom
