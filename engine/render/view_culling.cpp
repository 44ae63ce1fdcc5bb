/*
 * Turns cameras into six inward planes and an eye, then tests bounding spheres against them to
 * compact a draw list in place. addView() must run before cull(), and the views stay until
 * clearViews(), so stale ones would keep items that no current view shows.
 */
#include "engine/render/view_culling.h"

#include <algorithm>

namespace engine {

ViewVolume ViewVolume::of(const CameraParams& camera) {
  const mat4 m = camera.proj * camera.view;
  // Row i of the clip transform; a point is inside while -w <= x, y, z <= w.
  auto row = [&m](int i) { return vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  ViewVolume v;
  // Each clip inequality becomes one plane: -w <= x is dot(r3 + r0, p) >= 0 and x <= w is dot(r3 -
  // r0, p) >= 0, so the normals point inwards.
  v.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (vec4& p : v.planes) {
    // Unit normals make the plane equation a world distance, which sees() compares with the
    // radius.
    const float n = glm::length(vec3(p));
    p = n > 1e-12f ? p / n : vec4(0.0f, 0.0f, 0.0f, 1.0f);  // a degenerate plane culls nothing
  }
  v.eye = camera.position;
  return v;
}

bool ViewVolume::sees(vec3 center, float radius, float fogFar) const {
  // Refuses a sphere wholly behind one plane; one outside near a corner may still pass, which
  // costs a draw but loses nothing visible.
  for (const vec4& p : planes)
    if (glm::dot(vec3(p), center) + p.w < -radius) return false;
  if (fogFar > 0.0f) {
    // Compared squared to spare a root: with fogFar 50 and radius 2, a centre 52 away is dropped.
    const float reach = fogFar + radius;
    const vec3 d = center - eye;
    if (glm::dot(d, d) >= reach * reach) return false;
  }
  return true;
}

ViewCuller::ViewCuller() { views_.reserve(8); }

bool ViewCuller::anySees(vec3 center, float radius, float fogFar) const {
  for (const ViewVolume& v : views_)
    if (v.sees(center, radius, fogFar)) return true;
  return false;
}

std::size_t ViewCuller::cull(DrawList& list, const MeshLibrary& meshes) const {
  if (views_.empty()) return 0;
  // Zero tells sees() that there is no distance limit.
  const float fogFar = list.sky.fogFar > list.sky.fogNear ? std::max(list.sky.fogFar, 0.0f) : 0.0f;
  auto& items = list.items;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    bool keep = true;
    if (it.mesh.valid() && it.mesh.value < meshes.size()) {
      const MeshBounds& b = meshes.bounds(it.mesh);
      const float sx = glm::length(vec3(it.world[0])), sy = glm::length(vec3(it.world[1])),
                  sz = glm::length(vec3(it.world[2]));
      const vec3 center = vec3(it.world * vec4(b.center, 1.0f));
      keep = anySees(center, b.radius * std::max({sx, sy, sz}), fogFar);
      if (!keep && it.castShadow) {
        // The blob the batcher lays under it (a disc of half its footprint), while it
        // is low enough to cast one.
        const float blobRadius = 0.5f * std::max(sx, sz);
        // With y 2, sy 2 and ground 0 the height is 1; sx = sz = 1 gives blobRadius 0.5 and a
        // limit of 1.5, so the blob is tested.
        const float height = it.world[3].y - 0.5f * sy - list.groundY;
        if (height < std::max(1.5f, 3.0f * blobRadius))
          keep = anySees(vec3(it.world[3].x, list.groundY, it.world[3].z), blobRadius, fogFar);
      }
    }
    if (keep) {
      // kept never exceeds i, so the copy cannot overwrite an item still to be read.
      if (kept != i) items[kept] = it;
      ++kept;
    }
  }
  const std::size_t dropped = items.size() - kept;
  items.resize(kept);
  return dropped;
}

}  // namespace engine
