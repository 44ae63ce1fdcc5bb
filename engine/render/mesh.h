#pragma once
// CPU-side mesh data (positions and normals) and the handle used to refer to a mesh.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

struct MeshVertex {
  vec3 position;
  vec3 normal;
};

// Indexed triangle list, counter-clockwise front faces.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Index into a MeshLibrary. The default value refers to no mesh.
struct MeshId {
  static constexpr std::uint16_t kNone = 0xffff;
  std::uint16_t value = kNone;

  constexpr bool valid() const { return value != kNone; }
  friend constexpr bool operator==(MeshId a, MeshId b) { return a.value == b.value; }
};

}  // namespace engine
