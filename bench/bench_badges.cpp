// The badge screen in the real main scene, headless: the time to open it from the HUD
// (Open() and the frame that follows, the collection read from its file), and its
// frames while it is open with the challenge pulsing, with their heap allocations;
// then the frames of an award ceremony, counted apart (its steps start tweens).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/data/current_badge_data.h"
#include "game/meta/badges_controller.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {


void BM_OpenBadgeScreen(benchmark::State& state) {
  bot_bench::MainScene scene;
  petloom::BadgesController* badges = scene.find<petloom::BadgesController>();
  if (!badges) return state.SkipWithError("the main scene has no badge screen");
  petloom::CurrentBadgeData some;
  some.data = {1, 0, 1, 0, 0, 1, 0, 0};
  petloom::SaveBadges(some);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    badges->Open();
    scene.rt->engine().frame(scene.o.fixedDt);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    badges->OnClose();
    scene.frames(2);
  }
}
BENCHMARK(BM_OpenBadgeScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_BadgeScreenOpenFrame(benchmark::State& state) {
  bot_bench::MainScene scene;
  petloom::BadgesController* badges = scene.find<petloom::BadgesController>();
  if (!badges) return state.SkipWithError("the main scene has no badge screen");
  petloom::CurrentBadgeData all;
  all.data.assign(static_cast<std::size_t>(badges->BadgeCount()), 1);
  petloom::SaveBadges(all);  // complete: the challenge pulses while the screen is open
  badges->Open();
  scene.frames(30);
  if (!badges->ChallengePulsing()) return state.SkipWithError("the challenge does not pulse");
  double frames = 0, allocs = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = alloc_counter::heapCount();
    scene.rt->engine().frame(scene.o.fixedDt);
    allocs += static_cast<double>(alloc_counter::heapCount() - a0);
    frames += 1;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
}
BENCHMARK(BM_BadgeScreenOpenFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same main scene with the screen closed: what the scene itself allocates.
void BM_MainSceneFrameScreenClosed(benchmark::State& state) {
  bot_bench::MainScene scene;
  scene.frames(30);
  double frames = 0, allocs = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = alloc_counter::heapCount();
    scene.rt->engine().frame(scene.o.fixedDt);
    allocs += static_cast<double>(alloc_counter::heapCount() - a0);
    frames += 1;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
}
BENCHMARK(BM_MainSceneFrameScreenClosed)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BadgeCeremonyFrame(benchmark::State& state) {
  bot_bench::MainScene scene;
  petloom::BadgesController* badges = scene.find<petloom::BadgesController>();
  if (!badges) return state.SkipWithError("the main scene has no badge screen");
  double frames = 0, allocs = 0, quietFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!badges->gameObject().activeSelf() || badges->CloseShown()) {
      badges->OnClose();
      badges->StartShowBadge(1, nullptr);
    }
    state.ResumeTiming();
    const std::uint64_t a0 = alloc_counter::heapCount();
    scene.rt->engine().frame(scene.o.fixedDt);
    const std::uint64_t n = alloc_counter::heapCount() - a0;
    allocs += static_cast<double>(n);
    quietFrames += n == 0 ? 1 : 0;
    frames += 1;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
  state.counters["frames_without_alloc"] = frames > 0 ? quietFrames / frames : 0.0;
}
BENCHMARK(BM_BadgeCeremonyFrame)->Unit(benchmark::kMicrosecond)->Iterations(720);

}  // namespace
BENCHMARK_MAIN();
