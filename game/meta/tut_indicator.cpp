/*
 * Stretches a flat textured strip between two objects, frame by frame, and builds the scene
 * objects for it. BuildTutArrow hangs the strip that carries the mesh under an outer object that
 * carries the component. Step moves, turns and lengthens the outer object, so the strip's own lift
 * and width are kept. The arrow comes back inactive with neither end set, so the caller fills in
 * both ends and activates it.
 */
#include "game/meta/tut_indicator.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/render/model_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace petloom {

void TutIndicator::Step() {
  engine::GameObject* player = playerTransform.get();
  engine::GameObject* target = tutTransform.get();
  engine::ModelRenderer* mesh = meshRenderer.get();
  if (!player || !target) {
    if (mesh) mesh->visible = false;
    return;
  }
  const engine::vec3 from = player->transform().position();
  const engine::vec3 to = target->transform().position();
  const engine::vec3 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // When the ends coincide the zero direction makes the cross product below zero too, so the last
  // rotation stays.
  const engine::vec3 n = length <= 0.00001f ? engine::vec3(0.0f) : d / length;
  engine::Transform& t = gameObject().transform();
  t.setPosition((from + to) * 0.5f);
  const engine::vec3 up = target->transform().up();
  // With n = (1, 0, 0) and up = (0, 1, 0) this gives (0, 0, 1). It is also zero when the line runs
  // along the target's up, which leaves no direction to turn to.
  const engine::vec3 forward(n.y * up.z - n.z * up.y, n.z * up.x - n.x * up.z, n.x * up.y - n.y * up.x);
  if (forward.x != 0.0f || forward.y != 0.0f || forward.z != 0.0f)
    t.setRotation(engine::mathf::lookRotation(forward, up));
  engine::vec3 scale = t.localScale();
  scale.x = length;
  t.setLocalScale(scale);
  if (mesh) {
    mesh->visible = true;
    mesh->material().tiling = engine::vec2(length, 1.0f);
    mesh->material().offset = engine::vec2(_offsetValue, 0.0f);
  }
  _offsetValue -= engine::Time::fixedDeltaTime() * offsetTillingSpeed;
  // -200 is a whole number of texture repeats, so the jump back to 0 shifts the stripes by less
  // than one step's scroll. At speed 1.5 it comes after about 133 seconds.
  if (_offsetValue < OFFSET_RESTART_BELOW) _offsetValue = 0.0f;
}

namespace {

engine::TextureId stripes() {
  static engine::Renderer* madeFor = nullptr;
  static engine::TextureId made;
  engine::RenderWorld* rw = engine::RenderWorld::current();
  engine::Renderer* r = rw ? rw->renderer() : nullptr;
  if (!r) return {};
  // A missing renderer is not remembered, so a later call tries again; a different renderer gets a
  // texture of its own.
  if (r == madeFor) return made;
  constexpr int kSize = 64;
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // A chevron pointing along +u: bright where the V's band passes, soft elsewhere.
      const float v = std::fabs((y + 0.5f) / kSize - 0.5f);
      const float u = (x + 0.5f) / kSize;
      // The added 1 keeps the value positive: u = 0.1 and v = 0.4 give 0.7, which is outside the
      // band.
      const float band = std::fmod(u - v + 1.0f, 1.0f);
      const bool on = band < 0.45f;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = 255;
      p[1] = on ? 255 : 214;
      p[2] = on ? 255 : 90;
      p[3] = on ? 255 : 150;
    }
  made = r->createTexture(kSize, kSize, px.data());
  madeFor = r;
  return made;
}

}  // namespace

engine::ModelRenderer& BuildTutArrow(engine::World& w, engine::GameObject& parent, TutIndicator*& out) {
  auto& o = w.create("TutIndicator", &parent);
  auto& strip = w.create("Strip", &o);
  strip.transform().setLocalPosition(engine::vec3(0.0f, 0.12f, 0.0f));  // over the floor and the pads
  strip.transform().setLocalScale(engine::vec3(1.0f, 1.0f, 0.9f));
  auto& mesh = strip.addComponent<engine::ModelRenderer>();
  engine::Material m;
  m.baseColor = engine::Color(1.0f, 0.85f, 0.25f, 0.9f);
  m.texture = stripes();
  mesh.setMesh("plane", m);
  mesh.castShadow = false;
  out = &o.addComponent<TutIndicator>();
  out->meshRenderer.reset(&mesh);
  o.setActive(false);
  return mesh;
}

}  // namespace petloom
