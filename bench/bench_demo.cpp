// A headless frame of the services demo scene and of the main scene, with the
// whole runtime (every engine service) running.
#include <benchmark/benchmark.h>

#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"
#include "tests/support/alloc_counter.h"

namespace {

void runScene(benchmark::State& state, const char* scene, bool autoplay = false) {
  engine::Log::setEnabled(false);
  engine::Options o;
  o.headless = true;
  o.autoplay = autoplay;
  petloom::setGameOptions(o);
  petloom::registerScenes();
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

// The main scene with the bot running level after level (runner, cart, road items).
void BM_RunnerLevelFrame(benchmark::State& state) { runScene(state, "GameplayScene", true); }
BENCHMARK(BM_RunnerLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
