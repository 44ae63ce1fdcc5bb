#include "game/battle/battle_world_label.h"

#include "engine/camera/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace petloom {

namespace {
bool projectToMainCamera(engine::vec3 world, engine::vec2& px) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::vec3 s = cam->worldToScreenPoint(world);
  if (s.z <= 0.0f) return false;
  px = engine::vec2(s.x, s.y);
  return true;
}
}  // namespace

engine::GameObject& BattleWorldPanel(engine::World& w, engine::GameObject& parent, const char* name,
                                     engine::vec2 size, float unitScale, int sortingOrder) {
  auto& panel = w.create(name, &parent);
  auto& canvas = panel.addComponent<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::World;
  canvas.worldSize = size;
  canvas.unitScale = unitScale;
  canvas.sortingOrder = sortingOrder;
  canvas.projector = &projectToMainCamera;
  panel.addComponent<engine::RectNode>().stretch();
  return panel;
}

}  // namespace petloom
