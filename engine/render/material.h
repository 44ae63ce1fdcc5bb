#pragma once
// Surface parameters of a drawn item. Colours are plain RGBA in 0..1.
#include <cstdint>

#include "engine/math/types.h"

namespace engine {

// A texture created by a renderer. The default value means "no texture".
struct TextureId {
  std::uint16_t value = 0;
  constexpr bool valid() const { return value != 0; }
  friend constexpr bool operator==(TextureId a, TextureId b) { return a.value == b.value; }
};

struct Material {
  Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};  // alpha < 1 draws blended after the opaque items
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};   // used when emissive is set: the surface glows this colour
  bool emissive = false;
  TextureId texture;                          // multiplied with baseColor, mapped along the mesh's own axes
  vec2 tiling{1.0f, 1.0f};
  vec2 offset{0.0f, 0.0f};
};

}  // namespace engine
