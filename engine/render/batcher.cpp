#include "engine/render/batcher.h"

#include <algorithm>

namespace engine {

Batcher::Batcher() {
  keys_.reserve(1024);
  nearest_.reserve(128);
  instances_.reserve(1024);
  batches_.reserve(128);
  blobs_.reserve(512);
}

namespace {

// How far the far side of an item's bounding sphere lies from the eye, in 1/64 units
// (24 bits: up to 262 km). Primitives are unit-sized, so the largest axis of the world
// matrix stands for the sphere's radius.
std::uint32_t farSide(const mat4& world, vec3 eye) {
  const float radius = 0.5f * std::max({glm::length(vec3(world[0])), glm::length(vec3(world[1])),
                                        glm::length(vec3(world[2]))});
  const float d = glm::length(vec3(world[3]) - eye) + radius;
  return static_cast<std::uint32_t>(std::clamp(d * 64.0f, 0.0f, 16777215.0f));
}

}  // namespace

void Batcher::build(const DrawList& list, std::size_t meshCount, std::uint32_t layerMask, vec3 eye) {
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
    // Transparent items keep their submission order (the item index breaks ties).
    const std::uint64_t place = transparent ? 0u : farSide(it.world, eye);
    keys_.push_back({(key << 24) | place, static_cast<std::uint32_t>(i)});
  }
  std::sort(keys_.begin(), keys_.end());

  std::uint64_t lastKey = ~0ull;
  nearest_.clear();
  for (const Key& k : keys_) {
    const DrawItem& it = list.items[k.item];
    const std::uint64_t key = k.order >> 24;
    if (key != lastKey) {
      batches_.push_back({it.mesh, it.material.texture, ((key >> 32) & 1u) != 0,
                          static_cast<std::uint32_t>(instances_.size()), 0});
      nearest_.push_back(static_cast<float>(k.order & 0xFFFFFFu));  // sorted: the first is the nearest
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
  // Opaque batches, nearest first (they come before every transparent one). Insertion
  // sort: a frame has a few dozen batches, and it allocates nothing.
  std::size_t opaque = 0;
  while (opaque < batches_.size() && !batches_[opaque].transparent) ++opaque;
  for (std::size_t i = 1; i < opaque; ++i) {
    const Batch b = batches_[i];
    const float n = nearest_[i];
    std::size_t j = i;
    for (; j > 0 && nearest_[j - 1] > n; --j) {
      batches_[j] = batches_[j - 1];
      nearest_[j] = nearest_[j - 1];
    }
    batches_[j] = b;
    nearest_[j] = n;
  }
  for (const ShadowBlob& b : list.shadows)
    if (b.radius > 0.0f && b.strength > 0.0f && onMask(b.layer)) blobs_.push_back(BlobInstance(b.center.x, b.center.z, b.radius, b.strength));
}

}  // namespace engine
