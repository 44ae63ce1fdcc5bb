// The bot's levels headless: the main scene from its build to the bot's quit after
// 12 levels, with the whole runtime. Reported as a multiple of real time (game
// seconds played per wall-clock second), with the levels finished and the frames.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/runner/autoplay_bot.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"
#include "tests/support/alloc_counter.h"

namespace {

void BM_BotTwelveLevels(benchmark::State& state) {
  engine::Log::setEnabled(false);
  engine::Options o;
  o.headless = true;
  o.autoplay = true;
  o.levels = 12;
  o.seed = 1;
  o.seedGiven = true;
  petloom::setGameOptions(o);
  petloom::registerScenes();
  const float dt = o.fixedDt;
  const std::uint64_t guard = static_cast<std::uint64_t>(3600.0 / dt);
  double gameSeconds = 0, frames = 0, finished = 0, played = 0, allocs = 0;
  for (auto _ : state) {
    engine::MemoryPrefs store;
    engine::setPrefs(&store);
    engine::Application::resetQuit();
    int levelsFinished = 0, levels = 0;
    {
      engine::Runtime rt(o);
      rt.engine().scenes().loadScene("GameplayScene");
      rt.engine().frame(dt);  // the scene's objects exist after the first frame
      if (auto* bot = rt.engine().world().findFirst<petloom::AutoplayBot>())
        bot->output = [&](const std::string& line) {
          ++levels;
          if (line.find("\"finished\"") != std::string::npos) ++levelsFinished;
        };
      const std::uint64_t a0 = alloc_counter::count();
      std::uint64_t n = 1;
      while (n < guard && !engine::Application::quitRequested()) {
        rt.engine().frame(dt);
        ++n;
      }
      allocs += static_cast<double>(alloc_counter::count() - a0);
      frames += static_cast<double>(n);
      gameSeconds += static_cast<double>(n) * dt;
    }
    finished += levelsFinished;
    played += levels;
    engine::setPrefs(nullptr);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames"] = frames / runs;
  state.counters["levels"] = played / runs;
  state.counters["finished"] = finished / runs;
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
  engine::Application::resetQuit();
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_BotTwelveLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
