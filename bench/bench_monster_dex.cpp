// The monster dex in the real main scene, headless: the time to open it (Show(),
// which refreshes every entry and selects entry 0, and the frame that follows) with
// every form's model built, and the frames while it turns a model, with their heap
// allocations, beside the same scene's frames with the dex closed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/meta/monster_dex.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {


void BM_OpenMonsterDex(benchmark::State& state) {
  bot_bench::MainScene scene;
  petloom::MonsterDex* dex = scene.find<petloom::MonsterDex>();
  if (!dex) return state.SkipWithError("the main scene has no monster dex");
  state.counters["entries"] = static_cast<double>(dex->Entries().size());
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    dex->Show();
    scene.frames(1);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    dex->Hide();
    for (int i = 0; i < 5; ++i) scene.frames(1);
  }
}
BENCHMARK(BM_OpenMonsterDex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Frames of the main scene: with the dex open and turning entry 0's model, or closed.
void frames(benchmark::State& state, bool open) {
  bot_bench::MainScene scene;
  petloom::MonsterDex* dex = scene.find<petloom::MonsterDex>();
  if (!dex) return state.SkipWithError("the main scene has no monster dex");
  if (open) {
    dex->Show();
    if (!dex->currentPet()) return state.SkipWithError("entry 0 shows no model");
  }
  for (int i = 0; i < 60; ++i) scene.frames(1);  // warmed up
  double frames = 0, allocs = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = alloc_counter::heapCount();
    scene.frames(1);
    allocs += static_cast<double>(alloc_counter::heapCount() - a0);
    frames += 1;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
}
void BM_MainSceneFrameDexClosed(benchmark::State& state) { frames(state, false); }
void BM_MainSceneFrameDexTurning(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_MainSceneFrameDexClosed)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_MainSceneFrameDexTurning)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The dex's own work in a frame while it turns a model.
void BM_MonsterDexTurnStep(benchmark::State& state) {
  bot_bench::MainScene scene;
  petloom::MonsterDex* dex = scene.find<petloom::MonsterDex>();
  if (!dex) return state.SkipWithError("the main scene has no monster dex");
  dex->Show();
  scene.frames(1);
  double steps = 0, allocs = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = alloc_counter::heapCount();
    dex->update();
    allocs += static_cast<double>(alloc_counter::heapCount() - a0);
    steps += 1;
  }
  state.counters["allocs_per_step"] = steps > 0 ? allocs / steps : 0.0;
}
BENCHMARK(BM_MonsterDexTurnStep)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
