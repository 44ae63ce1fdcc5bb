#pragma once
// The fixed objects at the middle of a module: a group for each half of the road
// and one across the whole road. Each group shows at most one prepared object.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/runner/level_so.h"

namespace engine {
class GameObject;
}

namespace petloom {

class StaticObjectGroup {
 public:
  engine::Ref<engine::GameObject> barrier, spinBarrier, pillar, barrier2, hammer, punchGlove, gateFood, gateDamage,
      gateHealth;

  // None hides all; one of the nine kinds hides all and shows that one; Booster
  // changes nothing.
  void SetStaticObject(StaticObject kind);
  void HideAll();
  // The prepared object of a kind; none for None, Booster and unknown values.
  engine::GameObject* ObjectOf(StaticObject kind) const;
};

class StaticObjectGroupAllRoad {
 public:
  engine::Ref<engine::GameObject> sawHolder, barrierChop, barrierSpin, gateFood, gateWeapon, gateHealth;
  engine::Ref<engine::GameObject> saw;  // inside sawHolder

  // None hides all; Saw shows the saw holder and re-arms the saw; the others show
  // their object (GateDamage shows gateWeapon).
  void SetStaticObject(StaticObjectFullRoad kind);
  void HideAll();
  engine::GameObject* ObjectOf(StaticObjectFullRoad kind) const;
};

class StaticObjectPart : public engine::Component {
 public:
  StaticObjectGroup staticGroupLeft;
  StaticObjectGroup staticGroupRight;
  StaticObjectGroupAllRoad staticGroupAllRoad;
  engine::Ref<engine::GameObject> groupLeftNode, groupRightNode, groupAllRoadNode;

  // Shows the module's fixed objects (the whole-road one replaces both halves).
  void Setup(const ModuleSO& module);
};

}  // namespace petloom
