#pragma once
// How the module set-up re-arms the things it places. The classes of the road
// items, monsters, saw and jump pad are wired in here (one line each) where the
// runner's parts are registered; until a hook is set, any component implementing
// RoadArmable on the object is used (the placeholder pickups do).
#include <functional>

namespace engine {
class GameObject;
}

namespace petloom {

class PoolItem;

// Implemented by objects that can be put back to their fresh road state.
class RoadArmable {
 public:
  virtual ~RoadArmable() = default;
  // `value` is the module's jump distance for a jump pad, else unused.
  virtual void ArmOnRoad(float value) = 0;
};

struct RoadSetupHooks {
  std::function<void(PoolItem&)> initCartItemOnRoad;         // CartItem.InitOnRoad
  std::function<void(PoolItem&)> initMonsterOnRoad;          // MonsterOnRoad.InitOnRoad
  std::function<void(engine::GameObject& saw)> initSaw;      // Saw.Init
  std::function<void(engine::GameObject& pad, float)> initJumpPad;  // JumpPad.Init(moduleJump)
};

RoadSetupHooks& roadSetupHooks();

void ArmCartItem(PoolItem& item);
void ArmMonster(PoolItem& monster);
void ArmSaw(engine::GameObject& saw);
void ArmJumpPad(engine::GameObject& pad, float moduleJump);

}  // namespace petloom
