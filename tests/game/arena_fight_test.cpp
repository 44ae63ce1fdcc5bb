// The arena fight: target choice, reach, hits and their bonuses, damage, deaths, the
// enemy placement, one result per fight, long line-ups and the stuck-fight guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/log/log.h"
#include "game/arena/arena_board_setup.h"
#include "game/arena/arena_content_check.h"
#include "game/arena/arena_line_up.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/arena/auto_arena_controller.h"
#include "game/arena/auto_monster_ui_world_space.h"
#include "game/core/event_register.h"
#include "game/data/constants.h"
#include "game/data/preferences_manager.h"
#include "tests/game/arena_test_support.h"

using namespace arena_test;
using engine::vec3;

namespace {

// Fighters are handed the address of the opposing list, not a copy, so a fighter added to or
// erased from a list during a test is seen by the other side at once.
struct FightTest : ArenaWorld {
  engine::GameObject* root = nullptr;
  FighterList players, enemies;
  void SetUp() override {
    ArenaWorld::SetUp();
    root = &world().create("Root");
  }
  // The same flag picks the fighter's kind, its side in SetupData and the list it joins. The lists
  // are only added to here, so a test that loops over cases clears them itself.
  AutoPetFightController* Add(bool player, vec3 at, AutoMonsterData d, int bonusHealth = 0, int bonusDamage = 0) {
    AutoPetFightController* f = MakeTestFighter(world(), *root, player);
    f->transform().setPosition(at);
    f->SetupData(d, bonusHealth, bonusDamage, player);
    (player ? players : enemies).push_back(f);
    return f;
  }
  // Every fighter in the pre-fight step, aimed at the other side.
  void PreFight() {
    // A waiting fighter takes no damage and is never chosen as a target, so both sides go through
    // this step before a test calls StartBattle, AssignNewTarget or OnAttack.
    for (auto* f : players) f->PreStartBattle(&enemies);
    for (auto* f : enemies) f->PreStartBattle(&players);
  }
};

TEST_F(FightTest, TheNearestValidOpponentIsChosenAndTiesGoToTheEarlierOne) {
  // Distances are measured from the origin: in the second case 5 against 2 picks index 1. In the
  // third the enemy at 1 is still waiting, so the one at 4 wins although it is farther.
  const struct {
    const char* name;
    vec3 a, b;
    bool aValid;
    int expected;  // index among the enemies, -1 none
  } cases[] = {
      {"equal distances: the earlier", vec3(3, 0, 0), vec3(-3, 0, 0), true, 0},
      {"the nearer one", vec3(5, 0, 0), vec3(0, 0, 2), true, 1},
      {"a waiting one is never chosen", vec3(1, 0, 0), vec3(4, 0, 0), false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Expected indexes count from this case's own enemies; leftovers from the case before would
    // shift them.
    players.clear();
    enemies.clear();
    auto* me = Add(true, vec3(0), Stats(10, 1));
    auto* a = Add(false, c.a, Stats(10, 1));
    auto* b2 = Add(false, c.b, Stats(10, 1));
    me->PreStartBattle(&enemies);
    b2->PreStartBattle(&players);
    // Skipping this step is what leaves the first enemy waiting in the last case.
    if (c.aValid) a->PreStartBattle(&players);
    me->AssignNewTarget();
    EXPECT_EQ(me->CurrentTarget(), c.expected < 0 ? nullptr : enemies[static_cast<std::size_t>(c.expected)]);
  }
}

// With a range of 1.5 the edge lies at 1.5 + 0.1 = 1.6: a target at 1.59 is in reach, while one at
// exactly 1.6 is not.
TEST_F(FightTest, ReachIsStrictlyLessThanTheRangePlusATenth) {
  const struct {
    float distance;
    bool inReach;
  } cases[] = {{1.59f, true}, {1.6f, false}, {1.61f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    auto* me = Add(true, vec3(0), Stats(10, 1, 1.5f));
    auto* other = Add(false, vec3(c.distance, 0, 0), Stats(10, 1));
    EXPECT_EQ(me->WithinReach(*other), c.inReach);
  }
}

TEST_F(FightTest, AFighterAtExactlyTheReachEdgeKeepsWalking) {
  // No agent movement: the enemy stands exactly 1.6 away, out of reach.
  auto* me = Add(true, vec3(0), Stats(10, 1, 1.5f));
  Add(false, vec3(1.6f, 0, 0), Stats(10, 1));
  // With no speed the gap stays at 1.6 for the whole run, so a switch to attacking could only come
  // from the reach test accepting its own edge.
  me->FighterParts().navigationAgent->speed = 0.0f;
  PreFight();
  me->StartBattle();
  run(1.2f);
  EXPECT_EQ(me->autoMonsterStatus, AutoMonsterStatus::Move);
}

// OnAttack is called directly and no frame is run, so each case reads the effect of exactly one
// hit, without walking or attack timing in between.
TEST_F(FightTest, HitsDealTheirSidesDamageAndNeverLeaveHealthBelowZero) {
  // Upgrade 1 reads entry 0 of the table, so a melee hit of 10 on 100 health leaves 100 - (10 +
  // bonus).
  const int bonus = Constants::ATTACK_STATS[0];
  const struct {
    const char* name;
    MonsterAttackRageType type;
    int levelAttack;
    int targetHealth;
    int expectedLeft;
  } cases[] = {
      {"melee with upgrade 1 adds the first bonus", MonsterAttackRageType::Melee, 1, 100, 100 - (10 + bonus)},
      {"ranged with upgrade 1 lands the base damage", MonsterAttackRageType::Range, 1, 100, 90},
      {"melee with upgrade 0 adds nothing", MonsterAttackRageType::Melee, 0, 100, 90},
      {"overkill leaves 0", MonsterAttackRageType::Melee, 0, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    players.clear();
    enemies.clear();
    auto* me = static_cast<PlayerAutoPetFightController*>(MakeTestFighter(world(), *root, true));
    // The second argument is the health upgrade, held at 0 here, and the third the attack upgrade.
    // The cast above holds because the helper was asked for a player fighter.
    me->SetUpData(Stats(50, 10, 1.5f, c.type), 0, c.levelAttack, nullptr, nullptr, 0);
    // Add was not used for this fighter, so it is listed by hand; otherwise PreFight would pass it
    // over.
    players.push_back(me);
    auto* target = Add(false, vec3(1, 0, 0), Stats(c.targetHealth, 1));
    PreFight();
    me->AssignNewTarget();
    me->OnAttack();
    EXPECT_EQ(target->currentHealth, c.expectedLeft);
    // The effect follows the upgrade level alone: it shows for the ranged fighter too, though its
    // hit gains no bonus.
    EXPECT_EQ(me->powerEffect->activeSelf(), c.levelAttack >= 1);
    if (c.expectedLeft == 0) {
      EXPECT_EQ(target->autoMonsterStatus, AutoMonsterStatus::Death);
    }
  }
}

TEST_F(FightTest, UpgradeLevelsReadTheTableFromItsFirstEntry) {
  // Level n reads entry n - 1 and is not a running sum: level 2 adds the second entry alone, and
  // level 0 reads nothing.
  const struct {
    int level, expected;
  } cases[] = {{0, 0}, {1, Constants::HEALTH_STATS[0]}, {2, Constants::HEALTH_STATS[1]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    auto* me = static_cast<PlayerAutoPetFightController*>(MakeTestFighter(world(), *root, true));
    me->SetUpData(Stats(50, 10), c.level, 0, nullptr, nullptr, 0);
    EXPECT_EQ(me->maxHealth, 50 + c.expected);
    EXPECT_EQ(me->healthEffect->activeSelf(), c.level >= 1);
  }
}

TEST_F(FightTest, HitsWhileWaitingOrDeadChangeNothing) {
  auto* f = Add(false, vec3(0), Stats(20, 1));
  // No PreStartBattle yet, so the hit is ignored and health stays 20. After that call the hit of
  // 25 kills and health stops at 0, where the last hit leaves it.
  f->TakeDamage(5);
  EXPECT_EQ(f->currentHealth, 20);
  f->PreStartBattle(&players);
  f->TakeDamage(25);
  EXPECT_EQ(f->autoMonsterStatus, AutoMonsterStatus::Death);
  f->TakeDamage(5);
  EXPECT_EQ(f->currentHealth, 0);
}

TEST_F(FightTest, ATargetDyingDuringThePauseIsReplacedOrTheFighterWaits) {
  for (bool another : {true, false}) {
    SCOPED_TRACE(another ? "another enemy left" : "none left");
    players.clear();
    enemies.clear();
    auto* me = Add(true, vec3(0), Stats(50, 10, 1.5f, MonsterAttackRageType::Melee, 1.0f));
    auto* first = Add(false, vec3(1, 0, 0), Stats(100, 1));
    // Both enemies stand inside the reach of 1.6, at 1 and 1.2, so the replacement can be attacked
    // without any walking.
    AutoPetFightController* second = another ? Add(false, vec3(-1.2f, 0, 0), Stats(100, 1)) : nullptr;
    PreFight();
    me->StartBattle();
    run(0.5f);  // the first hit lands, then the pause
    ASSERT_EQ(me->CurrentTarget(), first);
    first->TakeDamage(1000);
    // There is no board in this fixture to take the dead fighter out of the list that the attacker
    // searches for its next target.
    enemies.erase(enemies.begin());  // as the board's death callback does
    run(1.0f);
    if (another) {
      EXPECT_EQ(me->CurrentTarget(), second);
      EXPECT_EQ(me->autoMonsterStatus, AutoMonsterStatus::Attack);
    } else {
      EXPECT_EQ(me->CurrentTarget(), nullptr);
      EXPECT_EQ(me->autoMonsterStatus, AutoMonsterStatus::Waiting);
    }
  }
}

TEST_F(FightTest, AFighterWalksIntoReachAndKillsItsTargetWhoseBodySinksAndHides) {
  auto* me = Add(true, vec3(0, 0, -6), Stats(100, 30, 1.5f, MonsterAttackRageType::Melee, 0.5f));
  auto* foe = Add(false, vec3(0, 0, 6), Stats(90, 1, 1.5f));
  foe->FighterParts().navigationAgent->speed = 0.0f;
  PreFight();
  // Only this fighter starts its battle. The foe has had the pre-fight step, so it can be hurt,
  // but it never strikes back, which is why 100 health is still there at the end.
  me->StartBattle();
  run(8.0f);
  EXPECT_EQ(foe->autoMonsterStatus, AutoMonsterStatus::Death);
  EXPECT_TRUE(foe->BodyHidden());
  EXPECT_FALSE(foe->FighterParts().navigationAgent->enabled());
  EXPECT_EQ(me->autoMonsterStatus, AutoMonsterStatus::Waiting);
  EXPECT_EQ(me->currentHealth, 100);
}

TEST_F(FightTest, MovesAreLoggedAtTheDebugLevelOncePerTargetNotPerReRoute) {
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "debug lines on" : "debug lines off");
    players.clear();
    enemies.clear();
    auto* me = Add(true, vec3(0, 0, -6), Stats(100, 30, 1.5f, MonsterAttackRageType::Melee, 0.5f));
    auto* foe = Add(false, vec3(0, 0, 6), Stats(90, 1, 1.5f));
    foe->FighterParts().navigationAgent->speed = 0.0f;
    engine::Log::setDebugEnabled(debug);
    engine::LogCapture log;
    PreFight();
    me->StartBattle();
    run(8.0f);  // about three seconds of walking, re-routed every 0.5 s, then the kill
    // Debug output is a global switch, so it goes back off before the ASSERT, which would leave
    // the test at once and keep it on for later ones.
    engine::Log::setDebugEnabled(false);
    ASSERT_EQ(foe->autoMonsterStatus, AutoMonsterStatus::Death);
    const std::vector<std::string> lines = log.texts(engine::LogLevel::Debug);
    // Whole lines are compared, so "PStart Move To Target" is not counted as "PMove To Target".
    auto count = [&](const char* text) { return std::count(lines.begin(), lines.end(), std::string(text)); };
    EXPECT_EQ(count("PStart Move To Target"), debug ? 1 : 0);
    EXPECT_EQ(count("PMove To Target"), debug ? 1 : 0);
    EXPECT_EQ(count("PStart Attack Target"), debug ? 1 : 0);
    if (debug) {
      EXPECT_GE(count("PAttack Target"), 3);  // 90 health at 30 a hit
    } else {
      EXPECT_TRUE(lines.empty());
    }
    // Both rounds share one world, so this pair is removed before the next is placed on the same
    // two spots.
    world().destroy(me->gameObject());
    world().destroy(foe->gameObject());
    frame();
  }
}

TEST_F(FightTest, TurningIsLimitedTo45RadiansPerSecondTimesTheFrame) {
  auto* me = Add(true, vec3(0), Stats(100, 1, 5.0f));
  // At distance 3 the enemy is inside the range of 5, so the fighter only has to turn.
  Add(false, vec3(0, 0, -3), Stats(100, 1));  // behind it
  me->transform().lookAt(vec3(0, 0, 1));
  me->transform().setRotation(glm::angleAxis(0.0f, vec3(0, 1, 0)));
  PreFight();
  me->AssignNewTarget();
  me->autoMonsterStatus = AutoMonsterStatus::Attack;
  const vec3 before = me->transform().forward();
  frame();
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
  // the clamp prevents that.
  const float turned = std::acos(glm::clamp(glm::dot(before, me->transform().forward()), -1.0f, 1.0f));
  // One frame of 1/60 s allows 45 / 60 = 0.75 radians, well short of the half turn needed, so the
  // limit decides the result.
  EXPECT_NEAR(turned, std::min(45.0f / 60.0f, 3.14159265f), 1e-3f);
}

// ---- the board ----

struct PlacementTest : ArenaBoardTest {};

TEST_F(PlacementTest, EnemiesAreDrawnFromAllButTheLastFreeAddress) {
  // With three free slots only 0 and 1 can be drawn. A single free slot is still used, although it
  // is also the last.
  const struct {
    int slots;
    std::set<int> possible;
  } cases[] = {{1, {0}}, {3, {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slots);
    b = {};
    Build({}, c.slots);
    std::set<int> seen;
    for (int seed = 0; seed < 64; ++seed) {
      engine::Rng::seedAll(static_cast<std::uint64_t>(seed));
      // Init frees the slots again, so each seed draws from a full set. Without it the enemies
      // would pile up and the last slot would be reached too.
      b.slots->Init();
      b.slots->AddEnemyToRandomSlot(Entry("e", Stats(10, 1)));
      for (int i = 0; i < c.slots; ++i)
        if (b.enemy[static_cast<std::size_t>(i)]->IsContainEnemy()) seen.insert(i);
    }
    EXPECT_EQ(seen, c.possible);
  }
}

TEST_F(PlacementTest, ALineUpLongerThanTheEnemySlotsIsCutWithAWarning) {
  Build({}, 2);
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) b.slots->AddEnemyToRandomSlot(Entry("e", Stats(10, 1)));
  EXPECT_EQ(b.slots->EnemyAlive().size(), 2u);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "no free enemy slot"));
}

TEST_F(PlacementTest, TheFirstResultStandsWhenALateHitKillsTheLastEnemy) {
  Build({Slot(0, true)}, 1, 1);
  DragCardTo(0, SlotPos(0));
  b.slots->AddEnemyToRandomSlot(Entry("e", Stats(10, 1)));
  // Both fighters must leave the waiting state first, or the two hits below would be ignored.
  b.slots->PreStartBattle();
  auto* enemy = b.enemy[0]->enemyAutoMonsterOnSlot;
  Fighter(0)->TakeDamage(1000);  // the player's last fighter dies: a loss
  enemy->TakeDamage(1000);       // then its projectile in flight lands on the last enemy
  EXPECT_EQ(b.results, (std::vector<AutoArenaEventType>{AutoArenaEventType::Lose}));
  EXPECT_EQ(enemy->currentHealth, 0);
  // The decided state lasts until Init, which readies the board for another fight.
  b.slots->Init();
  EXPECT_FALSE(b.slots->FightOver());
}

TEST_F(FightTest, LevelsPastTheAuthoredOnesRaiseTheLastLineUp) {
  std::vector<LevelAutoPetFightsData> authored(2);
  authored[0].autoPetFights = {Entry("a", Stats(100, 10))};
  authored[1].autoPetFights = {Entry("b", Stats(100, 10)), Entry("c", Stats(40, 3))};
  // Levels count from 0, so level 1 is the last authored one. Each level past it multiplies by
  // 1.15, rounded once at the end: level 2 gives 115 health and 11.5 → 12 attack; level 4 gives
  // 100 × 1.15³ = 152 health, 15 attack, and 3 becomes 4.56 → 5.
  const struct {
    int level;
    std::size_t count;
    int health0, attack0, attack1;
  } cases[] = {{0, 1, 100, 10, -1}, {1, 2, 100, 10, 3}, {2, 2, 115, 12, 3}, {4, 2, 152, 15, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const LevelAutoPetFightsData l = ArenaLineUpForLevel(authored, c.level);
    ASSERT_EQ(l.autoPetFights.size(), c.count);
    EXPECT_EQ(l.autoPetFights[0]->monsterData.totalHealth, c.health0);
    EXPECT_EQ(l.autoPetFights[0]->monsterData.attackDamage, c.attack0);
    // -1 marks a line-up with one fighter, where index 1 does not exist.
    if (c.attack1 >= 0) {
      EXPECT_EQ(l.autoPetFights[1]->monsterData.attackDamage, c.attack1);
    }
  }
  EXPECT_EQ(authored[1].autoPetFights[0]->monsterData.totalHealth, 100);  // the authored entry is untouched
}

// ---- the arena's flow ----

struct ArenaFlowTest : ArenaBoardTest {
  AutoArenaController* arena = nullptr;
  int reinits = 0;
  void BuildArena(LevelAutoPetFightsData lineUp, std::vector<std::shared_ptr<SlotSO>> records = {},
                  int fighters = 1) {
    if (records.empty()) records = {Slot(0, true), Slot(1, true)};
    Build(records, 6, fighters);
    auto& o = world().create("Arena");
    // The object stays inactive until Bind has supplied the parts, so the controller does not come
    // alive without them. The line-up is captured by value because the caller's copy may be gone
    // when it is asked for.
    o.setActive(false);
    arena = &o.addComponent<AutoArenaController>();
    arena->Bind({b.drag, b.palette, b.slots, nullptr, nullptr, nullptr, b.tut, [lineUp] { return lineUp; }});
    o.setActive(true);
    frame();
  }
};

TEST_F(ArenaFlowTest, AFightNotDecidedIn120SecondsEndsWithNoResult) {
  LevelAutoPetFightsData l;
  l.autoPetFights = {Entry("far", Stats(1000, 1, 0.5f))};
  BuildArena(l);
  DragCardTo(0, SlotPos(0));
  auto* enemy = b.enemy[0]->IsContainEnemy() ? b.enemy[0]->enemyAutoMonsterOnSlot : nullptr;
  // The enemy's slot is drawn at random, so all of them are searched.
  for (auto* s : b.enemy)
    if (s->IsContainEnemy()) enemy = s->enemyAutoMonsterOnSlot;
  ASSERT_NE(enemy, nullptr);
  // Neither side can walk, so nobody ever reaches anybody.
  enemy->FighterParts().navigationAgent->speed = 0.0f;
  Fighter(0)->FighterParts().navigationAgent->speed = 0.0f;
  PreferencesManager::SetAutoFightLevel(3);
  engine::LogCapture log;
  arena->OnStartGame();
  // 119 s is just inside the limit and the next 1.5 s crosses it, so the guard is seen neither
  // early nor missing.
  run(119.0f);
  EXPECT_EQ(arena->CurrentPhase(), AutoArenaController::Phase::Fighting);
  run(1.5f);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "not decided"));
  EXPECT_EQ(PreferencesManager::AutoFightLevel(), 3);
  EXPECT_TRUE(b.results.empty());
}

TEST_F(ArenaFlowTest, AWinRaisesTheArenaLevelOnceAndALossNot) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "loss");
    PreferencesManager::SetAutoFightLevel(2);
    LevelAutoPetFightsData l;
    l.autoPetFights = {Entry("e", Stats(10, 1))};
    b = {};
    BuildArena(l);
    arena->OnStartGame();
    arena->OnEvent(AutoArenaEvent(win ? AutoArenaEventType::Win : AutoArenaEventType::Lose));
    // If this were accepted, the win would end at level 4 and the loss at 3.
    arena->OnEvent(AutoArenaEvent(AutoArenaEventType::Win));  // a second result is ignored
    EXPECT_EQ(PreferencesManager::AutoFightLevel(), win ? 3 : 2);
  }
}

TEST_F(ArenaWorld, TheHealthDisplayKeepsOneWorldSizeWhateverItsFightersScale) {
  const struct {
    const char* name;
    vec3 first, then;
  } cases[] = {
      {"small, then big", vec3(0.5f), vec3(2.5f)},
      {"big, then from card scale to board scale", vec3(3.0f), vec3(1.0f)},
      {"stretched on one axis", vec3(1.0f, 2.0f, 1.0f), vec3(0.8f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& fighter = world().create("Fighter");
    fighter.transform().setLocalScale(c.first);
    auto& panel = world().create("HealthUI", &fighter);
    panel.addComponent<AutoMonsterUIWorldSpace>();
    frame();
    // The panel's own scale has to cancel its parent's: under a fighter scaled 0.5 it must be
    // 0.07, under 2.5 it must be 0.014. It is checked after a frame, once the panel has had its
    // update.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(panel.transform().lossyScale()[i], 0.035f, 1e-6f);
    fighter.transform().setLocalScale(c.then);
    frame();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(panel.transform().lossyScale()[i], 0.035f, 1e-6f);
    world().destroy(fighter);
    frame();
  }
}

TEST_F(ArenaFlowTest, TheTutorialMovesOnlyForwardAndIsStoredWhenStartEndsIt) {
  LevelAutoPetFightsData l;
  l.autoPetFights = {Entry("e", Stats(10, 1))};
  PreferencesManager::SetCoin(0);
  // Slot 0 is open and slot 1 locked. The second card is there for the last step, after the first
  // has been placed.
  BuildArena(l, {Slot(0, true), Slot(1, false, 500, 3)}, 2);
  const vec3 offBoard(0, 0, 20);
  // The steps run in order on one board, each from the state the previous one left. The last
  // repeats the drag that gave hint 2, and the hint must stay at 3.
  const struct {
    const char* step;
    std::function<void()> act;
    int hint;
  } steps[] = {
      {"arena opened", [] {}, 1},
      {"a card dragged off the board", [&] { DragCardTo(0, offBoard); }, 2},
      {"a card dropped on a locked slot", [&] { DragCardTo(0, SlotPos(1)); }, 2},
      {"a card dropped on an open slot", [&] { DragCardTo(0, SlotPos(0)); }, 3},
      {"another card dragged and let go", [&] { DragCardTo(1, offBoard); }, 3},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(b.tut->ShownHint(), s.hint);
    EXPECT_FALSE(PreferencesManager::IsCompleteTut5());
  }
  arena->OnStartGame();
  EXPECT_EQ(b.tut->ShownHint(), 0);
  EXPECT_FALSE(b.tut->isTut);
  EXPECT_TRUE(PreferencesManager::IsCompleteTut5());
}

}  // namespace

namespace {

TEST(ArenaContent, TheShippedContentKeepsTheArenaRulesAndBrokenCopiesAreNamed) {
  std::vector<std::string> out;
  CheckArenaContent(GameConfigsSO::Instance(), out);
  EXPECT_EQ(out, std::vector<std::string>{});

  // One fault per rule: a pet without a fighter, an empty level 0, a level 1 with one fighter too
  // many, and two slots sharing the default id, of which the second is reported. The order of the
  // messages is compared as well.
  GameConfigsSO broken;
  broken.petDatas.push_back(std::make_shared<PetSO>());
  broken.arenaLevels.resize(2);
  for (int i = 0; i < kArenaEnemySlots + 1; ++i) broken.arenaLevels[1].autoPetFights.push_back(Entry("e", Stats(1, 1)));
  broken.slotDatas = {std::make_shared<SlotSO>(), std::make_shared<SlotSO>()};
  out.clear();
  CheckArenaContent(broken, out);
  const std::vector<std::string> expected = {
      "config/pets.json /pets/0/arenaFighter: every pet needs an arena fighter (a raised pet gets an arena card)",
      "config/arena_levels.json /arenaLevels/0/autoPetFights: an arena level sends at least one fighter",
      "config/arena_levels.json /arenaLevels/1/autoPetFights: 10 fighters, more than the board's 9 enemy slots",
      "config/arena_slots.json /slots/1/slotID: slot ids are distinct (each stores its own unlock)"};
  EXPECT_EQ(out, expected);
}

}  // namespace

namespace {

struct ShakeLog : EventListener<BattleCameraEvent> {
  std::vector<BattleCameraEvent> seen;
  void OnEvent(BattleCameraEvent e) override { seen.push_back(e); }
};

TEST_F(FightTest, AHitShakesTheCameraLightlyAndADeathStrongly) {
  ShakeLog log;
  EventRegister::EventStartListening<BattleCameraEvent>(&log);
  auto* f = Add(false, vec3(0), Stats(10, 1));
  f->PreStartBattle(&players);
  // 10 - 4 leaves 6, a light shake; the next 6 kills and must send the strong shake alone, not
  // both.
  f->TakeDamage(4);
  f->TakeDamage(6);
  // The register was given the address of a local object, so listening ends before that object
  // goes out of scope.
  EventRegister::EventStopListening<BattleCameraEvent>(&log);
  EXPECT_EQ(log.seen, (std::vector<BattleCameraEvent>{BattleCameraEvent::MiniShake, BattleCameraEvent::HeaveSake}));
}

}  // namespace
