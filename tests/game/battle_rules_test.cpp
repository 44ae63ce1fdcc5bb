// The trainer battle's arithmetic and draws, and its store of idle objects.
#include <gtest/gtest.h>

#include "engine/app/engine.h"
#include "engine/device/rng.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_request.h"
#include "game/battle/battle_rules.h"
#include "game/battle/object_pool.h"

using namespace petloom;

TEST(BattleRules, HitsRoundHalvesToTheEvenNeighbour) {
  struct Case {
    float bonus;
    int attack, damage;
  };
  // At 1.5x an odd attack lands on a half, which goes to the even side: 7.5 becomes 8 but 4.5
  // becomes 4, where rounding halves up would give 5. A negative attack gives 0, not negative
  // damage.
  const Case cases[] = {{1.5f, 5, 8},  {1.5f, 3, 4},  {1.5f, 7, 10}, {1.5f, 9, 14},
                        {1.0f, 7, 7},  {2.0f, 7, 14}, {3.0f, 5, 15}, {1.5f, 0, 0}, {1.5f, -4, 0}};
  for (const Case& c : cases) EXPECT_EQ(HitDamage(c.bonus, c.attack), c.damage) << c.bonus << " x " << c.attack;
}

TEST(BattleRules, TimingBarElementsSetTheBonus) {
  const float want[] = {1.0f, 1.5f, 2.0f, 1.5f, 1.0f};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TimingBonus(i), want[i]) << i;
  EXPECT_EQ(TimingBonus(7), 2.0f) << "any other index counts as the middle";
}

TEST(BattleRules, EnemyChoicesComeInCyclesOfTwoWithAtMostOnePlain) {
  engine::Rng rng(42);
  EnemyAttackChooser chooser;
  int plain = 0, plainBoosted = 0;
  const int cycles = 3000;
  for (int c = 0; c < cycles; ++c) {
    // True counts as a plain attack here. The chooser keeps its place in the cycle between calls,
    // so the calls must stay paired: one extra call would make each pair straddle two cycles, and
    // two plain attacks could then meet.
    const bool first = chooser.hasSpecialDamage(rng);
    const bool second = chooser.hasSpecialDamage(rng);
    ASSERT_FALSE(first && second) << "cycle " << c;
    for (bool p : {first, second})
      if (p) {
        ++plain;
        plainBoosted += EnemyPlainBonus(rng) == 1.5f;
      }
  }
  // Each cycle holds two attacks, so a share of one third means that about two cycles in three
  // contain a plain one.
  const double share = static_cast<double>(plain) / (2.0 * cycles);
  EXPECT_NEAR(share, 1.0 / 3.0, 0.03) << "about one attack in three is plain";
  EXPECT_NEAR(static_cast<double>(plainBoosted) / plain, 0.4, 0.04) << "a plain attack is 1.5x in 40% of cases";
  // The same seed gives the same choices.
  engine::Rng a(9), b(9);
  // Each generator needs its own chooser, since a shared one would mix both sequences into the
  // same cycles.
  EnemyAttackChooser ca, cb;
  for (int i = 0; i < 50; ++i) ASSERT_EQ(ca.hasSpecialDamage(a), cb.hasSpecialDamage(b));
}

TEST(BattleRules, FloorIsTheArenaOfTheOpponentOrDrawnInPvp) {
  engine::Rng rng(3);
  bool valid = false;
  EXPECT_EQ(FloorIndex(1, 3, rng, &valid), 1);
  EXPECT_TRUE(valid);
  EXPECT_EQ(FloorIndex(5, 3, rng, &valid), 0) << "beyond the floors: the first";
  EXPECT_FALSE(valid);
  // Unlike -1 below, which asks for a draw, -7 is treated as an index out of range.
  EXPECT_EQ(FloorIndex(-7, 3, rng, &valid), 0);
  EXPECT_FALSE(valid);
  int seen[3] = {};
  for (int i = 0; i < 300; ++i) {
    const int f = FloorIndex(-1, 3, rng, &valid);
    ASSERT_TRUE(valid);
    ASSERT_GE(f, 0);
    ASSERT_LT(f, 3);
    ++seen[f];
  }
  for (int n : seen) EXPECT_GT(n, 60) << "pvp draws every floor";
}

TEST(BattleRules, RankingMovesStayInTheirRanges) {
  engine::Rng rng(11);
  // Index 0 is a loss and 1 a win; the start values lie outside the ranges, so the first draw
  // replaces them.
  int lo[2] = {100, 100}, hi[2] = {0, 0};
  for (int i = 0; i < 2000; ++i)
    for (int win = 0; win < 2; ++win) {
      const int m = RankingMove(win, rng);
      lo[win] = std::min(lo[win], m);
      hi[win] = std::max(hi[win], m);
    }
  // Exact equality needs both ends of each range to turn up within the 2000 draws.
  EXPECT_EQ(lo[1], 20);
  EXPECT_EQ(hi[1], 44);
  EXPECT_EQ(lo[0], 10);
  EXPECT_EQ(hi[0], 44);
}

TEST(BattleRequestText, OnlyTheThreeFormsParse) {
  EXPECT_EQ(ParseBattleRequest("pvp")->kind, BattleRequest::Kind::Pvp);
  EXPECT_EQ(ParseBattleRequest("trainer:3")->id, 3);
  EXPECT_EQ(ParseBattleRequest("wild:12")->kind, BattleRequest::Kind::Wild);
  // Trailing characters refuse the whole text, and the last number is too large for a 32-bit int.
  for (const char* bad : {"", "pvp2", "trainer:", "trainer:-1", "wild:x", "wild:1x", "boss:1", "trainer:9999999999"})
    EXPECT_FALSE(ParseBattleRequest(bad)) << bad;
}

namespace {
struct Marker : engine::Component {};
}  // namespace

TEST(BattleObjectPool, HandsOutOnlyLiveObjectsAndForgetsOnClear) {
  engine::Engine e;
  ObjectPool pool;
  auto& a = e.world().create("a").addComponent<Marker>();
  auto& b = e.world().create("b").addComponent<Marker>();
  pool.Set(a);
  pool.Set(a);  // stored once
  pool.Set(b);
  pool.Set("POKEMON_1_0", a);
  e.world().destroy(b.gameObject());
  e.frame(0.02f);
  EXPECT_EQ(pool.Get<Marker>(), &a) << "the destroyed one is skipped";
  EXPECT_EQ(pool.Get<Marker>(), nullptr) << "a is not handed out twice";
  EXPECT_EQ(pool.Get<Marker>("POKEMON_1_1"), nullptr);
  pool.Clear();
  // The keyed entry was never taken and its object still lives, so only Clear explains the null.
  EXPECT_EQ(pool.Get<Marker>("POKEMON_1_0"), nullptr);
}
