// The main screen's shop, pet selection and skin screen in the real main scene,
// headless: the time to open each (Show() and the frame that follows), and the frames of the shop while
// a draw over every egg plays, with their heap allocations (the draw's steps are the
// only thing changing; what was bought was settled at the press).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/data/preferences_manager.h"
#include "game/meta/pet_select_panel.h"
#include "game/meta/shop_screen.h"
#include "game/meta/skin_select_panel.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {

template <class Open, class Close>
void timeOpening(benchmark::State& state, engine::Runtime& rt, float dt, Open open, Close close) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    open();
    rt.engine().frame(dt);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    close();
    for (int i = 0; i < 40; ++i) rt.engine().frame(dt);  // fully closed again
  }
}

void BM_OpenShopScreen(benchmark::State& state) {
  bot_bench::MainScene scene;
  auto* shop = scene.find<petloom::ShopScreen>();
  if (!shop) return state.SkipWithError("the main scene has no shop screen");
  timeOpening(state, *scene.rt, scene.o.fixedDt, [&] { shop->Show(); }, [&] { shop->Hide(); });
}
BENCHMARK(BM_OpenShopScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_OpenPetSelectPanel(benchmark::State& state) {
  bot_bench::MainScene scene;
  auto* panel = scene.find<petloom::PetSelectPanel>();
  if (!panel) return state.SkipWithError("the main scene has no pet selection panel");
  timeOpening(state, *scene.rt, scene.o.fixedDt, [&] { panel->Show(); }, [&] { panel->Hide(); });
}
BENCHMARK(BM_OpenPetSelectPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_OpenSkinScreen(benchmark::State& state) {
  bot_bench::MainScene scene;
  auto* panel = scene.find<petloom::SkinSelectPanel>();
  if (!panel) return state.SkipWithError("the main scene has no skin screen");
  timeOpening(state, *scene.rt, scene.o.fixedDt, [&] { panel->Show(); }, [&] { panel->Hide(); });
}
BENCHMARK(BM_OpenSkinScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ShopDrawFrame(benchmark::State& state) {
  bot_bench::MainScene scene;
  auto* shop = scene.find<petloom::ShopScreen>();
  if (!shop) return state.SkipWithError("the main scene has no shop screen");
  const float dt = scene.o.fixedDt;
  double frames = 0, allocs = 0, drawing = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!shop->Drawing()) {
      petloom::PreferencesManager::SetCoin(2000);
      shop->Show();
      shop->OnSelect_Eggs();
      for (int i = 0; i < 60; ++i) scene.rt->engine().frame(dt);  // the grid has loaded
      shop->OnClick_Buy();
      if (!shop->Drawing()) {
        state.SkipWithError("no draw: every egg is owned");
        return;
      }
    }
    state.ResumeTiming();
    const std::uint64_t a0 = alloc_counter::heapCount();
    scene.rt->engine().frame(dt);
    allocs += static_cast<double>(alloc_counter::heapCount() - a0);
    frames += 1;
    drawing += shop->Drawing() ? 1 : 0;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
  state.counters["drawing_share"] = frames > 0 ? drawing / frames : 0.0;
}
BENCHMARK(BM_ShopDrawFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
