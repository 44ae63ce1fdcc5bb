// The endgame land with every nest built, headless, in the main scene: every island
// raised, every trainer beaten with its egg counting down, and the meadow pet eating a
// full step from the cart (one item each feedingDelayTime), per frame and with heap
// allocations per frame (every kind, SQLite's included) once the land is built.
// The counters say what the frames held: the share of frames with the delivery on and
// the eggs whose countdown ran and the roaming pets that walked, so a quiet land
// cannot pass for a cheap one.
// PETLOOM_ALLOC_TRACE=1 prints a backtrace for each allocation in the measured frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/runtime.h"
#include "engine/device/clock.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "game/core/advanced_observer.h"
#include "game/endgame/pet_follow_unacquire.h"
#include "game/core/game_events.h"
#include "game/core/object_pools.h"
#include "game/data/game_configs_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/endgame/endgame_controller.h"
#include "game/endgame/pet_nest_controller.h"
#include "game/runner/cart_item.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "bench/bot_bench_support.h"
#include "tests/support/alloc_counter.h"

namespace {

using petloom::CartItemType;

constexpr int kMeadowPet = 3;  // the nest without a trainer: its pet is the one fed

// Every island raised, every trainer beaten, every egg an hour from hatching, and the
// meadow pet hatched at its third form, whose next step is the longest.
void storeAWonLand() {
  using PM = petloom::PreferencesManager;
  PM::SetLand2Unlock(true);
  PM::SetLand3Unlock(true);
  PM::SetLand4Unlock(true);
  PM::SetLand5Unlock(true);
  auto& cfg = petloom::GameConfigsSO::Instance();
  const engine::DateTime inAnHour = engine::deviceClock().nowLocal() + engine::TimeSpan::fromHours(1.0);
  for (const auto& nest : cfg.nestDatas) {
    if (!nest) continue;
    if (nest->trainerSO) nest->SetHasUnlockNest(true);
    petloom::PetSO* pet = cfg.Pet(nest->petOnNest);
    if (!pet) continue;
    pet->currentPetData = {};
    if (pet->petID == kMeadowPet) {
      pet->SetIsPetUnlock(true);
      pet->SetCurrentLevelPet(2);
    } else {
      pet->SetEggOpenTime(inAnHour);
    }
    pet->SaveData();
  }
}

// What the meadow pet's next step asks for, on the cart.
int loadTheStep(petloom::PlayerCartController& cart, petloom::SingletonDynamicObjectPool& pool,
                const petloom::PetSO& pet) {
  int loaded = 0;
  for (const petloom::ItemTypeAmmount& need : pet.CurrentFoodRequired())
    for (int i = 0; i < need.itemAmmount; ++i) {
      auto* item = dynamic_cast<petloom::CartItem*>(pool.GetItemFromPool(petloom::CartItem::PoolKeyOf(need.itemType)));
      if (!item) return loaded;
      item->GetItemFromPool(nullptr);
      cart.AddItemToCartInstant(*item);
      ++loaded;
    }
  return loaded;
}

void BM_LandAllNestsFrame(benchmark::State& state) {
  engine::Log::setEnabled(false);
  engine::Options o = bot_bench::botOptions(1);
  o.autoplay = false;  // the benchmark drives the land
  petloom::setGameOptions(o);
  bot_bench::ScratchStore store;
  bot_bench::ScratchFiles files;
  storeAWonLand();
  engine::Application::resetQuit();
  const float dt = o.fixedDt;
  {
    engine::Runtime rt(o);
    rt.engine().scenes().loadScene("GameplayScene");
    rt.engine().frame(dt);
    auto& world = rt.engine().world();
    auto* land = world.findFirst<petloom::EndgameController>();
    auto* runner = world.findFirst<petloom::PlayerController>();
    auto* pool = world.findFirst<petloom::SingletonDynamicObjectPool>();
    std::vector<petloom::PetNestController*> nests;
    world.findAll(nests, true);
    petloom::PetNestController* meadow = nullptr;
    for (auto* n : nests)
      if (n->Nest() && n->Nest()->petOnNest == kMeadowPet) meadow = n;
    if (!land || !runner || !pool || !meadow) {
      state.SkipWithError("the main scene has no land, cart, item pool or meadow nest");
      return;
    }
    petloom::AdvancedObserver::TriggerEvent(petloom::IngameEvent(petloom::IngameEventType::StartEndgame));
    land->PreStartEndgame();
    for (int i = 0; i < 600 && !land->InVisit(); ++i) rt.engine().frame(dt);
    if (!land->InVisit()) {
      state.SkipWithError("the land's visit did not start");
      return;
    }
    petloom::PlayerCartController& cart = runner->Parts().playerCartController;
    const petloom::PetSO* pet = meadow->Pet();
    if (!pet || loadTheStep(cart, *pool, *pet) == 0) {
      state.SkipWithError("no items for the meadow pet's step");
      return;
    }
    for (int i = 0; i < 30; ++i) rt.engine().frame(dt);  // the cart's stack settles
    meadow->StartFeeding(*runner);
    for (int i = 0; i < 10; ++i) rt.engine().frame(dt);  // the first items, every list at its size

    std::vector<petloom::PetFollowUnacquire*> roamers;
    world.findAll(roamers, false);
    std::vector<char> walked(roamers.size(), 0);
    double frames = 0, allocs = 0, delivering = 0;
    const bool trace = std::getenv("PETLOOM_ALLOC_TRACE") != nullptr;
    for (auto _ : state) {
      const std::uint64_t a0 = alloc_counter::heapCount();
      alloc_counter::setTrace(trace);
      rt.engine().frame(dt);
      alloc_counter::setTrace(false);
      allocs += static_cast<double>(alloc_counter::heapCount() - a0);
      frames += 1;
      delivering += meadow->DeliveryActive() ? 1 : 0;
      for (std::size_t r = 0; r < roamers.size(); ++r) walked[r] |= roamers[r]->Walking() ? 1 : 0;
    }
    int counting = 0, built = 0;
    for (auto* n : nests) {
      built += n->gameObject().activeInHierarchy() ? 1 : 0;
      counting += n->EggSubscribed() ? 1 : 0;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? allocs / frames : 0.0;
    state.counters["delivering_share"] = frames > 0 ? delivering / frames : 0.0;
    state.counters["fed"] = meadow->Delivered();
    state.counters["eggs_counting"] = counting;
    state.counters["nests_shown"] = built;
    state.counters["in_visit"] = land->InVisit() ? 1 : 0;
    int walkers = 0;
    for (char w : walked) walkers += w;
    state.counters["roaming_shown"] = static_cast<double>(roamers.size());
    state.counters["roaming_walked"] = walkers;
  }
  engine::Log::setEnabled(true);
}
// 300 frames (5 s): the step of 43 items takes about 6.5 s, so the delivery runs throughout.
BENCHMARK(BM_LandAllNestsFrame)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
