#pragma once
// Drops the 3D items of a frame that no view can show, before they are batched.
//
// An item is kept while a sphere around its mesh (the mesh's bounds under the item's
// world matrix, scaled by its largest axis) touches the frustum of at least one view
// and starts nearer to that view's eye than the fog's far distance (past it the fog
// paints everything the sky's colour; no fog when fogFar <= fogNear). An item that
// casts a blob is also kept while the blob's disc on the ground could be seen, so a
// shadow never vanishes before its caster's view of it does. Items without a valid
// mesh are left for the batcher to skip. Kept items stay in their order.
//
// Allocation-free once warm: the views live in a list reserved up front.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/mesh_library.h"

namespace engine {

// The six planes of a view (normals pointing inwards, unit length) and its eye.
struct ViewVolume {
  std::array<vec4, 6> planes{};
  vec3 eye{0.0f};

  static ViewVolume of(const CameraParams& camera);
  // Whether a sphere touches the frustum and starts within `fogFar` of the eye
  // (fogFar <= 0: no distance limit).
  bool sees(vec3 center, float radius, float fogFar) const;
};

class ViewCuller {
 public:
  ViewCuller();

  // The views of the frame: every one given before cull() (the main camera, then
  // the cameras drawing into targets).
  void clearViews() { views_.clear(); }
  void addView(const CameraParams& camera) { views_.push_back(ViewVolume::of(camera)); }
  std::size_t viewCount() const { return views_.size(); }

  // Removes from list.items what none of the views sees; returns how many went.
  // With no view nothing is removed.
  std::size_t cull(DrawList& list, const MeshLibrary& meshes) const;

 private:
  bool anySees(vec3 center, float radius, float fogFar) const;
  std::vector<ViewVolume> views_;
};

}  // namespace engine
