#pragma once
// Turns a DrawList's items into instanced batches: one batch per mesh, texture and
// blend mode, opaque batches first. Also gathers the shadow blobs. Headless so the
// batching can be tested and measured without a GPU; buffers are reused frame to frame.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// Per-instance data as the GPU reads it.
struct InstanceData {
  mat4 world;
  vec4 color;
  vec4 emission;  // rgb, a = 1 when emissive
  vec4 uvTransform;  // tiling xy, offset zw
};

struct Batch {
  MeshId mesh;
  TextureId texture;
  bool transparent = false;
  std::uint32_t first = 0;  // into instances()
  std::uint32_t count = 0;
};

// A blob on the ground: x, z, radius, strength.
using BlobInstance = vec4;

class Batcher {
 public:
  Batcher();
  // meshCount bounds the valid mesh ids (items with other ids are skipped); only items
  // and blobs on a layer of layerMask take part.
  void build(const DrawList& list, std::size_t meshCount, std::uint32_t layerMask = ~0u);

  const std::vector<InstanceData>& instances() const { return instances_; }
  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<BlobInstance>& blobs() const { return blobs_; }

 private:
  std::vector<std::uint64_t> keys_;
  std::vector<InstanceData> instances_;
  std::vector<Batch> batches_;
  std::vector<BlobInstance> blobs_;
};

}  // namespace engine
