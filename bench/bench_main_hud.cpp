// The main HUD headless: a frame while coins fly and the money counter counts (time
// and heap allocations per frame), the cost of launching one claim of coins, and the
// time to open a popup of the main scene (Show and its first frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bot_bench_support.h"
#include "engine/app/application.h"
#include "engine/app/engine.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/advanced_observer.h"
#include "game/data/preferences_manager.h"
#include "game/meta/lose_popup.h"
#include "game/meta/main_hud_setup.h"
#include "game/meta/money_panel.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kCoins = 12;

// The HUD on its own, with the store the game uses.
struct HudOnly {
  bot_bench::ScratchStore store;
  engine::Engine engine;
  engine::TweenManager tweens{engine, 1024};
  petloom::MainHud hud;

  HudOnly() {
    petloom::MainHudSetupOptions o;
    o.settings = petloom::ShippedMainHudSettings();
    petloom::MainHUDController::Screens screens;
    screens.openSkins = [] {};
    screens.openShop = [] {};
    screens.openPets = [] {};
    hud = petloom::BuildMainHud(engine.world(), nullptr, std::move(screens), o);
    engine.run(2, kDt);
  }
  // Stores the money, then asks for the coins, as a claim button does.
  void Claim() {
    petloom::PreferencesManager::SetCoin(petloom::PreferencesManager::Coin() + 900);
    petloom::AdvancedObserver::TriggerEvent(
        petloom::HUDEvent(petloom::HUDEventType::ClaimUpdateMoneyUI, engine::vec3(540, 400, 0), kCoins));
  }
  bool Busy() const { return hud.money->CoinsInFlight() > 0 || hud.money->IsUpdatingMoney(); }
};

void MainHudFrameCoinsAndCount(benchmark::State& state) {
  HudOnly h;
  // Warm up: a few claims, so every list and pool has its size.
  for (int i = 0; i < 5; ++i) {
    h.Claim();
    for (int f = 0; f < 200 && h.Busy(); ++f) h.engine.frame(kDt);
    if (h.Busy()) {
      state.SkipWithError(("a claim did not land in 200 frames; coins in flight: " +
                           std::to_string(h.hud.money->CoinsInFlight()) + ", shown " +
                           std::to_string(h.hud.money->CurrentMoneyDisplay()) + " of " +
                           std::to_string(petloom::PreferencesManager::Coin()))
                              .c_str());
      return;
    }
  }
  std::uint64_t allocs = 0, frames = 0;
  double flying = 0;
  for (auto _ : state) {
    if (!h.Busy() || h.hud.money->CoinsInFlight() == 0) {
      state.PauseTiming();
      h.Claim();
      state.ResumeTiming();
    }
    flying += h.hud.money->CoinsInFlight();
    const std::uint64_t a0 = alloc_counter::heapCount();
    h.engine.frame(kDt);
    allocs += alloc_counter::heapCount() - a0;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["coins_in_flight"] = frames ? flying / static_cast<double>(frames) : 0.0;
}

// The HUD is torn down before the log comes back on.
void BM_MainHudFrameCoinsAndCount(benchmark::State& state) {
  engine::Log::setEnabled(false);
  MainHudFrameCoinsAndCount(state);
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_MainHudFrameCoinsAndCount)->Unit(benchmark::kMicrosecond);

void MainHudClaimLaunch(benchmark::State& state) {
  HudOnly h;
  std::uint64_t allocs = 0, claims = 0;
  for (auto _ : state) {
    const std::uint64_t a0 = alloc_counter::heapCount();
    h.Claim();
    allocs += alloc_counter::heapCount() - a0;
    ++claims;
    state.PauseTiming();
    for (int f = 0; f < 200 && h.Busy(); ++f) h.engine.frame(kDt);
    state.ResumeTiming();
  }
  state.counters["allocs_per_claim"] = claims ? static_cast<double>(allocs) / static_cast<double>(claims) : 0.0;
}

void BM_MainHudClaimLaunch(benchmark::State& state) {
  engine::Log::setEnabled(false);
  MainHudClaimLaunch(state);
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_MainHudClaimLaunch)->Unit(benchmark::kMicrosecond);

// The lose popup of the main scene: Show and the first frame of its animation, in the
// whole scene. The plain frame of the same scene is reported beside it.
void BM_PopupOpen(benchmark::State& state) {
  engine::Log::setEnabled(false);
  engine::Options o = bot_bench::botOptions(1);
  o.autoplay = false;
  petloom::setGameOptions(o);
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  engine::Application::resetQuit();
  {
    engine::Runtime rt(o);
    rt.engine().scenes().loadScene("GameplayScene");
    rt.engine().run(5, kDt);
    std::vector<petloom::LosePopup*> popups;
    rt.engine().world().findAll(popups, true);
    if (popups.empty()) {
      state.SkipWithError("no lose popup in the main scene");
      return;
    }
    petloom::LosePopup& popup = *popups.front();
    double plain = 0;
    int plainFrames = 0;
    for (auto _ : state) {
      popup.Show();
      rt.engine().frame(kDt);
      state.PauseTiming();
      const auto t0 = std::chrono::steady_clock::now();
      rt.engine().frame(kDt);
      plain += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      ++plainFrames;
      popup.gameObject().setActive(false);
      rt.engine().frame(kDt);
      state.ResumeTiming();
    }
    state.counters["scene_frame_ms"] = plainFrames ? plain / plainFrames : 0.0;
  }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_PopupOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
