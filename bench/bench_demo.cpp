// A headless frame of the services demo scene and of the first main scene, with the
// whole runtime (every engine service) running.
#include <benchmark/benchmark.h>

#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "game/scenes/register_scenes.h"
#include "tests/support/alloc_counter.h"

namespace {

void runScene(benchmark::State& state, const char* scene) {
  engine::Log::setEnabled(false);
  petloom::registerScenes();
  engine::Options o;
  o.headless = true;
  engine::Runtime rt(o);
  rt.engine().scenes().loadScene(scene);
  rt.engine().run(600, 1.0f / 60);  // warm up: starts, pools, caches
  std::uint64_t before = alloc_counter::count();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    rt.engine().frame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(alloc_counter::count() - before) / static_cast<double>(frames ? frames : 1);
  state.counters["objects"] = static_cast<double>(rt.engine().world().objectCount());
  engine::Log::setEnabled(true);
}

void BM_ServicesDemoFrame(benchmark::State& state) { runScene(state, "ServicesDemo"); }
BENCHMARK(BM_ServicesDemoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
