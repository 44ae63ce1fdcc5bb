#include "engine/render/batcher.h"

#include <algorithm>

namespace engine {

Batcher::Batcher() {
  keys_.reserve(1024);
  instances_.reserve(1024);
  batches_.reserve(128);
  blobs_.reserve(512);
}

void Batcher::build(const DrawList& list, std::size_t meshCount, std::uint32_t layerMask) {
  const auto onMask = [layerMask](std::uint8_t layer) { return layer < 32 && ((layerMask >> layer) & 1u) != 0; };
  keys_.clear();
  instances_.clear();
  batches_.clear();
  blobs_.clear();

  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& it = list.items[i];
    if (!it.mesh.valid() || it.mesh.value >= meshCount || it.material.baseColor.a <= 0.0f || !onMask(it.layer)) continue;
    const std::uint64_t transparent = it.material.baseColor.a < 0.999f ? 1u : 0u;
    const std::uint64_t key = (transparent << 32) | (std::uint64_t(it.material.texture.value) << 16) | it.mesh.value;
    keys_.push_back((key << 20) | i);  // item index in the low bits keeps submission order within a batch
  }
  std::sort(keys_.begin(), keys_.end());

  std::uint64_t lastKey = ~0ull;
  for (const std::uint64_t k : keys_) {
    const DrawItem& it = list.items[k & 0xFFFFF];
    const std::uint64_t key = k >> 20;
    if (key != lastKey) {
      batches_.push_back({it.mesh, it.material.texture, ((key >> 32) & 1u) != 0,
                          static_cast<std::uint32_t>(instances_.size()), 0});
      lastKey = key;
    }
    const Material& m = it.material;
    instances_.push_back({it.world, m.baseColor, vec4(vec3(m.emission), m.emissive ? 1.0f : 0.0f),
                          vec4(m.tiling, m.offset)});
    ++batches_.back().count;

    if (it.castShadow) {
      const float rx = glm::length(vec3(it.world[0])), ry = glm::length(vec3(it.world[1])),
                  rz = glm::length(vec3(it.world[2]));
      const float radius = 0.5f * std::max(rx, rz);
      const float height = std::max(0.0f, it.world[3].y - 0.5f * ry - list.groundY);
      const float fade = std::clamp(1.0f - height / std::max(1.5f, 3.0f * radius), 0.0f, 1.0f);
      if (fade > 0.0f) blobs_.push_back(BlobInstance(it.world[3].x, it.world[3].z, radius, 0.45f * fade));
    }
  }
  for (const ShadowBlob& b : list.shadows)
    if (b.radius > 0.0f && b.strength > 0.0f && onMask(b.layer)) blobs_.push_back(BlobInstance(b.center.x, b.center.z, b.radius, b.strength));
}

}  // namespace engine
