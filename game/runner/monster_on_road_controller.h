#pragma once
// The pooled monsters placed on one module slot. A monster that died stays listed
// (inactive, still taken) until the slot is cleared.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/pool_item.h"
#include "game/runner/level_so.h"

namespace petloom {

class MonsterOnRoadController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> dynamicObjectHolder;
  std::vector<engine::Ref<PoolItem>> monsterOnRoadList;

  MonsterOnRoadController();

  // Places a monster for every entry, appending to the list (nothing when null).
  void SetupMonsterOnRoads(const std::vector<MonsterOnRoadData>* datas);
  // Gives back every listed monster still under this slot and empties the list.
  void ClearAllMonsters();
  bool HasMonsters() const { return !monsterOnRoadList.empty(); }

 private:
  const std::vector<MonsterOnRoadData>* _monsterOnRoadDatas = nullptr;
};

}  // namespace petloom
