/*
 * Lays module slots end to end, fills them from the level's module list and moves them on as the
 * runner reports completed paths. Init works in a fixed order: BuildModules fills the slots,
 * InitRunner collects their paths and hands the runner its callbacks, and InitEndgame places the
 * land. The slots form a ring whose first, last and current indices wrap at the slot count, while
 * _lastModuleID keeps counting through the level. The item mode and its change hook are static, so
 * a switch reaches one controller, the last one initialised.
 */
#include "game/runner/level_controller.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/path/spline_path.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/data/constants.h"

namespace petloom {

LevelController::LevelController() { runnerPaths_.reserve(32); }

ModuleController* LevelController::Module(int i) const {
  if (i < 0 || i >= SlotCount()) return nullptr;
  return _moduleLists[static_cast<std::size_t>(i)].get();
}

int LevelController::ModuleCount() const {
  return _currentLevelSO ? static_cast<int>(_currentLevelSO->moduleSOs.size()) : 0;
}

std::shared_ptr<const ModuleSO> LevelController::LevelModule(int id) const {
  if (!_currentLevelSO || id < 0 || id >= ModuleCount()) return nullptr;
  return _currentLevelSO->moduleSOs[static_cast<std::size_t>(id)];
}

void LevelController::Place(ModuleController& slot, engine::vec3 pos, engine::quat rot) {
  slot.transform().setPosition(pos);
  slot.transform().setRotation(rot);
}

// --- build ---

void LevelController::Init(std::shared_ptr<LevelSO> level) {
  if (!level) engine::Log::errorf("{}: no level asset to build; the track stays empty", gameObject().name());
  // A null level is stored as well: ModuleCount then gives 0, and the build switches off the slots
  // from the spawn offset on.
  _currentLevelSO = std::move(level);
  levelCompleted_ = false;
  noPathForRunner_ = false;
  // Set before BuildModules, because placing items reads this mode. Writing it directly also
  // avoids a switch on items left in the slots.
  _dynamicObjMode = DynamicObjectItemMode::Food;
  hookOwner_ = this;
  _onDynamicObjChange = [this] { ChangeDynamicObjectItemMode(); };
  BuildModules();
  InitRunner();
  InitEndgame();
}

void LevelController::MakeSlots(int n) {
  engine::GameObject* holder = moduleHolder.get();
  if (!holder) holder = &gameObject();
  if (!engine::World::hasTemplate(moduleControllerTemplate)) {
    engine::Log::errorf("{}: module template \"{}\" is not registered; no module slots", gameObject().name(),
                        moduleControllerTemplate);
    return;
  }
  _moduleLists.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    engine::GameObject* obj = gameObject().world().instantiate(moduleControllerTemplate, holder);
    ModuleController* slot = obj ? obj->getComponent<ModuleController>() : nullptr;
    if (!slot) {
      engine::Log::errorf("{}: module template \"{}\" has no ModuleController; slots stop at {}",
                          gameObject().name(), moduleControllerTemplate, i);
      if (obj) gameObject().world().destroy(*obj);
      return;
    }
    obj->setName("Module " + std::to_string(i));
    // The new slot is not in the list yet, so back() is the slot before it.
    if (i == 0) Place(*slot, engine::vec3(0.0f), engine::quat(1, 0, 0, 0));
    else Place(*slot, _moduleLists.back()->EndPosition(), _moduleLists.back()->EndRotation());
    _moduleLists.emplace_back(slot);
  }
}

void LevelController::BuildModules() {
  const int n = platformNumberTarget;
  // Slots are made only while the list is empty. Later levels reuse them, so a changed
  // platformNumberTarget has no effect once they exist.
  if (_moduleLists.empty() && n > 0) MakeSlots(n);
  const int count = SlotCount();
  if (count == 0) {
    engine::Log::errorf("{}: no module slots (platformNumberTarget {}); nothing to run", gameObject().name(), n);
    return;
  }
  int s = playerSpawnOffsetPlatform;
  if (s < 0 || s >= count) {
    const int clamped = std::clamp(s, 0, count - 1);
    engine::Log::warnf("{}: playerSpawnOffsetPlatform {} must be from 0 to {}; using {}", gameObject().name(), s,
                       count - 1, clamped);
    s = clamped;
  }
  spawnOffset_ = s;
  _firstModuleIndex = 0;
  _lastModuleIndex = count - 1;
  _currentModuleIndex = s;
  _lastModuleID = 0;
  const int modules = ModuleCount();
  // Slots before the spawn offset get no module here. With 4 slots, offset 2 and 10 modules, slots
  // 2 and 3 receive modules 0 and 1.
  for (int i = s; i < count; ++i) {
    ModuleController& slot = *_moduleLists[static_cast<std::size_t>(i)];
    if (_lastModuleID < modules) {
      slot.gameObject().setActive(true);
      slot.Init(_lastModuleID, LevelModule(_lastModuleID));
      if (i == 0) Place(slot, engine::vec3(0.0f), engine::quat(1, 0, 0, 0));
      else {
        ModuleController& prev = *_moduleLists[static_cast<std::size_t>(i - 1)];
        Place(slot, prev.EndPosition(), prev.EndRotation());
      }
    } else {
      slot.gameObject().setActive(false);
    }
    // Not raised after the last slot, so it ends as that slot's module number (1 in the example
    // above). Recycling raises it before use and so continues with module 2.
    if (i != count - 1) ++_lastModuleID;
  }
}

void LevelController::InitRunner() {
  runnerPaths_.clear();
  const int modules = ModuleCount();
  for (int i = spawnOffset_; i < SlotCount(); ++i) {
    if (i > modules) continue;
    ModuleController& slot = *_moduleLists[static_cast<std::size_t>(i)];
    if (!slot.moduleSO) continue;  // only with S = 0 and an empty level
    if (auto* path = slot.CurrentPath()) runnerPaths_.push_back(path);
  }
  LevelRunner* runner = playerCartController.get();
  if (runnerPaths_.empty()) {
    // Only remembered here; StartRun ends the level, so the endgame is not triggered in the middle
    // of Init.
    noPathForRunner_ = true;
    engine::Log::errorf("{}: level \"{}\" ({} modules, spawn offset {}) gives the runner no path; the level ends "
                        "when the run starts",
                        gameObject().name(), _currentLevelSO ? _currentLevelSO->id : std::string("none"), modules,
                        spawnOffset_);
    return;
  }
  if (!runner) {
    // Init runs for each level, so the flag keeps this warning to one per controller.
    if (!warnedNoRunner_) engine::Log::warnf("{}: no runner linked; the paths are not run", gameObject().name());
    warnedNoRunner_ = true;
    return;
  }
  // The choice is fixed when the callbacks are handed over; changing isRecycling later does not
  // swap them until the next Init. They capture `this`, so the controller must outlive their use.
  std::function<void()> onModule;
  if (isRecycling) onModule = [this] { OnCompleteRecyclingModule(); };
  else onModule = [this] { OnCompleteNonRecyclingModule(); };
  runner->Init(runnerPaths_, std::move(onModule), [this] { OnCompleteLevel(); });
}

void LevelController::InitEndgame() {
  LevelEndgame* endgame = endgameController.get();
  if (!endgame) {
    if (!warnedNoEndgame_) engine::Log::warnf("{}: no endgame land linked; skipping its placement", gameObject().name());
    warnedNoEndgame_ = true;
    return;
  }
  const engine::vec3 pos = _currentLevelSO ? _currentLevelSO->endgamePosition : engine::vec3(0.0f);
  const engine::quat rot = _currentLevelSO ? _currentLevelSO->endgameRotation : engine::quat(1, 0, 0, 0);
  auto& land = endgame->LandTransform();
  // The first module sits in slot S, so the land is moved on by S module lengths along world z:
  // two lengths for S = 2. The land's own rotation does not turn this shift.
  land.setPosition(pos + engine::vec3(0, 0, 1) * Constants::MODULE_LENGTH * static_cast<float>(spawnOffset_));
  land.setRotation(rot);
  if (LevelRunner* runner = playerCartController.get()) endgame->InitEndgame(*runner);
}

void LevelController::StartRun() {
  if (noPathForRunner_) {
    engine::Log::warnf("{}: the level has no path to run; ending it", gameObject().name());
    OnCompleteLevel();
    return;
  }
  if (LevelRunner* runner = playerCartController.get()) runner->StartRun();
}

// --- item mode ---

void LevelController::ChangeDynamicItemMode(DynamicObjectItemMode mode) {
  if (mode == _dynamicObjMode) return;
  _dynamicObjMode = mode;
  // The hook is empty before the first Init and after its owner is destroyed; the mode is stored
  // all the same.
  if (_onDynamicObjChange) _onDynamicObjChange();
}

void LevelController::ChangeDynamicObjectItemMode() {
  const int count = SlotCount();
  // Without recycling, lower indices are slots already passed. With recycling the ring wraps, so a
  // lower index may lie ahead and all slots are visited.
  const int from = isRecycling ? 0 : _currentModuleIndex;
  for (int i = std::max(from, 0); i < count; ++i)
    if (auto* slot = _moduleLists[static_cast<std::size_t>(i)].get())
      if (auto* items = slot->dynamicObjectsController.get()) items->SwitchToItemMode();
}

// --- following pet ---

bool LevelController::CanPlayerPetShoot() const {
  const int count = SlotCount();
  if (count == 0) return false;
  const ModuleController* current = Module(_currentModuleIndex);
  // Wraps at the end of the ring; with a single slot, the next one is the current one.
  const ModuleController* next = Module((_currentModuleIndex + 1) % count);
  return (current && current->HasMonsters()) || (next && next->HasMonsters());
}

void LevelController::PlayerPetFollowShoot() {
  LevelRunner* runner = playerCartController.get();
  if (!runner || !runner->HasPetFollow()) return;
  if (CanPlayerPetShoot()) runner->PetDoAttack();
  else runner->PetDoMove();
}

// --- completion ---

void LevelController::OnCompleteNonRecyclingModule() {
  const int count = SlotCount();
  if (count == 0) return;
  // Hides the first slot, not the one just completed. Both indices advance together, so the hidden
  // slot trails by S: with 4 slots and S = 2, the first call hides slot 0 while current goes from
  // 2 to 3.
  if (auto* passed = Module(_firstModuleIndex)) passed->gameObject().setActive(false);
  _firstModuleIndex = (_firstModuleIndex + 1) % count;
  _currentModuleIndex = (_currentModuleIndex + 1) % count;
  PlayerPetFollowShoot();
}

void LevelController::OnCompleteRecyclingModule() {
  const int count = SlotCount();
  if (count == 0) return;
  ModuleController* moved = Module(_firstModuleIndex);
  ModuleController* last = Module(_lastModuleIndex);
  // Placed before the indices change, while `last` is still the end of the track. A lone slot is
  // its own last and stays where it is.
  if (moved && last && moved != last) Place(*moved, last->EndPosition(), last->EndRotation());
  // Must come before the first index advances. With 4 slots, slot 0 becomes the last and slot 1
  // the first.
  _lastModuleIndex = _firstModuleIndex;
  _firstModuleIndex = (_firstModuleIndex + 1) % count;
  _currentModuleIndex = (_currentModuleIndex + 1) % count;
  // Counts on past the level's end, and slots without a module are then switched off. With 5
  // modules, 4 slots and S = 2, the build ends at 1, three calls place modules 2 to 4, and the
  // fourth hides its slot.
  ++_lastModuleID;
  if (moved) {
    if (_lastModuleID < ModuleCount()) {
      moved->gameObject().setActive(true);
      // Items and monsters of the module passed go back before the next one is placed.
      moved->ClearPlaced();
      moved->Init(_lastModuleID, LevelModule(_lastModuleID));
      // The runner's queue was filled at Init, so each refilled slot has to add its path for the
      // run to go on.
      if (LevelRunner* runner = playerCartController.get())
        if (auto* path = moved->CurrentPath()) runner->AddNewdPath(path);
    } else {
      moved->gameObject().setActive(false);
    }
  }
  PlayerPetFollowShoot();
}

void LevelController::OnCompleteLevel() {
  // Both the runner's callback and StartRun on a level without a path lead here; the flag lets the
  // endgame begin once per level.
  if (levelCompleted_) return;
  levelCompleted_ = true;
  AdvancedObserver::TriggerEvent(IngameEvent(IngameEventType::StartEndgame));
  if (LevelEndgame* endgame = endgameController.get()) endgame->PreStartEndgame();
  else engine::Log::warnf("{}: no endgame land linked; skipping the arrival", gameObject().name());
  if (LevelRunner* runner = playerCartController.get())
    if (runner->HasPetFollow()) runner->PetDoIdle();
}

// --- reset ---

void LevelController::Reset() {
  // The slots, their order and the static item mode stay as they are; the next Init sets the
  // indices and the mode afresh.
  if (LevelRunner* runner = playerCartController.get()) runner->Reset();
  for (auto& ref : _moduleLists)
    if (auto* slot = ref.get()) slot->ResetModule();
  levelCompleted_ = false;
  noPathForRunner_ = false;
}

void LevelController::onDestroy() {
  // Another controller may have taken the hook through its own Init, and clearing it then would
  // cut that one off. The owner must clear it, because the hook captures `this`.
  if (hookOwner_ != this) return;
  hookOwner_ = nullptr;
  _onDynamicObjChange = nullptr;
}

}  // namespace petloom
