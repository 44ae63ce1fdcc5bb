// The trainer battle played headless through its screens: turns advanced by
// animation events and tweens, the ways out, the line-up restore, the one revive, the
// free triple damage and claim, the enemy queue, the floor, and the battle store
// across battles.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/render/model_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/battle/battle_entry_setup.h"
#include "game/battle/battle_exit.h"
#include "game/battle/pokemon_matching_screen.h"
#include "game/battle/pokemon_canvas.h"
#include "game/battle/pokemon_effect_pool.h"
#include "game/battle/pokemon_endgame_screen.h"
#include "game/battle/pokemon_enemy_panel.h"
#include "game/battle/pokemon_health_bar.h"
#include "game/battle/pokemon_health_fx.h"
#include "game/battle/pokemon_pool.h"
#include "game/battle/pokemon_special_skill.h"
#include "game/data/constants.h"
#include "game/data/current_badge_data.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/data/preferences_manager.h"
#include "game/core/localization_data.h"
#include "engine/device/language.h"
#include "tests/game/battle_test_support.h"

using namespace petloom;
using namespace battle_test;

namespace {
using PM = PreferencesManager;
}  // namespace

// Plays whole battles without a display, pressing the same handlers the screens' buttons use and
// letting frames run until the result is in. A battle opens on a versus screen with time stopped,
// goes through the choice of pets to the fight, and ends on a win, lose or pvp screen, with the
// badge screen first where a trainer gives a badge. Coins, line-up and free uses live in the
// preferences and carry over between battles. The fixture's wins, losses and nones record how each
// battle was left. No advert can be shown here, so rewarded buttons either use up a free turn or
// report that the reward is unavailable.
TEST_F(BattleTest, ATrainerBattleIsPlayedToAWinByAnimationEventsAndClaimedOnce) {
  openTrainer(0);  // one monster, a badge
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the versus screen waits at time scale 0";
  ASSERT_TRUE(winBattle({0}));
  EXPECT_EQ(gameplay().Result(), Outcome::Won);
  EXPECT_GE(gameplay().Turns(), 1);
  EXPECT_EQ(find<PokemonCanvas>()->BadgesShown(), 1) << "a trainer with a badge shows it before the win";
  EXPECT_EQ(find<PokemonWinPanel>(), nullptr) << "the win screen waits for the badge screen to close";
  ASSERT_TRUE(passBadgeScreen());
  EXPECT_TRUE(LoadBadges(8).IsCollected(0)) << "trainer 0's badge is saved";
  auto* win = find<PokemonWinPanel>();
  ASSERT_NE(win, nullptr);
  const int before = PM::Coin();
  PM::SetFreeSpinCount(1);  // the multiplied claim is not free any more
  win->OnClick_Claim();
  win->OnClick_Claim();  // a second press during the advert window pays nothing
  win->OnClick_AdsClaim();
  EXPECT_EQ(PM::Coin(), before + win->totalCoin);
  expectBackInMainScene();
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses + nones, 0);
}

// Covers the three kinds of opponent that matter for badges: a trainer with one, a trainer
// without, and a wild pet.
TEST_F(BattleTest, TheBadgeScreenComesFirstOnlyForATrainerWithABadge) {
  struct Case {
    const char* name;
    int trainer, wild, badges;
  };
  // Exactly one of trainer and wild is set in each case, and -1 marks the one not used.
  const Case cases[] = {{"badge 0", 0, -1, 1}, {"no badge (legendary)", 8, -1, 0}, {"wild pet", -1, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.trainer >= 0)
      openTrainer(c.trainer);
    else
      openWild(c.wild);
    if (c.trainer == 8) {
      auto* versus = find<PokemonVersusPanel>();
      ASSERT_NE(versus, nullptr);
      EXPECT_EQ(versus->LegendShown(), 0) << "the legendary pet 32's picture";
    }
    ASSERT_TRUE(winBattle({0, 1, 2}));
    EXPECT_EQ(gameplay().Result(), Outcome::Won);
    EXPECT_EQ(find<PokemonCanvas>()->BadgesShown(), c.badges);
    // Leaves directly instead of through the end screens, so all the cases finish the same way
    // whether or not a badge screen is up.
    BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
    expectBackInMainScene();
  }
}

// Leaving is tallied by the outcome at that moment: before a result it counts as none, while going
// home after a defeat counts as a loss. Each case is a function that presses its own way out and
// is then held to the same checks.
TEST_F(BattleTest, EveryWayOutEndsAtTimeScaleOneWithTheMainSceneShown) {
  struct Case {
    const char* name;
    std::function<void(BattleTest&)> leave;
    int win, lose, none;
  };
  const Case cases[] = {
      {"decline on the versus screen",
       [](BattleTest& t) { t.find<PokemonVersusScreen>()->OnClick_NoThanks(); }, 0, 0, 1},
      {"home during the fight",
       [](BattleTest& t) {
         t.fight({0});
         // A second of play puts the press in the middle of the fight and not at its first frame.
         t.run(1.0f);
         t.ingame()->OnClick_Home();
       },
       0, 0, 1},
      {"home after a loss",
       [](BattleTest& t) {
         t.fight({0});
         ASSERT_TRUE(t.loseBattle());
         t.find<PokemonLosePanel>()->OnClick_Home();
       },
       0, 1, 0},
      {"an advert that is not there, then home",
       [](BattleTest& t) {
         t.fight({0});
         ASSERT_TRUE(t.loseBattle());
         auto* lose = t.find<PokemonLosePanel>();
         lose->OnClick_Revive();  // no advert: nothing happens
         EXPECT_TRUE(lose->RewardUnavailableShown());
         EXPECT_EQ(t.gameplay().Result(), Outcome::Lost);
         EXPECT_EQ(t.manager->State(), State::Loaded);
         EXPECT_TRUE(lose->OfferShown());
         // Just past the five seconds of the offer. Home must still work once the revive is no
         // longer on the screen.
         t.run(5.1f);
         EXPECT_FALSE(lose->OfferShown()) << "the offer goes after 5 s";
         lose->OnClick_Home();
       },
       0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tallies add up over battles, so they are cleared before each case.
    wins = losses = nones = 0;
    openTrainer(1);
    c.leave(*this);
    expectBackInMainScene();
    EXPECT_EQ(wins, c.win);
    EXPECT_EQ(losses, c.lose);
    EXPECT_EQ(nones, c.none);
  }
}

// A smaller place is a better one, so a win lowers the stored number and the default minus the
// stored place is the climb, 20 to 44 places here.
TEST_F(BattleTest, APvpResultMovesTheBoardAndTheFailedAdvertKeepsTheScreen) {
  openPvp();
  EXPECT_FALSE(gameplay().GetPvpName().empty());
  ASSERT_TRUE(winBattle({0, 1}));
  auto* end = find<PokemonEndgameScreen>();
  ASSERT_NE(end, nullptr);
  // The place is stored when the board starts to count, a moment after the end screen appears, so
  // it has to be waited for.
  ASSERT_TRUE(runUntil([&] { return PM::PlayerRanking() != PM::DEFAULT_PVP_RANKING; }, 2.0f));
  const int moved = PM::DEFAULT_PVP_RANKING - PM::PlayerRanking();
  EXPECT_GE(moved, 20);
  EXPECT_LE(moved, 44);
  // Read before the advert button, so the exact +300 below also proves that the failed advert paid
  // nothing.
  const int coins = PM::Coin();
  end->OnClick_AdsPvp();  // no advert: no bonus, the buttons work again
  EXPECT_TRUE(end->RewardUnavailableShown());
  EXPECT_EQ(manager->State(), State::Loaded);
  end->OnClick_ClaimPvp();
  EXPECT_EQ(PM::Coin(), coins + 300);
  expectBackInMainScene();
}

TEST_F(BattleTest, ReviveBringsTheStrongestPetBackOnceAtFullHealthWithItsBonuses) {
  // Different levels for health and attack, so a bonus taken from the wrong table or level would
  // show in the sums below.
  cfg().Pet(1)->SetCurrentLevelHealthDragon(3);
  cfg().Pet(1)->SetCurrentLevelAttackDragon(2);
  PM::SetCachedSlot(0, 1);
  openTrainer(2);
  fight({1});
  ASSERT_TRUE(loseBattle());
  auto* lose = find<PokemonLosePanel>();
  ASSERT_NE(lose, nullptr);
  EXPECT_TRUE(lose->OfferShown());
  EXPECT_EQ(lose->reviveID, 1);
  PokemonController* dead = nullptr;
  {
    std::vector<PokemonController*> all;
    // The beaten monster has left the field, so the search includes inactive objects. Keeping its
    // address lets the test tell a reused monster from a new one with the same numbers.
    world().findAll(all, true);
    for (auto* m : all)
      if (m->ID == 1) dead = m;
  }
  // The rewarded advert's grant (run directly: no advert network here).
  lose->GrantRevive();
  EXPECT_FALSE(gameplay().canRevive);
  // The field has no player monster after the loss, so the first non-null one is the revived pet.
  ASSERT_TRUE(runUntil([&] { return gameplay().currentPokemonPlayer.get() != nullptr; }, 3.0f));
  PokemonController* back = gameplay().currentPokemonPlayer.get();
  EXPECT_EQ(back, dead) << "the same monster, taken from the store";
  // Expected values are the level 0 figures plus the upgrades: health adds HEALTH_STATS[3] and
  // attack adds ATTACK_STATS[2]. currentHealth must equal the full sum, bonus included.
  const PokemonData d = cfg().GetPokemonData(1, 0);
  EXPECT_EQ(back->health, d.Health + Constants::HEALTH_STATS[3]);
  EXPECT_EQ(back->attack, d.Attack + Constants::ATTACK_STATS[2]);
  EXPECT_EQ(back->currentHealth, back->health);
  EXPECT_TRUE(ingame()->GetSelection(1) && !ingame()->GetSelection(1)->Alive()) << "its card stays used";
  ASSERT_TRUE(loseBattle());
  EXPECT_FALSE(find<PokemonLosePanel>()->OfferShown()) << "the revive is offered once";
  // Calls past the hidden button to check that the rule sits in the gameplay too: with canRevive
  // already false, a second revive leaves the battle lost.
  gameplay().Revive(1);
  EXPECT_EQ(gameplay().Result(), Outcome::Lost);
}

TEST_F(BattleTest, AHitShowsWhatItTookAndStopsAtZero) {
  openTrainer(0);
  fight({0});
  ASSERT_TRUE(sendFirst());
  ASSERT_TRUE(runUntil([&] { return gameplay().currentPokemonEnemy.get() && gameplay().currentPokemonPlayer.get(); }));
  PokemonController& enemy = *gameplay().currentPokemonEnemy.get();
  // A hit of 50 on 20 health can take only 20, so the number shown is -20 and the bar reads 0. The
  // multiplier is set to 1 so that 50 is the damage applied.
  enemy.currentHealth = 20;
  gameplay().damageBonus = 1.0f;
  enemy.GetDamage(50);
  EXPECT_EQ(enemy.currentHealth, 0);
  std::vector<PokemonHealthFx*> numbers;
  world().findAll(numbers);
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back()->HealthText().text, "-20");
  EXPECT_EQ(enemy.HealthBar().HealthText().text, "0 / " + std::to_string(enemy.health));
  EXPECT_EQ(gameplay().currentPokemonEnemy.get(), nullptr) << "a dead monster leaves the field";
}

// Attacks on one battle are compared turn by turn through Turns(), which must rise by one for an
// accepted attack and stay put for a refused one.
TEST_F(BattleTest, TheMiddleElementAttacksRangedAtTwiceAndTheTripleIsFreeOnce) {
  openTrainer(5);  // three monsters: the fight lasts
  fight({0});
  ASSERT_TRUE(sendFirst());
  // Both monsters out of reach, so the turns go on.
  auto playerTurnReady = [&] {
    // Health is topped up on every check, so no hit can kill and end the turn cycle. Either side
    // may be absent for a moment, hence the null test. The wait ends when the buttons are shown
    // and the last attack is over.
    return runUntil([&] {
      for (auto* m : {gameplay().currentPokemonPlayer.get(), gameplay().currentPokemonEnemy.get()})
        if (m) m->currentHealth = 100000;
      return ingame()->AttackButtonsShown() && !gameplay().AttackLive();
    });
  };
  ASSERT_TRUE(playerTurnReady());
  ASSERT_TRUE(attackOn(2));
  EXPECT_EQ(gameplay().damageBonus, 2.0f);
  std::vector<PokemonSpecialSkill*> skills;
  world().findAll(skills);
  EXPECT_EQ(skills.size(), 1u) << "a ranged attack fires its skill";
  const int turns = gameplay().Turns();
  ingame()->OnClick_SpecialAttack();  // an attack is live: refused
  EXPECT_EQ(gameplay().Turns(), turns);
  // The flag being true means the free triple is still to be had. The refused press above must not
  // use it up.
  EXPECT_TRUE(PM::HasTutX3Damage());

  ASSERT_TRUE(playerTurnReady());
  const int beforeFree = gameplay().Turns();
  // The first accepted triple needs no advert. It clears the flag, which sends the next press down
  // the advert path.
  ingame()->OnClick_SpecialAttack();
  EXPECT_EQ(gameplay().damageBonus, 3.0f);
  EXPECT_EQ(gameplay().Turns(), beforeFree + 1);
  EXPECT_FALSE(PM::HasTutX3Damage()) << "the free one is used";
  ingame()->OnClick_SpecialAttack();  // while that attack is live
  EXPECT_EQ(gameplay().Turns(), beforeFree + 1);

  ASSERT_TRUE(playerTurnReady());
  // The free one is gone and no advert is ready, so the press must cost nothing: no turn, no live
  // attack, only the notice.
  const int beforeAdvert = gameplay().Turns();
  ingame()->OnClick_SpecialAttack();  // now it needs an advert, and none is ready
  EXPECT_EQ(gameplay().Turns(), beforeAdvert);
  EXPECT_FALSE(gameplay().AttackLive());
  EXPECT_TRUE(ingame()->RewardUnavailableShown());
}

// Both rounds stay in one test because the free claim is remembered in the preferences. Round 0
// uses it and raises FreeSpinCount to 1, and round 1 finds it used.
TEST_F(BattleTest, TheFirstMultipliedClaimIsFreeAndLaterOnesNeedAnAdvert) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    openWild(3);
    ASSERT_TRUE(winBattle({0}));
    auto* win = find<PokemonWinPanel>();
    ASSERT_NE(win, nullptr);
    run(0.5f);
    const int coins = PM::Coin();
    // Worked out before the press, since claiming leads out of the battle and the panel goes with
    // it.
    const int paid = win->totalCoin * win->xN;
    win->OnClick_AdsClaim();
    if (round == 0) {
      EXPECT_EQ(PM::FreeSpinCount(), 1);
      EXPECT_EQ(PM::Coin(), coins + paid);
      expectBackInMainScene();
      EXPECT_EQ(wins, 1);
    } else {
      EXPECT_EQ(PM::Coin(), coins) << "no advert, no multiplied claim";
      EXPECT_TRUE(win->RewardUnavailableShown());
      EXPECT_EQ(PM::FreeSpinCount(), 1);
      // The failed advert must leave the panel usable, so the plain claim is pressed on the same
      // screen and pays the base amount.
      win->OnClick_Claim();  // the plain claim still works
      EXPECT_EQ(PM::Coin(), coins + win->totalCoin);
      expectBackInMainScene();
    }
  }
}

// The stored places -1, 1, 99, 5, 2 become 1, 2, -1, -1, -1: entries that cannot battle drop out
// and the rest move up in their old order. The cleaned list is written back to the preferences,
// not just shown.
TEST_F(BattleTest, TheStoredLineUpClosesGapsAndDropsPetsThatCannotBattle) {
  PM::SetCachedSlot(0, -1);
  PM::SetCachedSlot(1, 1);
  PM::SetCachedSlot(2, 99);  // not in the catalogue
  PM::SetCachedSlot(3, 5);   // not owned
  PM::SetCachedSlot(4, 2);
  openTrainer(0);
  find<PokemonVersusScreen>()->OnClick_Continue();
  auto* chooser = find<PokemonChoosePanel>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->Cards().size(), 3u) << "the three pets of a fresh install";
  EXPECT_EQ(chooser->selectedIds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(chooser->Place(0)->id, 1) << "the gap closed";
  EXPECT_EQ(chooser->Place(1)->id, 2);
  EXPECT_FALSE(chooser->Place(2)->Taken());
  const int stored[] = {1, 2, -1, -1, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PM::GetCachedSlot(i), stored[i]) << i;

  // Taking out pet 1 empties place 0 while pet 2 keeps place 1. Pet 0 then goes into the gap, not
  // behind pet 2, and the stored slot follows at once.
  chooser->UnselectMonster(1);  // a place freed during the choice is filled first
  chooser->SelectMonster(0);
  EXPECT_EQ(chooser->Place(0)->id, 0);
  EXPECT_EQ(PM::GetCachedSlot(0), 0);
  chooser->SelectMonster(0);  // already chosen: nothing
  EXPECT_EQ(chooser->selectedIds().size(), 2u);
}

TEST_F(BattleTest, FightShowsOnlyWithAChoiceAndTheCounterFollows) {
  openTrainer(0);
  find<PokemonVersusScreen>()->OnClick_Continue();
  auto* chooser = find<PokemonChoosePanel>();
  // Found by path although it is hidden, so the same pointer can be watched as the choice makes it
  // appear.
  engine::GameObject* fightBtn = world().findPath("PokemonCanvas/VersusScreen/ChoosePanel/Fight");
  auto* counter = world().findPath("PokemonCanvas/VersusScreen/ChoosePanel/Counter")->getComponent<engine::Text>();
  ASSERT_NE(fightBtn, nullptr);
  EXPECT_FALSE(fightBtn->activeSelf());
  EXPECT_EQ(counter->text, "<color=orange>(0/5)</color>");
  chooser->SelectMonster(2);
  EXPECT_TRUE(fightBtn->activeSelf());
  EXPECT_EQ(counter->text, "<color=orange>(1/5)</color>");
  // Pressing Fight is what ends the stop held since the versus screen, so time scale 1 is expected
  // straight away, without running a frame.
  find<PokemonVersusScreen>()->OnClick_Fight();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(PM::ChooseMonsterTut());
}

// With three enemies, the first send-out leaves the row in order, and the first defeat is what
// moves it.
TEST_F(BattleTest, TheEnemyQueueMovesFromTheSecondSendOutOn) {
  openTrainer(4);  // three monsters
  fight({0, 1, 2});
  auto* panel = find<PokemonEnemyPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Row().size(), 3u);
  EXPECT_FALSE(panel->First()) << "the first send-out only cleared the flag";
  EXPECT_TRUE(panel->Row()[0]->IsInBattle());
  for (auto* e : panel->Row()) EXPECT_FALSE(e->IsDead());
  // Kept as a pointer because the row is reordered below, after which Row()[0] is a different
  // entry.
  PokemonEnemyQueueGUI* first = panel->Row()[0];
  ASSERT_TRUE(sendFirst());
  ASSERT_TRUE(runUntil([&] {
    if (ingame()->AttackButtonsShown() && !gameplay().AttackLive()) {
      // With one point of health left, any hit that takes health kills, so the fight soon reaches
      // the enemy's second send-out, when the queue drops from 3 to 2.
      if (auto* e = gameplay().currentPokemonEnemy.get()) e->currentHealth = 1;
      ingame()->OnClick_Attack();
    }
    return panel->Queue().size() == 2u;
  }));
  EXPECT_TRUE(first->IsDead());
  EXPECT_EQ(panel->Row().back(), first) << "the dead one moved to the end of the row";
  EXPECT_TRUE(panel->Queue().front()->IsInBattle());
}

// A trainer battle takes its floor from the trainer and a wild battle from the pet. An arenaID
// that matches no floor gives floor 0 and a warning instead of stopping the battle.
TEST_F(BattleTest, TheFloorFollowsTheOpponentAndABadArenaFallsBackToTheFirst) {
  openTrainer(1);
  EXPECT_EQ(gameplay().FloorIndex(), cfg().Trainer(1)->arenaID);
  find<PokemonVersusScreen>()->OnClick_NoThanks();
  expectBackInMainScene();
  openWild(5);
  EXPECT_EQ(gameplay().FloorIndex(), cfg().Pet(5)->arenaID);
  find<PokemonVersusScreen>()->OnClick_NoThanks();
  expectBackInMainScene();
  // The pet entry belongs to the shared catalogue, so its arenaID is put back as soon as the
  // battle has opened and before the checks; otherwise later tests would see 17.
  const int keep = cfg().Pet(4)->arenaID;
  cfg().Pet(4)->arenaID = 17;
  engine::LogCapture log;
  openWild(4);
  cfg().Pet(4)->arenaID = keep;
  EXPECT_EQ(gameplay().FloorIndex(), 0);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "is not one of the"));
}

TEST_F(BattleTest, ASideWithNothingToSendLoses) {
  // A copy of trainer 0, so the shared catalogue keeps its own line-up.
  auto trainer = std::make_shared<TrainerSO>(*cfg().Trainer(0));
  trainer->pokemonConfigs = {{99, 0}, {12, 7}};  // not in the catalogue; a form it does not have
  auto nest = std::make_shared<NestSO>();
  nest->trainerSO = trainer;
  manager->SetNestSO(nest);
  // Starts before the load, because that is when the faulty entries are skipped and reported.
  engine::LogCapture log;
  load();
  EXPECT_TRUE(gameplay().TurnBase().enemyIds.empty());
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "the entry is skipped"));
  fight({0});
  ASSERT_TRUE(sendFirst());
  // An empty side must settle the battle by itself. If the game waited for a monster that never
  // comes, the ten seconds would run out and fail the test.
  ASSERT_TRUE(runUntil([&] { return gameplay().Result() != Outcome::Running; }, 10.0f));
  EXPECT_EQ(gameplay().Result(), Outcome::Won) << "an enemy with no monster loses";
}

// The pvp opponent is drawn on the battle's first frame for the line-up expected (the
// stored one); sending another line-up draws again from where that draw started, so
// the opponent is the same as if it had only been drawn at Fight.
TEST_F(BattleTest, APvpOpponentIsDrawnForTheLineUpSentWhicheverWasExpected) {
  // Plays the start of a pvp battle with one line-up stored and perhaps another sent, and returns
  // the opponent's. Places beyond the stored list are set to -1 so that nothing from the call
  // before remains.
  auto opponentFor = [&](const std::vector<int>& stored, const std::vector<int>& sent) {
    for (int i = 0; i < PokemonChoosePanel::kPlaces; ++i)
      PM::SetCachedSlot(i, i < static_cast<int>(stored.size()) ? stored[static_cast<std::size_t>(i)] : -1);
    // The same seed before each battle opens makes the two draws comparable. It must come before
    // openPvp, as the first draw happens while the battle starts.
    engine::Rng::seedAll(7);
    openPvp();
    fight(sent);
    // Copied out, because the battle that owns the list is unloaded next.
    const std::vector<petloom::PokemonConfig> lineUp = gameplay().TurnBase().enemyIds;
    BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
    expectBackInMainScene();
    return lineUp;
  };
  const auto asExpected = opponentFor({0, 1}, {0, 1});
  // Here {1} is stored but {0, 1} is sent, so the first draw is made for the wrong line-up and has
  // to be repeated from the same random state. Carrying on from where the first draw ended could
  // give another opponent.
  const auto drawnAgain = opponentFor({1}, {0, 1});
  ASSERT_FALSE(asExpected.empty());
  EXPECT_EQ(asExpected, drawnAgain);
}

// Stores that outlive a battle could hand out monsters or damage numbers whose scene is gone. The
// second battle is played to a win so that both kinds are taken from their stores and used.
TEST_F(BattleTest, TwoBattlesInARowNeverReuseObjectsOfTheUnloadedScene) {
  openTrainer(0);
  ASSERT_TRUE(winBattle({0}));
  BattleExit::Unload(SingletonSceneManager::BATTLE_WIN);
  expectBackInMainScene();
  openTrainer(0);
  ASSERT_TRUE(winBattle({0}));
  std::vector<PokemonController*> monsters;
  world().findAll(monsters, true);
  ASSERT_FALSE(monsters.empty());
  // Inactive monsters are included in the search, so those waiting in the store are checked along
  // with the ones on the field.
  for (auto* m : monsters) EXPECT_FALSE(m->gameObject().destroyed());
  std::vector<PokemonHealthFx*> numbers;
  world().findAll(numbers, true);
  EXPECT_FALSE(numbers.empty()) << "the second battle made its own damage numbers";
  EXPECT_EQ(gameplay().Result(), Outcome::Won);
}

TEST_F(BattleTest, AWildPetsSideIsNamedInTheLanguageShown) {
  struct Case {
    engine::Language language;
    const char* pattern;  // '#' stands for the pet's name
  };
  const Case cases[] = {{engine::Language::Other, "# team"}, {engine::Language::French, "Équipe #"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Set before the battle opens, so its texts are made in this language.
    engine::setLanguage(c.language);
    openWild(3);
    fight({0, 1, 2});
    std::string expected = c.pattern;
    // The name goes where the language wants it: in front of the word in "# team" and after it in
    // "Équipe #".
    expected.replace(expected.find('#'), 1, cfg().Pet(3)->petName);
    std::vector<engine::Text*> texts;
    // Looks through all texts, hidden ones too, so the test does not depend on where the side's
    // name stands.
    world().findAll(texts, true);
    bool named = false;
    for (const engine::Text* t : texts) named = named || t->text == expected;
    EXPECT_TRUE(named) << "no text reads \"" << expected << "\"";
    BattleExit::Unload(SingletonSceneManager::BATTLE_NONE);
    expectBackInMainScene();
  }
}

// Runs the matching screen alone in a bare engine, with null given in place of a manager.
TEST(BattleMatching, TheDotsRunOneTwoThreeAndStartAgain) {
  engine::Engine e;
  BattleEntry entry = BuildBattleEntry(e.world(), nullptr);
  ASSERT_NE(entry.matching, nullptr);
  auto* text = e.world().findPath("BattleEntry/MatchingScreen/Card/Text")->getComponent<engine::Text>();
  std::vector<std::string> shown;
  entry.matching->gameObject().setActive(true);
  // At most 600 frames of 0.02, or 12 simulated seconds, so a search that never ends fails the
  // check below instead of hanging.
  for (int i = 0; i < 600 && entry.matching->gameObject().activeSelf(); ++i) {
    // Only changes are noted. Many frames show the same text, but neighbouring steps always differ
    // in their dots, so no step is lost.
    if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    e.frame(0.02f);
  }
  EXPECT_FALSE(entry.matching->gameObject().activeSelf()) << "it hides when the search is over (no manager here)";
  ASSERT_GE(shown.size(), 7u);
  std::string word = LocalizationData::Load("battle_matching")->ForLanguage(engine::currentLanguage());
  const std::string cycle[] = {word + ".", word + "..", word + "..."};
  // Step i must show entry i % 3: steps 0, 1, 2 have one, two and three dots and step 3 has one
  // again. At least seven steps means the cycle has started over twice.
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cycle[i % 3]) << i;
  EXPECT_LE(shown.size(), 13u) << "7 to 13 steps";
}
