// The frame cost of an arena fight: six fighters a side walking to each other and
// attacking (melee and ranged, health high enough that nobody falls during the run),
// headless, with heap allocations per frame after the first fight frames; and the
// board's build with the shipped content.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_floor.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/arena/arena_board_setup.h"
#include "game/arena/auto_monster_animation_controller.h"
#include "game/data/game_configs_so.h"
#include "game/arena/auto_pet_fight_controller.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;
using engine::vec3;

namespace {

AutoPetFightController& Fighter(engine::World& w, engine::GameObject& parent, bool player, vec3 at, bool ranged) {
  w.beginBatch();
  auto& root = w.create(player ? "P" : "E", &parent);
  root.transform().setPosition(at);
  auto& agent = root.addComponent<engine::NavAgent>();
  agent.speed = 2.0f;
  auto& anim = root.addComponent<AutoMonsterAnimationController>();
  auto& model = w.create("Model", &root);
  anim.model = &model;
  AutoPetFightController* f = player ? static_cast<AutoPetFightController*>(&root.addComponent<PlayerAutoPetFightController>())
                                     : &root.addComponent<EnemyAutoPetFightController>();
  AutoPetFightController::Parts parts;
  parts.animController = &anim;
  parts.navigationAgent = &agent;
  parts.model = &model;
  f->Bind(parts);
  w.endBatch();
  AutoMonsterData d;
  d.totalHealth = 1000000000;
  d.attackDamage = 3;
  d.attackRange = ranged ? 5.0f : 1.5f;
  d.rangeType = ranged ? MonsterAttackRageType::Range : MonsterAttackRageType::Melee;
  d.attackSpan = 0.6f;
  f->SetupData(d, 0, 0, player);
  return *f;
}

void BM_ArenaFightFrame(benchmark::State& state) {
  engine::Log::setEnabled(false);
  engine::MemoryPrefs store;
  engine::setPrefs(&store);
  {
    engine::Engine engine;
    auto& w = engine.world();
    auto& root = w.create("Arena");
    root.addComponent<engine::NavFloor>().setRectangle(14.0f, 24.0f);
    FighterList players, enemies;
    players.reserve(6);
    enemies.reserve(6);
    for (int i = 0; i < 6; ++i) {
      const float x = static_cast<float>(i % 3 - 1) * 3.2f;
      const float z = 3.0f + static_cast<float>(i / 3) * 3.0f;
      players.push_back(&Fighter(w, root, true, vec3(x, 0, -z), i % 2 == 1));
      enemies.push_back(&Fighter(w, root, false, vec3(x, 0, z), i % 3 == 2));
    }
    for (auto* f : players) f->PreStartBattle(&enemies);
    for (auto* f : enemies) f->PreStartBattle(&players);
    for (auto* f : players) f->StartBattle();
    for (auto* f : enemies) f->StartBattle();
    for (int i = 0; i < 240; ++i) engine.frame(1.0f / 60.0f);  // into the melee: walking and attacking
    const auto before = alloc_counter::heapCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
      engine.frame(1.0f / 60.0f);
      ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        frames ? static_cast<double>(alloc_counter::heapCount() - before) / static_cast<double>(frames) : 0.0);
    int attacking = 0;
    for (auto* f : players) attacking += f->autoMonsterStatus == AutoMonsterStatus::Attack;
    for (auto* f : enemies) attacking += f->autoMonsterStatus == AutoMonsterStatus::Attack;
    state.counters["attacking_at_end"] = attacking;
  }
  engine::setPrefs(nullptr);
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_ArenaFightFrame)->Unit(benchmark::kMicrosecond);

// Building the board with the shipped content (floor, slots, palette, the first line-up
// placed, the cards filled) and its first frame, headless.
void BM_ArenaBoardBuild(benchmark::State& state) {
  engine::Log::setEnabled(false);
  engine::MemoryPrefs store;
  engine::setPrefs(&store);
  GameConfigsSO::Instance();  // the catalogue is loaded once by the game, before any scene
  for (auto _ : state) {
    engine::Engine engine;
    auto& root = engine.world().create("ArenaScene");
    ArenaBoard board = BuildArenaBoard(engine.world(), root, {});
    engine.frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(board.controller);
  }
  engine::setPrefs(nullptr);
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_ArenaBoardBuild)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
