// The busiest level headless, frame by frame: the level with the most items and
// monsters (level_009: 60 road items, 4 monsters, a spinning bar across the road), the bot
// steering, the follower pet shooting, and a cart stacked with 120 items that sway.
// Reported per frame, with heap allocations per frame while the run is on (every kind,
// SQLite's included: the store is the game's real one, in a scratch folder), the
// slowest frame and how many frames took over 0.1 ms; and, in a second benchmark,
// how many 3D items the render world sends on per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/render/render_world.h"
#include "engine/scene/world.h"
#include "game/core/object_pools.h"
#include "game/data/preferences_manager.h"
#include "game/runner/autoplay_bot.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr int kBusiestLevel = 9;  // level_009.json
constexpr int kCartItems = 120;

// Stacks the cart high with items taken from the road's own pool.
void fillCart(engine::World& world, int count) {
  auto* cart = world.findFirst<petloom::PlayerCartController>();
  auto* pool = world.findFirst<petloom::SingletonDynamicObjectPool>();
  if (!cart || !pool) return;
  for (int i = cart->CurrentItemCount(); i < count; ++i) {
    const auto key = i % 3 == 0 ? petloom::DynamicObjectType::Meat
                     : i % 3 == 1 ? petloom::DynamicObjectType::Fish
                                  : petloom::DynamicObjectType::Pig;
    auto* item = dynamic_cast<petloom::CartItem*>(pool->GetItemFromPool(key));
    if (!item) return;
    item->GetItemFromPool(nullptr);
    item->InitOnRoad();
    cart->AddItemToCartInstant(*item);
  }
}

// Between runs the stored level is put back, so every run is the busiest level.
void keepBusiestLevel() { petloom::PreferencesManager::SetLevel(kBusiestLevel); }

void BM_BusiestLevelFrame(benchmark::State& state) {
  engine::Log::setEnabled(false);
  engine::Options o = bot_bench::botOptions(1000000);
  const float dt = 1.0f / 60.0f;
  bot_bench::ScratchStore store;
  engine::Application::resetQuit();
  double frames = 0, allocs = 0, runs = 0, cartItems = 0;
  double slowest = 0, overBudget = 0;  // seconds; frames over 0.1 ms
  {
    engine::Runtime rt(o);
    auto& world = rt.engine().world();
    bot_bench::RunWatch watch;
    // Each run plays the busiest level from its start: the stored level is put back
    // before every build, the cart refilled once the run is on.
    auto toNextRun = [&] {
      for (int guard = 0; guard < 60 * 60 && !watch.running; ++guard) {
        petloom::PreferencesManager::SetLevel(kBusiestLevel);
        rt.engine().frame(dt);
      }
      fillCart(world, kCartItems);
      rt.engine().run(30, dt);  // the stacked items settle
      if (auto* cart = world.findFirst<petloom::PlayerCartController>()) cartItems += cart->CurrentItemCount();
      ++runs;
    };
    petloom::PreferencesManager::SetLevel(kBusiestLevel);
    rt.engine().scenes().loadScene("GameplayScene");
    rt.engine().frame(dt);
    if (auto* bot = world.findFirst<petloom::AutoplayBot>()) bot->output = [](const std::string&) {};
    toNextRun();
    const bool trace = std::getenv("PETLOOM_ALLOC_TRACE") != nullptr;
    for (auto _ : state) {
      const std::uint64_t a0 = alloc_counter::heapCount();
      if (trace) alloc_counter::setTrace(true);
      const auto t0 = std::chrono::steady_clock::now();
      rt.engine().frame(dt);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      alloc_counter::setTrace(false);
      if (watch.running) {
        allocs += static_cast<double>(alloc_counter::heapCount() - a0);
        ++frames;
        slowest = std::max(slowest, took);
        if (took > 100e-6) ++overBudget;
      } else {
        state.PauseTiming();
        toNextRun();
        state.ResumeTiming();
      }
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
  }
  state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
  state.counters["runs"] = runs;
  state.counters["cart_items"] = runs > 0 ? cartItems / runs : 0.0;
  state.counters["slowest_frame_us"] = slowest * 1e6;
  state.counters["frames_over_100us"] = overBudget;
  engine::Application::resetQuit();
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

// The 3D items of one runner frame of the busiest level as the renderer would get
// them: the frame is played headless, then the render world gathers its list (the
// camera and fog of the frame included). Counted over the running frames.
void BM_BusiestLevelItemsSent(benchmark::State& state) {
  engine::Log::setEnabled(false);
  engine::Options o = bot_bench::botOptions(1000000);
  const float dt = 1.0f / 60.0f;
  bot_bench::ScratchStore store;
  engine::Application::resetQuit();
  double frames = 0, sent = 0, most = 0;
  {
    engine::Runtime rt(o);
    bot_bench::RunWatch watch;
    petloom::PreferencesManager::SetLevel(kBusiestLevel);
    rt.engine().scenes().loadScene("GameplayScene");
    rt.engine().frame(dt);
    auto& world = rt.engine().world();
    if (auto* bot = world.findFirst<petloom::AutoplayBot>()) bot->output = [](const std::string&) {};
    engine::RenderWorld* render = engine::RenderWorld::current();
    for (auto _ : state) {
      if (!watch.running) keepBusiestLevel();
      rt.engine().frame(dt);
      if (!watch.running || !render) continue;
      render->gather();
      const auto n = static_cast<double>(render->drawList().items.size());
      sent += n;
      most = std::max(most, n);
      ++frames;
    }
  }
  state.counters["items_sent_per_frame"] = frames > 0 ? sent / frames : 0.0;
  state.counters["most_items_sent"] = most;
  state.counters["frames"] = frames;
  engine::Application::resetQuit();
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_BusiestLevelItemsSent)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
