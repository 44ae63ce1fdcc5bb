// Tween service cost: many running tweens per frame, a ten-step sequence, and
// starting tweens on a running level. Reports heap allocations per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/tween/builders.h"
#include "engine/tween/tween_manager.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {
// Each frame below advances by this fixed sixtieth of a second, so how far the tweens get depends
// on the number of iterations and not on the machine's speed.
constexpr float kDt = 1.0f / 60.0f;

// Expects the count taken just before the timed loop. kAvgIterations divides the difference by the
// iterations, so 600 allocations over 300 iterations read as 2.
void reportAllocs(benchmark::State& state, std::uint64_t before) {
  const auto allocs = alloc_counter::count() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// 2,000 endless tweens of mixed kinds on 2,000 objects, one frame per iteration.
void BM_Step2000Tweens(benchmark::State& state) {
  Engine engine;
  TweenManager tweens(engine, 2048);
  // One float for each tween of case 3: i runs 3, 7, ... 1999, so i / 4 covers 0 to 499. The
  // lambdas keep raw pointers into the vector, so it must have its full size from the start;
  // growing it would leave them dangling.
  std::vector<float> values(500, 0.0f);
  for (int i = 0; i < 2000; ++i) {
    GameObject& o = engine.world().create("o" + std::to_string(i));
    switch (i % 4) {
      // Durations are spread from 1 s at i = 0 to 2.996 s at i = 1996, so these loops do not all
      // turn round in the same frame.
      case 0: tw::move(o, vec3(i % 7, 2, 3), 1.0f + 0.001f * i).loops(-1, Loop::Yoyo); break;
      case 1:
        tw::rotateBy(o, vec3(0, 360, 0), 2.0f).ease(Ease::Linear).loops(-1, Loop::Incremental);
        break;
      case 2: tw::scale(o, 1.5f, 0.4f).ease(Ease::OutBack).loops(-1, Loop::Yoyo); break;
      case 3: {
        float* v = &values[static_cast<std::size_t>(i / 4)];
        tw::to([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.7f).target(o).loops(-1, Loop::Yoyo);
        break;
      }
    }
  }
  // Runs before the count is taken, which keeps creating and starting the tweens out of the
  // reported allocations.
  engine.run(10, kDt);
  const auto before = alloc_counter::count();
  for (auto _ : state) engine.frame(kDt);
  reportAllocs(state, before);
  // A check on the load: the tweens loop endlessly, so a figure below 2,000 would mean the timing
  // covers less work than intended.
  state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_Step2000Tweens)->Unit(benchmark::kMicrosecond);

// A ten-step sequence (moves, joins, an interval, callbacks) looping forever.
void BM_Sequence10Steps(benchmark::State& state) {
  Engine engine;
  TweenManager tweens(engine);
  GameObject& o = engine.world().create("o");
  int calls = 0;
  Sequence s = tw::sequence();
  s.append(tw::moveLocalAxis(o, 1, 3, 0.2f).ease(Ease::OutCubic))
      .append(tw::moveLocalAxis(o, 1, 0, 0.2f).ease(Ease::InCubic))
      .join(tw::scale(o, 1.2f, 0.2f))
      .appendCallback([&calls] { ++calls; })
      .append(tw::rotateBy(o, vec3(0, 90, 0), 0.3f))
      .appendInterval(0.1f)
      .append(tw::moveLocal(o, vec3(1, 0, 0), 0.2f))
      .insert(0.5f, tw::shakeRotation(o, 0.3f, vec3(20), 10, 90, true))
      .append(tw::scale(o, 1.0f, 0.2f))
      .appendCallback([&calls] { ++calls; })
      .append(tw::moveLocal(o, vec3(0), 0.2f))
      .loops(-1, Loop::Restart);
  engine.run(10, kDt);
  const auto before = alloc_counter::count();
  for (auto _ : state) engine.frame(kDt);
  reportAllocs(state, before);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Sequence10Steps)->Unit(benchmark::kMicrosecond);

// Starting 100 tweens (and a sequence) on a running level, then one frame.
void BM_Start100Tweens(benchmark::State& state) {
  Engine engine;
  TweenManager tweens(engine, 4096);
  std::vector<GameObject*> objs;
  for (int i = 0; i < 100; ++i) objs.push_back(&engine.world().create("o" + std::to_string(i)));
  int done = 0;
  auto startAll = [&] {
    // 0.05 s is three frames at kDt, short enough for a whole batch to end within one iteration.
    for (GameObject* o : objs) tw::move(*o, vec3(1), 0.05f).onComplete([&done] { ++done; });
    tw::sequence().append(tw::scale(*objs[0], 2.0f, 0.02f)).appendCallback([&done] { ++done; });
  };
  // One batch is started and run out before counting, so first-use allocations are not charged to
  // the loop.
  startAll();
  engine.run(10, kDt);
  const auto before = alloc_counter::count();
  for (auto _ : state) {
    startAll();
    engine.frame(kDt);
    state.PauseTiming();
    // With the timed frame this makes five frames, about 0.083 s, longer than the 0.05 s moves, so
    // batches do not pile up from one iteration to the next.
    engine.run(4, kDt);  // let them finish so the pool is recycled
    state.ResumeTiming();
  }
  reportAllocs(state, before);
  benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_Start100Tweens)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
