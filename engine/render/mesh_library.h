#pragma once
// Owns every mesh the game draws. Built once at start with all primitives
// registered under their names ("box", "sphere", ...); more meshes may be added
// before the first frame. Renderers upload meshes they have not seen yet.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

namespace engine {

// A sphere around every vertex of a mesh, in the mesh's own space.
struct MeshBounds {
  vec3 center{0.0f};
  float radius = 0.0f;
};

class MeshLibrary {
 public:
  MeshLibrary();  // registers the primitives

  MeshId add(std::string name, MeshData data);
  MeshId find(std::string_view name) const;  // invalid id when unknown
  MeshId primitive(Primitive p) const { return MeshId{static_cast<std::uint16_t>(p)}; }

  // An empty mesh for an invalid id.
  const MeshData& data(MeshId id) const;
  std::string_view name(MeshId id) const;
  // Zero radius for an invalid id or an empty mesh.
  const MeshBounds& bounds(MeshId id) const;
  std::size_t size() const { return meshes_.size(); }

  // Rebuilds the primitives (same ids, same names) at this detail (Auto: High); nothing
  // when it is the detail they have. High at start.
  void setPrimitiveDetail(MeshDetail detail);
  MeshDetail primitiveDetail() const { return detail_; }
  // Counts the rebuilds, so a renderer knows to upload the primitives again.
  std::uint32_t primitiveRevision() const { return revision_; }

 private:
  struct Entry {
    std::string name;
    MeshData data;
    MeshBounds bounds;
  };
  std::vector<Entry> meshes_;
  MeshData empty_;
  MeshBounds noBounds_;
  MeshDetail detail_ = MeshDetail::High;
  std::uint32_t revision_ = 0;
};

}  // namespace engine
