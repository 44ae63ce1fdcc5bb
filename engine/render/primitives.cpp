/*
 * Generates vertices and indices for the primitive shapes. Round surfaces pass addGrid() a
 * function that turns a grid position into a vertex, flat ends come from addCap(), and box and
 * plane sides from addFace() with the axes in kCubeFaces. These helpers append to one MeshData and
 * number their indices from the vertex count on entry, so they can be chained on the same mesh.
 * makePrimitive() chooses the generator and its segment counts for the wanted detail.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Must follow the order of Primitive, because the lookups below convert between index and enum
// value. A name left out would compile and leave an empty entry.
constexpr std::array<std::string_view, static_cast<std::size_t>(Primitive::Count)> kNames = {
    "box", "sphere", "capsule", "cylinder", "cone", "plane", "torus", "rounded_box"};

// Index the next vertex will get; read it before pushing any.
std::uint32_t base(const MeshData& m) { return static_cast<std::uint32_t>(m.vertices.size()); }

// A (cols+1) x (rows+1) vertex grid; u runs around the surface, v runs from top to
// bottom, which with the index order below makes the faces point outwards.
template <class F>
void addGrid(MeshData& m, int cols, int rows, F&& vertexAt) {
  const std::uint32_t b = base(m);
  // Both loops include the end, so the last column repeats the first at u = 1 and the indices need
  // no wrap-around. A 24 x 16 grid has 25 x 17 = 425 vertices.
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= cols; ++j)
      m.vertices.push_back(vertexAt(static_cast<float>(j) / cols, static_cast<float>(i) / rows, i, j));
  const auto at = [&](int i, int j) { return b + static_cast<std::uint32_t>(i * (cols + 1) + j); };
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      // Corners of one quad: a top, bb below it, c and d the same in the next column. Its two
      // triangles share the diagonal d-bb; where a row shrinks to a point, as at a sphere's pole,
      // one of them has no area.
      const std::uint32_t a = at(i, j), bb = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      m.indices.insert(m.indices.end(), {a, d, bb, d, c, bb});
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void addCap(MeshData& m, int segments, float y, float radius, float facing) {
  const std::uint32_t c = base(m);
  const vec3 n(0.0f, facing, 0.0f);
  m.vertices.push_back({vec3(0.0f, y, 0.0f), n});
  // The rim also repeats its first point at the end, so next is valid for the last segment.
  for (int j = 0; j <= segments; ++j) {
    const float t = 2.0f * kPi * static_cast<float>(j) / segments;
    m.vertices.push_back({vec3(std::cos(t) * radius, y, std::sin(t) * radius), n});
  }
  for (int j = 0; j < segments; ++j) {
    const std::uint32_t cur = c + 1 + static_cast<std::uint32_t>(j), next = cur + 1;
    // The rim runs from +X towards +Z, which is clockwise seen from above, so the upward cap swaps
    // the two rim points to stay counter-clockwise.
    if (facing > 0) m.indices.insert(m.indices.end(), {c, next, cur});
    else m.indices.insert(m.indices.end(), {c, cur, next});
  }
}

// One square face of a unit cube; u x v == n keeps it counter-clockwise from outside.
void addFace(MeshData& m, vec3 n, vec3 u, vec3 v, float offset) {
  const std::uint32_t b = base(m);
  const vec3 c = n * offset;
  m.vertices.push_back({c + (-u - v) * 0.5f, n});
  m.vertices.push_back({c + (u - v) * 0.5f, n});
  m.vertices.push_back({c + (u + v) * 0.5f, n});
  m.vertices.push_back({c + (-u + v) * 0.5f, n});
  m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

struct FaceAxes {
  vec3 n, u, v;
};
// Each row must keep u x v == n or its face turns inside out. makePlane() relies on entry 2 being
// +Y.
constexpr std::array<FaceAxes, 6> kCubeFaces = {{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

}  // namespace

std::string_view primitiveName(Primitive p) {
  const auto i = static_cast<std::size_t>(p);
  // Count and values beyond it give "?".
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<Primitive> primitiveFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Primitive>(i);
  // Two more spellings of "rounded_box" are accepted; otherwise the match is exact and
  // case-sensitive.
  if (name == "roundedbox" || name == "rounded-box") return Primitive::RoundedBox;
  return std::nullopt;
}

MeshData makeBox() {
  MeshData m;
  // Faces share no vertices, 24 in all, so each keeps its own flat normal and the edges stay
  // sharp.
  for (const auto& f : kCubeFaces) addFace(m, f.n, f.u, f.v, 0.5f);
  return m;
}

MeshData makePlane() {
  MeshData m;
  addFace(m, kCubeFaces[2].n, kCubeFaces[2].u, kCubeFaces[2].v, 0.0f);
  return m;
}

MeshData makeSphere(int segments, int rings) {
  // Fewer would enclose no volume; the minimum also keeps addGrid() from dividing by zero.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  addGrid(m, segments, rings, [](float u, float v, int, int) {
    // t goes round the Y axis and p goes from the top pole (0) to the bottom one (pi). The unit
    // normal times 0.5 is the position.
    const float t = 2.0f * kPi * u, p = kPi * v;
    const vec3 n(std::sin(p) * std::cos(t), std::cos(p), std::sin(p) * std::sin(t));
    return MeshVertex{n * 0.5f, n};
  });
  return m;
}

MeshData makeCapsule(int segments, int rings) {
  segments = std::max(segments, 3);
  // An odd ring count rounds down: 7 gives 3 per hemisphere.
  const int half = std::max(rings / 2, 1);
  MeshData m;
  // Rows 0..half walk the top hemisphere down to its equator, rows half+1..2*half+1
  // walk the bottom one; the quads between the two equators form the straight side.
  addGrid(m, segments, 2 * half + 1, [half](float u, float, int i, int) {
    const bool top = i <= half;
    // With half = 6, rows 6 and 7 both have p = 90 degrees but sit at y = 0.5 and -0.5. Rows 0 and
    // 13 are the poles at y = 1 and -1.
    const float p = top ? 0.5f * kPi * static_cast<float>(i) / half
                        : 0.5f * kPi + 0.5f * kPi * static_cast<float>(i - half - 1) / half;
    const float t = 2.0f * kPi * u;
    const vec3 n(std::sin(p) * std::cos(t), std::cos(p), std::sin(p) * std::sin(t));
    return MeshVertex{n * 0.5f + vec3(0.0f, top ? 0.5f : -0.5f, 0.0f), n};
  });
  return m;
}

MeshData makeCylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  addGrid(m, segments, 1, [](float u, float v, int, int) {
    const float t = 2.0f * kPi * u;
    const vec3 n(std::cos(t), 0.0f, std::sin(t));
    return MeshVertex{vec3(n.x * 0.5f, 0.5f - v, n.z * 0.5f), n};
  });
  // The caps bring their own rim vertices, since their normals point along Y and the side's point
  // outwards.
  addCap(m, segments, 0.5f, 0.5f, 1.0f);
  addCap(m, segments, -0.5f, 0.5f, -1.0f);
  return m;
}

MeshData makeCone(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  addGrid(m, segments, 1, [](float u, float v, int, int) {
    const float t = 2.0f * kPi * u;
    // The side widens by 0.5 over a height of 1, so (1, 0.5) in radius and height is perpendicular
    // to it. The apex is repeated per column to give each its own normal.
    const vec3 n = glm::normalize(vec3(std::cos(t), 0.5f, std::sin(t)));
    const float r = 0.5f * v;
    return MeshVertex{vec3(std::cos(t) * r, 0.5f - v, std::sin(t) * r), n};
  });
  addCap(m, segments, -0.5f, 0.5f, -1.0f);
  return m;
}

MeshData makeTorus(int segments, int tubeSegments) {
  segments = std::max(segments, 3);
  tubeSegments = std::max(tubeSegments, 3);
  // 0.375 + 0.125 makes the outer radius 0.5.
  constexpr float kMajor = 0.375f, kMinor = 0.125f;
  MeshData m;
  addGrid(m, segments, tubeSegments, [](float u, float v, int, int) {
    const float t = 2.0f * kPi * u, s = 2.0f * kPi * v;
    // The minus sign takes the tube downwards from its outer edge first, the direction addGrid()
    // needs for faces to point outwards.
    const vec3 n(std::cos(s) * std::cos(t), -std::sin(s), std::cos(s) * std::sin(t));
    const vec3 centre(std::cos(t) * kMajor, 0.0f, std::sin(t) * kMajor);
    return MeshVertex{centre + n * kMinor, n};
  });
  return m;
}

MeshData makeRoundedBox(float cornerRadius, int cornerSteps) {
  // The upper limit leaves inner at 0.01 or more, so the core box below does not collapse or
  // invert.
  const float r = std::clamp(cornerRadius, 0.01f, 0.49f);
  cornerSteps = std::max(cornerSteps, 1);
  const float inner = 0.5f - r;
  // Face coordinates: evenly spaced in angle across each rounded band, one flat span between.
  std::vector<float> coords;
  // With r = 0.18 and 3 steps there are 8 values: four from -0.5 to -0.32 and four from 0.32 to
  // 0.5. tan(45 degrees) = 1 puts the outermost on the cube's edge.
  for (int i = cornerSteps; i >= 0; --i)
    coords.push_back(-inner - r * std::tan(0.25f * kPi * static_cast<float>(i) / cornerSteps));
  for (int i = 0; i <= cornerSteps; ++i)
    coords.push_back(inner + r * std::tan(0.25f * kPi * static_cast<float>(i) / cornerSteps));
  const int n = static_cast<int>(coords.size());
  MeshData m;
  for (const auto& f : kCubeFaces) {
    const std::uint32_t b = base(m);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const vec3 p = f.n * 0.5f + f.u * coords[i] + f.v * coords[j];
        // The nearest point of the inner box; going r from it towards p rounds edges and corners,
        // while points in the flat span stay on the face. With r = 0.18 the corner (0.5, 0.5, 0.5)
        // moves in to about 0.424 on each axis.
        const vec3 core = glm::clamp(p, vec3(-inner), vec3(inner));
        const vec3 d = p - core;
        const float len = glm::length(d);
        const vec3 normal = len > 1e-6f ? d / len : f.n;
        m.vertices.push_back({core + normal * r, normal});
      }
    const auto at = [&](int i, int j) { return b + static_cast<std::uint32_t>(i * n + j); };
    for (int i = 0; i + 1 < n; ++i)
      for (int j = 0; j + 1 < n; ++j)
        m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
  }
  return m;
}

MeshData makePrimitive(Primitive p, MeshDetail detail) {
  // Auto counts as high here.
  const bool high = detail != MeshDetail::Low;
  switch (p) {
    case Primitive::Box: return makeBox();
    case Primitive::Sphere: return high ? makeSphere() : makeSphere(16, 10);
    case Primitive::Capsule: return high ? makeCapsule() : makeCapsule(12, 8);
    // Cylinders keep their edge: wide flat discs (floors, spots, nests) show every side.
    case Primitive::Cylinder: return makeCylinder();
    case Primitive::Cone: return high ? makeCone() : makeCone(16);
    case Primitive::Plane: return makePlane();
    case Primitive::Torus: return high ? makeTorus() : makeTorus(20, 8);
    case Primitive::RoundedBox: return high ? makeRoundedBox() : makeRoundedBox(0.18f, 2);
    case Primitive::Count: break;
  }
  // Reached for Count or a value outside the enum.
  return makeBox();
}

}  // namespace engine
