// Contacts among many moving volumes, and a sphere cast through them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/physics/volume.h"
#include "tests/support/alloc_counter.h"

using namespace engine;

namespace {

// n kinematic movers (unit spheres) weaving through a field of trigger boxes laid
// out on a grid; every step some movers enter and others leave areas.
struct Field {
  // Declared before physics, which is built on it: members are destroyed in reverse order, so the
  // engine outlives the physics.
  Engine engine;
  Physics physics{engine};
  std::vector<GameObject*> movers;
  // homes[i] belongs to movers[i]; the two must grow together, since move() pairs them by index.
  std::vector<vec3> homes;
  long enters = 0, leaves = 0;

  explicit Field(int n) {
    World& w = engine.world();
    // Side of the smallest square grid that holds n cells: n = 1000 gives 32 columns, and the last
    // cell, i = 999, falls in column 7, row 31, at x = 56, z = 248.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i) {
      vec3 at(float(i % side) * 8.0f, 0.0f, float(i / side) * 8.0f);
      GameObject& area = w.create("area");
      area.transform().setPosition(at);
      Volume& v = area.addComponent<Volume>().asBox(vec3(3)).setTrigger(true);
      // The handlers keep this, so a Field must stay at the address where it was built.
      v.onEnter([this](Volume&, Volume&) { ++enters; });
      v.onLeave([this](Volume&, Volume&) { ++leaves; });
      GameObject& m = w.create("mover");
      m.addComponent<Body>();
      m.addComponent<Volume>().asSphere(1.0f);
      movers.push_back(&m);
      homes.push_back(at);
    }
  }
  void move(int frame) {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      // The phase grows by 0.06 a frame, so the x swing repeats after about 105 frames; 0.37 per
      // mover staggers them, so they do not all cross an edge in the same step. A swing of 4 on
      // cells 8 apart keeps a centre within half a cell of its home on each axis.
      float phase = float(frame) * 0.02f * 3.0f + float(i) * 0.37f;
      movers[i]->transform().setPosition(homes[i] + vec3(std::sin(phase) * 4.0f, 0.0f, std::cos(phase * 0.7f) * 4.0f));
    }
  }
};

void BM_ContactsStep(benchmark::State& state) {
  Log::setEnabled(false);
  Field field(static_cast<int>(state.range(0)));
  int frame = 0;
  for (int i = 0; i < 10; ++i) {  // warm-up: vectors reach their working size
    field.move(frame++);
    field.physics.step(0.02f);
  }
  // Drops the warm-up's crossings, so the rates cover the timed steps alone.
  field.enters = field.leaves = 0;
  auto allocs = alloc_counter::count();
  long steps = 0;
  for (auto _ : state) {
    field.move(frame++);
    field.physics.step(0.02f);
    ++steps;
  }
  state.counters["enters/step"] = double(field.enters) / double(steps);
  state.counters["leaves/step"] = double(field.leaves) / double(steps);
  state.counters["contacts"] = double(field.physics.contactCount());
  state.counters["allocs/step"] = double(alloc_counter::count() - allocs) / double(steps);
  Log::setEnabled(true);
}
BENCHMARK(BM_ContactsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same field driven through whole headless frames (fixed step included).
void BM_ContactsFrame(benchmark::State& state) {
  Log::setEnabled(false);
  Field field(static_cast<int>(state.range(0)));
  int frame = 0;
  for (int i = 0; i < 10; ++i) {
    field.move(frame++);
    field.engine.frame(0.02f);
  }
  for (auto _ : state) {
    field.move(frame++);
    field.engine.frame(0.02f);
  }
  Log::setEnabled(true);
}
BENCHMARK(BM_ContactsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SphereCast(benchmark::State& state) {
  Log::setEnabled(false);
  Field field(static_cast<int>(state.range(0)));
  // The field is placed and stepped once, then stands still while the casts are timed.
  field.move(0);
  field.physics.step(0.02f);
  int hits = 0;
  float x = 0.0f;
  auto allocs = alloc_counter::count();
  long casts = 0;
  for (auto _ : state) {
    // Starts 20 before the first row and travels 80, so the sphere's centre ends at z = 60, past
    // row 7 (z = 56).
    auto hit = field.physics.sphereCast(vec3(x, 0.0f, -20.0f), 1.0f, vec3(0, 0, 1), 80.0f);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
    // Moves the cast sideways by 1.3 up to just past 200, then back to 0: about 155 lanes, all
    // within the grid's 248.
    x = x > 200.0f ? 0.0f : x + 1.3f;
    ++casts;
  }
  state.counters["hit ratio"] = double(hits) / double(casts);
  state.counters["allocs/cast"] = double(alloc_counter::count() - allocs) / double(casts);
  Log::setEnabled(true);
}
BENCHMARK(BM_SphereCast)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
