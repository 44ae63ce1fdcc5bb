#pragma once
// Turns a DrawList's items into instanced batches: one batch per mesh, texture and
// blend mode, opaque batches first. Also gathers the shadow blobs. Headless so the
// batching can be tested and measured without a GPU; buffers are reused frame to frame.
//
// Opaque items are drawn nearest first, so the pixels they hide fail the depth test
// before anything is shaded for them (a software rasteriser pays for every shaded
// pixel): within a batch its instances go by how far the far side of each one's
// bounding sphere lies from the eye (a large ground, whose far side is far, comes after
// what stands on it), and the opaque batches go by their nearest instance. Transparent
// items keep their submission order within a batch and their batches come last.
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
  // and blobs on a layer of layerMask take part; eye is the viewing camera's position.
  void build(const DrawList& list, std::size_t meshCount, std::uint32_t layerMask = ~0u, vec3 eye = vec3(0.0f));

  const std::vector<InstanceData>& instances() const { return instances_; }
  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<BlobInstance>& blobs() const { return blobs_; }

 private:
  struct Key {
    std::uint64_t order;  // batch key above, then the place within the batch
    std::uint32_t item;
    bool operator<(const Key& o) const { return order < o.order || (order == o.order && item < o.item); }
  };
  std::vector<Key> keys_;
  std::vector<float> nearest_;  // per batch: the lowest place of its instances
  std::vector<InstanceData> instances_;
  std::vector<Batch> batches_;
  std::vector<BlobInstance> blobs_;
};

}  // namespace engine
