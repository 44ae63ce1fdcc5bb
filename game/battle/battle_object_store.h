#pragma once
// Holds the battle scene's ObjectPool on the scene's root object, so the store lives
// and dies with the scene.
#include "engine/scene/component.h"
#include "game/battle/object_pool.h"

namespace petloom {

class BattleObjectStore : public engine::Component {
 public:
  ObjectPool pool;
  void onDestroy() override { pool.Clear(); }
};

}  // namespace petloom
