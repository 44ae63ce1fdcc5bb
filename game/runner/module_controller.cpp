/*
 * Drives one slot of the track, which is reused for one level module after another. Init picks the
 * road shape first and then places the fixed objects, the jump pad, the items and the monsters to
 * suit it; ResetModule takes the slot back to an empty straight road. The parts are linked through
 * Refs that may be empty, so each one is checked before use. The slot shares ownership of its
 * module, which the item and monster lists point into.
 */
#include "game/runner/module_controller.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "game/data/constants.h"
#include "game/runner/road_setup_hooks.h"

namespace petloom {
namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->setActive(on);
}

}  // namespace

engine::SplinePath* ModuleController::CurrentPath() const {
  auto* pc = pathController.get();
  return pc ? pc->CurrentPath() : nullptr;
}

engine::vec3 ModuleController::EndPosition() const {
  auto* p = CurrentPath();
  return p ? p->pointAt(p->length()) : transform().position();
}

engine::quat ModuleController::EndRotation() const {
  auto* p = CurrentPath();
  return p ? p->rotationAt(p->length()) : transform().rotation();
}

bool ModuleController::HasMonsters() const {
  auto* m = monsterOnRoadController.get();
  return m && m->HasMonsters();
}

void ModuleController::Init(std::int32_t id, std::shared_ptr<const ModuleSO> module) {
  planeID = id;
  moduleSO = std::move(module);
  // Returns before touching the path or the parts, so they stay as they were; only planeID and
  // moduleSO have changed.
  if (!moduleSO) {
    engine::Log::warnf("{}: no module for level module {}; the slot stays empty", gameObject().name(), id);
    return;
  }
  const ModuleSO& m = *moduleSO;
  // Must come before CurrentPath() is asked below, or the parts would be placed along the previous
  // shape.
  if (auto* pc = pathController.get()) pc->SetupPath(m.planeType);

  auto* part = staticObjectPart1.get();
  // A shapeless slot hides the fixed objects and the jump pad, but its items and monsters are
  // still set up further down.
  if (m.planeType == PlaneType::None) {
    if (part) part->gameObject().setActive(false);
    setActive(jumpPad, false);
  } else {
    engine::SplinePath* path = CurrentPath();
    if (part) {
      if (path) {
        // The constant is a share of the path length, so the part sits at the same relative spot
        // on short and long roads. Without a path it is still shown, where it last stood.
        const float d = path->length() * Constants::STATIC_OBJECT_PART_1_PATH_VALUE;
        part->transform().setPosition(path->pointAt(d));
        part->transform().setRotation(path->rotationAt(d));
      }
      part->gameObject().setActive(true);
      part->Setup(m);
    }
    if (auto* pad = jumpPad.get()) {
      if (m.hasJumpPad) {
        pad->setActive(true);
        if (path) {
          const float d = path->length() * Constants::STATIC_JUMPPAD_PATH_VALUE;
          pad->transform().setPosition(path->pointAt(d));
          pad->transform().setRotation(path->rotationAt(d));
        }
        ArmJumpPad(*pad, m.jumpDistance);
      } else {
        pad->setActive(false);
      }
    }
  }
  // Passes a pointer into the module rather than a copy, or null when the file had no such array.
  if (auto* items = dynamicObjectsController.get())
    items->SetupDynamicObjects(m.hasDynamicObjectDatas ? &m.dynamicObjectDatas : nullptr);
  if (auto* monsters = monsterOnRoadController.get())
    monsters->SetupMonsterOnRoads(m.hasMonsterOnRoadDatas ? &m.monsterOnRoadDatas : nullptr);
}

// Leaves moduleSO, the road shape and the fixed objects as they are; ResetModule does the full
// job.
void ModuleController::ClearPlaced() {
  if (auto* items = dynamicObjectsController.get()) items->ClearAllDynamicObject();
  if (auto* monsters = monsterOnRoadController.get()) monsters->ClearAllMonsters();
}

void ModuleController::ResetModule() {
  ClearPlaced();  // before the module goes: the lists point into it
  moduleSO.reset();
  planeID = 0;
  if (auto* pc = pathController.get()) pc->SetupPath(PlaneType::Straight);
  if (auto* part = staticObjectPart1.get()) part->gameObject().setActive(false);
  setActive(jumpPad, false);
}

}  // namespace petloom
