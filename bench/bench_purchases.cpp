// Purchases: the journal's writes of one purchase in the SQLite store (the row opened
// and the pack's grant with its granted mark, both durable; the confirmation), beside
// one durable write of the same store for scale; and a frame of the
// main HUD with the sale offer's clock counting on its button against the same HUD
// without the offer (time and heap allocations per frame).
#include <benchmark/benchmark.h>

#include "bench/bot_bench_support.h"
#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "engine/tween/tween_manager.h"
#include "game/meta/iap_button.h"
#include "game/meta/main_hud_setup.h"
#include "game/services/purchase_grants.h"
#include "game/services/purchase_journal.h"
#include "game/services/sale_offer_clock.h"
#include "tests/support/alloc_counter.h"

namespace {

using namespace petloom;
constexpr float kDt = 1.0f / 60.0f;

void BM_JournalWritesPerPurchase(benchmark::State& state) {
  engine::Log::setEnabled(false);
  bot_bench::ScratchStore store;
  const PurchaseGrant pack = MonsterPackGrant({});
  for (auto _ : state) {
    const std::optional<PurchaseJournal::Row> row = PurchaseJournal::Open("game.corvane.petloom.monsterpack");
    if (!row || !pack.store(PurchaseJournal::GrantedWrite(*row)) || !PurchaseJournal::MarkConfirmed(*row)) {
      state.SkipWithError("a durable write failed");
      break;
    }
  }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_JournalWritesPerPurchase)->Unit(benchmark::kMicrosecond);

// For scale: one durable write of the same store (a purchase makes two).
void BM_OneDurableWrite(benchmark::State& state) {
  engine::Log::setEnabled(false);
  bot_bench::ScratchStore store;
  int n = 0;
  for (auto _ : state)
    if (!engine::prefs().setIntDurable("BENCH_DURABLE", ++n)) {
      state.SkipWithError("the durable write failed");
      break;
    }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_OneDurableWrite)->Unit(benchmark::kMicrosecond);

struct Hud {
  bot_bench::ScratchStore store;
  engine::Engine engine;
  engine::TweenManager tweens{engine, 1024};
  MainHud hud;

  explicit Hud(bool withOffer) {
    MainHudSetupOptions o;
    o.settings = ShippedMainHudSettings();
    MainHUDController::Screens screens;
    screens.openPets = [] {};
    SaleOfferClock* clock = nullptr;
    if (withOffer) {
      clock = &engine.world().create("SaleOfferClock").addComponent<SaleOfferClock>();
      clock->Start();
      screens.openSaleOffer = [] {};
      screens.saleOfferRunning = [clock] { return clock->HasIAP(); };
    }
    hud = BuildMainHud(engine.world(), nullptr, std::move(screens), o);
    if (clock) hud.iapButton->Connect({nullptr, clock});
    engine.run(120, kDt);
  }
};

void HudFrame(benchmark::State& state, bool withOffer) {
  engine::Log::setEnabled(false);
  {
    Hud h(withOffer);
    if (withOffer && !h.hud.iapButton->gameObject().activeSelf()) state.SkipWithError("the sale button is hidden");
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
      const std::uint64_t a0 = alloc_counter::heapCount();
      h.engine.frame(kDt);
      allocs += alloc_counter::heapCount() - a0;
      ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  }
  engine::Log::setEnabled(true);
}

void BM_MainHudFrameWithSaleClock(benchmark::State& state) { HudFrame(state, true); }
void BM_MainHudFrameWithoutSaleOffer(benchmark::State& state) { HudFrame(state, false); }
BENCHMARK(BM_MainHudFrameWithoutSaleOffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainHudFrameWithSaleClock)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
