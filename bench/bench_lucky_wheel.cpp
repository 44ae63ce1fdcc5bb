// The lucky wheel headless, in the main scene during a visit of the land: a frame
// while the wheel turns (time and heap allocations per frame), and the time to open
// its two popups, the spin offer and the prize (Show and the first frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bot_bench_support.h"
#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/prize_wheel.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/endgame/endgame_controller.h"
#include "game/meta/lucky_wheel_popups.h"
#include "game/meta/pokemon_lucky_spin.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct WheelScene {
  engine::Runtime rt;
  petloom::EndgameController* land = nullptr;
  petloom::PlayerController* runner = nullptr;
  petloom::PokemonLuckySpin* spin = nullptr;

  explicit WheelScene(const engine::Options& o) : rt(o) {
    rt.engine().scenes().loadScene("GameplayScene");
    rt.engine().frame(kDt);
    auto& world = rt.engine().world();
    land = world.findFirst<petloom::EndgameController>();
    runner = world.findFirst<petloom::PlayerController>();
    spin = world.findFirst<petloom::PokemonLuckySpin>();
  }
  // The arrival, as at the end of a track, then frames until the visit is on; the
  // wheel's station must be up with its popups.
  const char* Arrive() {
    if (!land || !runner || !spin) return "no land, runner or wheel in the main scene";
    petloom::AdvancedObserver::TriggerEvent(petloom::IngameEvent(petloom::IngameEventType::StartEndgame));
    land->PreStartEndgame();
    for (int i = 0; i < 600 && !land->InVisit(); ++i) Frame();
    if (!land->InVisit()) return "the land's visit did not start";
    if (!spin->PromptShown() || !spin->OfferPopup() || !spin->PrizePopup()) return "the wheel's station is not up";
    return nullptr;
  }
  void Frame() { rt.engine().frame(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  petloom::PlayerCartController& Cart() { return runner->Parts().playerCartController; }
  // Claims a stopped spin's prize, lets its popup close, and takes the food off the
  // cart again so every spin turns over the same cart.
  void ClaimAndClear(int cartItems) {
    spin->ClaimPrize();
    Frames(40);
    const int extra = Cart().TotalItemCount() - cartItems;
    if (extra > 0) Cart().RemoveItemFromCart(extra);
    Frames(2);
  }
  // Starts a spin, counting the level's spins anew when both are used.
  bool StartSpin() {
    if (spin->SpinLeft() <= 0) spin->Init(spin->OfferPopup());
    return spin->Spin(*runner);
  }
};

engine::Options wheelOptions() {
  engine::Options o = bot_bench::botOptions(1);
  o.autoplay = false;  // the benchmark spins
  petloom::setGameOptions(o);
  return o;
}

void WheelSpinFrame(benchmark::State& state) {
  const engine::Options o = wheelOptions();
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  engine::Application::resetQuit();
  WheelScene scene(o);
  if (const char* why = scene.Arrive()) {
    state.SkipWithError(why);
    return;
  }
  const int cartItems = scene.Cart().TotalItemCount();
  // Warm up: two whole spins, so every list and pool has its size.
  for (int i = 0; i < 2; ++i) {
    if (!scene.StartSpin()) {
      state.SkipWithError("the wheel did not spin");
      return;
    }
    for (int f = 0; f < 1200 && scene.spin->IsSpinning(); ++f) scene.Frame();
    if (scene.spin->IsSpinning()) {
      state.SkipWithError("a spin did not stop in 20 s");
      return;
    }
    scene.ClaimAndClear(cartItems);
  }
  std::uint64_t allocs = 0, frames = 0, spins = 0;
  for (auto _ : state) {
    if (!scene.spin->IsSpinning()) {
      state.PauseTiming();
      if (scene.spin->PrizePopup()->IsShown()) scene.ClaimAndClear(cartItems);
      if (!scene.StartSpin()) {
        state.ResumeTiming();
        state.SkipWithError("the wheel did not spin");
        break;
      }
      ++spins;
      state.ResumeTiming();
    }
    // The frame in which the wheel stops opens the prize popup: that is the popup's
    // opening, timed below, not a frame of the turning wheel.
    const std::uint64_t a0 = alloc_counter::heapCount();
    scene.Frame();
    if (scene.spin->IsSpinning()) {
      allocs += alloc_counter::heapCount() - a0;
      ++frames;
    }
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["spins"] = static_cast<double>(spins);
}

void BM_LuckyWheelSpinFrame(benchmark::State& state) {
  engine::Log::setEnabled(false);
  WheelSpinFrame(state);
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_LuckyWheelSpinFrame)->Unit(benchmark::kMicrosecond);

// Show and the first frame of the offer (its claim set, as the pad sets it) or of the
// prize (its kind, "+ N" and claim, as the stop fills it); the plain frame of the same
// scene is reported beside it.
template <bool kPrize>
void WheelPopupOpen(benchmark::State& state) {
  const engine::Options o = wheelOptions();
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  engine::Application::resetQuit();
  WheelScene scene(o);
  if (const char* why = scene.Arrive()) {
    state.SkipWithError(why);
    return;
  }
  petloom::LuckyWheelPopup& offer = *scene.spin->OfferPopup();
  petloom::LuckyWheelPrizePopup& prize = *scene.spin->PrizePopup();
  petloom::BasePopup& popup = kPrize ? static_cast<petloom::BasePopup&>(prize) : offer;
  double plain = 0;
  int plainFrames = 0, n = 0;
  for (auto _ : state) {
    if (kPrize)
      prize.Init(static_cast<petloom::PrizeType>(n % 3), 10 + n % 7, [] {});
    else
      offer.Init([] {});
    ++n;
    popup.Show();
    scene.Frame();
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    scene.Frame();
    plain += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++plainFrames;
    popup.gameObject().setActive(false);
    scene.Frame();
    state.ResumeTiming();
  }
  state.counters["scene_frame_ms"] = plainFrames ? plain / plainFrames : 0.0;
}

void BM_LuckyWheelOfferOpen(benchmark::State& state) {
  engine::Log::setEnabled(false);
  WheelPopupOpen<false>(state);
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_LuckyWheelOfferOpen)->Unit(benchmark::kMillisecond);

void BM_LuckyWheelPrizeOpen(benchmark::State& state) {
  engine::Log::setEnabled(false);
  WheelPopupOpen<true>(state);
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_LuckyWheelPrizeOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
