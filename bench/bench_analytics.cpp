// An analytics event's cost on the main thread with the platform open (its outboxes in a
// temporary folder, the trace closed): the named event as the game raises it, with the
// heap allocations the calling thread makes per event. The outboxes' writer threads do
// their formatting and file work meanwhile; their allocations are not the frame's and are
// left out of the count (allocs_per_op counts the calling thread only).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log/log.h"
#include "game/services/analytics_manager.h"
#include "game/services/analytics_platform.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;

namespace {

struct OpenOutboxes {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("petloom_bench_analytics_" + std::to_string(::getpid()));
  OpenOutboxes() { AnalyticsPlatform::Open(folder); }
  ~OpenOutboxes() {
    AnalyticsPlatform::Close();
    std::filesystem::remove_all(folder);
  }
};

template <class Raise>
void events(benchmark::State& state, Raise raise) {
  engine::Log::setEnabled(false);  // a ring overflow on a slow disk warns once; not the cost measured
  OpenOutboxes outboxes;
  for (int i = 0; i < 64; ++i) raise(i);  // warm
  AnalyticsPlatform::Flush();
  const auto before = alloc_counter::threadCount();
  std::int64_t ops = 0;
  for (auto _ : state) {
    raise(static_cast<int>(++ops));
    // The writer is let catch up now and then, so the figure is the copy into the ring
    // and not the cheaper drop of an overrun ring.
    if ((ops & 255) == 0) {
      state.PauseTiming();
      AnalyticsPlatform::Flush();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_op"] = benchmark::Counter(
      ops ? static_cast<double>(alloc_counter::threadCount() - before) / static_cast<double>(ops) : 0.0);
  state.counters["dropped"] = static_cast<double>(AnalyticsPlatform::Analytics()->dropped());
  engine::Log::setEnabled(true);
}

// A named event without parameters (an advert's reward).
void BM_AnalyticsEventPlain(benchmark::State& state) {
  events(state, [](int) { AnalyticsManager::PushEventWheelAds(); });
}
BENCHMARK(BM_AnalyticsEventPlain);

// The level start, its name built from the level index.
void BM_AnalyticsEventLevelStart(benchmark::State& state) {
  events(state, [](int n) { AnalyticsManager::PushEventLevelStart(n & 1023); });
}
BENCHMARK(BM_AnalyticsEventLevelStart);

// An event with its integer parameter (the money total after a claim).
void BM_AnalyticsEventWithParameter(benchmark::State& state) {
  events(state, [](int n) { AnalyticsManager::PushEventMoneyIncome(n); });
}
BENCHMARK(BM_AnalyticsEventWithParameter);

// A milestone: to both services.
void BM_AnalyticsMilestoneBothServices(benchmark::State& state) {
  events(state, [](int) {
    AnalyticsManager::LogEvent("af_pass_level_2");
    AnalyticsManager::SendAttributionEvent("af_pass_level_2");
  });
}
BENCHMARK(BM_AnalyticsMilestoneBothServices);

}  // namespace

BENCHMARK_MAIN();
