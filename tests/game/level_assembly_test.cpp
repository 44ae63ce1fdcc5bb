// Level assembly: module slots for N/S/recycling, the runner's path chain, module
// and level completion, gate switches of the road's item kind, the pet's attack
// decision, endgame placement, fixed objects, reset and bad levels.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/path/spline_path.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/advanced_observer.h"
#include "game/core/event_listener.h"
#include "game/core/game_events.h"
#include "game/core/object_pools.h"
#include "game/runner/level_controller.h"
#include "game/runner/level_scene_setup.h"
#include "game/runner/module_templates.h"
#include "game/data/game_configs_so.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::GameObject;
using engine::vec3;

namespace {

// The tests play the run by hand through CompleteOne and RunAll, while the controller reaches the
// same object through the LevelRunner interface. The counters and runPlaneIds add up over the
// object's whole life, since neither Init nor Reset clears them.
struct FakeRunner : engine::Component, LevelRunner {
  std::deque<engine::SplinePath*> queue;
  std::function<void()> onModule, onLevel;
  int inits = 0, resets = 0, attacks = 0, moves = 0, idles = 0;
  bool pet = false;
  std::vector<int> runPlaneIds;  // level-module index of each path run, in order

  // assign replaces whatever an earlier build left queued, so after Init the queue holds just the
  // new paths. Init has to come before RunAll, which calls onLevel without checking that it was
  // set.
  void Init(const std::vector<engine::SplinePath*>& paths, std::function<void()> m, std::function<void()> l) override {
    queue.assign(paths.begin(), paths.end());
    onModule = std::move(m);
    onLevel = std::move(l);
    ++inits;
  }
  // With recycling the controller calls this from inside onModule. The new path lands behind those
  // still waiting, and the loop in RunAll picks it up without a second Init.
  void AddNewdPath(engine::SplinePath* p) override { queue.push_back(p); }
  void Reset() override { ++resets; }
  void StartRun() override {}
  bool HasPetFollow() const override { return pet; }
  void PetDoAttack() override { ++attacks; }
  void PetDoMove() override { ++moves; }
  void PetDoIdle() override { ++idles; }

  // Runs the front path to its end, as the path follower does.
  bool CompleteOne() {
    if (queue.empty()) return false;
    // The slot is looked up while its path is still at the front of the queue. The search climbs
    // from the path's object to the ModuleController above it, and a path without one is recorded
    // as -1.
    auto* slot = queue.front()->gameObject().getComponentInParent<ModuleController>();
    runPlaneIds.push_back(slot ? slot->planeID : -1);
    // The finished path leaves the queue before onModule runs, so the controller's callback
    // already finds the next path at the front.
    queue.pop_front();
    onModule();
    return true;
  }
  // Runs everything, then reports the end of the track (twice, to see it count once).
  int RunAll() {
    // The count includes paths appended during the loop: with N = 4, S = 2, recycling and five
    // modules, the queue starts with two paths and the result is 5.
    int n = 0;
    while (CompleteOne()) ++n;
    onLevel();
    onLevel();
    return n;
  }
};

// LandTransform hands out this object's own transform, so a test can read where the controller put
// the land from endgame->transform(). arrivals counts the PreStartEndgame calls, which must stay
// at one even though RunAll reports the end twice.
struct FakeEndgame : engine::Component, LevelEndgame {
  int inits = 0, arrivals = 0;
  engine::Transform& LandTransform() override { return transform(); }
  void InitEndgame(LevelRunner&) override { ++inits; }
  void PreStartEndgame() override { ++arrivals; }
};

// Listens from construction to destruction, so it must be created before the run whose events it
// counts. The destructor has to unregister it, because the observer was given the address of a
// local object.
struct EndgameCounter : EventListener<IngameEvent> {
  int startEndgame = 0;
  EndgameCounter() { AdvancedObserver::AddListener<IngameEvent>(this); }
  ~EndgameCounter() override { AdvancedObserver::RemoveListener<IngameEvent>(this); }
  void OnEvent(IngameEvent e) override {
    if (e.gameEventType == IngameEventType::StartEndgame) ++startEndgame;
  }
};

DynamicObjectData itemAt(DynamicObjectType t, vec3 pos) {
  DynamicObjectData d;
  d.dynamicObjectType = t;
  d.objectLocalPos = pos;
  return d;
}

MonsterOnRoadData monsterAt(MonsterOnRoadType t, vec3 pos) {
  MonsterOnRoadData d;
  d.monsterOnRoadType = t;
  d.monsterLocalPos = pos;
  return d;
}

// Leaves planeType and the fixed objects at the defaults of ModuleSO; tests that need another
// shape or a jump pad set the fields on the returned module before building the level.
std::shared_ptr<ModuleSO> straightModule(std::vector<DynamicObjectData> items = {},
                                         std::vector<MonsterOnRoadData> monsters = {}) {
  auto m = std::make_shared<ModuleSO>();
  m->id = "test";
  // Each flag is worked out before its vector is moved from, because after std::move the vector's
  // contents can no longer be relied on.
  m->hasDynamicObjectDatas = !items.empty();
  m->dynamicObjectDatas = std::move(items);
  m->hasMonsterOnRoadDatas = !monsters.empty();
  m->monsterOnRoadDatas = std::move(monsters);
  return m;
}

// The level shares the given modules instead of copying them, so the same module may be listed
// twice and then fills two slots.
std::shared_ptr<LevelSO> levelOf(std::vector<std::shared_ptr<ModuleSO>> modules) {
  auto l = std::make_shared<LevelSO>();
  l->id = "test_level";
  for (auto& m : modules) l->moduleSOs.push_back(m);
  return l;
}

// Makes a separate ModuleSO for every position. A count of 0 gives a level that exists but has no
// modules.
std::shared_ptr<LevelSO> levelOfCount(int count) {
  std::vector<std::shared_ptr<ModuleSO>> mods;
  for (int i = 0; i < count; ++i) mods.push_back(straightModule());
  return levelOf(mods);
}

// GoogleTest makes a new fixture object for each test, so every test gets its own engine, world
// and pools. State held in statics, such as the item mode, is not renewed that way.
class LevelAssemblyTest : public ::testing::Test {
 protected:
  // Templates and pools are set up before any test body builds a level, since filling the slots
  // takes item and monster copies from these pools.
  void SetUp() override {
    RegisterModuleTemplates();
    const runner_test::TestPools pools = runner_test::AddTestPools(w());
    itemPool = pools.items;
    monsterPool = pools.monsters;
  }

  engine::World& w() { return engine.world(); }

  // n is the number of slots and s the number of straight slots before the first level module.
  // Nothing is built until the test calls Init. Each call replaces runner and endgame, so after a
  // second call they belong to the newest level.
  LevelController& makeLevel(int n, int s, bool recycling, bool withEndgame = true) {
    auto& obj = w().create("LevelController");
    auto& holder = w().create("ModuleHolder", &obj);
    auto& lc = obj.addComponent<LevelController>();
    lc.platformNumberTarget = n;
    lc.playerSpawnOffsetPlatform = s;
    lc.isRecycling = recycling;
    lc.moduleHolder.reset(&holder);
    runner = &w().create("Runner").addComponent<FakeRunner>();
    lc.playerCartController.set(runner);
    // Without an endgame the controller's reference stays unset, and completion has to work
    // without a land to place or to notify.
    if (withEndgame) {
      endgame = &w().create("Endgame").addComponent<FakeEndgame>();
      lc.endgameController.set(endgame);
    }
    return lc;
  }

  // Counts the copies now handed out under this key, wherever they hang in the scene, so an item
  // moved into a cart still counts.
  int activeCount(DynamicObjectType key) const { return static_cast<int>(itemPool->GetSubPool(key)->ActiveCount()); }
  int activeMonsters(MonsterOnRoadType key) const {
    return static_cast<int>(monsterPool->GetSubPool(key)->ActiveCount());
  }

  // Name of the pool key a copy came from (the placeholders are named after it).
  static std::string keyOf(const engine::Ref<PoolItem>& item) {
    return item.get() ? item->gameObject().name() : std::string("none");
  }

  engine::Engine engine;
  SingletonDynamicObjectPool* itemPool = nullptr;
  SingletonMonsterOnRoadPool* monsterPool = nullptr;
  FakeRunner* runner = nullptr;
  FakeEndgame* endgame = nullptr;
};

}  // namespace

// --- slots, paths and completion ---

struct SlotCase {
  // shownAtBuild needs exactly n - s entries, as the test indexes it with slot - s. pathsAtBuild
  // can be smaller than the number of shown slots, because the last slot's path may be left out of
  // the run.
  const char* name;
  int n, s;
  bool recycling;
  int modules;
  std::vector<int> shownAtBuild;  // planeID per slot S..N-1, -1 = inactive
  int pathsAtBuild;
  std::vector<int> runOrder;  // level-module index of each path run
};
// GoogleTest finds this overload by its name and prints the case name in failures, in place of the
// raw bytes of the struct.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class LevelSlotCases : public LevelAssemblyTest, public ::testing::WithParamInterface<SlotCase> {};

// Checks one table row in two stages: what Init shows and queues, then what the runner passes when
// every path is played to its end.
TEST_P(LevelSlotCases, BuildsShowsAndRunsTheRightModules) {
  const SlotCase& c = GetParam();
  EndgameCounter events;
  auto& lc = makeLevel(c.n, c.s, c.recycling);
  lc.Init(levelOfCount(c.modules));

  // Stops the test if the slot count is wrong, because the loop below reaches slots by index up to
  // n - 1.
  ASSERT_EQ(static_cast<int>(lc.Modules().size()), c.n);
  for (int i = c.s; i < c.n; ++i) {
    const ModuleController* slot = lc.Module(i);
    // Slot i shows level module i - S. With N = 4 and S = 1, slot 3 is entry 2 and must hold
    // module 2.
    const int expected = c.shownAtBuild[static_cast<size_t>(i - c.s)];
    EXPECT_EQ(slot->gameObject().activeSelf(), expected >= 0) << "slot " << i;
    if (expected >= 0) {
      EXPECT_EQ(slot->planeID, expected) << "slot " << i;
    }
  }
  EXPECT_EQ(static_cast<int>(lc.RunnerPaths().size()), c.pathsAtBuild);
  // The first level module starts at the end of the S straight slots before it.
  EXPECT_NEAR(lc.Module(c.s)->transform().position().z, 45.0f * static_cast<float>(c.s), 1e-3f);

  runner->RunAll();
  EXPECT_EQ(runner->runPlaneIds, c.runOrder);
  // RunAll reports the end of the level twice, so a count of 1 shows that the controller ignores
  // the second report.
  EXPECT_EQ(events.startEndgame, 1);
  EXPECT_EQ(endgame->arrivals, 1);
}

// The expected path counts cover the filled slots from S up to min(modules, N - 1). With N = 8, S
// = 2 and six modules these are slots 2 to 6, five paths, and module 5 in slot 7 is shown but not
// run. With N = 4, S = 2 and two modules only slot 2 counts, so just module 0 is run.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelSlotCases,
    ::testing::Values(SlotCase{"N4S2_five_modules", 4, 2, false, 5, {0, 1}, 2, {0, 1}},
                      SlotCase{"N4S2_recycling_five_modules", 4, 2, true, 5, {0, 1}, 2, {0, 1, 2, 3, 4}},
                      SlotCase{"N4S2_two_modules_last_only_shown", 4, 2, false, 2, {0, 1}, 1, {0}},
                      SlotCase{"N4S1_three_modules", 4, 1, false, 3, {0, 1, 2}, 3, {0, 1, 2}},
                      SlotCase{"N8S2_six_modules_runout_not_run", 8, 2, false, 6, {0, 1, 2, 3, 4, 5}, 5,
                               {0, 1, 2, 3, 4}},
                      SlotCase{"N4S0_two_modules_from_the_origin", 4, 0, false, 2, {0, 1, -1, -1}, 2, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Traces five modules through four slots. Slots 2 and 3 start with modules 0 and 1; the first
// three completions put modules 2, 3 and 4 into slots 0, 1 and 2. The fourth and fifth find no
// module for slots 3 and 0, which are switched off.
TEST_F(LevelAssemblyTest, RecyclingMovesPassedSlotsAheadAndDeactivatesThemWhenNothingIsLeft) {
  auto& lc = makeLevel(4, 2, true);
  lc.Init(levelOfCount(5));
  // Taken before the first completion, because afterwards slot 0 is the last one and slot 3 no
  // longer marks the end of the track.
  const vec3 lastEnd = lc.Module(3)->EndPosition();
  ASSERT_TRUE(runner->CompleteOne());  // slot 0 moves after slot 3 with module 2
  EXPECT_EQ(lc.LastModuleIndex(), 0);
  EXPECT_EQ(lc.CurrentModuleIndex(), 3);
  EXPECT_NEAR(glm::length(lc.Module(0)->transform().position() - lastEnd), 0.0f, 1e-3f);
  EXPECT_EQ(lc.Module(0)->planeID, 2);
  runner->CompleteOne();
  runner->CompleteOne();
  EXPECT_TRUE(lc.Module(2)->gameObject().activeSelf());
  runner->CompleteOne();  // fourth: no module left for the slot moved ahead
  EXPECT_FALSE(lc.Module(3)->gameObject().activeSelf());
  runner->CompleteOne();
  EXPECT_FALSE(lc.Module(0)->gameObject().activeSelf());
  // Five completions use up five modules: slots that were moved ahead without a module add no path
  // to the queue.
  EXPECT_TRUE(runner->queue.empty());
}

// The runner starts on slot S = 2, and two completions bring it to slot 4. Slots 2 and 3 are then
// the two allowed behind it, so slots 0 and 1 must be off.
TEST_F(LevelAssemblyTest, NonRecyclingKeepsAtMostSPassedSlotsBehindTheRunner) {
  auto& lc = makeLevel(8, 2, false);
  lc.Init(levelOfCount(6));
  runner->CompleteOne();
  runner->CompleteOne();
  EXPECT_FALSE(lc.Module(0)->gameObject().activeSelf());
  EXPECT_FALSE(lc.Module(1)->gameObject().activeSelf());
  EXPECT_TRUE(lc.Module(2)->gameObject().activeSelf());
  EXPECT_EQ(lc.CurrentModuleIndex(), 4);
}

// The level gives the land's position relative to the start of the track, and the controller adds
// the length of the S straight slots along z.
TEST_F(LevelAssemblyTest, EndgameLandIsPlacedPastTheStraightSlotsBeforeTheTrack) {
  auto& lc = makeLevel(4, 2, false);
  auto level = levelOfCount(3);
  level->endgamePosition = vec3(1, 2, 3);
  level->endgameRotation = glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0));
  lc.Init(level);
  const vec3 p = endgame->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  // Two slots of 45 put the track's start at z = 90, so a configured z of 3 becomes 93 while x and
  // y stay as given.
  EXPECT_NEAR(p.z, 3.0f + 90.0f, 1e-4f);
  // A quarter turn about the y axis carries the forward direction from +z to +x. The dot product
  // of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(endgame->transform().forward(), vec3(1, 0, 0)), 1.0f, 1e-4f);
  EXPECT_EQ(endgame->inits, 1);
}

TEST_F(LevelAssemblyTest, LevelCompletionWithoutEndgameStillRaisesStartEndgameOnceAndIdlesThePet) {
  EndgameCounter events;
  auto& lc = makeLevel(4, 2, false, /*withEndgame=*/false);
  // Set before the run because the controller asks HasPetFollow to decide whether the pet is told
  // anything; idles would otherwise stay at 0.
  runner->pet = true;
  lc.Init(levelOfCount(3));
  runner->RunAll();
  EXPECT_EQ(events.startEndgame, 1);
  EXPECT_EQ(runner->idles, 1);
}

// --- bad levels ---

TEST_F(LevelAssemblyTest, LevelsWithoutAPathForTheRunnerEndCleanlyWhenTheRunStarts) {
  // Covers a null level, an empty one and one with a single module. The last has a module but no
  // path: with S = 2 the run would cover slots 2 to min(1, 3), which is an empty range.
  for (auto level : {std::shared_ptr<LevelSO>(), levelOfCount(0), levelOfCount(1)}) {
    SCOPED_TRACE(level ? std::to_string(level->moduleSOs.size()) + " modules" : std::string("no level"));
    // A new counter in each pass starts again at zero, so every kind of level has to raise the
    // event itself.
    EndgameCounter events;
    auto& lc = makeLevel(4, 2, false);
    engine::LogCapture log;
    lc.Init(level);
    EXPECT_TRUE(lc.RunnerPaths().empty());
    // The runner never receives its callbacks here, so it cannot report the end of the track.
    // StartRun has to raise StartEndgame itself, and only on its first call.
    EXPECT_EQ(runner->inits, 0);
    lc.StartRun();
    lc.StartRun();
    EXPECT_EQ(events.startEndgame, 1);
    // Removes this pass's controller before the next one is made, so the levels do not pile up in
    // the shared world.
    w().destroy(lc.gameObject());
  }
}

// An offset of 5 with three slots is cut to 2, the last valid index. That leaves one slot for the
// level, so one path is queued although the level has four modules.
TEST_F(LevelAssemblyTest, SpawnOffsetNotBelowTheSlotCountIsClamped) {
  auto& lc = makeLevel(3, 5, false);
  lc.Init(levelOfCount(4));
  EXPECT_EQ(lc.CurrentModuleIndex(), 2);
  EXPECT_EQ(lc.RunnerPaths().size(), 1u);
}

// --- fixed objects and jump pad ---

struct FixedCase {
  // The names in shown and hidden are paths below staticObjectPart1. One naming a parent such as
  // Left covers the whole half, one such as Left/Hammer a single object in it.
  const char* name;
  PlaneType plane;
  StaticObject left, right;
  StaticObjectFullRoad full;
  bool jumpPad;
  std::vector<const char*> shown;  // prepared objects expected active in the hierarchy
  std::vector<const char*> hidden;
};
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class FixedObjectCases : public LevelAssemblyTest, public ::testing::WithParamInterface<FixedCase> {};

// Puts the described module into slot 2 and compares the slot's prepared objects with the table,
// then checks where the object part and the jump pad stand on the path.
TEST_P(FixedObjectCases, ShowExactlyTheModulesObjects) {
  const FixedCase& c = GetParam();
  auto& lc = makeLevel(4, 2, false);
  auto m = straightModule();
  m->planeType = c.plane;
  m->staticObjectLeft1 = c.left;
  m->staticObjectRight1 = c.right;
  m->staticFullRoad1 = c.full;
  m->hasJumpPad = c.jumpPad;
  // The module under test comes first and so lands in slot 2. The second one is needed because,
  // with S = 2, two modules are the fewest that give the runner a path.
  lc.Init(levelOf({m, straightModule()}));
  ModuleController& slot = *lc.Module(2);
  auto* part = slot.staticObjectPart1.get();
  auto find = [&](const char* path) { return part->gameObject().find(path); };
  for (const char* p : c.shown) {
    // Stops at a name that does not exist, since the next line dereferences the result.
    // activeInHierarchy matters there: an object can be active itself while its half is switched
    // off.
    ASSERT_NE(find(p), nullptr) << p;
    EXPECT_TRUE(find(p)->activeInHierarchy()) << p;
  }
  for (const char* p : c.hidden) {
    ASSERT_NE(find(p), nullptr) << p;
    EXPECT_FALSE(find(p)->activeInHierarchy()) << p;
  }
  // The pad needs both the module's flag and a road shape; the None case sets the flag and still
  // expects the pad to be off.
  EXPECT_EQ(slot.jumpPad->activeSelf(), c.jumpPad && c.plane != PlaneType::None);
  if (c.plane != PlaneType::None) {
    auto* path = slot.CurrentPath();
    // The part stands halfway along the path and the pad at 95 percent of it. On a path 45 long
    // that would be 22.5 and 42.75.
    EXPECT_NEAR(glm::length(part->transform().position() - path->pointAt(path->length() * 0.5f)), 0.0f, 1e-3f);
    if (c.jumpPad) {
      EXPECT_NEAR(glm::length(slot.jumpPad->transform().position() - path->pointAt(path->length() * 0.95f)), 0.0f,
                  1e-3f);
    }
  }
}

// The first row sets both halves and a full-road gate, and the gate wins: Left and Right are
// hidden as a whole. The second row has no full-road object, so each half shows its own kind and
// AllRoad is off.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedObjectCases,
    ::testing::Values(
        FixedCase{"FullGateDamageShowsGateWeapon", PlaneType::Straight, StaticObject::Barrier, StaticObject::Pillar,
                  StaticObjectFullRoad::GateDamage, false, {"AllRoad/GateWeapon"},
                  {"Left", "Right", "AllRoad/GateFood", "AllRoad/GateHealth", "AllRoad/SawHolder"}},
        FixedCase{"HalvesShowTheirKinds", PlaneType::Left90, StaticObject::Hammer, StaticObject::GateHealth,
                  StaticObjectFullRoad::None, true, {"Left/Hammer", "Right/GateHealth"},
                  {"AllRoad", "Left/Barrier", "Left/GateHealth", "Right/Hammer"}},
        FixedCase{"SawShowsItsHolder", PlaneType::Up, StaticObject::None, StaticObject::None,
                  StaticObjectFullRoad::Saw, false, {"AllRoad/SawHolder", "AllRoad/SawHolder/Saw"},
                  {"Left", "Right", "AllRoad/BarrierChop"}},
        FixedCase{"NoneShapeHidesEverything", PlaneType::None, StaticObject::Barrier, StaticObject::None,
                  StaticObjectFullRoad::None, true, {}, {"Left/Barrier"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Booster does not choose an object within its half, so slot 2 still shows the Pillar from the
// earlier build. Reset switches off the part as a whole but leaves the choice inside the half, and
// the next Init brings it back.
TEST_F(LevelAssemblyTest, BoosterLeavesAHalfAsTheLastModuleSetIt) {
  auto& lc = makeLevel(4, 2, false);
  auto first = straightModule();
  first->staticObjectLeft1 = StaticObject::Pillar;
  lc.Init(levelOf({first, straightModule()}));
  lc.Reset();
  auto boost = straightModule();
  boost->staticObjectLeft1 = StaticObject::Booster;
  lc.Init(levelOf({boost, straightModule()}));
  EXPECT_TRUE(lc.Module(2)->staticObjectPart1->gameObject().find("Left/Pillar")->activeInHierarchy());
}

// --- items, gates and the item mode ---

TEST_F(LevelAssemblyTest, GateSwitchReplacesUncollectedCartItemsAheadOnly) {
  // With N = 4 and S = 1, three modules fill slots 1 to 3, giving one slot behind the runner, one
  // under it and one ahead after a single completion.
  auto& lc = makeLevel(4, 1, false);
  auto mod = [] {
    return straightModule({itemAt(DynamicObjectType::Meat, vec3(-2, 0, 5)), itemAt(DynamicObjectType::Money, vec3(0, 0, 8)),
                           itemAt(DynamicObjectType::Fish, vec3(2, 0, 12)), itemAt(DynamicObjectType::Barrier, vec3(0, 0, 20))});
  };
  lc.Init(levelOf({mod(), mod(), mod()}));
  runner->CompleteOne();  // now on slot 2; slot 1 is behind
  auto& behind = *lc.Module(1)->dynamicObjectsController;
  auto& current = *lc.Module(2)->dynamicObjectsController;
  auto& ahead = *lc.Module(3)->dynamicObjectsController;

  // The runner collects the fish of the current slot: it goes into the cart.
  auto& cart = w().create("Cart");
  // Index 2 is the fish: poolItemList keeps the order of the module's item data, here meat, money,
  // fish, barrier.
  PoolItem* collected = current.poolItemList[2].get();
  // Moving the item under the cart is what marks it as collected; the slot must then leave it
  // alone even though its list may still refer to it.
  collected->gameObject().setParent(&cart);
  PoolItem* money = current.poolItemList[1].get();
  PoolItem* behindMeat = behind.poolItemList[0].get();
  const vec3 meatPos = current.poolItemList[0]->transform().localPosition();

  // The mode is changed through the class, not through lc. In the current slot and the one ahead
  // only meat and fish are exchanged, each at its old local position.
  LevelController::ChangeDynamicItemMode(DynamicObjectItemMode::Health);
  EXPECT_EQ(keyOf(current.poolItemList[0]), "HealthPiece");
  EXPECT_NEAR(glm::length(current.poolItemList[0]->transform().localPosition() - meatPos), 0.0f, 1e-5f);
  EXPECT_EQ(keyOf(ahead.poolItemList[0]), "HealthPiece");
  EXPECT_EQ(keyOf(ahead.poolItemList[2]), "HealthPiece");
  EXPECT_EQ(current.poolItemList[1].get(), money);            // money untouched
  EXPECT_EQ(keyOf(current.poolItemList[3]), "Barrier");       // obstacle untouched
  EXPECT_EQ(behind.poolItemList[0].get(), behindMeat);         // passed slot untouched
  EXPECT_EQ(collected->gameObject().parent(), &cart);          // the cart keeps its fish
  EXPECT_TRUE(collected->IsInUsed());
  // Three meats were placed; those in slots 2 and 3 went back to the pool, which leaves the one in
  // slot 1.
  EXPECT_EQ(activeCount(DynamicObjectType::Meat), 1);          // the one behind

  // Switching to the same mode again changes nothing.
  PoolItem* piece = current.poolItemList[0].get();
  LevelController::ChangeDynamicItemMode(DynamicObjectItemMode::Health);
  EXPECT_EQ(current.poolItemList[0].get(), piece);

  // Attack replaces the pieces in turn; a new build starts in Food again.
  LevelController::ChangeDynamicItemMode(DynamicObjectItemMode::Attack);
  EXPECT_EQ(keyOf(ahead.poolItemList[0]), "AttackPiece");
  // Pieces that are replaced must return to their pool, otherwise each gate would leave the
  // previous kind handed out.
  EXPECT_EQ(activeCount(DynamicObjectType::HealthPiece), 0);
  lc.Reset();
  // The level's Reset leaves the collected fish to the cart, so the test returns it by hand before
  // building again.
  collected->ReturnItemToPool();  // the cart's own reset
  lc.Init(levelOf({mod(), mod(), mod()}));
  // The mode is static and would outlast the old build, so Init has to set it back to Food before
  // it places items.
  EXPECT_EQ(LevelController::DynamicObjectMode(), DynamicObjectItemMode::Food);
  EXPECT_EQ(keyOf(lc.Module(1)->dynamicObjectsController->poolItemList[0]), "Meat");
  EXPECT_EQ(activeCount(DynamicObjectType::AttackPiece), 0);
}

TEST_F(LevelAssemblyTest, ItemsArePlacedInTheModeOfTheRoad) {
  auto& lc = makeLevel(4, 2, true);
  // Slots 2 and 3 take the first two modules at build time. The third, with the pig, waits until
  // the first completion moves slot 0 ahead, which is after the mode has changed.
  lc.Init(levelOf({straightModule(), straightModule(), straightModule({itemAt(DynamicObjectType::Pig, vec3(0, 0, 9))})}));
  LevelController::ChangeDynamicItemMode(DynamicObjectItemMode::Attack);
  runner->CompleteOne();  // the slot moved ahead is filled in Attack mode
  auto& items = *lc.Module(0)->dynamicObjectsController;
  ASSERT_EQ(items.poolItemList.size(), 1u);
  EXPECT_EQ(keyOf(items.poolItemList[0]), "AttackPiece");
  // The list holds positions in poolItemList, so a single convertible item gives the single entry
  // 0.
  EXPECT_EQ(items.cartItemIndexList, std::vector<int>{0});
}

// An item can leave the slot, return to its pool and be handed to someone else while the slot
// still remembers it. Neither a mode switch nor a reset may then touch it.
TEST_F(LevelAssemblyTest, AnItemCollectedThenKnockedOffIsNoLongerTheModules) {
  auto& lc = makeLevel(4, 2, false);
  lc.Init(levelOf({straightModule({itemAt(DynamicObjectType::Meat, vec3(0, 0, 5))}), straightModule()}));
  auto& items = *lc.Module(2)->dynamicObjectsController;
  PoolItem* meat = items.poolItemList[0].get();
  auto& cart = w().create("Cart");
  meat->gameObject().setParent(&cart);  // collected
  meat->gameObject().setParent(nullptr);
  meat->ReturnItemToPool();  // knocked off and back in its pool
  // Handed out again, to somewhere else on the road.
  auto& elsewhere = w().create("OtherHolder");
  PoolItem* again = itemPool->GetItemFromPool(DynamicObjectType::Meat);
  // The case depends on the pool handing out the very same copy again; with a different one the
  // checks below would prove nothing.
  ASSERT_EQ(again, meat);
  // Taking a copy from the pool and placing it are two steps: the pool picks it, then this call
  // hangs it under its new holder.
  again->GetItemFromPool(&elsewhere);

  LevelController::ChangeDynamicItemMode(DynamicObjectItemMode::Health);
  EXPECT_EQ(meat->gameObject().parent(), &elsewhere);
  EXPECT_TRUE(meat->IsInUsed());
  EXPECT_EQ(activeCount(DynamicObjectType::HealthPiece), 0);  // nothing respawned behind the runner
  lc.Reset();
  EXPECT_TRUE(meat->IsInUsed());  // not taken back from its new user
  EXPECT_EQ(meat->gameObject().parent(), &elsewhere);
}

TEST_F(LevelAssemblyTest, ResetGivesBackEverythingTheSlotsOwn) {
  auto& lc = makeLevel(4, 2, false);
  // The same module fills slots 2 and 3, so every kind of copy is handed out twice and both slots
  // have to give theirs back.
  auto m = straightModule({itemAt(DynamicObjectType::Meat, vec3(0, 0, 5)), itemAt(DynamicObjectType::Money, vec3(0, 0, 7))},
                          {monsterAt(MonsterOnRoadType::Bat1, vec3(2, 0, 20))});
  m->hasJumpPad = true;
  m->staticObjectLeft1 = StaticObject::Barrier;
  lc.Init(levelOf({m, m}));
  EXPECT_EQ(activeCount(DynamicObjectType::Meat), 2);
  EXPECT_EQ(activeMonsters(MonsterOnRoadType::Bat1), 2);
  lc.Reset();
  EXPECT_EQ(runner->resets, 1);
  EXPECT_EQ(activeCount(DynamicObjectType::Meat), 0);
  EXPECT_EQ(activeCount(DynamicObjectType::Money), 0);
  EXPECT_EQ(activeMonsters(MonsterOnRoadType::Bat1), 0);
  // Slots 0 and 1 are checked too, so the straight slots before the track must end in the same
  // empty state as those that held modules.
  for (int i = 0; i < 4; ++i) {
    ModuleController& slot = *lc.Module(i);
    EXPECT_EQ(slot.moduleSO, nullptr);
    EXPECT_EQ(slot.planeID, 0);
    EXPECT_EQ(slot.pathController->currentPathType, PlaneType::Straight);
    EXPECT_FALSE(slot.staticObjectPart1->gameObject().activeSelf());
    EXPECT_FALSE(slot.jumpPad->activeSelf());
    EXPECT_TRUE(slot.dynamicObjectsController->poolItemList.empty());
    EXPECT_TRUE(slot.monsterOnRoadController->monsterOnRoadList.empty());
  }
}

TEST_F(LevelAssemblyTest, RecyclingGivesBackTheMonstersOfThePassedModule) {
  auto& lc = makeLevel(4, 2, true);
  auto withBat = [] { return straightModule({}, {monsterAt(MonsterOnRoadType::Bat1, vec3(2, 0, 20))}); };
  lc.Init(levelOf({withBat(), withBat(), withBat(), withBat(), withBat()}));
  // Only slots 2 and 3 hold modules at first. The first two completions fill slots 0 and 1 and
  // bring the count to 4; the third refills slot 2, which must return its old bat first or the
  // count would reach 5.
  EXPECT_EQ(activeMonsters(MonsterOnRoadType::Bat1), 2);
  for (int k = 0; k < 3; ++k) runner->CompleteOne();
  // Slots 0, 1 and 2 were moved ahead and re-filled; each holds one monster only.
  EXPECT_EQ(activeMonsters(MonsterOnRoadType::Bat1), 4);
  for (int i = 0; i < 4; ++i) EXPECT_LE(lc.Module(i)->monsterOnRoadController->monsterOnRoadList.size(), 1u) << i;
}

// --- following pet ---

TEST_F(LevelAssemblyTest, PetAttacksWhileTheCurrentOrNextSlotHasMonstersEvenDeadOnes) {
  // Slots 1 to 3 hold a plain module, one with a bat and another plain one. At the start the bat
  // is in the next slot, after one completion in the current one, and after two it is behind the
  // runner.
  auto& lc = makeLevel(4, 1, false);
  runner->pet = true;
  auto bat = straightModule({}, {monsterAt(MonsterOnRoadType::Bat1, vec3(2, 0, 20))});
  lc.Init(levelOf({straightModule(), bat, straightModule()}));
  lc.StartPetFollow();  // slot 1 plain, slot 2 has a bat
  EXPECT_EQ(runner->attacks, 1);
  // The bat dies: it stays listed, so the slot still counts.
  lc.Module(2)->monsterOnRoadController->monsterOnRoadList[0]->gameObject().setActive(false);
  runner->CompleteOne();
  EXPECT_EQ(runner->attacks, 2);
  // From slot 3 the next index wraps round to 0. Neither slot lists a monster, so the pet is told
  // to move instead of attack.
  runner->CompleteOne();  // current slot 3 and slot 0: no monsters
  EXPECT_EQ(runner->moves, 1);
  EXPECT_TRUE(lc.CanPlayerPetShoot() == false);
}

TEST_F(LevelAssemblyTest, SlotsAreMadeOnceAndReusedByEveryBuild) {
  auto& lc = makeLevel(4, 2, false);
  lc.Init(levelOfCount(3));
  std::vector<ModuleController*> first;
  for (auto& r : lc.Modules()) first.push_back(r.get());
  // Counted after the first build, which made all the slots. A second build with fewer modules
  // must find the same slot objects and add nothing to the world.
  const auto objects = w().objectCount();
  lc.Reset();
  lc.Init(levelOfCount(2));
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(lc.Modules()[i].get(), first[i]);
  EXPECT_EQ(w().objectCount(), objects);
}

// --- the shipped track in a scene ---

TEST_F(LevelAssemblyTest, ShippedLevelsBuildInTheSceneWithEveryRunModuleOnThePath) {
  RunnerLevelSettings settings;  // the scene's N = 8, S = 2
  auto& lc = buildRunnerLevel(w(), nullptr, settings);
  runner = &w().create("Runner").addComponent<FakeRunner>();
  lc.playerCartController.set(runner);
  auto& cfg = GameConfigsSO::Instance();
  // The largest index used below is 29, so at least 30 levels must exist.
  ASSERT_GE(cfg.LevelCount(), 30);
  for (int i : {0, 3, 9, 29}) {
    SCOPED_TRACE("level " + std::to_string(i));
    auto level = cfg.GetLevel(i);
    ASSERT_TRUE(level);
    lc.Init(level);
    const int c = static_cast<int>(level->moduleSOs.size());
    // Same range as in the slot table with N = 8 and S = 2: slots 2 to min(c, 7). A level of five
    // modules gives 4 paths, one of ten gives 6.
    EXPECT_EQ(static_cast<int>(lc.RunnerPaths().size()), std::min(c, 7) - 2 + 1);
    // Consecutive run paths join end to start.
    for (size_t k = 1; k < lc.RunnerPaths().size(); ++k) {
      auto* a = lc.RunnerPaths()[k - 1];
      auto* b = lc.RunnerPaths()[k];
      // A gap here would make the runner jump when it passes from one module to the next; the
      // tolerance is wider than elsewhere because curved shapes are included.
      EXPECT_NEAR(glm::length(a->pointAt(a->length()) - b->pointAt(0.0f)), 0.0f, 1e-2f) << k;
    }
    EXPECT_GT(activeCount(DynamicObjectType::Money) + activeCount(DynamicObjectType::Meat), 0);
    runner->RunAll();
    // Gives every copy back before the next level is built, so its counts do not include items of
    // this one.
    lc.Reset();
    EXPECT_EQ(activeCount(DynamicObjectType::Meat), 0);
  }
}
