// The bot's levels headless: the main scene from its build to the bot's quit after
// 12 and after 30 levels, with the whole runtime, the game's real preference store
// (SQLite, in a scratch folder) and the clock a headless bot run keeps (its frames).
// Reported as a multiple of real time (game seconds played per wall-clock second), with
// the levels finished, the nests won and the frames. Allocations are heap allocations
// of every kind (C libraries such as SQLite included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/device/clock.h"
#include "engine/device/frame_clock.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/runner/autoplay_bot.h"
#include "game/runner/player_controller.h"
#include "game/runner/player_follow_path.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {

void botLevels(benchmark::State& state, int levelCount) {
  engine::Log::setEnabled(false);
  const engine::Options o = bot_bench::botOptions(levelCount);
  engine::FrameClock frameClock;
  engine::setDeviceClock(&frameClock);
  const float dt = o.fixedDt;
  const std::uint64_t guard = static_cast<std::uint64_t>(3600.0 / dt);
  double gameSeconds = 0, frames = 0, finished = 0, played = 0, allocs = 0, won = 0;
  for (auto _ : state) {
    bot_bench::ScratchStore store;
    bot_bench::ScratchFiles files;
    engine::Application::resetQuit();
    int levelsFinished = 0, levels = 0, battles = 0;
    {
      engine::Runtime rt(o);
      rt.engine().scenes().loadScene("GameplayScene");
      rt.engine().frame(dt);  // the scene's objects exist after the first frame
      if (auto* bot = rt.engine().world().findFirst<petloom::AutoplayBot>())
        bot->output = [&](const std::string& line) {
          ++levels;
          if (line.find("\"finished\"") != std::string::npos) ++levelsFinished;
          const std::size_t at = line.find("\"battles\": ");
          if (at != std::string::npos) battles += std::atoi(line.c_str() + at + 11);
        };
      const std::uint64_t a0 = alloc_counter::heapCount();
      std::uint64_t n = 1;
      while (n < guard && !engine::Application::quitRequested()) {
        rt.engine().frame(dt);
        ++n;
      }
      allocs += static_cast<double>(alloc_counter::heapCount() - a0);
      frames += static_cast<double>(n);
      gameSeconds += static_cast<double>(n) * dt;
    }
    finished += levelsFinished;
    played += levels;
    won += battles;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames"] = frames / runs;
  state.counters["levels"] = played / runs;
  state.counters["finished"] = finished / runs;
  state.counters["nests_won"] = won / runs;
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
  engine::setDeviceClock(nullptr);
  engine::Application::resetQuit();
  engine::Log::setEnabled(true);
}

void BM_BotTwelveLevels(benchmark::State& state) { botLevels(state, 12); }
BENCHMARK(BM_BotTwelveLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BotThirtyLevels(benchmark::State& state) { botLevels(state, 30); }
BENCHMARK(BM_BotThirtyLevels)->Unit(benchmark::kMillisecond)->Iterations(3);


// Heap allocations in the frames of a run proper: from StartGame to the end of the
// run (StartEndgame, LoseGame or RestartGame), the runner moving before and after the
// frame. Level builds and the end of a level are not counted. Every kind of heap
// allocation counts (operator new, and malloc inside C libraries such as SQLite, whose
// store is the real one); "news" are the operator new calls among them.
// PETLOOM_ALLOC_TRACE=1 prints a backtrace for each allocation in the warm runs.
void BM_BotRunFrameAllocations(benchmark::State& state) {
  engine::Log::setEnabled(false);
  const engine::Options o = bot_bench::botOptions(12);
  const float dt = o.fixedDt;
  const bool trace = std::getenv("PETLOOM_ALLOC_TRACE") != nullptr;
  double runFrames = 0, runAllocs = 0, runNews = 0, allocFrames = 0, warmFrames = 0, warmAllocs = 0;
  for (auto _ : state) {
    bot_bench::ScratchStore store;
    bot_bench::ScratchFiles files;
    engine::Application::resetQuit();
    {
      engine::Runtime rt(o);
      auto& world = rt.engine().world();
      rt.engine().scenes().loadScene("GameplayScene");
      rt.engine().frame(dt);
      if (auto* bot = world.findFirst<petloom::AutoplayBot>()) bot->output = [](const std::string&) {};
      auto* player = world.findFirst<petloom::PlayerController>();
      bot_bench::RunWatch watch;
      auto moving = [&] {
        auto* follow = player ? &player->Parts().playerCartFollowPath : nullptr;
        return watch.running && follow && follow->IsMoving();
      };
      const std::uint64_t guard = static_cast<std::uint64_t>(3600.0 / dt);
      for (std::uint64_t n = 0; n < guard && !engine::Application::quitRequested(); ++n) {
        const bool before = moving();
        if (before && trace && watch.starts > 6) alloc_counter::setTrace(true);
        const std::uint64_t a0 = alloc_counter::heapCount();
        const std::uint64_t n0 = alloc_counter::count();
        rt.engine().frame(dt);
        const std::uint64_t used = alloc_counter::heapCount() - a0;
        const std::uint64_t news = alloc_counter::count() - n0;
        alloc_counter::setTrace(false);
        if (before && moving()) {
          ++runFrames;
          runAllocs += static_cast<double>(used);
          runNews += static_cast<double>(news);
          if (used) ++allocFrames;
          // From the seventh run on, everything has been used once (first-use caches are warm).
          if (watch.starts > 6) {
            ++warmFrames;
            warmAllocs += static_cast<double>(used);
          }
        }
      }
    }
  }
  state.counters["run_frames"] = runFrames / static_cast<double>(state.iterations());
  state.counters["allocs_per_run_frame"] = runFrames > 0 ? runAllocs / runFrames : 0.0;
  state.counters["news_per_run_frame"] = runFrames > 0 ? runNews / runFrames : 0.0;
  state.counters["frames_that_allocate"] = allocFrames / static_cast<double>(state.iterations());
  state.counters["allocs_warm_runs"] = warmAllocs;
  state.counters["warm_run_frames"] = warmFrames / static_cast<double>(state.iterations());
  engine::Application::resetQuit();
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_BotRunFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
