/*
 * Colours one badge by whether it is won, and builds the figures that get coloured.
 * BuildBadgeFigure stacks primitives under a new node; TakeMaterial later gathers the renderers
 * found under a badge, and Refresh sets their tint from the unlocked flag. The figure has to stand
 * under the badge before the renderers are taken, because Refresh takes them only once by itself.
 */
#include "game/meta/badges.h"

#include "engine/render/model_renderer.h"
#include "engine/scene/game_object.h"

namespace petloom {

namespace {

using engine::Color;
using engine::vec3;

Color shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

void Badges::TakeMaterial() {
  std::vector<engine::ModelRenderer*> found;
  gameObject().getComponentsInChildren(found, true);
  // A second call replaces the list instead of adding to it, so a rebuilt figure can be taken
  // again.
  material.clear();
  material.reserve(found.size());
  for (engine::ModelRenderer* r : found) material.emplace_back(r);
  materialTaken = true;
}

void Badges::Refresh() {
  if (!materialTaken) TakeMaterial();
  const Color tint = unlocked ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f);
  // The handles may outlive their renderers; one that is gone is passed over.
  for (auto& ref : material)
    if (engine::ModelRenderer* r = ref.get()) r->tint = tint;
}

engine::GameObject& BuildBadgeFigure(engine::World& w, engine::GameObject& parent, const BadgeLook& look) {
  auto& root = w.create("Figure", &parent);
  const Color main = look.color;
  const Color rim = shade(look.color, 0.6f);
  const Color gold(1.0f, 0.84f, 0.3f, 1.0f);
  // The ribbon above, two tails hanging behind the face.
  engine::spawnPrimitive(w, &root, "RibbonLeft", "box", vec3(-0.14f, 0.52f, 0.06f), vec3(0.16f, 0.46f, 0.03f),
                         shade(main, 0.8f), vec3(0, 0, -14));
  engine::spawnPrimitive(w, &root, "RibbonRight", "box", vec3(0.14f, 0.52f, 0.06f), vec3(0.16f, 0.46f, 0.03f),
                         shade(main, 0.8f), vec3(0, 0, 14));
  switch (look.shape) {
    case BadgeShape::Medal:
      engine::spawnPrimitive(w, &root, "Rim", "cylinder", vec3(0), vec3(0.9f, 0.1f, 0.9f), rim, vec3(90, 0, 0));
      // The layers step towards the viewer on -Z: rim at 0, face at -0.04, emblem at -0.08. At one
      // depth they would hide or cut into each other. The other shapes use the same steps.
      engine::spawnPrimitive(w, &root, "Face", "cylinder", vec3(0, 0, -0.04f), vec3(0.72f, 0.06f, 0.72f), main,
                             vec3(90, 0, 0));
      engine::spawnPrimitive(w, &root, "Emblem", "sphere", vec3(0, 0, -0.08f), vec3(0.26f, 0.26f, 0.08f), gold);
      break;
    case BadgeShape::Shield:
      engine::spawnPrimitive(w, &root, "Rim", "roundedbox", vec3(0, 0.1f, 0), vec3(0.8f, 0.6f, 0.1f), rim);
      // A square standing on its corner forms the shield's tip. Its diagonal is 0.57 * 1.414,
      // about 0.81, which matches the rim's width of 0.8; change one and the other has to follow.
      // The face does the same with 0.43 and 0.62.
      engine::spawnPrimitive(w, &root, "Point", "box", vec3(0, -0.2f, 0), vec3(0.57f, 0.57f, 0.1f), rim,
                             vec3(0, 0, 45));
      engine::spawnPrimitive(w, &root, "Face", "roundedbox", vec3(0, 0.08f, -0.04f), vec3(0.62f, 0.46f, 0.06f), main);
      engine::spawnPrimitive(w, &root, "FacePoint", "box", vec3(0, -0.16f, -0.04f), vec3(0.43f, 0.43f, 0.06f), main,
                             vec3(0, 0, 45));
      engine::spawnPrimitive(w, &root, "Emblem", "box", vec3(0, 0.02f, -0.08f), vec3(0.12f, 0.36f, 0.04f), gold);
      engine::spawnPrimitive(w, &root, "EmblemBar", "box", vec3(0, 0.06f, -0.08f), vec3(0.3f, 0.1f, 0.04f), gold);
      break;
    case BadgeShape::Gem:
      // Turned by 45 degrees the square becomes a diamond, about 0.93 from corner to corner.
      engine::spawnPrimitive(w, &root, "Rim", "box", vec3(0), vec3(0.66f, 0.66f, 0.1f), rim, vec3(0, 0, 45));
      engine::spawnPrimitive(w, &root, "Face", "box", vec3(0, 0, -0.04f), vec3(0.5f, 0.5f, 0.06f), main,
                             vec3(0, 0, 45));
      engine::spawnPrimitive(w, &root, "Emblem", "sphere", vec3(0, 0, -0.08f), vec3(0.22f, 0.22f, 0.1f), gold);
      break;
  }
  return root;
}

}  // namespace petloom
