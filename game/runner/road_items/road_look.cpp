#include "game/runner/road_items/road_look.h"

#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace petloom::road_look {

engine::Color hex(unsigned rgb, float alpha) {
  return engine::Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha);
}

engine::GameObject& block(engine::World& w, engine::GameObject* parent, const std::string& name, const char* mesh,
                          engine::vec3 pos, engine::vec3 size, engine::Color color, engine::vec3 euler) {
  auto& o = w.create(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalEulerAngles(euler);
  o.transform().setLocalScale(size);
  recolour(o, mesh, color);
  return o;
}

void recolour(engine::GameObject& o, const char* mesh, engine::Color color) {
  engine::Material m;
  m.baseColor = color;
  auto* r = o.getComponent<engine::ModelRenderer>();
  if (!r) r = &o.addComponent<engine::ModelRenderer>();
  r->setMesh(mesh, m);
}

}  // namespace petloom::road_look
