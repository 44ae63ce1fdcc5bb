// Cost and allocations of the game core: raising a bus event, and pool round trips
// (request, take, give back) in each pool mode.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/core/advanced_observer.h"
#include "game/core/base_object_pool.h"
#include "game/core/game_events.h"
#include "game/core/pool_data.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;

namespace {

// The sum depends on the payload: 1 for a play event, 2 for a stop. It is therefore not a plain
// number of calls. After the warm event and two timed ones (stop, then play) each listener holds 1
// + 2 + 1 = 4.
struct CountingListener : EventListener<AudioMainEvent> {
  int calls = 0;
  void OnEvent(AudioMainEvent e) override { calls += e.isPlay ? 1 : 2; }
};

// Reads the allocation count at the moment it is called, so call it straight after the loop,
// before any cleanup that could allocate. Zero ops reports 0 instead of dividing by zero.
void setAllocCounter(benchmark::State& state, std::uint64_t before, std::uint64_t ops) {
  state.counters["allocs_per_op"] =
      benchmark::Counter(ops ? static_cast<double>(alloc_counter::count() - before) / static_cast<double>(ops) : 0.0);
}

void BM_RaiseEventTo10Listeners(benchmark::State& state) {
  // Sized once and never grown: the observer is given the elements' addresses, and a reallocation
  // would leave those pointers dangling.
  std::vector<CountingListener> listeners(10);
  for (auto& l : listeners) AdvancedObserver::AddListener<AudioMainEvent>(&l);
  AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::Run, true));  // warm
  const auto before = alloc_counter::count();
  std::uint64_t ops = 0;
  for (auto _ : state) {
    // The lowest bit of ops flips the payload, so stop and play events alternate.
    AdvancedObserver::TriggerEvent(AudioMainEvent(AudioMainEventType::EatCoin, (ops & 1) != 0));
    ++ops;
  }
  setAllocCounter(state, before, ops);
  benchmark::DoNotOptimize(listeners[9].calls);
  // The listeners must be taken off before the vector goes out of scope, because the observer
  // outlives this function.
  for (auto& l : listeners) AdvancedObserver::RemoveListener<AudioMainEvent>(&l);
}
BENCHMARK(BM_RaiseEventTo10Listeners);

constexpr const char* kBenchTemplate = "bench/PooledCopy";

void registerBenchTemplate() {
  // The benchmark library may run a function several times, and four benchmarks share this
  // template. The flag keeps it to one registration per process.
  static bool done = false;
  if (done) return;
  done = true;
  engine::World::registerTemplate(kBenchTemplate, [](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
    auto& o = w.create("Copy", parent);
    o.addComponent<PoolItem>();
    return o;
  });
}

// A pool of 16 copies of one key. With allOut, every copy is taken first, so each
// request of a Recycle key takes back the oldest copy.
void poolRoundTrip(benchmark::State& state, PoolMode mode, bool allOut) {
  registerBenchTemplate();
  engine::Engine engine;
  auto asset = std::make_shared<EffectPoolSO>();
  asset->Add(EffectType::HitFire, PoolData{kBenchTemplate, 16, mode});
  auto& pool = engine.world().create("pool").addComponent<BaseObjectPool<EffectType>>(asset);
  pool.InitPool();
  // The pool's call picks a copy and the copy's own call takes it, so both are needed to use up
  // all 16.
  if (allOut)
    for (int i = 0; i < 16; ++i) pool.GetItemFromPool(EffectType::HitFire)->GetItemFromPool(nullptr);
  // Read after the pool is filled, so creating the 16 copies is not charged to the round trips.
  const auto before = alloc_counter::count();
  std::uint64_t ops = 0;
  for (auto _ : state) {
    PoolItem* item = pool.GetItemFromPool(EffectType::HitFire);
    item->GetItemFromPool(nullptr);
    // With allOut false the copy goes back in the same iteration, so at most one of the 16 is out
    // at a time.
    if (!allOut) item->ReturnItemToPool();
    ++ops;
  }
  setAllocCounter(state, before, ops);
}

void BM_PoolRoundTripPermanent(benchmark::State& state) { poolRoundTrip(state, PoolMode::Permanent, false); }
void BM_PoolRoundTripExpand(benchmark::State& state) { poolRoundTrip(state, PoolMode::Expand, false); }
void BM_PoolRoundTripRecycle(benchmark::State& state) { poolRoundTrip(state, PoolMode::Recycle, false); }
// The one case with allOut set. Nothing is given back in its loop, so its time covers request and
// take, not a full round trip.
void BM_PoolRecycleOldestTaken(benchmark::State& state) { poolRoundTrip(state, PoolMode::Recycle, true); }
BENCHMARK(BM_PoolRoundTripPermanent);
BENCHMARK(BM_PoolRoundTripExpand);
BENCHMARK(BM_PoolRoundTripRecycle);
BENCHMARK(BM_PoolRecycleOldestTaken);

}  // namespace

BENCHMARK_MAIN();
