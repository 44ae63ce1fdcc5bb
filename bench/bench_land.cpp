// The endgame land headless, in the main scene: the cart walking a loop on the first
// island with every shop open and every area taking part in contacts, per frame and
// with heap allocations per frame; and the land's build for a new level (what each
// restart runs), per build.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "game/core/advanced_observer.h"
#include "game/core/game_events.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/endgame_player_movement.h"
#include "game/endgame/endgame_shops.h"
#include "game/runner/player_controller.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {

struct LandScene {
  engine::Runtime rt;
  petloom::EndgameController* land = nullptr;
  petloom::PlayerController* runner = nullptr;
  petloom::EndgamePlayerMovement* walk = nullptr;
  float dt = 1.0f / 60.0f;

  explicit LandScene(const engine::Options& o) : rt(o) {
    rt.engine().scenes().loadScene("GameplayScene");
    rt.engine().frame(dt);
    auto& world = rt.engine().world();
    land = world.findFirst<petloom::EndgameController>();
    runner = world.findFirst<petloom::PlayerController>();
    walk = world.findFirst<petloom::EndgamePlayerMovement>();
  }
  // The arrival, as at the end of a track, then frames until the visit is on.
  bool Arrive() {
    if (!land || !runner || !walk) return false;
    petloom::AdvancedObserver::TriggerEvent(petloom::IngameEvent(petloom::IngameEventType::StartEndgame));
    land->PreStartEndgame();
    for (int i = 0; i < 600 && !land->InVisit(); ++i) rt.engine().frame(dt);
    return land->InVisit();
  }
};

engine::Options landOptions() {
  engine::Options o = bot_bench::botOptions(1);
  o.autoplay = false;  // the benchmark steers
  petloom::setGameOptions(o);
  return o;
}

void BM_LandWalkFrame(benchmark::State& state) {
  engine::Log::setEnabled(false);
  const engine::Options o = landOptions();
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  engine::Application::resetQuit();
  {
    LandScene scene(o);
    if (!scene.Arrive()) {
      state.SkipWithError("the land's visit did not start");
      return;
    }
    // Warm up: a few loops, so every pool and list has its size.
    float t = 0.0f;
    auto steer = [&] {
      t += scene.dt;
      scene.walk->SetScriptedDirection(engine::vec2(std::cos(t * 1.2f), std::sin(t * 1.2f)));
    };
    for (int i = 0; i < 600; ++i) {
      steer();
      scene.rt.engine().frame(scene.dt);
    }
    double frames = 0, allocs = 0, walked = 0;
    engine::vec3 last = scene.runner->gameObject().transform().position();
    for (auto _ : state) {
      steer();
      const std::uint64_t a0 = alloc_counter::heapCount();
      scene.rt.engine().frame(scene.dt);
      allocs += static_cast<double>(alloc_counter::heapCount() - a0);
      frames += 1;
      const engine::vec3 now = scene.runner->gameObject().transform().position();
      walked += glm::length(now - last);
      last = now;
    }
    // The walk's speed as measured, so a cart standing still cannot pass for a cheap frame.
    state.counters["units_per_second"] = frames > 0 ? walked / (frames * scene.dt) : 0.0;
    state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
    state.counters["in_visit"] = scene.land->InVisit() ? 1 : 0;
  }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_LandWalkFrame)->Unit(benchmark::kMicrosecond);

void BM_LandBuildForALevel(benchmark::State& state) {
  engine::Log::setEnabled(false);
  const engine::Options o = landOptions();
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  engine::Application::resetQuit();
  {
    LandScene scene(o);
    if (!scene.land || !scene.runner) {
      state.SkipWithError("no land in the main scene");
      return;
    }
    for (auto _ : state) scene.land->InitEndgame(*scene.runner);
  }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_LandBuildForALevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
