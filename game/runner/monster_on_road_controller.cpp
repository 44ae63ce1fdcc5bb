/*
 * Fills one module slot with pooled monsters from level data and later hands them back. The list
 * built by setup is what clearing walks, so each placed copy must be entered in it.
 */
#include "game/runner/monster_on_road_controller.h"

#include "engine/scene/game_object.h"
#include "game/core/object_pools.h"
#include "game/runner/road_setup_hooks.h"

namespace petloom {

MonsterOnRoadController::MonsterOnRoadController() { monsterOnRoadList.reserve(16); }

void MonsterOnRoadController::SetupMonsterOnRoads(const std::vector<MonsterOnRoadData>* datas) {
  _monsterOnRoadDatas = datas;
  if (!datas || datas->empty()) return;
  auto* pool = SingletonMonsterOnRoadPool::Instance();
  if (!pool) return;
  for (const MonsterOnRoadData& d : *datas) {
    PoolItem* m = pool->GetItemFromPool(d.monsterOnRoadType);
    // An entry the pool cannot serve is skipped; the rest are still placed.
    if (!m) continue;
    m->GetItemFromPool(dynamicObjectHolder.get());
    auto& t = m->gameObject().transform();
    t.setLocalPosition(d.monsterLocalPos);
    t.setLocalRotation(d.monsterLocalRotation);
    t.setLocalScale(d.monsterLocalScale);
    monsterOnRoadList.emplace_back(m);
    // Arming comes last, when the copy already has its holder and final local transform.
    ArmMonster(*m);
  }
}

void MonsterOnRoadController::ClearAllMonsters() {
  engine::GameObject* holder = dynamicObjectHolder.get();
  for (auto& ref : monsterOnRoadList) {
    PoolItem* m = ref.get();
    // A copy already returned, or since moved under another parent, is left alone.
    if (m && m->IsInUsed() && m->gameObject().parent() == holder) m->ReturnItemToPool();
  }
  monsterOnRoadList.clear();
}

}  // namespace petloom
