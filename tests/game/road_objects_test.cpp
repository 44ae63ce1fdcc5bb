// Road objects: each obstacle's knock-off, stun and re-arm rule; money and keys
// stored before the display is told; magnets restarting the magnetised time; jump
// pads chaining jumps; gates switching the road ahead; the looping motions after
// being disabled and enabled again; the saw's drawn duration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/haptics.h"
#include "engine/log/log.h"
#include "engine/math/euler.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/object_pools.h"
#include "game/core/pool_data.h"
#include "game/data/preferences_manager.h"
#include "game/data/wallet.h"
#include "game/runner/cart_item.h"
#include "game/runner/level_controller.h"
#include "game/runner/money.h"
#include "game/runner/module_templates.h"
#include "game/runner/monster_templates.h"
#include "game/runner/player_cart_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/road_items/gate_switch_item.h"
#include "game/runner/road_items/jump_pad.h"
#include "game/runner/road_items/key.h"
#include "game/runner/road_items/looping_motion.h"
#include "game/runner/road_items/magnet.h"
#include "game/runner/road_items/obstacles.h"
#include "game/runner/road_items/road_item_templates.h"
#include "game/runner/road_items/road_pickup_effects.h"
#include "game/runner/road_objects_setup.h"
#include "game/runner/runner_scene_setup.h"
#include "game/runner/runner_templates.h"
#include "game/runner/static_object_part.h"
#include "tests/game/runner_test_support.h"

using namespace petloom;
using engine::GameObject;
using engine::vec3;

namespace {

// Reads the stored counters at the moment the display is told to update.
struct HudSpy : EventListener<HUDEvent> {
  struct Seen {
    HUDEventType type;
    int coinsStored;
    int keysStored;
  };
  // One entry per display event, in order of arrival, so its size also shows whether the display
  // was told twice.
  std::vector<Seen> seen;
  // Listens for as long as the object lives. Tests create it before the touch they watch, or the
  // event would be missed.
  HudSpy() { AdvancedObserver::AddListener<HUDEvent>(this); }
  ~HudSpy() override { AdvancedObserver::RemoveListener<HUDEvent>(this); }
  // The wallet is read inside the event on purpose: if the display were told before the store, the
  // old number would be recorded here, even though the wallet is right by the end of the test.
  void OnEvent(HUDEvent e) override { seen.push_back({e.hudEventType, Wallet::Coin(), Wallet::Keys()}); }
};

// A world with a runner, a cart and a filled object pool. The world is declared first and
// therefore destroyed last, after the event counter and the other members that follow it.
class RoadObjectsTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  RunnerSetup setup;
  SingletonDynamicObjectPool* pool = nullptr;

  // The road behaviours are installed before the pool is created, so the pool's copies come from
  // templates that carry them. The runner is built next and then given its paths.
  void SetUp() override {
    InstallRoadObjects();
    // Vibration is a stored preference, and the recorder is reached through a shared accessor.
    // Switching one on and clearing the other makes the exact pulse counts below independent of
    // earlier tests.
    PreferencesManager::SetVibration(true);
    engine::defaultHapticsRecorder().clear();
    auto data = std::make_shared<DynamicObjectPoolSO>();
    // The template name is the enum's name behind a prefix, so Meat is filled from
    // "DynamicObject/Meat". A kind missing from this list cannot be taken with take().
    for (auto key : {DynamicObjectType::Meat, DynamicObjectType::Barrier, DynamicObjectType::Pillar,
                     DynamicObjectType::Magnet, DynamicObjectType::Money, DynamicObjectType::Key})
      data->Add(key, PoolData{"DynamicObject/" + std::string(EnumToString(key)), 4, PoolMode::Expand});
    pool = &world.w().create("DynamicPool").addComponent<SingletonDynamicObjectPool>(data);
    setup = BuildRunner(world.w(), nullptr, nullptr);
    auto paths = world.straightPaths(6);
    // The two callbacks do nothing, because these tests look at the runner's state and not at what
    // follows the end of a run.
    player().Init(paths, [] {}, [] {});
  }

  PlayerController& player() { return *setup.player; }
  PlayerCartController& cart() { return *setup.cart; }

  // Takes a copy in two steps: the pool picks the item, then the item's own GetItemFromPool puts
  // it into use. The cast checks that the template carries the expected behaviour. EXPECT is used
  // because the ASSERT macros work only in functions returning void.
  template <class T>
  T& take(DynamicObjectType key) {
    PoolItem* item = pool->GetItemFromPool(key);
    EXPECT_NE(item, nullptr);
    item->GetItemFromPool(nullptr);
    T* typed = dynamic_cast<T*>(item);
    EXPECT_NE(typed, nullptr) << EnumToString(key);
    return *typed;
  }
  // Puts meat into the cart without the pick-up flight, so the count is right at once and no time
  // passes. InitOnRoad comes first, as the item has to be set up as a road item before the cart
  // takes it.
  void fillCart(int count) {
    for (int i = 0; i < count; ++i) {
      CartItem& item = take<CartItem>(DynamicObjectType::Meat);
      item.InitOnRoad();
      cart().AddItemToCartInstant(item);
    }
  }
  // Puts an object right on the runner so the next fixed step reports the overlap.
  void putOnRunner(GameObject& o) { o.transform().setPosition(setup.runnerRoot->transform().position()); }
  // The total since SetUp cleared the recorder. Tests compare it exactly, so a pulse from an
  // ignored touch would show.
  std::uint64_t pulses() const { return engine::defaultHapticsRecorder().count(); }
};

// ---------------------------------------------------------------- obstacles

struct ObstacleCase {
  const char* name;
  // The rows use 0, 2, 3, 4 and 5 items, covering a cart below, at and above the three that a hit
  // knocks off.
  int itemsBefore;
  // Builds the obstacle; returns the object and its touch handler.
  std::function<IPlayerCartInteracable&(engine::World&, GameObject*&)> make;
  // True when hiding and showing the object is enough to arm it again. When false, the row must
  // supply setUp, or nothing in the test arms it.
  bool rearmedByShowing;  // else re-armed by its set-up call (the saw)
  // Null for the obstacles armed by showing. The test checks it before calling.
  std::function<void(GameObject&)> setUp;  // the saw's Init
};
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

// Makes a bare object with just the behaviour on it and no contact volume, so the test alone
// decides when a touch happens. The lambda keeps the name as a pointer, so pass a string literal,
// which outlives the table.
template <class T>
std::function<IPlayerCartInteracable&(engine::World&, GameObject*&)> plain(const char* name) {
  return [name](engine::World& w, GameObject*& obj) -> IPlayerCartInteracable& {
    obj = &w.create(name);
    return obj->addComponent<T>();
  };
}

// Combines the fixture with a parameter, so that each row gets its own world, runner and cart.
class ObstacleCases : public RoadObjectsTest, public ::testing::WithParamInterface<ObstacleCase> {};

// Calls the handler directly and follows one obstacle through a hit, an ignored repeat, the end of
// the stun and re-arming. Its only difference between rows is what arms the obstacle again.
TEST_P(ObstacleCases, KnocksThreeOffStunsFiveSecondsAndIgnoresARepeatUntilRearmed) {
  const ObstacleCase& c = GetParam();
  fillCart(c.itemsBefore);
  GameObject* obj = nullptr;
  IPlayerCartInteracable& obstacle = c.make(world.w(), obj);

  obstacle.OnCollideWithPlayerCart(player());
  // The count never goes below zero: 5 items leave 2, 4 leave 1, and 2 or 0 leave 0.
  EXPECT_EQ(cart().TotalItemCount(), std::max(c.itemsBefore - 3, 0));
  EXPECT_TRUE(player().IsStun());
  EXPECT_EQ(events.count(AudioMainEventType::Hit), 1);
  EXPECT_EQ(pulses(), 1u);

  // Still inside it, or touched again: nothing more.
  obstacle.OnCollideWithPlayerCart(player());
  EXPECT_EQ(events.count(AudioMainEventType::Hit), 1);
  EXPECT_EQ(pulses(), 1u);

  // Checks at 4.9 s and 5.1 s, on both sides of the 5 s stun. The ignored second touch took place
  // at time zero, so this does not show whether a later one would lengthen the stun.
  world.runFor(4.9f);
  EXPECT_TRUE(player().IsStun());
  world.runFor(0.2f);
  EXPECT_FALSE(player().IsStun()) << "the stun lasts the default 5 s";

  // Hidden and shown again: only the showing-armed obstacles can be hit again.
  obj->setActive(false);
  obj->setActive(true);
  obstacle.OnCollideWithPlayerCart(player());
  // For the saw the count stays at 1 and the runner stays free, which shows that the touch after
  // showing was ignored and did not merely lose its sound.
  EXPECT_EQ(events.count(AudioMainEventType::Hit), c.rearmedByShowing ? 2 : 1);
  EXPECT_EQ(player().IsStun(), c.rearmedByShowing);
  // The count goes from 1 to 2 because the saw's touch just before was refused. The other rows are
  // already at 2 and skip this block.
  if (c.setUp) {
    c.setUp(*obj);
    obstacle.OnCollideWithPlayerCart(player());
    EXPECT_EQ(events.count(AudioMainEventType::Hit), 2) << "its set-up re-arms it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleCases,
    ::testing::Values(ObstacleCase{"barrier_two_items", 2, plain<Barrier>("Barrier"), true, nullptr},
                      ObstacleCase{"pillar_five_items", 5, plain<Pillar>("Pillar"), true, nullptr},
                      ObstacleCase{"hammer_empty_cart", 0, plain<Hammer>("Hammer"), true, nullptr},
                      ObstacleCase{"glove_four_items", 4, plain<PunchGlove>("PunchGlove"), true, nullptr},
                      ObstacleCase{"saw_three_items", 3, plain<Saw>("Saw"), false,
                                   [](GameObject& o) { o.getComponent<Saw>()->Init(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Through the runner's contact volume: one hit while it stays inside, and a copy
// given back to the pool and placed again is armed again.
TEST_F(RoadObjectsTest, PooledBarrierHitsOncePerPlacingThroughContacts) {
  // Two items are fewer than one hit takes, so the empty cart proves only that a hit came. The
  // single Hit event is what shows that half a second of contact counted once.
  fillCart(2);
  auto& barrier = take<Barrier>(DynamicObjectType::Barrier);
  putOnRunner(barrier.gameObject());
  world.runFor(0.5f);
  EXPECT_EQ(cart().TotalItemCount(), 0);
  EXPECT_EQ(events.count(AudioMainEventType::Hit), 1);
  EXPECT_TRUE(barrier._hasCollide);

  // The stun is ended by hand so that IsStun at the end can come only from the second hit. The
  // short run lets fixed steps pass with the barrier off the road.
  barrier.ReturnItemToPool();
  player().StopStun();
  world.runFor(0.1f);
  auto& again = take<Barrier>(DynamicObjectType::Barrier);
  // Without the same copy the next check would prove nothing, since a copy never used before is
  // armed anyway.
  ASSERT_EQ(&again, &barrier) << "the pool hands out the same copy";
  // Read before the barrier is put on the runner: handing it out arms it, not the contact.
  EXPECT_FALSE(again._hasCollide);
  putOnRunner(again.gameObject());
  world.runFor(0.1f);
  EXPECT_EQ(events.count(AudioMainEventType::Hit), 2);
  EXPECT_TRUE(player().IsStun());
}

// Follows the order of a real set-up, where the object is shown first and Init comes after. The
// drawn duration is stored in moveDuration, while a running motion keeps the duration it began
// with.
TEST_F(RoadObjectsTest, SawInitDrawsItsDurationForTheNextShowingOnly) {
  auto& holder = world.w().create("SawHolder");
  // The parent is hidden while the parts are added, so that no motion starts before the range and
  // the 2 s duration are filled in.
  holder.setActive(false);
  auto& sawObj = world.w().create("Saw", &holder);
  auto& move = sawObj.addComponent<MoveX>();
  move.fromX = -3;
  move.toX = 3;
  move.moveDuration = 2.0f;
  auto& saw = sawObj.addComponent<Saw>();
  saw.moveDurationInterval = engine::vec2(0.5f, 0.8f);
  // Init writes its drawn value through this link, so it must be set before Init is called.
  saw.moveX.reset(&move);
  holder.setActive(true);  // shown, then set up
  saw.Init();
  EXPECT_GE(move.moveDuration, 0.5f);
  EXPECT_LE(move.moveDuration, 0.8f);
  // The motion started at the showing still runs on the scene's 2 s.
  EXPECT_NEAR(move.Motion().duration(), 2.0f, 1e-5f);
  // Hiding stops the motion and showing starts a new one, which reads moveDuration afresh and so
  // runs on the drawn value.
  holder.setActive(false);
  holder.setActive(true);
  EXPECT_NEAR(move.Motion().duration(), move.moveDuration, 1e-5f);

  // A broken interval keeps the current duration.
  const float kept = move.moveDuration;
  // A negative end and a NaN end are tried together. The comparison is exact, because a refused
  // draw must leave the value untouched and not merely close.
  saw.moveDurationInterval = engine::vec2(-1.0f, NAN);
  saw.Init();
  EXPECT_EQ(move.moveDuration, kept);
}

// ---------------------------------------------------------------- pickups

TEST_F(RoadObjectsTest, MoneyIsStoredBeforeTheCounterCountsUp) {
  HudSpy hud;
  // The wallet may already hold coins, so the test works with the difference and not with a fixed
  // total.
  const int before = Wallet::Coin();
  auto& money = take<Money>(DynamicObjectType::Money);
  money.money = 5;
  putOnRunner(money.gameObject());
  world.runFor(0.05f);
  EXPECT_EQ(Wallet::Coin(), before + 5);
  // An assertion, not an expectation, because the next lines read element 0.
  ASSERT_EQ(hud.seen.size(), 1u);
  EXPECT_EQ(hud.seen[0].type, HUDEventType::UpdateMoneySlowly);
  EXPECT_EQ(hud.seen[0].coinsStored, before + 5);
  EXPECT_EQ(events.count(AudioMainEventType::EatCoin), 1);
  EXPECT_FALSE(money.gameObject().activeSelf());
  EXPECT_TRUE(money.IsInUsed()) << "it stays taken until its module is cleared";
  ASSERT_NE(RoadPickupEffects::Current(), nullptr);
  // The effect is counted by the shared player of pickup effects, since the coin itself is hidden
  // by now and could not show one.
  EXPECT_EQ(RoadPickupEffects::Current()->PlayedCount(), 1);
}

// A magnetised coin goes through two stages: the touch starts a flight into the cart, and the
// landing stores the money and frees the coin. The two runs look at one stage each.
TEST_F(RoadObjectsTest, MagnetisedMoneyFliesIntoTheCartAndCountsOnArrival) {
  HudSpy hud;
  // Must come before the contact, since the coin chooses between being stored at once and flying
  // when it is touched.
  player().StartMagnetize(10.0f);
  const int before = Wallet::Coin();
  auto& money = take<Money>(DynamicObjectType::Money);
  money.money = 5;
  putOnRunner(money.gameObject());
  // Long enough for the contact to be reported but shorter than the flight, so the checks below
  // see the coin on its way.
  world.runFor(0.05f);
  EXPECT_EQ(Wallet::Coin(), before) << "nothing stored during the flight";
  EXPECT_TRUE(money.IsFlying());
  EXPECT_EQ(money.gameObject().parent(), cart().layerHolderTransform.get());
  // With its collider off, the coin cannot be picked up a second time while it flies.
  EXPECT_FALSE(money.moneyCollider->enabled());
  EXPECT_TRUE(hud.seen.empty());

  // Brings the total to 0.35 s, by which time the coin has landed.
  world.runFor(0.3f);
  EXPECT_EQ(Wallet::Coin(), before + 5);
  ASSERT_EQ(hud.seen.size(), 1u);
  EXPECT_EQ(hud.seen[0].coinsStored, before + 5);
  EXPECT_EQ(events.count(AudioMainEventType::EatCoin), 1) << "one coin sound, not one per volume";
  EXPECT_FALSE(money.IsInUsed()) << "its module let go of it: back in the pool";
}

// What a coin sets off, in order, with the money stored at each step.
struct CoinSequence : EventListener<HUDEvent>, EventListener<AudioMainEvent> {
  // What happened, paired with the coins stored at that moment. Comparing the whole list checks
  // order, amounts and absence of repeats in one go.
  std::vector<std::pair<std::string, int>> steps;
  // The two event types are separate subscriptions, so both are added here and both removed in the
  // destructor.
  CoinSequence() {
    AdvancedObserver::AddListener<HUDEvent>(this);
    AdvancedObserver::AddListener<AudioMainEvent>(this);
  }
  ~CoinSequence() override {
    AdvancedObserver::RemoveListener<HUDEvent>(this);
    AdvancedObserver::RemoveListener<AudioMainEvent>(this);
  }
  void OnEvent(HUDEvent) override { steps.emplace_back("display", Wallet::Coin()); }
  void OnEvent(AudioMainEvent e) override {
    // Other sounds are left out, because one extra entry would make the comparison of the whole
    // list fail.
    if (e.audioEventType == AudioMainEventType::EatCoin) steps.emplace_back("sound", Wallet::Coin());
  }
};

// Runs both ways of taking a coin in one world and compares the complete sequence of events for
// each.
TEST_F(RoadObjectsTest, CoinIsStoredThenShownThenHeardAndTakenOnce) {
  struct Case {
    const char* name;
    bool magnetised;
    std::vector<std::pair<std::string, int>> steps;  // money relative to the start
  };
  // The walking case has to stay first. Magnetising lasts 10 s and a case takes under half a
  // second, so a row placed after the magnetised one would still be magnetised.
  const Case cases[] = {
      {"on foot", false, {{"display", 5}, {"sound", 5}}},
      // The sound goes with the touch; the money lands with the coin.
      {"magnetised", true, {{"sound", 0}, {"display", 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.magnetised) player().StartMagnetize(10.0f);
    // Made anew for each case, so the list starts empty and the old listener is gone before the
    // next coin.
    CoinSequence seen;
    const int before = Wallet::Coin();
    auto& money = take<Money>(DynamicObjectType::Money);
    money.money = 5;
    putOnRunner(money.gameObject());
    world.runFor(0.05f);
    // A contact reported again (another of the runner's volumes) finds the coin spent.
    player().OnCollideWithMoney(money);
    // Leaves time for the flight to end, so the repeated contact would show up as an extra step or
    // as extra money.
    world.runFor(0.4f);
    std::vector<std::pair<std::string, int>> expected;
    // Turns the table's relative amounts into wallet totals. If the wallet starts at 0, the second
    // case starts at 5 and expects the sound at 5 and the display at 10.
    for (const auto& [what, coins] : c.steps) expected.emplace_back(what, before + coins);
    EXPECT_EQ(seen.steps, expected);
    EXPECT_EQ(Wallet::Coin(), before + 5);
  }
}

// Touches the key twice in a row with no time between, so only the key's own state can refuse the
// second touch. One stored key and one display event show that it did.
TEST_F(RoadObjectsTest, KeyIsStoredBeforeTheCounterAndCannotBeTakenTwice) {
  HudSpy hud;
  const int before = Wallet::Keys();
  auto& key = take<Key>(DynamicObjectType::Key);
  key.OnCollideWithPlayerCart(player());
  key.OnCollideWithPlayerCart(player());
  EXPECT_EQ(Wallet::Keys(), before + 1);
  ASSERT_EQ(hud.seen.size(), 1u);
  EXPECT_EQ(hud.seen[0].type, HUDEventType::UpdateKey);
  EXPECT_EQ(hud.seen[0].keysStored, before + 1);
  EXPECT_FALSE(key.gameObject().activeSelf());
}

// The two times sit just either side of the expected end. The second magnet is taken at 6 s, so 10
// s more ends at 16 and is checked at 15.9 and 16.2, while 2 s more ends at 8 and is checked at
// 7.9 and 8.2. The shorter row matters most: the first magnet alone would last until 10, so ending
// at 8 shows that the time is replaced and neither added nor kept at the longer.
struct MagnetCase {
  const char* name;
  float secondMagnetTime;
  float stillOnAt;  // seconds after the first magnet
  float offAt;
};
void PrintTo(const MagnetCase& c, std::ostream* os) { *os << c.name; }

class MagnetCases : public RoadObjectsTest, public ::testing::WithParamInterface<MagnetCase> {};

// The first magnet (10 s) at 0, the second at 6 s: the time restarts at the second's own.
TEST_P(MagnetCases, SecondMagnetRestartsTheTimeAtItsOwn) {
  const MagnetCase& c = GetParam();
  auto& first = take<Magnet>(DynamicObjectType::Magnet);
  first.OnCollideWithPlayerCart(player());
  EXPECT_TRUE(player().IsMagnetize());
  EXPECT_FALSE(first.IsInUsed()) << "back in its pool at once";
  // The wider magnetic collider follows the magnetised state. It is checked here and again after
  // the end, so that it cannot stay on by itself.
  EXPECT_TRUE(player().Parts().magneticCartCollider.enabled());
  world.runFor(6.0f);
  auto& second = take<Magnet>(DynamicObjectType::Magnet);
  // Set on the item before the touch, since the touch reads it. The first magnet is already back
  // in the pool, so its own time must not be relied on here.
  second.magnetTime = c.secondMagnetTime;
  second.OnCollideWithPlayerCart(player());
  // Six seconds have gone by already, so the table's times, counted from the first magnet, are
  // reduced by that.
  world.runFor(c.stillOnAt - 6.0f);
  EXPECT_TRUE(player().IsMagnetize());
  world.runFor(c.offAt - c.stillOnAt);
  EXPECT_FALSE(player().IsMagnetize());
  EXPECT_FALSE(player().Parts().magneticCartCollider.enabled());
  // One pulse for each magnet taken, and none when the time runs out.
  EXPECT_EQ(pulses(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, MagnetCases,
                         ::testing::Values(MagnetCase{"longer_second", 10.0f, 15.9f, 16.2f},
                                           MagnetCase{"shorter_second", 2.0f, 7.9f, 8.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- jump pads

TEST_F(RoadObjectsTest, JumpPadThrowsOncePerSetUpAndChainsWhileJumping) {
  // The length of a jump follows from the run speed, so the runner has to be running before the
  // pad is touched.
  player().StartRun();
  auto& a = world.w().create("PadA").addComponent<JumpPad>();
  auto& b = world.w().create("PadB").addComponent<JumpPad>();
  // Init arms the pad and sets how many modules long the jump is, here one.
  a.Init(1.0f);
  b.Init(1.0f);
  // At run speed 20 one module is 2.25 s in the air, plus 0.5 s.
  a.OnCollideWithPlayerCart(player());
  EXPECT_TRUE(player().IsJumping());
  EXPECT_TRUE(a.hasCollide);
  world.runFor(1.0f);
  a.OnCollideWithPlayerCart(player());  // spent: no new jump
  b.OnCollideWithPlayerCart(player());  // armed: a new jump from mid-air
  // The first jump would land at 2.75 s. The second starts at 1.0 and lands at 3.75, so at 3.0 s
  // only the second can still hold the runner up.
  world.runFor(2.0f);
  EXPECT_TRUE(player().IsJumping()) << "the second pad's jump lands later than the first's would";
  // Now at 4.0 s, past the second landing at 3.75.
  world.runFor(1.0f);
  EXPECT_FALSE(player().IsJumping());
  // Two pulses for three touches: the spent pad gives none.
  EXPECT_EQ(pulses(), 2u);
  // Shows that a used pad is armed again by its next set-up and takes the new distance.
  a.Init(2.0f);
  EXPECT_FALSE(a.hasCollide);
  EXPECT_EQ(a.moduleDistanceJump, 2.0f);
}

// ---------------------------------------------------------------- gates

struct GateCase {
  const char* name;
  // The kind of item on the road before the gate is passed.
  DynamicObjectItemMode road;
  StaticObjectFullRoad gate;
  const char* aheadAfter;  // pool key of the item ahead after the pass
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class GateCases : public ::testing::TestWithParam<GateCase> {};

// Builds a level of three modules with a gate in the first and one meat in each, passes the gate,
// and looks at the item in the next module. Items ahead must change kind, while an item already in
// the cart must not.
TEST_P(GateCases, GateSwitchesTheRoadAheadOnceAndDropsItsWall) {
  const GateCase& c = GetParam();
  runner_test::World world;
  // The scene's order: the runner's item templates exist before any pool fills.
  RunnerSetup setup = BuildRunner(world.w(), nullptr, nullptr);
  // The behaviours are installed before the module templates are registered and any module is
  // made, because the gate behaviour is added as a module is built.
  InstallRoadObjects();
  RegisterModuleTemplates();
  auto data = std::make_shared<DynamicObjectPoolSO>();
  // One pool for each kind of item that the gates in the table can call for. Without it the
  // switched road would have nothing to place.
  for (auto key : {DynamicObjectType::Meat, DynamicObjectType::HealthPiece, DynamicObjectType::AttackPiece})
    data->Add(key, PoolData{"DynamicObject/" + std::string(EnumToString(key)), 8, PoolMode::Expand});
  auto& pool = world.w().create("DynamicPool").addComponent<SingletonDynamicObjectPool>(data);

  auto& obj = world.w().create("LevelController");
  auto& lc = obj.addComponent<LevelController>();
  lc.platformNumberTarget = 4;
  // With one platform behind the runner, the level's first module sits in slot 1. That is why the
  // gate is looked up in Module(1) and the item ahead in Module(2).
  lc.playerSpawnOffsetPlatform = 1;
  lc.moduleHolder.reset(&world.w().create("ModuleHolder", &obj));
  lc.playerCartController.set(setup.player);
  auto level = std::make_shared<LevelSO>();
  for (int i = 0; i < 3; ++i) {
    auto m = std::make_shared<ModuleSO>();
    m->id = "gate_test";
    // Only the first module gets a gate, so passing it is the only thing that can change the road
    // ahead.
    m->staticFullRoad1 = i == 0 ? c.gate : StaticObjectFullRoad::None;
    m->hasDynamicObjectDatas = true;
    DynamicObjectData d;
    d.dynamicObjectType = DynamicObjectType::Meat;
    d.objectLocalPos = vec3(0, 0, 35);
    m->dynamicObjectDatas = {d};
    level->moduleSOs.push_back(m);
  }
  lc.Init(level);
  // Set after Init, so that each row starts from its own kind of road. The mode is static and
  // would otherwise carry over from an earlier test.
  LevelController::ChangeDynamicItemMode(c.road);

  GameObject* gateObj = lc.Module(1)->staticObjectPart1->staticGroupAllRoad.ObjectOf(c.gate);
  ASSERT_NE(gateObj, nullptr);
  auto* gate = gateObj->getComponent<GateSwitchItem>();
  ASSERT_NE(gate, nullptr) << "the module decorator adds the gate behaviour";
  ASSERT_TRUE(gate->wallEffect.get());
  EXPECT_TRUE(gate->wallEffect->activeSelf());
  EXPECT_FALSE(gate->hasCollide);

  // One meat already in the cart keeps its kind.
  auto* carried = dynamic_cast<CartItem*>(pool.GetItemFromPool(DynamicObjectType::Meat));
  ASSERT_NE(carried, nullptr);
  carried->GetItemFromPool(nullptr);
  carried->InitOnRoad();
  setup.cart->AddItemToCartInstant(*carried);

  // The pass is made by calling the handler, so the runner need not travel to the gate.
  gate->OnCollideWithPlayerCart(*setup.player);
  EXPECT_TRUE(gate->hasCollide);
  EXPECT_FALSE(gate->wallEffect->activeSelf());
  // Reads the list anew at each call, because the switch can replace the items in it. An empty
  // list gives "none", which fails with a readable message.
  auto ahead = [&] {
    const auto& items = lc.Module(2)->dynamicObjectsController->poolItemList;
    return items.empty() || !items[0].get() ? std::string("none") : items[0]->gameObject().name();
  };
  EXPECT_EQ(ahead(), c.aheadAfter);
  // Checks both the item and the cart's own count, as the two could disagree if a switch reached
  // only one of them.
  EXPECT_EQ(carried->CurrentItemType(), CartItemType::Meat);
  EXPECT_EQ(setup.cart->CountOf(CartItemType::Meat), 1);

  // A spent gate does nothing; showing it again (the next set-up) re-arms it.
  LevelController::ChangeDynamicItemMode(DynamicObjectItemMode::Food);
  // The mode was just set to Food by hand, so a damage or health gate that still worked would
  // change it back and fail here.
  gate->OnCollideWithPlayerCart(*setup.player);
  EXPECT_EQ(LevelController::DynamicObjectMode(), DynamicObjectItemMode::Food);
  // Hiding and showing must bring back the armed state and the wall together, or a reused module
  // would show a gate that does nothing.
  gateObj->setActive(false);
  gateObj->setActive(true);
  EXPECT_FALSE(gate->hasCollide);
  EXPECT_TRUE(gate->wallEffect->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GateCases,
    ::testing::Values(GateCase{"damage_on_food", DynamicObjectItemMode::Food, StaticObjectFullRoad::GateDamage,
                               "AttackPiece"},
                      GateCase{"health_on_attack", DynamicObjectItemMode::Attack, StaticObjectFullRoad::GateHealth,
                               "HealthPiece"},
                      GateCase{"damage_on_attack_changes_nothing", DynamicObjectItemMode::Attack,
                               StaticObjectFullRoad::GateDamage, "AttackPiece"},
                      GateCase{"food_on_health", DynamicObjectItemMode::Health, StaticObjectFullRoad::GateFood,
                               "Meat"}),
    [](const auto& info) { return std::string(info.param.name); });

// A gate with a value outside the enum is still used up by the touch, but it leaves the mode alone
// and says so in the log.
TEST_F(RoadObjectsTest, GateOfAnUnknownKindWarnsAndKeepsTheRoad) {
  // Sets a known mode first, because the mode is shared by the whole program and the check below
  // needs a fixed starting point.
  LevelController::ChangeDynamicItemMode(DynamicObjectItemMode::Food);
  auto& gate = world.w().create("Gate").addComponent<GateSwitchItem>();
  gate.itemSwitch = static_cast<DynamicObjectItemMode>(7);
  engine::LogCapture log;
  gate.OnCollideWithPlayerCart(player());
  EXPECT_EQ(LevelController::DynamicObjectMode(), DynamicObjectItemMode::Food);
  EXPECT_TRUE(gate.hasCollide);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "not a DynamicObjectItemMode"));
}

// ---------------------------------------------------------------- motions

struct MotionCase {
  const char* name;
  // Adds the motion and fills in its fields. The component is added to an active object, so the
  // expected poses apply to the motion begun at the later re-enable, when all the fields are set.
  std::function<LoopingMotion&(GameObject&)> add;
  // The pose 0.25 s into a fresh motion.
  std::function<float(const GameObject&)> read;
  float expected;
  // When true, the test compares the angle turned since re-enabling. When false, it compares the
  // pose itself, because the motion begins again at its from value.
  bool fromCurrentPose = false;  // spinners go on from where they stand
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

float yawOf(const GameObject& o) { return engine::eulerAnglesZXY(o.transform().localRotation()).y; }
float rollOf(const GameObject& o) {
  float z = engine::eulerAnglesZXY(o.transform().localRotation()).z;
  return z > 180.0f ? z - 360.0f : z;
}
float pitchOf(const GameObject& o) {
  float x = engine::eulerAnglesZXY(o.transform().localRotation()).x;
  return x > 180.0f ? x - 360.0f : x;
}

class MotionCases : public ::testing::TestWithParam<MotionCase> {};

// Interrupts a motion and checks that enabling it again starts exactly one new motion from the
// right pose. A leftover motion would show as a wrong pose or as a second active tween.
TEST_P(MotionCases, ReEnabledMotionStartsFreshAndRunsOnce) {
  const MotionCase& c = GetParam();
  runner_test::World world;
  auto& o = world.w().create("Moving");
  LoopingMotion& motion = c.add(o);
  // Stops at 0.6 s, away from the start, so that a motion that went on instead of starting afresh
  // would show a different pose.
  world.runFor(0.6f);
  o.setActive(false);
  EXPECT_FALSE(motion.Motion().isActive()) << "stopped when inactive";
  world.runFor(0.3f);
  // Read after the pause and before showing: the pose the spinners go on from.
  const float atEnable = c.read(o);
  o.setActive(true);
  world.runFor(0.25f, 0.01f);
  float got = c.read(o);
  // After 0.6 s a spinner stands at 216 degrees, and 0.25 s later at 306, which gives 90. The
  // inverted one turns by -90, which wraps to 270.
  if (c.fromCurrentPose) got = engine::wrap360(got - atEnable);
  EXPECT_NEAR(got, c.expected, 1.0f);
  EXPECT_EQ(world.tweens->activeCount(), 1u) << "one motion only";
  // Switching the component off and on takes a different way than hiding the object, and it too
  // must not leave a second motion behind.
  motion.setEnabled(false);
  motion.setEnabled(true);
  EXPECT_EQ(world.tweens->activeCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MotionCases,
    ::testing::Values(
        // A full turn per second: a quarter turn after 0.25 s (two motions would give a half).
        MotionCase{"spin_y", [](GameObject& o) -> LoopingMotion& { return o.addComponent<SpinY>(); }, yawOf, 90.0f, true},
        MotionCase{"spin_y_inverted",
                   [](GameObject& o) -> LoopingMotion& {
                     auto& s = o.addComponent<SpinY>();
                     s.invert = true;
                     return s;
                   },
                   yawOf, 270.0f, true},
        MotionCase{"move_x_linear",
                   [](GameObject& o) -> LoopingMotion& {
                     auto& m = o.addComponent<MoveX>();
                     // From -2 to 2 in one second, a quarter of the way is -1. The reader
                     // multiplies by 10 to give -10, so the shared tolerance of 1 means 0.1 of a
                     // unit here.
                     m.fromX = -2;
                     m.toX = 2;
                     m.moveDuration = 1;
                     return m;
                   },
                   [](const GameObject& o) { return o.transform().localPosition().x * 10.0f; }, -10.0f},
        // In-out sine at a quarter of the swing: (1 - cos(pi/4)) / 2 = 0.1464 of 120 degrees.
        MotionCase{"hammer_in_out_sine",
                   [](GameObject& o) -> LoopingMotion& {
                     auto& h = o.addComponent<HammerSwing>();
                     // The expected roll works out at about -42.4 degrees. A linear swing would be
                     // at -30, well outside the tolerance.
                     h.fromRotateSwing = vec3(0, 0, -60);
                     h.targetRotateSwing = vec3(0, 0, 60);
                     h.swingDuration = 1;
                     return h;
                   },
                   rollOf, -60.0f + 120.0f * 0.1464f},
        // The default ease (out-quad) at a quarter: 1 - 0.75^2 = 0.4375 of 100 degrees.
        MotionCase{"pendulum_default_ease",
                   [](GameObject& o) -> LoopingMotion& {
                     auto& p = o.addComponent<Pendulum>();
                     // The expected pitch works out at -6.25 degrees, against -25 for a linear
                     // motion, so the row can tell the ease apart.
                     p.rotateFrom = vec3(-50, 0, 0);
                     p.rotateTo = vec3(50, 0, 0);
                     p.timeRotate = 1;
                     return p;
                   },
                   pitchOf, -50.0f + 100.0f * 0.4375f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- template owners

// Every look the game ships has one owner: in the scene's order and with the level's
// stand-ins registered first, each registration is accepted, nothing is reported, and the
// road's barrier keeps its own trigger box rather than the stand-in's sphere.
struct OwnerOrderCase {
  const char* name;
  // The registration calls in the order they are made. Each returns whether it was accepted.
  std::vector<std::function<bool()>> order;
};
void PrintTo(const OwnerOrderCase& c, std::ostream* os) { *os << c.name; }

class TemplateOwnerCases : public ::testing::TestWithParam<OwnerOrderCase> {};

TEST_P(TemplateOwnerCases, EveryShippedRegistrationIsAcceptedAndTheBarrierKeepsItsBox) {
  runner_test::World world;
  engine::LogCapture log;
  for (std::size_t i = 0; i < GetParam().order.size(); ++i) EXPECT_TRUE(GetParam().order[i]()) << "step " << i;
  // Scenes can be set up more than once, so the same owners must be able to register again without
  // being refused.
  for (std::size_t i = 0; i < GetParam().order.size(); ++i) EXPECT_TRUE(GetParam().order[i]()) << "again, step " << i;
  // Compared with an empty list rather than by size, so a failure prints the warnings themselves.
  EXPECT_EQ(log.warnings(), std::vector<std::string>{});
  GameObject* barrier = world.w().instantiate("DynamicObject/Barrier");
  ASSERT_NE(barrier, nullptr);
  EXPECT_NE(barrier->getComponent<Barrier>(), nullptr);
  const auto* box = barrier->getComponent<engine::Volume>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->size.x, 2.6f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemplateOwnerCases,
    ::testing::Values(OwnerOrderCase{"scene_order",
                                     {RegisterRunnerTemplates, RegisterRoadItemTemplates, RegisterMonsterTemplates,
                                      RegisterModuleTemplates}},
                      OwnerOrderCase{"level_stand_ins_first",
                                     {RegisterModuleTemplates, RegisterMonsterTemplates, RegisterRoadItemTemplates,
                                      RegisterRunnerTemplates}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- installation

// A module slot with the road's behaviours installed on its objects.
GameObject* DecoratedSlot(runner_test::World& world) {
  // Both calls must come before the slot is made, since the behaviours are added while the
  // template is being instantiated.
  InstallRoadObjects();
  RegisterModuleTemplates();
  return world.w().instantiate(kModuleSlotTemplate);
}

// Checks each object for the behaviour its role calls for, on the part where it has to sit, and
// then that the level's set-up hooks reach those behaviours.
TEST(RoadObjectsInstall, ModuleSlotObjectsGetTheirBehavioursByRole) {
  runner_test::World world;
  GameObject* slot = DecoratedSlot(world);
  ASSERT_NE(slot, nullptr);
  auto* part = slot->findDeep("StaticObjectPart1")->getComponent<StaticObjectPart>();
  ASSERT_NE(part, nullptr);
  const auto& half = part->staticGroupLeft;
  EXPECT_NE(half.barrier->getComponent<Barrier>(), nullptr);
  EXPECT_NE(half.pillar->getComponent<Pillar>(), nullptr);
  // The hammer's and the glove's hits sit on the parts that move.
  EXPECT_NE(half.hammer->findDeep("HeadHit")->getComponent<Hammer>(), nullptr);
  EXPECT_NE(half.hammer->findDeep("HeadHit")->getComponent<engine::Volume>(), nullptr);
  EXPECT_NE(half.hammer->findDeep("Swing")->getComponent<HammerSwing>(), nullptr);
  EXPECT_NE(half.punchGlove->findDeep("Punch")->getComponent<PunchGlove>(), nullptr);
  EXPECT_NE(half.punchGlove->findDeep("Punch")->getComponent<engine::Volume>(), nullptr);
  // The gate's name and the mode differ: a damage gate and a weapon gate both switch the road to
  // Attack.
  EXPECT_EQ(half.gateDamage->getComponent<GateSwitchItem>()->itemSwitch, DynamicObjectItemMode::Attack);
  EXPECT_EQ(half.gateHealth->getComponent<GateSwitchItem>()->itemSwitch, DynamicObjectItemMode::Health);
  const auto& all = part->staticGroupAllRoad;
  Saw* saw = all.saw->getComponent<Saw>();
  ASSERT_NE(saw, nullptr);
  // The saw must point at the MoveX on its own object, or its Init would have no motion to give
  // the drawn duration to.
  EXPECT_EQ(saw->moveX.get(), all.saw->getComponent<MoveX>());
  EXPECT_EQ(all.gateWeapon->getComponent<GateSwitchItem>()->itemSwitch, DynamicObjectItemMode::Attack);
  EXPECT_NE(slot->findDeep("JumpPad")->getComponent<JumpPad>(), nullptr);

  // The set-up hooks reach the saw and the pad.
  saw->_hasCollide = true;
  // The flag was set by hand just above, so finding it cleared shows that the hook ran the saw's
  // set-up.
  ArmSaw(*all.saw);
  EXPECT_FALSE(saw->_hasCollide);
  ArmJumpPad(*slot->findDeep("JumpPad"), 3.0f);
  EXPECT_EQ(slot->findDeep("JumpPad")->getComponent<JumpPad>()->moduleDistanceJump, 3.0f);
}

}  // namespace

// The swinging hammer and the sliding glove hit where their heads are, not where they
// hang from: their contact boxes move with the motion.
TEST(RoadObjectsInstall, HammerAndGloveHitBoxesFollowTheirMotion) {
  runner_test::World world;
  GameObject* slot = DecoratedSlot(world);
  ASSERT_NE(slot, nullptr);
  auto* part = slot->findDeep("StaticObjectPart1")->getComponent<StaticObjectPart>();
  // The part and both obstacles are switched on, because a motion runs only while its object is
  // active.
  part->gameObject().setActive(true);
  GameObject& hammer = *part->staticGroupLeft.hammer;
  GameObject& glove = *part->staticGroupRight.punchGlove;
  hammer.setActive(true);
  glove.setActive(true);
  // Takes the centre from the volume's world shape, the place where contacts are tested, rather
  // than from the transform.
  auto boxAt = [](GameObject& o) { return o.getComponent<engine::Volume>()->worldShape().center; };
  GameObject& head = *hammer.findDeep("HeadHit");
  GameObject& punch = *glove.findDeep("Punch");
  std::vector<float> headX, punchX;
  for (int i = 0; i < 25; ++i) {  // half a second in 0.02 s frames
    world.engine->frame(0.02f);
    // Measured from the obstacle's own root, so only the motion is left and not where the obstacle
    // stands.
    headX.push_back(boxAt(head).x - hammer.transform().position().x);
    punchX.push_back(boxAt(punch).x - glove.transform().position().x);
  }
  // The distance between the extremes, which does not depend on where in its swing the motion
  // began.
  auto spread = [](const std::vector<float>& v) {
    auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi - *lo;
  };
  // The head swings +-60 degrees on a 2.6 arm (about 2.25 to each side); the glove slides +-1.
  EXPECT_GT(spread(headX), 1.5f);
  // Both limits lie well under the full travel, since half a second need not cover a whole swing,
  // but far above zero, which a box fixed to the root would give.
  EXPECT_GT(spread(punchX), 0.8f);
  // The head's box stays on the head.
  EXPECT_LT(glm::distance(boxAt(head), hammer.findDeep("Head")->transform().position()), 1e-3f);
}

// Two gates side by side: a cart anywhere across the road passes through exactly one,
// the one on the side of its centre, even when it touches both.
TEST(RoadObjectsInstall, SplitGatesTakeACartOnTheirOwnSideOnly) {
  runner_test::World world;
  GameObject* slot = DecoratedSlot(world);
  ASSERT_NE(slot, nullptr);
  // Moved and turned on purpose: a gate that compared plain world x values, and not the road's own
  // sideways direction, would fail here.
  slot->transform().setPosition(vec3(10, 0, 5));
  slot->transform().setLocalEulerAngles(vec3(0, 90, 0));  // the road runs along +X here
  auto* part = slot->findDeep("StaticObjectPart1")->getComponent<StaticObjectPart>();
  auto* left = part->staticGroupLeft.gateFood->getComponent<GateSwitchItem>();
  auto* right = part->staticGroupRight.gateDamage->getComponent<GateSwitchItem>();
  auto* whole = part->staticGroupAllRoad.gateHealth->getComponent<GateSwitchItem>();
  ASSERT_TRUE(left && right && whole);
  const engine::Transform& road = part->transform();
  struct Case {
    // The values come within 0.01 of the middle on both sides, to find a gap or an overlap between
    // the two gates.
    float x;   // across the road from its middle
    int side;  // the gate that takes it: -1 left, +1 right, 0 either (on the line)
  } cases[] = {{-3.9f, -1}, {-1.0f, -1}, {-0.01f, -1}, {0.0f, 0}, {0.01f, 1}, {2.0f, 1}, {3.9f, 1}};
  for (const Case& c : cases) {
    // Built from the road's own directions, so x keeps its meaning however the slot is turned. The
    // small step forward shows that the choice does not need the cart to be exactly level with the
    // gate.
    const vec3 at = road.position() + road.right() * c.x + road.forward() * 0.3f;
    const bool l = left->TakesCartAt(at), r = right->TakesCartAt(at);
    // Inequality of two bools means that one is true and the other false. On the middle line
    // either may take the cart, but both or neither is a failure.
    EXPECT_NE(l, r) << "exactly one gate takes a cart at " << c.x;
    if (c.side != 0) {
      EXPECT_EQ(l, c.side < 0) << c.x;
    }
    // A gate over the whole road has no side and must take the cart at each of these offsets.
    EXPECT_TRUE(whole->TakesCartAt(at)) << c.x;
  }
}
