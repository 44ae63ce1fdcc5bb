/*
 * Stores meshes in one array whose index is the MeshId, each with its name and a bounding sphere
 * computed on insertion. The constructor fills the first slots with the primitives; later meshes
 * follow, and nothing is removed, so ids stay stable. Lookups by id fall back to shared empty
 * members when the id is out of range.
 */
#include "engine/render/mesh_library.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

namespace {

// Centred on the box around the vertices; the radius reaches the farthest one.
MeshBounds boundsOf(const MeshData& data) {
  MeshBounds b;
  if (data.vertices.empty()) return b;
  vec3 lo = data.vertices[0].position, hi = lo;
  for (const MeshVertex& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  b.center = 0.5f * (lo + hi);
  // The centre must be final before this second pass. A box from (-1,-1,-1) to (1,1,1) gives
  // centre 0 and radius sqrt(3).
  for (const MeshVertex& v : data.vertices) b.radius = std::max(b.radius, glm::length(v.position - b.center));
  return b;
}

}  // namespace

MeshLibrary::MeshLibrary() {
  meshes_.reserve(static_cast<std::size_t>(Primitive::Count) + 16);
  // Enum order matters: primitive() casts the enum value straight to an id, so primitive i must
  // land in slot i.
  for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
    const auto p = static_cast<Primitive>(i);
    add(std::string(primitiveName(p)), makePrimitive(p));
  }
}

MeshId MeshLibrary::add(std::string name, MeshData data) {
  if (const MeshId existing = find(name); existing.valid()) {
    Log::warnf("mesh library: mesh '{}' added twice; keeping the first", name);
    return existing;
  }
  // 0xffff is reserved for "no mesh", so the last usable index is 0xfffe.
  if (meshes_.size() >= MeshId::kNone) {
    Log::errorf("mesh library: too many meshes, '{}' not added", name);
    return {};
  }
  const MeshBounds bounds = boundsOf(data);
  meshes_.push_back({std::move(name), std::move(data), bounds});
  return MeshId{static_cast<std::uint16_t>(meshes_.size() - 1)};
}

void MeshLibrary::setPrimitiveDetail(MeshDetail detail) {
  if (detail == MeshDetail::Auto) detail = MeshDetail::High;  // the primitives' own counts
  if (detail == detail_) return;
  detail_ = detail;
  for (int i = 0; i < static_cast<int>(Primitive::Count) && i < static_cast<int>(meshes_.size()); ++i) {
    Entry& e = meshes_[static_cast<std::size_t>(i)];
    // Replaced in place, so ids held by callers stay valid; bounds are recomputed because the
    // vertices may differ.
    e.data = makePrimitive(static_cast<Primitive>(i), detail);
    e.bounds = boundsOf(e.data);
  }
  ++revision_;
}

MeshId MeshLibrary::find(std::string_view name) const {
  for (std::size_t i = 0; i < meshes_.size(); ++i)
    if (meshes_[i].name == name) return MeshId{static_cast<std::uint16_t>(i)};
  return {};
}

// The reference points into meshes_, so a later add() that reallocates invalidates it.
const MeshData& MeshLibrary::data(MeshId id) const {
  return id.valid() && id.value < meshes_.size() ? meshes_[id.value].data : empty_;
}

const MeshBounds& MeshLibrary::bounds(MeshId id) const {
  return id.valid() && id.value < meshes_.size() ? meshes_[id.value].bounds : noBounds_;
}

std::string_view MeshLibrary::name(MeshId id) const {
  return id.valid() && id.value < meshes_.size() ? std::string_view(meshes_[id.value].name) : std::string_view();
}

}  // namespace engine
