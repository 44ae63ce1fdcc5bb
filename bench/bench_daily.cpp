// The daily screen in the real main scene, headless: the time to open it (Show() and
// the frame that follows) and the frames while it stays open, with their heap
// allocations (the service's checks of every second run among them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/meta/daily_screen.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {


void BM_OpenDailyScreen(benchmark::State& state) {
  bot_bench::MainScene scene;
  petloom::DailyScreen* daily = scene.find<petloom::DailyScreen>();
  if (!daily) return state.SkipWithError("the main scene has no daily screen");
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    daily->Show();
    scene.rt->engine().frame(scene.o.fixedDt);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    daily->Hide();
    for (int i = 0; i < 5; ++i) scene.rt->engine().frame(scene.o.fixedDt);
  }
}
BENCHMARK(BM_OpenDailyScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Frames of the main screen, with the daily screen open (range 1) or closed (0).
void BM_DailyScreenOpenFrame(benchmark::State& state) {
  bot_bench::MainScene scene;
  petloom::DailyScreen* daily = scene.find<petloom::DailyScreen>();
  if (!daily) return state.SkipWithError("the main scene has no daily screen");
  const float dt = scene.o.fixedDt;
  if (state.range(0)) daily->Show();
  for (int i = 0; i < 30; ++i) scene.rt->engine().frame(dt);  // its buttons' pulses have started
  double frames = 0, allocs = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = alloc_counter::heapCount();
    scene.rt->engine().frame(dt);
    allocs += static_cast<double>(alloc_counter::heapCount() - a0);
    frames += 1;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
}
BENCHMARK(BM_DailyScreenOpenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
