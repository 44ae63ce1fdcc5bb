// Frame cost of filling a busy draw list and batching it, and of the null renderer.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/batcher.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_library.h"
#include "engine/render/model_library.h"
#include "engine/render/null_renderer.h"
#include "tests/support/alloc_counter.h"

namespace {

using namespace engine;

// Puts the same scene in the list on each call; without the clear, the items would pile up from
// pass to pass. Load the models first, since they are fetched by name.
void fill(DrawList& list, const ModelLibrary& models, int objects) {
  list.clear();
  const Model& coin = models.get("coin");
  const Model& tree = models.get("tree");
  const Model& runner = models.get("runner");
  for (int i = 0; i < objects; ++i) {
    const mat4 world = glm::translate(mat4(1.0f), vec3(static_cast<float>(i % 7) - 3.0f, 0.0f, -static_cast<float>(i)));
    // Indices divisible by 3 become trees: 100 objects give 34 trees and 66 coins, interleaved
    // instead of sorted by model.
    appendModel(list, i % 3 == 0 ? tree : coin, world);
  }
  appendModel(list, runner, mat4(1.0f));
  UiQuad q;
  q.rect = vec4(20, 20, 300, 80);
  q.cornerRadius = 20;
  list.addQuad(q);
  list.addText("<color=orange>128</color> coins", vec2(40, 60), 32, Color(1.0f));
}

void BM_FillAndBatch(benchmark::State& state) {
  MeshLibrary meshes;
  ModelLibrary models(meshes);
  models.loadDirectory(std::string(PETLOOM_SOURCE_DIR) + "/assets/models");
  DrawList list;
  list.reserve(8192, 256, 4096);
  Batcher batcher;
  const int objects = static_cast<int>(state.range(0));
  // One untimed fill and build before the allocation count is read, so buffers that grow on first
  // use are not charged to the measured frames.
  fill(list, models, objects);
  batcher.build(list, meshes.size());
  const auto before = alloc_counter::count();
  for (auto _ : state) {
    fill(list, models, objects);
    batcher.build(list, meshes.size());
    benchmark::DoNotOptimize(batcher.batches().data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["batches"] = static_cast<double>(batcher.batches().size());
  state.counters["allocs/frame"] =
      static_cast<double>(alloc_counter::count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FillAndBatch)->Arg(100)->Arg(500);

void BM_NullRendererFrame(benchmark::State& state) {
  MeshLibrary meshes;
  ModelLibrary models(meshes);
  models.loadDirectory(std::string(PETLOOM_SOURCE_DIR) + "/assets/models");
  DrawList list;
  list.reserve(8192, 256, 4096);
  // Filled once, outside the loop, so the timing holds only begin, draw and end.
  fill(list, models, 500);
  NullRenderer r;
  // The renderer is handed a pointer to the meshes, which are declared earlier and so are
  // destroyed after it.
  r.setMeshes(&meshes);
  for (auto _ : state) {
    r.begin(1080, 1920);
    r.draw(list);
    r.end();
    benchmark::DoNotOptimize(r.stats().instances);
  }
}
BENCHMARK(BM_NullRendererFrame);

}  // namespace

BENCHMARK_MAIN();
