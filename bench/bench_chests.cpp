// The chest popup headless, in the main scene: the time to open it (its opening step
// rolls every chest's money and picks the best reward), and a frame while it is open
// and a chest is opening, with heap allocations per frame.
#include <benchmark/benchmark.h>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/endgame_hud_controller.h"
#include "game/meta/box_item.h"
#include "game/meta/chest_reward_popup.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {

// Both benchmarks call this before they build the runtime. The changed options go to the game
// through setGameOptions and are also returned, so the runtime is built from the same values, with
// autoplay off.
engine::Options chestOptions() {
  engine::Options o = bot_bench::botOptions(1);
  o.autoplay = false;
  petloom::setGameOptions(o);
  return o;
}

// Loads the scene and runs one frame before looking for the HUD. Returns null when there is no
// HUD, so callers must check the result before using it.
petloom::ChestRewardPopup* chestsOf(engine::Runtime& rt) {
  rt.engine().scenes().loadScene("GameplayScene");
  rt.engine().frame(1.0f / 60.0f);
  auto* hud = rt.engine().world().findFirst<petloom::EndgameHUDController>();
  return hud ? hud->Chests() : nullptr;
}

void BM_ChestPopupOpen(benchmark::State& state) {
  engine::Log::setEnabled(false);
  const engine::Options o = chestOptions();
  // The store and files are declared outside the inner block, so they outlive the runtime built
  // inside it.
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  engine::Application::resetQuit();
  {
    engine::Runtime rt(o);
    petloom::ChestRewardPopup* chests = chestsOf(rt);
    if (!chests) {
      state.SkipWithError("no chest popup on the land's screen");
      return;
    }
    petloom::PreferencesManager::SetPlayerKey(3);
    for (auto _ : state) {
      // Only Show() is timed. No frame runs in this loop, so work the popup leaves for later
      // frames is not in the figure. Hiding it with the clock paused makes the next Show() start
      // from an inactive popup again.
      chests->Show();
      state.PauseTiming();
      chests->gameObject().setActive(false);
      state.ResumeTiming();
    }
    state.counters["chests"] = static_cast<double>(chests->Items().size());
  }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_ChestPopupOpen)->Unit(benchmark::kMicrosecond);

void BM_ChestPopupFrame(benchmark::State& state) {
  engine::Log::setEnabled(false);
  const engine::Options o = chestOptions();
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  engine::Application::resetQuit();
  {
    engine::Runtime rt(o);
    petloom::ChestRewardPopup* chests = chestsOf(rt);
    if (!chests) {
      state.SkipWithError("no chest popup on the land's screen");
      return;
    }
    const float dt = 1.0f / 60.0f;
    petloom::PreferencesManager::SetPlayerKey(1000000);
    chests->Show();
    // 60 frames at 1/60 s give the popup one second to open before anything is measured.
    for (int i = 0; i < 60; ++i) rt.engine().frame(dt);
    double frames = 0, allocs = 0;
    int next = 0;
    for (auto _ : state) {
      // Every 30 frames a chest opens (its shake, reveal and face); all open: a new visit.
      if (static_cast<int>(frames) % 30 == 0) {
        // The opening call is left out of both figures: the clock is paused, and a0 is read only
        // afterwards. What the opening causes in later frames is counted. Frame 0 opens chest 0,
        // frame 30 chest 1, frame 60 chest 2.
        state.PauseTiming();
        if (!chests->CanOpenMoreChest()) {
          chests->Init();
          // The index must restart together with Init(), or the next opening would carry on from
          // the previous visit's last chest.
          next = 0;
        }
        chests->OpenChest(next++);
        state.ResumeTiming();
      }
      const std::uint64_t a0 = alloc_counter::heapCount();
      rt.engine().frame(dt);
      allocs += static_cast<double>(alloc_counter::heapCount() - a0);
      frames += 1;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
  }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_ChestPopupFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
