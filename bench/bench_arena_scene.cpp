// The arena scene headless: its load on top of a running scene (to the end of its
// start step) and its unload.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/arena/arena_scene_entry.h"
#include "game/scenes/register_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
using Entry = petloom::ArenaSceneEntry;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_ArenaSceneLoadUnload(benchmark::State& state) {
  engine::Log::setEnabled(false);
  petloom::registerScenes();
  engine::MemoryPrefs store;
  engine::setPrefs(&store);
  engine::Options o;
  o.headless = true;
  double loadMs = 0, unloadMs = 0, worst = 0;
  {
    // The runtime lives in this inner scope so that it is destroyed, with its world, while the
    // preference store is still set; setPrefs(nullptr) comes only afterwards.
    engine::Runtime rt(o);
    auto& w = rt.engine().world();
    Entry* entry = &w.create("ArenaEntry").addComponent<Entry>();
    const float dt = 1.0f / 60.0f;
    // One untimed frame, so the entry's own first frame is not charged to the first load.
    rt.engine().frame(dt);
    for (auto _ : state) {
      auto t0 = Clock::now();
      // The load is spread over frames, so the engine is stepped until the entry reports Loaded;
      // the figure includes those whole frames.
      entry->Open();
      while (entry->CurrentState() != Entry::State::Loaded) rt.engine().frame(dt);
      rt.engine().frame(dt);  // the arena's start step
      auto t1 = Clock::now();
      entry->Close();
      while (entry->CurrentState() != Entry::State::None) rt.engine().frame(dt);
      auto t2 = Clock::now();
      loadMs += ms(t1 - t0);
      unloadMs += ms(t2 - t1);
      // The longest single load or unload, not their sum: passes of 12 + 3 ms and 10 + 5 ms give
      // worst 12, load_ms 11 and unload_ms 4.
      worst = std::max({worst, ms(t1 - t0), ms(t2 - t1)});
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadMs / n;
  state.counters["unload_ms"] = unloadMs / n;
  state.counters["worst_ms"] = worst;
  engine::setPrefs(nullptr);
  engine::Log::setEnabled(true);
}
// Each iteration times one load and one unload together.
BENCHMARK(BM_ArenaSceneLoadUnload)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
