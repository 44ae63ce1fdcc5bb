#pragma once
// The obstacles: touching one knocks three items off the cart, rocks it and stuns the
// runner. Each is spent by its first hit and re-armed when it becomes active (a pooled
// copy when taken, a fixed one when its group shows it); the saw by its Init.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/game_events.h"
#include "game/core/pool_item.h"
#include "game/runner/road_items/stunning_obstacle.h"

namespace petloom {

class MoveX;

// Pooled (Barrier, BarrierSpin, Barrier2 keys) and in the fixed groups.
class Barrier : public ReArmedOnEnableObstacle<PoolItem> {
 public:
  AudioMainEvent collideSound{AudioMainEventType::Hit, true};

 protected:
  const AudioMainEvent& HitSound() const override { return collideSound; }
};

// Pooled (Pillar key) and in the fixed groups.
class Pillar : public ReArmedOnEnableObstacle<PoolItem> {
 public:
  AudioMainEvent collideAudio{AudioMainEventType::Hit, true};

 protected:
  const AudioMainEvent& HitSound() const override { return collideAudio; }
};

class Hammer : public ReArmedOnEnableObstacle<engine::Component> {
 public:
  AudioMainEvent collideSound{AudioMainEventType::Hit, true};

 protected:
  const AudioMainEvent& HitSound() const override { return collideSound; }
};

class PunchGlove : public ReArmedOnEnableObstacle<engine::Component> {
 public:
  AudioMainEvent collideAudio{AudioMainEventType::Hit, true};

 protected:
  const AudioMainEvent& HitSound() const override { return collideAudio; }
};

// The whole-road saw: slides across the road on its MoveX at a duration drawn anew
// at every set-up.
class Saw : public StunningObstacle<engine::Component> {
 public:
  AudioMainEvent collideAudio{AudioMainEventType::Hit, true};
  engine::vec2 moveDurationInterval{1.6f, 2.6f};
  engine::Ref<MoveX> moveX;

  // Stores a duration drawn uniformly from moveDurationInterval (gameplay random
  // stream) on the MoveX, for the motion of the next showing, and re-arms.
  void Init();

 protected:
  const AudioMainEvent& HitSound() const override { return collideAudio; }
};

}  // namespace petloom
