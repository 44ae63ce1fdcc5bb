// The trainer battle headless: the battle scene's load and unload, and the bot
// playing pvp battles from the main scene with the whole runtime: game seconds per
// wall-clock second, the cost of the frames while an attack is live (the busiest
// moments: a monster moving, its skill or spark, a damage number, camera noise), and
// heap allocations per fight frame (from the frame after Fight to the unload) once the
// first battle is over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "game/battle/battle_bot.h"
#include "game/battle/pokemon_gameplay.h"
#include "game/core/singleton_scene_manager.h"
#include "game/scenes/game_options.h"
#include "game/scenes/register_scenes.h"
#include "tests/support/alloc_counter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Manager = petloom::SingletonSceneManager;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_BattleSceneLoadUnload(benchmark::State& state) {
  engine::Log::setEnabled(false);
  petloom::registerScenes();
  engine::MemoryPrefs store;
  engine::setPrefs(&store);
  engine::Options o;
  o.headless = true;
  double loadMs = 0, unloadMs = 0, worst = 0;
  {
    engine::Runtime rt(o);
    auto& w = rt.engine().world();
    auto* manager = &w.create("SingletonSceneManager").addComponent<Manager>();
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
      manager->isPvpMode = true;
      auto t0 = Clock::now();
      manager->LoadAdditivePokemonScene({}, {}, {});
      while (manager->State() != Manager::BattleState::Loaded) rt.engine().frame(dt);
      rt.engine().frame(dt);  // the battle's start step: line-ups, versus screen
      auto t1 = Clock::now();
      manager->battleStatus = Manager::BATTLE_NONE;
      manager->UnloadAdditivePokemonScene();
      while (manager->State() != Manager::BattleState::None) rt.engine().frame(dt);
      auto t2 = Clock::now();
      loadMs += ms(t1 - t0);
      unloadMs += ms(t2 - t1);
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
BENCHMARK(BM_BattleSceneLoadUnload)->Unit(benchmark::kMillisecond)->Iterations(20);

// PETLOOM_ALLOC_TRACE=1 prints a backtrace for each allocation of a battle frame after the first battle.
void BM_PvpBattlesByTheBot(benchmark::State& state) {
  engine::Log::setEnabled(false);
  const int battles = static_cast<int>(state.range(0));
  engine::Options o;
  o.headless = true;
  o.autoplay = true;
  o.battle = "pvp";
  o.battles = battles;
  o.seed = 1;
  o.seedGiven = true;
  petloom::setGameOptions(o);
  petloom::registerScenes();
  const float dt = o.fixedDt;
  const bool trace = std::getenv("PETLOOM_ALLOC_TRACE") != nullptr;
  double gameSeconds = 0, frames = 0, attackFrames = 0, attackMs = 0, worstAttackMs = 0;
  double warmFrames = 0, warmAllocs = 0, warmAllocFrames = 0, won = 0, played = 0;
  for (auto _ : state) {
    engine::MemoryPrefs store;
    engine::setPrefs(&store);
    engine::Application::resetQuit();
    {
      engine::Runtime rt(o);
      rt.engine().scenes().loadScene("GameplayScene");
      rt.engine().frame(dt);
      auto* bot = rt.engine().world().findFirst<petloom::BattleBot>();
      if (bot)
        bot->SetOutput([&](const std::string& line) {
          ++played;
          won += line.find("\"won\"") != std::string::npos;
        });
      const std::uint64_t guard = static_cast<std::uint64_t>(battles * 600.0 / dt);
      std::uint64_t n = 1;
      while (n < guard && !engine::Application::quitRequested()) {
        petloom::PokemonGameplay* g = petloom::PokemonGameplay::Instance();
        // The fight's frames: from the frame after Fight (time runs again) to the unload.
        const bool warm = bot && bot->Played() >= 1 && g && engine::Time::timeScale() > 0.0f &&
                          Manager::Instance()->State() == Manager::BattleState::Loaded;
        const bool attack = g && g->AttackLive();
        const std::uint64_t a0 = alloc_counter::count();
        if (warm && trace) alloc_counter::setTrace(true);
        const auto t0 = Clock::now();
        rt.engine().frame(dt);
        const double f = ms(Clock::now() - t0);
        alloc_counter::setTrace(false);
        // A frame that unloads the scene is not a battle frame.
        const bool stillWarm = warm && Manager::Instance()->State() == Manager::BattleState::Loaded;
        if (stillWarm) {
          const double a = static_cast<double>(alloc_counter::count() - a0);
          warmAllocs += a;
          warmAllocFrames += a > 0;
          ++warmFrames;
        }
        if (attack) {
          attackMs += f;
          worstAttackMs = std::max(worstAttackMs, f);
          ++attackFrames;
        }
        ++n;
      }
      frames += static_cast<double>(n);
      gameSeconds += static_cast<double>(n) * dt;
    }
    engine::setPrefs(nullptr);
  }
  state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["battles"] = played / static_cast<double>(state.iterations());
  state.counters["won"] = won / static_cast<double>(state.iterations());
  state.counters["attack_frame_us"] = attackFrames > 0 ? 1000.0 * attackMs / attackFrames : 0.0;
  state.counters["worst_attack_frame_us"] = 1000.0 * worstAttackMs;
  state.counters["allocs_per_battle_frame"] = warmFrames > 0 ? warmAllocs / warmFrames : 0.0;
  state.counters["battle_frames_allocating"] = warmAllocFrames;
  state.counters["battle_frames"] = warmFrames;
  engine::Application::resetQuit();
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_PvpBattlesByTheBot)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
