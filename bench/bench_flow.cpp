// Game-flow costs: delayed calls of the core library scheduled and fired in bulk.
// Reports heap allocations per call once the scheduler has grown to the load.
#include <benchmark/benchmark.h>

#include "engine/app/engine.h"
#include "engine/time/time.h"
#include "game/core/behaviour_extension.h"
#include "tests/support/alloc_counter.h"

using namespace engine;
using petloom::BehaviourExtension;

namespace {

struct Owner : Component {};

constexpr int kCalls = 10000;

// 10,000 scaled-time calls scheduled in one frame and all fired in the next.
void BM_DelayedCallsScheduleAndFire(benchmark::State& state) {
  Engine engine;
  Owner& owner = engine.world().create("owner").addComponent<Owner>();
  long fired = 0;
  auto round = [&] {
    for (int i = 0; i < kCalls; ++i) BehaviourExtension::CallWithDelayTime(owner, 0.01f, [&fired] { ++fired; });
    engine.frame(0.02f);
  };
  round();  // warm: the scheduler grows to the load once
  const auto before = alloc_counter::count();
  long rounds = 0;
  for (auto _ : state) {
    round();
    ++rounds;
  }
  const auto allocs = alloc_counter::count() - before;
  if (fired != (rounds + 1) * kCalls) state.SkipWithError("not every call fired");
  state.SetItemsProcessed(rounds * kCalls);
  state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(rounds * kCalls);
}
BENCHMARK(BM_DelayedCallsScheduleAndFire)->Unit(benchmark::kMicrosecond);

// 10,000 condition polls waiting while time is frozen, then released together.
void BM_DelayedCallsPollAtTimeScaleZero(benchmark::State& state) {
  Engine engine;
  Owner& owner = engine.world().create("owner").addComponent<Owner>();
  bool open = false;
  long fired = 0;
  auto round = [&] {
    open = false;
    Time::setTimeScale(0);
    for (int i = 0; i < kCalls; ++i)
      BehaviourExtension::CallWithDelayUntil(owner, [&open] { return open; }, [&fired] { ++fired; });
    engine.frame(0.02f);
    engine.frame(0.02f);  // polled, still closed
    open = true;
    engine.frame(0.02f);
    Time::setTimeScale(1);
  };
  round();
  const auto before = alloc_counter::count();
  long rounds = 0;
  for (auto _ : state) {
    round();
    ++rounds;
  }
  const auto allocs = alloc_counter::count() - before;
  if (fired != (rounds + 1) * kCalls) state.SkipWithError("not every call fired");
  state.SetItemsProcessed(rounds * kCalls);
  state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(rounds * kCalls);
}
BENCHMARK(BM_DelayedCallsPollAtTimeScaleZero)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
