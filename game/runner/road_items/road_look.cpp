/*
 * Wraps the engine's primitive spawning and material set-up so that builders can place coloured
 * shapes in one call.
 */
#include "game/runner/road_items/road_look.h"

#include "engine/render/color_parse.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom::road_look {

engine::Color hex(unsigned rgb, float alpha) { return engine::hexColor(rgb, alpha); }

engine::GameObject& block(engine::World& w, engine::GameObject* parent, const std::string& name, const char* mesh,
                          engine::vec3 pos, engine::vec3 size, engine::Color color, engine::vec3 euler) {
  return engine::spawnPrimitive(w, parent, name, mesh, pos, size, color, euler, true);
}

void recolour(engine::GameObject& o, const char* mesh, engine::Color color) {
  // Starts from a default material with just the colour set; nothing is copied from the object's
  // earlier material.
  engine::Material m;
  m.baseColor = color;
  auto* r = o.getComponent<engine::ModelRenderer>();
  if (!r) r = &o.addComponent<engine::ModelRenderer>();
  // The caller has to name the mesh, since it is set together with the material.
  r->setMesh(mesh, m);
}

}  // namespace petloom::road_look
