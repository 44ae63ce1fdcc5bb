/*
 * Paints a floor texture for each palette on the CPU and keeps the results in one static list
 * handed out by reference. ArenaFloors makes painted or tint-only floors depending on whether a
 * renderer is present, and rebuilds the list once if one turns up later.
 */
#include "game/battle/battle_arena.h"

#include <cmath>
#include <cstdint>

#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace petloom {

namespace {

struct Palette {
  std::uint32_t ground, ring, tile;
};
// Meadow, tide pool and ember ground.
constexpr Palette kPalettes[] = {{0x8fd16a, 0xf4f1e8, 0x79bd58}, {0x6cc3e0, 0xf2f7fb, 0x4fa8cc}, {0xe0a35f, 0xfff1dc, 0xc98945}};

void put(std::vector<std::uint8_t>& px, int i, std::uint32_t rgb) {
  px[i * 4 + 0] = static_cast<std::uint8_t>(rgb >> 16);
  px[i * 4 + 1] = static_cast<std::uint8_t>(rgb >> 8);
  px[i * 4 + 2] = static_cast<std::uint8_t>(rgb);
  px[i * 4 + 3] = 255;
}

engine::TextureId paint(engine::Renderer& r, const Palette& p) {
  constexpr int kSize = 256;
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Samples the pixel centre and maps it to -1..1, so the field is symmetric: x = 0 gives
      // about -0.996 and x = 255 about 0.996.
      const float u = (x + 0.5f) / kSize * 2.0f - 1.0f, v = (y + 0.5f) / kSize * 2.0f - 1.0f;
      const float d = std::sqrt(u * u + v * v);
      // Tiles are 32 pixels wide, giving 8 by 8: pixel (40, 0) has the odd sum 1 and takes ground,
      // (0, 0) takes tile.
      std::uint32_t c = ((x / 32 + y / 32) % 2) ? p.ground : p.tile;
      // The centre line, the centre circle and the outer ring of a battle field.
      if (std::fabs(v) < 0.012f || std::fabs(d - 0.28f) < 0.014f || std::fabs(d - 0.9f) < 0.02f) c = p.ring;
      put(px, y * kSize + x, c);
    }
  return r.createTexture(kSize, kSize, px.data());
}

}  // namespace

const std::vector<ArenaFloor>& ArenaFloors() {
  static std::vector<ArenaFloor> floors;
  static bool painted = false;
  engine::RenderWorld* rw = engine::RenderWorld::current();
  engine::Renderer* renderer = rw ? rw->renderer() : nullptr;
  // A list made without a renderer is replaced on the first call that finds one, so references to
  // its elements must not be kept across that call.
  if (floors.empty() || (!painted && renderer)) {
    floors.clear();
    for (const Palette& p : kPalettes) {
      ArenaFloor f;
      if (renderer) f.texture = paint(*renderer, p);
      f.tint = engine::Color(1.0f);
      floors.push_back(f);
    }
    painted = renderer != nullptr;
  }
  return floors;
}

}  // namespace petloom
