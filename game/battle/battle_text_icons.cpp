/*
 * Paints the sword, heart and coin icons pixel by pixel and registers them with the text renderer.
 * Each shape is a signed distance that cover turns into an opacity, and put blends the layers in
 * order, so later layers lie on top. The tag functions then only write the index under which a
 * picture was registered.
 */
#include "game/battle/battle_text_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "engine/render/renderer.h"
#include "engine/ui/text.h"

namespace petloom {

namespace {

constexpr int kIcon = 64;

// Coverage of a shape given as a signed distance (negative inside), smoothed over a pixel.
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

void put(std::vector<std::uint8_t>& px, int x, int y, std::array<float, 3> rgb, float a) {
  // Rows follow each other with four bytes a pixel: pixel (1, 2) starts at byte (2 * 64 + 1) * 4 =
  // 516. Both coordinates must lie in 0..63.
  std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kIcon + static_cast<std::size_t>(x)) * 4];
  // Over what is there (premultiplied mix, then stored straight).
  const float below = p[3] / 255.0f;
  const float out = a + below * (1.0f - a);
  for (int c = 0; c < 3; ++c) {
    // Dividing by the resulting alpha undoes the premultiplication; a fully clear pixel has alpha
    // 0 and skips the division. Half coverage over an opaque pixel gives alpha 1 and an even mix
    // of the two colours.
    const float mixed = out > 0 ? (rgb[static_cast<std::size_t>(c)] * a + p[c] / 255.0f * below * (1.0f - a)) / out : 0;
    p[c] = static_cast<std::uint8_t>(std::lround(mixed * 255.0f));
  }
  p[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Distance to the segment a-b minus a half width.
float stroke(float x, float y, float ax, float ay, float bx, float by, float half) {
  const float vx = bx - ax, vy = by - ay;
  // The clamp holds the nearest point on the segment, which rounds the ends. For the coin's bar
  // from (32, 21) to (32, 43), the point (32, 10) gives t = -0.5, clamped to 0, and a distance of
  // 11 - 3.5 = 7.5. The two ends must differ, or this divides by zero.
  const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(x - ax - t * vx, y - ay - t * vy) - half;
}

std::vector<std::uint8_t> heart() {
  std::vector<std::uint8_t> px(kIcon * kIcon * 4, 0);
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      // Samples the centre of the pixel, not its corner.
      const float fx = x + 0.5f, fy = y + 0.5f;
      // Two lobes and a point below (y grows downwards: top row first).
      const float lobes = std::min(circle(fx, fy, 21, 24, 14), circle(fx, fy, 43, 24, 14));
      // The first term is a V with its tip at (32, 56), about 25 pixels wide to each side at row
      // 24; the second cuts it off above that row, where the lobes take over.
      const float point = std::max(std::abs(fx - 32) * 0.78f + (fy - 56) * 0.62f, 24.0f - fy);
      const float d = std::min(lobes, point);
      // Subtracting 2.5 grows the shape by that many pixels, and the fill painted next leaves only
      // this darker rim showing. At d = 1 the rim covers fully and the fill not at all.
      put(px, x, y, {0.55f, 0.08f, 0.12f}, cover(d - 2.5f));
      put(px, x, y, {0.98f, 0.27f, 0.32f}, cover(d));
      put(px, x, y, {1.0f, 0.75f, 0.78f}, cover(circle(fx, fy, 19, 21, 4.5f)));
    }
  return px;
}

std::vector<std::uint8_t> sword() {
  std::vector<std::uint8_t> px(kIcon * kIcon * 4, 0);
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float blade = stroke(fx, fy, 50, 12, 22, 42, 5.0f);
      const float guard = stroke(fx, fy, 14, 34, 30, 50, 3.5f);
      const float grip = stroke(fx, fy, 20, 46, 11, 55, 3.5f);
      // The smallest distance is the union of the three strokes, so they share one rim.
      const float d = std::min({blade, guard, grip});
      put(px, x, y, {0.25f, 0.12f, 0.05f}, cover(d - 2.5f));
      put(px, x, y, {0.85f, 0.88f, 0.95f}, cover(blade));
      put(px, x, y, {1.0f, 0.72f, 0.18f}, cover(std::min(guard, grip)));
    }
  return px;
}

std::vector<std::uint8_t> coin() {
  std::vector<std::uint8_t> px(kIcon * kIcon * 4, 0);
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float d = circle(fx, fy, 32, 32, 26);
      put(px, x, y, {0.62f, 0.38f, 0.02f}, cover(d - 2.5f));
      put(px, x, y, {1.0f, 0.78f, 0.15f}, cover(d));
      // The absolute value turns the circle into a ring, here from radius 16 to 20.
      put(px, x, y, {1.0f, 0.9f, 0.45f}, cover(std::abs(circle(fx, fy, 32, 32, 18)) - 2.0f));
      put(px, x, y, {0.82f, 0.52f, 0.05f}, cover(stroke(fx, fy, 32, 21, 32, 43, 3.5f)));
    }
  return px;
}

}  // namespace

std::string BattleIconTag(int sprite) { return fmt::format("<sprite={}>", sprite); }

void SetIconNumber(engine::Text& text, int sprite, int value) {
  char buf[40];
  const auto r = fmt::format_to_n(buf, sizeof buf, "<sprite={}> {}", sprite, value);
  // r.size is the untruncated length, hence the limit. Two ints of up to 11 characters make at
  // most 32, so the text fits.
  text.setText(std::string_view(buf, std::min(r.size, sizeof buf)));
}

void RegisterBattleTextIcons(engine::Renderer& renderer) {
  static engine::Renderer* registered = nullptr;
  // A repeated call with the same renderer ends before it creates more textures.
  if (registered == &renderer) return;
  registered = &renderer;
  const engine::vec4 whole(0.0f, 0.0f, 1.0f, 1.0f);
  renderer.setTextSprite(kAttackIconSprite, renderer.createTexture(kIcon, kIcon, sword().data()), whole);
  renderer.setTextSprite(kHealthIconSprite, renderer.createTexture(kIcon, kIcon, heart().data()), whole);
  // One texture serves both coin indices.
  const engine::TextureId money = renderer.createTexture(kIcon, kIcon, coin().data());
  renderer.setTextSprite(kCoinIconSprite, money, whole);
  // <sprite=0> is the money icon of every text (prices, the shop's counter).
  renderer.setTextSprite(kMoneyTextSprite, money, whole);
}

}  // namespace petloom
