#pragma once
// Builds a runner level: a chain of N module slots (made once per scene), the
// first level module in slot S, the chain of road paths handed to the runner, the
// endgame land placed after the track. Advances through the slots as the runner
// completes paths (moving passed slots ahead when recycling), switches the kind
// of item the road offers when a gate asks, and resets everything for the next level.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/gameplay_links.h"
#include "game/runner/level_links.h"
#include "game/runner/level_so.h"
#include "game/runner/module_controller.h"

namespace engine {
class SplinePath;
}

namespace petloom {

class LevelController : public engine::Component, public ILevelController {
 public:
  std::int32_t platformNumberTarget = 4;       // N
  std::int32_t playerSpawnOffsetPlatform = 2;  // S
  bool isRecycling = false;
  engine::Ref<engine::GameObject> moduleHolder;
  // The runner (its PlayerController), not the cart: it runs the paths the level builds.
  ComponentLink<LevelRunner> playerCartController;
  ComponentLink<LevelEndgame> endgameController;
  // Engine template the slots are made from.
  std::string moduleControllerTemplate = "tpl.module_slot";

  LevelController();

  // --- ILevelController ---
  engine::GameObject& LevelObject() override { return gameObject(); }
  void Init(std::shared_ptr<LevelSO> level) override;
  void ResetLevel() override { Reset(); }
  void StartRun() override;
  void StartPetFollow() override { PlayerPetFollowShoot(); }

  void Reset();

  // The road's item kind (read when items are placed) and its switch (gates).
  static DynamicObjectItemMode DynamicObjectMode() { return _dynamicObjMode; }
  static void ChangeDynamicItemMode(DynamicObjectItemMode mode);
  // Re-places the uncollected cart items of the current and later slots (all
  // slots when recycling) as the current mode's kind.
  void ChangeDynamicObjectItemMode();

  bool CanPlayerPetShoot() const;
  void PlayerPetFollowShoot();

  // Runner callbacks.
  void OnCompleteRecyclingModule();
  void OnCompleteNonRecyclingModule();
  void OnCompleteLevel();

  // Inspection (tests, the content checker).
  const std::vector<engine::Ref<ModuleController>>& Modules() const { return _moduleLists; }
  ModuleController* Module(int i) const;
  const std::vector<engine::SplinePath*>& RunnerPaths() const { return runnerPaths_; }
  int FirstModuleIndex() const { return _firstModuleIndex; }
  int LastModuleIndex() const { return _lastModuleIndex; }
  int CurrentModuleIndex() const { return _currentModuleIndex; }
  int LastModuleID() const { return _lastModuleID; }
  const std::shared_ptr<LevelSO>& CurrentLevel() const { return _currentLevelSO; }

  void onDestroy() override;

 private:
  int SlotCount() const { return static_cast<int>(_moduleLists.size()); }
  int ModuleCount() const;
  std::shared_ptr<const ModuleSO> LevelModule(int id) const;
  void BuildModules();
  void MakeSlots(int n);
  void InitRunner();
  void InitEndgame();
  static void Place(ModuleController& slot, engine::vec3 pos, engine::quat rot);

  std::vector<engine::Ref<ModuleController>> _moduleLists;
  std::shared_ptr<LevelSO> _currentLevelSO;
  std::vector<engine::SplinePath*> runnerPaths_;
  int _firstModuleIndex = 0;
  int _lastModuleIndex = 0;
  int _currentModuleIndex = 0;
  int _lastModuleID = 0;
  int spawnOffset_ = 0;  // S as used by the last build (clamped below N)
  bool levelCompleted_ = false;
  bool noPathForRunner_ = false;
  bool warnedNoEndgame_ = false;
  bool warnedNoRunner_ = false;

  static inline DynamicObjectItemMode _dynamicObjMode = DynamicObjectItemMode::Food;
  static inline std::function<void()> _onDynamicObjChange;
  static inline LevelController* hookOwner_ = nullptr;
};

}  // namespace petloom
