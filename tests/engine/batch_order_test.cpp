// The order the batcher hands meshes to the renderer: opaque instances nearest first
// by the far side of their bounds (a large floor after what stands on it), opaque
// batches by their nearest instance, transparent ones last in the order they came.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

#include "engine/render/batcher.h"
#include "engine/render/mesh_library.h"

using namespace engine;

namespace {

struct Placed {
  Primitive mesh;
  vec3 at;
  vec3 scale;
  float alpha;
};

// The z of every instance in drawing order, batch by batch.
std::vector<float> drawnOrder(const std::vector<Placed>& items, vec3 eye, std::vector<bool>* transparent = nullptr) {
  MeshLibrary meshes;
  DrawList list;
  for (const Placed& p : items) {
    Material m;
    m.baseColor.a = p.alpha;
    list.add(meshes.primitive(p.mesh), glm::scale(glm::translate(mat4(1.0f), p.at), p.scale), m);
  }
  Batcher b;
  b.build(list, meshes.size(), ~0u, eye);
  std::vector<float> order;
  for (const Batch& batch : b.batches())
    for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
      order.push_back(b.instances()[i].world[3].z);
      if (transparent) transparent->push_back(batch.transparent);
    }
  return order;
}

}  // namespace

TEST(BatchOrder, OpaqueNearestFirstTransparentAsSubmitted) {
  const vec3 one(1.0f);
  const struct Case {
    const char* what;
    std::vector<Placed> items;
    std::vector<float> order;  // z of the instances as drawn; the eye is at the origin
  } cases[] = {
      {"one batch: nearest first",
       {{Primitive::Box, {0, 0, 30}, one, 1}, {Primitive::Box, {0, 0, 5}, one, 1}, {Primitive::Box, {0, 0, 15}, one, 1}},
       {5, 15, 30}},
      {"a wide floor whose centre is nearer comes after the box standing on it",
       {{Primitive::Box, {0, -1, 10}, {100, 1, 100}, 1}, {Primitive::Box, {0, 0, 12}, one, 1}},
       {12, 10}},
      {"batches by their nearest instance, not by mesh",
       {{Primitive::Box, {0, 0, 20}, one, 1}, {Primitive::Sphere, {0, 0, 3}, one, 1},
        {Primitive::Box, {0, 0, 25}, one, 1}, {Primitive::Cylinder, {0, 0, 8}, one, 1}},
       {3, 8, 20, 25}},
      {"transparent after every opaque one, in the order they came",
       {{Primitive::Box, {0, 0, 4}, one, 0.5f}, {Primitive::Box, {0, 0, 40}, one, 1},
        {Primitive::Box, {0, 0, 2}, one, 0.5f}, {Primitive::Box, {0, 0, 9}, one, 0.5f}},
       {40, 4, 2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(drawnOrder(c.items, vec3(0.0f)), c.order);
  }
}

TEST(BatchOrder, FollowsTheEye) {
  const std::vector<Placed> items = {{Primitive::Box, {0, 0, 10}, vec3(1), 1}, {Primitive::Box, {0, 0, 20}, vec3(1), 1},
                                     {Primitive::Box, {0, 0, 30}, vec3(1), 1}};
  EXPECT_EQ(drawnOrder(items, vec3(0, 0, 0)), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(drawnOrder(items, vec3(0, 0, 40)), (std::vector<float>{30, 20, 10}));
}
