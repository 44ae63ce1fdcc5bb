// Frame cost and allocations of the engine core: a steady world, delayed calls, templates.
#include <benchmark/benchmark.h>

#include "engine/app/engine.h"
#include "engine/time/time.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// Turns 90 degrees per second, which is 1.5 degrees in a 1/60 s frame, and writes its rotation on
// every update, so its transform keeps changing.
struct Spinner : Component {
  float angle = 0;
  void update() override {
    angle += 90.0f * Time::deltaTime();
    transform().setLocalEulerAngles(vec3(0, angle, 0));
  }
};

struct Ticker : Component {
  int fixed = 0;
  void fixedUpdate() override { ++fixed; }
};

// Never finishes. The counter is held by reference across each wait, so it must outlive every
// resume. At 1/60 s frames a 0.25 s wait is about 15 frames.
Routine forever(int& counter) {
  for (;;) {
    ++counter;
    co_await wait(0.25);
  }
}

// 2,000 objects (half spinning, a tenth ticking in fixed steps), 200 pending delayed
// calls and 20 routines that wait in a loop.
void buildSteadyWorld(Engine& e, int& counter) {
  World& w = e.world();
  // 200 groups of one parent and nine items make 2,000 objects; the routines' host is one more.
  // Items 0, 2, 4, 6 and 8 spin, 5 of each 10 objects, and item 0 also ticks.
  for (int i = 0; i < 200; ++i) {
    auto& parent = w.create("group");
    for (int k = 0; k < 9; ++k) {
      auto& o = w.create("item", &parent);
      if (k % 2 == 0) o.addComponent<Spinner>();
      if (k == 0) o.addComponent<Ticker>();
    }
    // A delay of 1e9 seconds never comes due here, so the scheduler carries these 200 calls
    // through every measured frame.
    e.scheduler().afterSeconds(parent, 1e9, [] {});
  }
  auto& host = w.create("routines");
  for (int i = 0; i < 20; ++i) e.scheduler().start(host, forever(counter));
}

void BM_SteadyWorldFrame(benchmark::State& state) {
  Engine e;
  int counter = 0;
  buildSteadyWorld(e, counter);
  e.run(120, 1.0f / 60);  // warm up: starts run, vectors reach their size
  std::uint64_t before = alloc_counter::count();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    e.frame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(alloc_counter::count() - before) / static_cast<double>(frames));
  state.counters["objects"] = static_cast<double>(e.world().objectCount());
}
BENCHMARK(BM_SteadyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_ScheduleAndFire10000Calls(benchmark::State& state) {
  Engine e;
  auto& owner = e.world().create("owner");
  int fired = 0;
  e.run(2, 1.0f / 60);
  for (auto _ : state) {
    // The timed part covers both scheduling the calls and the frame after them. The zero delay
    // needs no extra time to pass before they are due.
    for (int i = 0; i < 10000; ++i) e.scheduler().afterSeconds(owner, 0.0, [&fired] { ++fired; });
    e.frame(1.0f / 60);
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ScheduleAndFire10000Calls)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDestroy20ObjectTemplate(benchmark::State& state) {
  Engine e;
  Template t = [](World& w, GameObject* parent) -> GameObject& {
    auto& root = w.create("root", parent);
    // The root plus 19 parts makes the 20 objects; only the parts carry a Spinner.
    for (int i = 0; i < 19; ++i) w.create("part", &root).addComponent<Spinner>();
    return root;
  };
  for (auto _ : state) {
    GameObject& o = e.world().instantiate(t, nullptr);
    e.world().destroy(o);
    // No frame runs in this loop, so destroyed objects are flushed by hand. This keeps their
    // removal inside the timed iteration and stops them piling up from one iteration to the next.
    e.world().flushDestroyed();
  }
}
BENCHMARK(BM_InstantiateDestroy20ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
