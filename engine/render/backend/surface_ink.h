#pragma once
// The inked (non-transparent) part of an ARGB8888 SDL surface that text was rendered
// into, so a glyph or a shaped word can be cropped before it goes into a texture page.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>

namespace engine::gl {

inline std::uint8_t surfaceAlpha(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
  return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
}

struct InkBox {
  int x0, y0, x1, y1;  // inclusive; x1 < 0 when nothing is inked
  bool empty() const { return x1 < 0; }
};

inline InkBox inkBounds(const SDL_Surface* s) {
  InkBox b{s->w, s->h, -1, -1};
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (surfaceAlpha(s, x, y)) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

}  // namespace engine::gl
