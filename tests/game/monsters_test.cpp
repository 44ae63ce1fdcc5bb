// Monsters on the road and the following pet: health and death, the pet's shots
// (cast, flight time, misses, stale targets), the rate of fire from the attack
// animation, the runner's death on touching a living monster, and the choice of
// the stored follower pet.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animators.h"
#include "engine/log/log.h"
#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/gameplay_controller.h"
#include "game/pets/pet_follow_look.h"
#include "game/core/object_pools.h"
#include "game/data/game_configs_so.h"
#include "game/data/preferences_manager.h"
#include "game/runner/level_controller.h"
#include "game/runner/level_scene_setup.h"
#include "game/runner/level_so.h"
#include "game/runner/module_controller.h"
#include "game/runner/monster_on_road_controller.h"
#include "game/runner/monster_on_road.h"
#include "game/runner/monster_projectile.h"
#include "game/runner/monster_scene_setup.h"
#include "game/runner/monster_templates.h"
#include "game/runner/player_pet_follow_controller.h"
#include "game/runner/player_controller.h"
#include "game/runner/road_setup_hooks.h"
#include "game/runner/runner_scene_setup.h"
#include "tests/game/runner_test_support.h"
#include "tests/support/alloc_counter.h"

using namespace petloom;
using engine::vec3;

namespace {

// Gives each test a world with monster templates, projectile and effect pools, and helpers that
// put a monster or a pet into it. No runner is built here; the contact tests add one on top.
class MonstersTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  std::unique_ptr<engine::Animators> animators;
  SingletonMonsterProjectilePool* projectiles = nullptr;
  SingletonEffectPool* effects = nullptr;

  void SetUp() override {
    animators = std::make_unique<engine::Animators>(*world.engine);
    // Has to come before monster(), which instantiates the templates by name.
    RegisterMonsterTemplates();
    projectiles = &world.w().create("ProjectilePool").addComponent<SingletonMonsterProjectilePool>();
    effects = &world.w().create("EffectPool").addComponent<SingletonEffectPool>();
  }
  // Lets the animators go while the engine they were built on still exists.
  void TearDown() override { animators.reset(); }

  // A monster of the kind, fresh on the road, standing at pos (feet).
  MonsterOnRoad& monster(vec3 pos, MonsterOnRoadType kind = MonsterOnRoadType::Bat1, int health = 0) {
    // The template name is the prefix plus the enum's text, for example "MonsterOnRoad/Bat1".
    engine::GameObject* o = world.w().instantiate("MonsterOnRoad/" + std::string(EnumToString(kind)));
    EXPECT_NE(o, nullptr);
    auto* m = o->getComponent<MonsterOnRoad>();
    // Written before InitOnRoad(), which takes the current health and the displayed number from
    // this field. Zero keeps the template's own value; a negative number is passed on, which the
    // unusable health test needs.
    if (health != 0) m->health = health;
    o->transform().setPosition(pos);
    m->InitOnRoad();
    return *m;
  }
  // A pet at the origin facing +Z with its attack point at the monsters' centre height.
  PlayerPetFollowController& pet() {
    auto& pc = BuildPetFollow(world.w(), nullptr, nullptr);
    pc.attackPointTransform->transform().setLocalPosition(vec3(0, 0.72f, 0));  // a Bat1's centre
    // Starts from default data. Tests may change petFollowData afterwards, because a shot reads
    // its kind, scale and explosion from there when it is fired.
    pc.Init(PetFollowData{});
    return pc;
  }
  std::size_t activeEffects(EffectType t) const { return effects->GetSubPool(t)->ActiveCount(); }
  // Adds up the active projectiles of every kind, so a test need not know which kind the pet
  // fires. Kinds without a sub-pool are skipped.
  std::size_t flying() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < EnumCount<MonsterProjectileType>(); ++i)
      if (auto* sub = projectiles->GetSubPool(static_cast<MonsterProjectileType>(i))) n += sub->ActiveCount();
    return n;
  }
  static std::string healthText(const MonsterOnRoad& m) { return m.monsterOnRoadUI->heath->text; }
};

// ---------------------------------------------------------------- health and death

struct HitCase {
  int health;
  int hits;
  bool alive;
  const char* text;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << "health " << c.health << ", " << c.hits << " hits"; }

class MonsterHitCases : public MonstersTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(MonsterHitCases, EachHitTakesOnePointAndTheLastKills) {
  const HitCase c = GetParam();
  MonsterOnRoad& m = monster(vec3(0, 0, 20), MonsterOnRoadType::Bat1, c.health);
  EXPECT_EQ(healthText(m), std::to_string(c.health));
  // May go past the last point: with health 2 and 5 hits, the last three land on a dead monster
  // and must leave the health at 0 and the death effect at one.
  for (int i = 0; i < c.hits; ++i) m.TakeDamage();
  EXPECT_EQ(m.IsAlive(), c.alive);
  EXPECT_EQ(healthText(m), c.text);
  // Collider, visibility and death effect have to change together with the alive state. A collider
  // left on would go on stopping shots and touching the runner.
  EXPECT_EQ(m.monsterCollider->enabled(), c.alive);
  EXPECT_EQ(m.gameObject().activeSelf(), c.alive);
  EXPECT_EQ(activeEffects(EffectType::EvilDeath), c.alive ? 0u : 1u);
  if (!c.alive) {
    // Dead is dead: further hits (a second shot in flight) change nothing.
    m.TakeDamage();
    EXPECT_EQ(m.CurrentHealth(), 0);
    EXPECT_EQ(healthText(m), "0");
    EXPECT_EQ(activeEffects(EffectType::EvilDeath), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Health, MonsterHitCases,
                         ::testing::Values(HitCase{3, 1, true, "2"}, HitCase{3, 2, true, "1"},
                                           HitCase{3, 3, false, "0"}, HitCase{1, 1, false, "0"},
                                           HitCase{2, 5, false, "0"}),
                         [](const auto& info) {
                           // These cases carry no name, so one is made from the numbers, such as
                           // "health3_hits1". gtest requires unique names, so two rows may not
                           // share both numbers.
                           return "health" + std::to_string(info.param.health) + "_hits" +
                                  std::to_string(info.param.hits);
                         });

TEST_F(MonstersTest, DeathEffectStandsAtTheOffsetWithTheScale) {
  MonsterOnRoad& m = monster(vec3(2, 0, 30));
  m.deathEffectOffset = vec3(0, 1.5f, 0);
  m.deathEffectScale = vec3(2.0f);
  // One hit has to be enough here, so the test counts on the Bat1 template having a single point
  // of health.
  m.TakeDamage();
  const auto& order = effects->GetSubPool(EffectType::EvilDeath)->ActiveOrder();
  ASSERT_EQ(order.size(), 1u);
  // The offset is added to the monster's own position: (2, 0, 30) plus (0, 1.5, 0) gives (2, 1.5,
  // 30).
  EXPECT_NEAR(glm::distance(order[0]->transform().position(), vec3(2, 1.5f, 30)), 0.0f, 1e-4f);
  EXPECT_NEAR(order[0]->transform().localScale().x, 2.0f, 1e-5f);
}

TEST_F(MonstersTest, UnusableHealthIsReportedAndReadAsOne) {
  // Capturing starts before the monster is made, because the warning is given while it is being
  // armed.
  engine::LogCapture log;
  MonsterOnRoad& m = monster(vec3(0, 0, 10), MonsterOnRoadType::Worm1, -4);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "health -4"));
  EXPECT_EQ(m.CurrentHealth(), 1);
  m.TakeDamage();
  EXPECT_FALSE(m.IsAlive());
}

TEST_F(MonstersTest, ReArmingADeadPooledMonsterBringsItBackAtFullHealth) {
  MonsterOnRoad& m = monster(vec3(0, 0, 10), MonsterOnRoadType::Spider1);
  // The health field keeps the full value while CurrentHealth() counts down. If hits lowered the
  // field itself, arming again would start from zero.
  const int full = m.health;
  for (int i = 0; i < full; ++i) m.TakeDamage();
  ASSERT_FALSE(m.IsAlive());
  // Death switched the object off, so it is activated before being armed. InitOnRoad() then
  // restores health, collider and text.
  m.gameObject().setActive(true);
  m.InitOnRoad();
  EXPECT_TRUE(m.IsAlive());
  EXPECT_TRUE(m.monsterCollider->enabled());
  EXPECT_EQ(healthText(m), std::to_string(full));
}

// ---------------------------------------------------------------- shots

TEST_F(MonstersTest, AMonsterFortyUnitsAheadIsHitOneSecondAfterTheShot) {
  // The cast meets the monster's surface: stand it so that surface is 40 units out.
  MonsterOnRoad& m = monster(vec3(0, 0, 40.0f + 0.72f), MonsterOnRoadType::Bat1, 2);
  PlayerPetFollowController& p = pet();
  p.OnAttack();
  EXPECT_EQ(flying(), 1u);
  // The two runs bracket the landing. At 40 units per second the projectile has covered 38 units
  // after 0.95 seconds and would have covered 42 after 1.05.
  world.runFor(0.95f, 0.01f);
  EXPECT_EQ(m.CurrentHealth(), 2) << "the projectile takes distance / 40 seconds";
  world.runFor(0.1f, 0.01f);
  EXPECT_EQ(m.CurrentHealth(), 1);
  EXPECT_EQ(flying(), 0u) << "the projectile went back to its pool";
  EXPECT_EQ(activeEffects(EffectType::HitFire), 1u);
}

TEST_F(MonstersTest, AMissExplodesEightyUnitsAheadAndHarmsNobody) {
  // One monster beyond the range, and a plain road object (not on the monster layer) in the way.
  MonsterOnRoad& far = monster(vec3(0, 0, 95));
  auto& crate = world.w().create("Crate");
  crate.transform().setPosition(vec3(0, 0.72f, 20));
  // A sphere of radius 1 at the height of the shot, spanning z 19 to 21. If the cast did not
  // filter by layer, the explosion would be at about 19 instead of 80.
  crate.addComponent<engine::Volume>().asSphere(1.0f).setTrigger(true);
  PlayerPetFollowController& p = pet();
  // Default data explodes as HitFire, so choosing another effect shows that a miss also uses the
  // pet's own explosion type.
  p.petFollowData.explosionType = EffectType::HitFrost;
  p.OnAttack();
  world.runFor(1.9f, 0.01f);
  EXPECT_EQ(flying(), 1u) << "80 units take 2 s";
  world.runFor(0.2f, 0.01f);
  EXPECT_EQ(flying(), 0u);
  const auto& order = effects->GetSubPool(EffectType::HitFrost)->ActiveOrder();
  ASSERT_EQ(order.size(), 1u);
  // The explosion stands at the end of the range itself, not wherever the last time step carried
  // the projectile. The pet is at the origin, so that is z = 80.
  EXPECT_NEAR(order[0]->transform().position().z, 80.0f, 1e-3f);
  EXPECT_EQ(far.CurrentHealth(), far.health);
}

TEST_F(MonstersTest, TheHitIsDecidedAtFiringAndAStaleTargetIsNotHarmed) {
  MonsterOnRoad& m = monster(vec3(0, 0, 20), MonsterOnRoadType::Bat3, 3);
  PlayerPetFollowController& p = pet();
  p.OnAttack();
  // The monster moves away: the shot still lands where the cast met it, and hits it.
  m.transform().setPosition(vec3(30, 0, 20));
  // The flight of at most 20 units takes no more than half a second, so 0.6 seconds is enough for
  // the shot to land.
  world.runFor(0.6f, 0.01f);
  EXPECT_EQ(m.CurrentHealth(), 2);
  // Placed afresh (its slot was cleared and refilled) before a shot lands: untouched.
  m.transform().setPosition(vec3(0, 0, 20));
  p.OnAttack();
  // Arming again refills the health to 3 and makes the shot in the air stale. A shot that still
  // counted would leave 2, so the value 3 below proves both.
  m.InitOnRoad();
  world.runFor(0.6f, 0.01f);
  EXPECT_EQ(m.CurrentHealth(), 3);
}

TEST_F(MonstersTest, TwoShotsInFlightAtALastPointKillOnceAndTheSecondGoesOn) {
  MonsterOnRoad& m = monster(vec3(0, 0, 20), MonsterOnRoadType::Bat1, 1);
  PlayerPetFollowController& p = pet();
  // Both shots are fired before any time passes, so both casts choose the same living monster. The
  // first to land kills it; the second must neither kill again nor stay out of its pool.
  p.OnAttack();
  p.OnAttack();
  EXPECT_EQ(flying(), 2u);
  world.runFor(0.6f, 0.01f);
  EXPECT_FALSE(m.IsAlive());
  EXPECT_EQ(m.CurrentHealth(), 0);
  EXPECT_EQ(healthText(m), "0");
  EXPECT_EQ(activeEffects(EffectType::EvilDeath), 1u);
  EXPECT_EQ(flying(), 0u);
  // The dead monster's collider is off: the next shot flies the full range.
  p.OnAttack();
  world.runFor(1.0f, 0.01f);
  // After one second a shot has gone 40 units, well past the monster at 20. It would have landed
  // by now if the dead body had stopped it.
  EXPECT_EQ(flying(), 1u);
}

TEST_F(MonstersTest, ProjectileTakesTheScaleAndKindOfThePetsData) {
  PlayerPetFollowController& p = pet();
  p.petFollowData.projectileType = MonsterProjectileType::Shadow;
  p.petFollowData.projectileScale = 1.7f;
  // No frame runs after this, so the projectile is still where it was created and its start height
  // can be compared directly.
  p.OnAttack();
  const auto& order = projectiles->GetSubPool(MonsterProjectileType::Shadow)->ActiveOrder();
  ASSERT_EQ(order.size(), 1u);
  EXPECT_NEAR(order[0]->transform().localScale().y, 1.7f, 1e-5f);
  EXPECT_NEAR(order[0]->transform().position().y, 0.72f, 1e-4f) << "starts at the attack point";
}

// ---------------------------------------------------------------- the pet's animation

TEST_F(MonstersTest, AttackAnimationFiresOneShotPerCycleAndRepeatedOrdersDoNotRestartIt) {
  PlayerPetFollowController& p = pet();
  auto& animator = *p.Animation()->PetAnimator();
  p.DoAttack();
  // Half a second is past the first shot at 0.3 but still within the first 0.6 second cycle. The
  // state time is then well above zero, and a restart would be seen as a drop.
  world.runFor(0.5f, 0.01f);
  ASSERT_TRUE(animator.isInState("Attack"));
  const float t = animator.stateTime();
  p.DoAttack();  // a module completed with monsters still ahead
  world.engine->frame(0.01f);
  EXPECT_GT(animator.stateTime(), t) << "the attack did not start over";
  // 0.6 s cycles with the shot at 0.3 s: by 2.0 s three shots.
  world.runFor(1.49f, 0.01f);
  // The time adds up to 0.5 + 0.01 + 1.49 = 2.0 seconds. Shots leave at 0.3, 0.9 and 1.5, the next
  // one at 2.1. The oldest has flown 1.7 seconds, or 68 of its 80 units, so none has landed and
  // the number in flight equals the number fired.
  EXPECT_EQ(flying(), 3u);
  p.DoMove();
  // The order is given outside the frame loop; one frame lets the animator take up the new state
  // before it is checked.
  world.engine->frame(0.01f);
  EXPECT_TRUE(animator.isInState("Run"));
  EXPECT_FALSE(p.Animation()->IsAttack());
  p.DoAttack();
  world.engine->frame(0.01f);
  EXPECT_TRUE(animator.isInState("Attack")) << "after running, an attack order starts the attack again";
}

// The monster's attack animation tells its listeners once per cycle, from the first
// frame of the monster's life: its animator is hooked when the monster is built.
TEST_F(MonstersTest, MonsterAttackAnimationTellsItsEventOncePerCycle) {
  MonsterOnRoad& m = monster(vec3(0, 0, 30));
  int told = 0;
  m.monsterOnRoadAnimation->onAttackAnim.add([&told] { ++told; });
  m.monsterOnRoadAnimation->DoAttack();
  // 1 s cycles with the event at 0.5 s: by 2.2 s two events.
  world.runFor(2.2f, 0.01f);
  // The events fall at 0.5 and 1.5 seconds, and the next would come at 2.5.
  EXPECT_EQ(told, 2);
  m.monsterOnRoadAnimation->DoIdle();
  // Runs on to 3.2 seconds in total, past the point where a still attacking monster would have
  // told its third event.
  world.runFor(1.0f, 0.01f);
  EXPECT_EQ(told, 2) << "an idle monster does not attack";
}

TEST_F(MonstersTest, PlacedOnTheCartThePetSitsOnTheHolderAtItsRidingScale) {
  RunnerSetup runner = BuildRunner(world.w(), nullptr, nullptr);
  auto& pc = BuildPetFollow(world.w(), nullptr, nullptr);
  // Moves the pet off the origin first, so that the zero local position below shows placing it
  // reset the offset.
  pc.transform().setPosition(vec3(5, 5, 5));
  PetFollowData data;
  // The two scales differ from each other and from 1, so mixing them up or applying neither would
  // be noticed.
  data.followOnRoadScale = vec3(0.4f);
  data.onNestScale = vec3(1.3f);
  PlaceMonsterFollowOnCart(*runner.player, pc, data);
  EXPECT_EQ(pc.gameObject().parent(), &runner.player->Parts().playerPetFollowTrans);
  EXPECT_NEAR(glm::length(pc.transform().localPosition()), 0.0f, 1e-6f);
  EXPECT_NEAR(pc.transform().localScale().x, 0.4f, 1e-6f);
  // Takes no data of its own, so the nest scale has to come from what was passed when the pet was
  // placed on the cart.
  pc.SetMonsterOnNest();
  EXPECT_NEAR(pc.transform().localScale().x, 1.3f, 1e-6f);
}

// ---------------------------------------------------------------- the runner's death

class MonsterContactTest : public MonstersTest {
 protected:
  RunnerSetup runner;
  void SetUp() override {
    // The base set-up comes first, since the contact tests need its templates and pools as well as
    // the runner.
    MonstersTest::SetUp();
    runner = BuildRunner(world.w(), nullptr, nullptr);
    place();
  }
  // Starts the runner on fresh paths, with callbacks that do nothing. Tests call it a second time
  // to stand for a restart after a loss, which must clear the dead state.
  void place() {
    auto paths = world.straightPaths(3);
    runner.player->Init(paths, [] {}, [] {});
  }
  vec3 runnerAt() const { return runner.runnerRoot->transform().position(); }
};

TEST_F(MonsterContactTest, TouchingALivingMonsterLosesTheRunOneSecondLater) {
  MonsterOnRoad& m = monster(runnerAt());
  // A few frames are enough for the contact to be found. The runner counts as dead straight away
  // while the lose event waits: none has come after 0.95 seconds, one after 1.05.
  world.runFor(0.05f);
  EXPECT_TRUE(runner.player->IsDead());
  EXPECT_EQ(m.CurrentPlayerCart(), runner.player);
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 0);
  world.runFor(0.9f);
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 0);
  world.runFor(0.1f);
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 1);
  EXPECT_TRUE(m.IsAlive()) << "the monster that won is still standing";
}

TEST_F(MonsterContactTest, TwoMonstersTouchedAtOnceLoseTheRunOnceAndTheNextBuildCanLoseAgain) {
  monster(runnerAt() + vec3(0.3f, 0, 0));
  monster(runnerAt() + vec3(-0.3f, 0, 0), MonsterOnRoadType::Worm2);
  // Long enough for the one second delay to pass, so a second event caused by the other monster
  // would have arrived by now.
  world.runFor(2.0f);
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 1);
  place();  // the restart builds the level again
  EXPECT_FALSE(runner.player->IsDead());
  monster(runnerAt() + vec3(0, 0, 0.2f));
  world.runFor(1.5f);
  // The counter runs on across the restart, so 2 means one loss for each run.
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 2);
}

TEST_F(MonsterContactTest, ADeadMonsterCannotBeTouched) {
  MonsterOnRoad& m = monster(runnerAt() + vec3(0, 0, 30));
  m.TakeDamage();
  ASSERT_FALSE(m.IsAlive());
  m.gameObject().setActive(true);  // even if something showed it again
  m.transform().setPosition(runnerAt());
  // Outlasts the delay between contact and the lose event, so a contact counted late would still
  // be caught.
  world.runFor(1.5f);
  EXPECT_FALSE(runner.player->IsDead());
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 0);
}

TEST_F(MonsterContactTest, AShotArrivingAfterTheRunnerTouchedTheMonsterDoesNotSaveTheRun) {
  MonsterOnRoad& m = monster(runnerAt() + vec3(0, 0, 30), MonsterOnRoadType::Bat1, 1);
  PlayerPetFollowController& p = pet();
  // The pet stands 10 units behind the runner and the monster 30 ahead. The target is chosen when
  // the shot is fired, so moving the monster onto the runner afterwards does not turn the shot
  // into a miss.
  p.transform().setPosition(runnerAt() + vec3(0, 0, -10));
  p.OnAttack();  // 40 units to fly: 1 s
  m.transform().setPosition(runnerAt());
  world.runFor(1.5f);
  // The shot still lands and kills, about when the lose event falls due. The loss was settled at
  // the touch and must not be withdrawn because the monster has since died.
  EXPECT_FALSE(m.IsAlive());
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 1);
}

// The chosen pet rides on the runner and attacks, as over a module with monsters.
class RunnerPetTest : public MonsterContactTest {
 protected:
  PlayerPetFollowController* p = nullptr;
  void SetUp() override {
    MonsterContactTest::SetUp();
    p = &BuildPetFollow(world.w(), nullptr, nullptr);
    runner.player->InitMonsterFollowToCart(*p, PetFollowData{});
    runner.player->StartRun();
    runner.player->PetDoAttack();
    // Passes the first shot at 0.3 seconds of the attack cycle, so each test starts with the pet
    // attacking and a projectile in the air.
    world.runFor(0.5f, 0.01f);
  }
  engine::Animator& petAnimator() { return *p->Animation()->PetAnimator(); }
};

TEST_F(RunnerPetTest, StoppingTheRunIdlesThePetAndArrivingAtTheLandRunsIt) {
  ASSERT_TRUE(petAnimator().isInState("Attack")) << petAnimator().state();
  struct Case {
    const char* name;
    // A pointer to the runner's method lets both ways of stopping go through the same steps and
    // checks.
    void (PlayerController::*stop)();
    const char* state;
  } cases[] = {{"StopRun", &PlayerController::StopRun, "Idle"},
               {"PreEndgameAction", &PlayerController::PreEndgameAction, "Run"}};
  for (const Case& c : cases) {
    // Orders the attack again for each case. The second would otherwise start from the idle state
    // left by the first and prove nothing about leaving an attack.
    runner.player->PetDoAttack();
    world.runFor(0.1f, 0.01f);
    (runner.player->*c.stop)();
    world.engine->frame(0.01f);
    EXPECT_TRUE(petAnimator().isInState(c.state)) << c.name << ": " << petAnimator().state();
    EXPECT_FALSE(p->Animation()->IsAttack()) << c.name;
  }
}

TEST_F(RunnerPetTest, AfterALossThePetNoLongerFiresNorAfterTheRestartBeforeTheFirstPress) {
  ASSERT_GT(flying(), 0u) << "the pet is firing";
  monster(runnerAt());
  world.runFor(0.05f);
  ASSERT_TRUE(runner.player->IsDead());
  // The attack has to end with the runner's death itself, before the delayed lose event.
  EXPECT_FALSE(p->Animation()->IsAttack());
  world.runFor(2.5f, 0.01f);  // shots fired before the loss have landed (80 units take 2 s)
  EXPECT_EQ(flying(), 0u) << "fired behind the lose popup";
  place();  // the restart builds the level again; the runner waits for the first press
  // Time for four attack cycles, with shots at 0.3, 0.9, 1.5 and 2.1 seconds. None of them would
  // have finished its 80 units, so a pet that went on attacking would be seen here.
  world.runFor(2.5f, 0.01f);
  // Makes sure the pet is still shown, since a hidden one would pass the firing check for the
  // wrong reason.
  EXPECT_TRUE(p->gameObject().activeInHierarchy());
  EXPECT_EQ(flying(), 0u) << "fired before the first press";
  EXPECT_TRUE(petAnimator().isInState("Idle"));
}

// ---------------------------------------------------------------- on a real road

// Forwards the level's runner calls to the runner and its pet calls to the pet, as
// the runner does once it carries a pet.
struct RunnerWithPet : engine::Component, LevelRunner {
  // Must be set before the level makes its first call, because the forwarding methods use it
  // without a null test. build() does so before handing the link to the level.
  PlayerController* runner = nullptr;
  // Null stands for a run without a pet. HasPetFollow() reports this, and the three pet orders
  // need it to be set, so a caller has to ask first.
  PlayerPetFollowController* pet = nullptr;
  void Init(const std::vector<engine::SplinePath*>& paths, std::function<void()> a, std::function<void()> b) override {
    runner->Init(paths, std::move(a), std::move(b));
  }
  void AddNewdPath(engine::SplinePath* p) override { runner->AddNewdPath(p); }
  void Reset() override { runner->Reset(); }
  void StartRun() override { runner->StartRun(); }
  bool HasPetFollow() const override { return pet != nullptr; }
  void PetDoAttack() override { pet->DoAttack(); }
  void PetDoMove() override { pet->DoMove(); }
  void PetDoIdle() override { pet->DoIdle(); }
};

// Unlike the tests above, these set up no templates or pools by hand. The scene builders do that,
// and the level places the monster and gives the pet its orders.
class MonsterRoadTest : public ::testing::Test {
 protected:
  runner_test::World world;
  runner_test::EventCounter events;
  std::unique_ptr<engine::Animators> animators;
  RunnerSetup runner;
  MonsterSceneSetup monsters;
  LevelController* level = nullptr;
  RunnerWithPet* link = nullptr;

  void SetUp() override { animators = std::make_unique<engine::Animators>(*world.engine); }
  void TearDown() override { animators.reset(); }

  // Works in order of dependence: the runner, then monsters and pet, which need the runner's
  // player, then the level, and last the link that lets the level drive both. Call it before
  // level->Init().
  void build(bool withPet) {
    runner = BuildRunner(world.w(), nullptr, nullptr);
    MonsterSceneOptions options;
    // Losses are read from the event counter, so no popup is needed.
    options.buildLosePopup = false;
    monsters = BuildMonstersAndPet(world.w(), nullptr, *runner.player, options);
    RunnerLevelSettings settings;
    settings.createPools = true;
    settings.platformNumberTarget = 6;
    level = &buildRunnerLevel(world.w(), nullptr, settings);
    link = &runner.runnerRoot->addComponent<RunnerWithPet>();
    link->runner = runner.player;
    // Without a pet the link reports none, so the level gives no attack orders. With one it can
    // still be null, when the stored pet cannot follow.
    link->pet = withPet ? monsters.pet : nullptr;
    level->playerCartController.set(link);
  }
  // Straight modules; the third holds a monster in the pet's lane (it rides on
  // the runner's right) that the runner cannot miss either.
  std::shared_ptr<LevelSO> roadWithMonster(MonsterOnRoadType kind) {
    auto l = std::make_shared<LevelSO>();
    l->id = "monster_road";
    for (int i = 0; i < 5; ++i) {
      auto m = std::make_shared<ModuleSO>();
      m->id = "straight_" + std::to_string(i);
      // The third module leaves two empty ones in front, which gives the pet time to begin firing
      // before the monster is reached.
      if (i == 2) {
        MonsterOnRoadData d;
        d.monsterOnRoadType = kind;
        d.monsterLocalPos = vec3(1.0f, 0, 22.5f);
        // The flag is set along with the list, as the module data holds both.
        m->hasMonsterOnRoadDatas = true;
        m->monsterOnRoadDatas.push_back(d);
      }
      l->moduleSOs.push_back(m);
    }
    return l;
  }
  // Returns the first monster found on any module, which is the one a road from roadWithMonster()
  // has, or null if none was placed. Slots may be empty, and the list holds a more general type,
  // hence the cast.
  MonsterOnRoad* placedMonster() const {
    for (auto& ref : level->Modules())
      if (ModuleController* slot = ref.get())
        for (auto& m : slot->monsterOnRoadController->monsterOnRoadList)
          if (auto* mo = dynamic_cast<MonsterOnRoad*>(m.get())) return mo;
    return nullptr;
  }
};

TEST_F(MonsterRoadTest, ThePetClearsTheMonsterAheadAndTheRunGoesOn) {
  build(true);
  ASSERT_NE(monsters.pet, nullptr) << "the stored follower pet rides along";
  EXPECT_EQ(monsters.pet->gameObject().parent(), &runner.player->Parts().playerPetFollowTrans);
  level->Init(roadWithMonster(MonsterOnRoadType::Bat2));
  MonsterOnRoad* m = placedMonster();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsAlive()) << "placed monsters are armed by the module set-up";
  // The kind alone decides the health here; the road data gives a type and a position but no
  // number.
  EXPECT_EQ(m->CurrentHealth(), MonsterHealthOf(MonsterOnRoadType::Bat2));
  level->StartRun();
  level->StartPetFollow();
  // The run without a pet further down uses the same road, kind and six seconds and ends in a
  // loss. Surviving here is therefore the pet's doing and not a monster that was never reached.
  world.runFor(6.0f);
  EXPECT_FALSE(m->IsAlive());
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 0);
  EXPECT_FALSE(runner.player->IsDead());
}

TEST_F(MonsterRoadTest, ShootingHittingAndKillingAllocateNothingOnceRunning) {
  build(true);
  level->Init(roadWithMonster(MonsterOnRoadType::Bat3));
  level->StartRun();
  level->StartPetFollow();
  world.runFor(1.0f);  // warm up: the first shots are out
  MonsterOnRoad* m = placedMonster();
  ASSERT_NE(m, nullptr);
  // The monster has to be alive when counting starts, or its death would not be part of the
  // measured stretch.
  ASSERT_TRUE(m->IsAlive());
  const auto before = alloc_counter::count();
  world.runFor(3.0f);
  // Read before the assertion below, so that nothing gtest does is counted.
  const auto allocations = alloc_counter::count() - before;
  ASSERT_FALSE(m->IsAlive()) << "the stretch covered hits and the death";
  EXPECT_EQ(allocations, 0u);
}

TEST_F(MonsterRoadTest, WithoutAPetTheSameMonsterEndsTheRun) {
  build(false);
  // Same road and kind as in the test where the pet clears the monster, which shows that this
  // monster does stand in the runner's way.
  level->Init(roadWithMonster(MonsterOnRoadType::Bat2));
  level->StartRun();
  level->StartPetFollow();
  world.runFor(6.0f);
  EXPECT_TRUE(runner.player->IsDead());
  EXPECT_EQ(events.count(IngameEventType::LoseGame), 1);
  ASSERT_NE(placedMonster(), nullptr);
  EXPECT_TRUE(placedMonster()->IsAlive());
}

TEST_F(MonsterRoadTest, PoolsFilledWithStandInsBeforehandAreFilledAgainWithRealMonsters) {
  // Something registered a stand-in and filled the pool first.
  engine::World::registerStandInTemplate("MonsterOnRoad/Bat1", [](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
    auto& o = w.create("StandIn", parent);
    // A pool item without a monster component: enough for the pool to hold it, and easy to tell
    // from a real monster later.
    o.addComponent<PoolItem>();
    return o;
  });
  auto& pool = world.w().create("MonsterOnRoadPool").addComponent<SingletonMonsterOnRoadPool>();
  ASSERT_FALSE(pool.GetSubPool(MonsterOnRoadType::Bat1)->Items().empty());
  ASSERT_EQ(pool.GetSubPool(MonsterOnRoadType::Bat1)->Items()[0]->gameObject().getComponent<MonsterOnRoad>(), nullptr);
  build(true);
  world.engine->frame(1.0f / 60.0f);  // the stand-ins go at the end of the frame
  const auto& items = pool.GetSubPool(MonsterOnRoadType::Bat1)->Items();
  ASSERT_FALSE(items.empty());
  EXPECT_NE(items[0]->gameObject().getComponent<MonsterOnRoad>(), nullptr);
}

TEST_F(MonsterRoadTest, AStoredPetThatCannotFollowLeavesTheCartWithout) {
  engine::LogCapture log;
  // Stored before build(), which looks up the follower pet while setting up the scene.
  PreferencesManager::SetCurrentPetFollow(9999);
  build(true);
  EXPECT_EQ(monsters.pet, nullptr);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "9999"));
  EXPECT_FALSE(runner.player->HasPetFollow());

  // Choosing a usable pet later puts it on the cart without a new scene.
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 9999);
  // Announcing the same unusable id must leave the cart empty, as it was after the build.
  EXPECT_FALSE(runner.player->HasPetFollow());
  PreferencesManager::SetCurrentPetFollow(0);
  GameplayController::Invoke(GameplayController::PetFollowChangedAction, 0);
  ASSERT_TRUE(runner.player->HasPetFollow());
  std::vector<PetFollowLook*> looks;
  world.w().findAll(looks);
  // Exactly one look may exist, so the earlier failed attempts must not have left a second pet in
  // the world.
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0]->shownPet(), 0);
  EXPECT_TRUE(looks[0]->gameObject().activeInHierarchy());
}

// ---------------------------------------------------------------- the stored follower pet

struct PetChoiceCase {
  // May contain spaces, which the name generator at the end replaces.
  const char* name;
  int id;
  int level;
  bool follower;
  bool owned;
  const char* warning;  // nullptr: the pet follows
};
void PrintTo(const PetChoiceCase& c, std::ostream* os) { *os << c.name; }

class PetChoiceCases : public ::testing::TestWithParam<PetChoiceCase> {};

TEST_P(PetChoiceCases, OnlyAnOwnedFollowerWithDataForItsLevelFollows) {
  const PetChoiceCase c = GetParam();
  GameConfigsSO config;
  // Two pets, so that the valid case with id 1 shows the lookup goes by id and does not just take
  // the first.
  for (int i = 0; i < 2; ++i) {
    auto pet = std::make_shared<PetSO>();
    pet->petID = i;
    pet->petName = "Pet" + std::to_string(i);
    pet->isPetFollow = c.follower;
    pet->isUnlockDefault = c.owned;
    for (int l = 0; l < 3; ++l) {
      auto f = std::make_shared<PetFollowSO>();
      // Each level's data carries its own scale, so the result shows which entry was used: level 2
      // gives 3.0. Entries exist for levels 0 to 2, which makes level 3 the first without data.
      f->petFollowData.projectileScale = 1.0f + l;
      pet->petFollowSOs.push_back(f);
    }
    pet->SetCurrentLevelPet(c.level);
    config.petDatas.push_back(pet);
  }
  engine::LogCapture log;
  PetFollowData data;
  // A value none of the entries has. If it is still there after a refusal, the output was not
  // written.
  data.projectileScale = -1.0f;
  const PetSO* got = ResolvePetFollow(config, c.id, data);
  if (!c.warning) {
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->petID, c.id);
    EXPECT_FLOAT_EQ(data.projectileScale, 1.0f + c.level);
    // An accepted pet must not cause a warning either.
    EXPECT_TRUE(log.warnings().empty());
  } else {
    EXPECT_EQ(got, nullptr);
    EXPECT_FLOAT_EQ(data.projectileScale, -1.0f) << "the data is left alone";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, c.warning)) << c.name;
  }
}

// The two bad ids lie on either side of a catalogue holding ids 0 and 1. The other refusals use a
// valid id and break one condition each, so every warning text can be traced to its own cause.
INSTANTIATE_TEST_SUITE_P(
    Choice, PetChoiceCases,
    ::testing::Values(PetChoiceCase{"valid", 1, 2, true, true, nullptr},
                      PetChoiceCase{"negative id", -1, 0, true, true, "not a pet of the catalogue"},
                      PetChoiceCase{"id past the end", 7, 0, true, true, "not a pet of the catalogue"},
                      PetChoiceCase{"not a follower", 0, 0, false, true, "not a follower pet"},
                      PetChoiceCase{"not owned", 0, 0, true, false, "not owned"},
                      PetChoiceCase{"level beyond its data", 0, 3, true, true, "has no follower data"}),
    [](const auto& info) {
      // gtest accepts letters, digits and underscores in these names, so "id past the end" becomes
      // "id_past_the_end".
      std::string s = info.param.name;
      for (char& ch : s)
        if (ch == ' ') ch = '_';
      return s;
    });

}  // namespace
