/*
 * Checks GameConfigsSO lookups, random draws and loading, first on small hand-built pet and icon
 * lists, then on the shipped content and on damaged copies of it. The fixture installs an
 * in-memory prefs store and a fixed random seed before a test body runs, and afterwards clears the
 * prefs pointer, the assets folder override and two cached assets. Tests on hand-built data fill a
 * local config and set progress through PetSO and PreferencesManager. The loading tests go through
 * Instance(), which caches, so ResetInstance must come before a changed file can be read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/device/rng.h"
#include "engine/log/log.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/constants.h"
#include "game/data/content_rules.h"
#include "game/data/game_configs_so.h"
#include "game/data/mission_daily_so.h"
#include "game/data/preferences_manager.h"

namespace fs = std::filesystem;
using namespace petloom;

namespace {

class Config : public ::testing::Test {
 protected:
  // The fixed seed makes the repeated draws below follow the same sequence in each run, so a check
  // that several hundred draws reach all allowed values cannot pass once and fail the next time.
  void SetUp() override {
    engine::setPrefs(&prefs_);
    engine::Rng::seedAll(12345);
  }
  // prefs_ is destroyed after TearDown, so the global pointer is cleared while the object still
  // exists. The empty path drops the assets folder override, and the resets make the next
  // Instance() load again.
  void TearDown() override {
    engine::setPrefs(nullptr);
    setAssetsDir({});
    GameConfigsSO::ResetInstance();
    MissionDailySO::ResetInstance();
  }
  // A pet whose three forms have the given health values.
  static std::shared_ptr<PetSO> pet(int id, bool follower, std::vector<int> health, bool unlocked = false) {
    auto p = std::make_shared<PetSO>();
    p->petID = id;
    // A follower is in form 0 at level 0, while a nest pet is still an egg there. Three forms are
    // therefore reached at levels 0 to 2 for a follower and 1 to 3 for a nest pet.
    p->isPetFollow = follower;
    p->isUnlockDefault = unlocked;
    p->eggData.id = id;
    // One stats row and one sprite go in per health value, which keeps the two lists aligned by
    // form: pet(1, false, {50, 90, 150}) gives form 2 a health of 150 and the sprite "spr1_2".
    for (size_t f = 0; f < health.size(); ++f) {
      p->pokemonData.push_back({int(10 + f), health[f]});
      p->petData.petSprites.push_back("spr" + std::to_string(id) + "_" + std::to_string(f));
    }
    return p;
  }
  // gtest builds a new fixture object for each test, so stored unlocks and levels start out empty.
  engine::MemoryPrefs prefs_;
};

TEST_F(Config, BonusTablesAreTheDocumentedSteps) {
  EXPECT_EQ(Constants::HEALTH_STATS, (std::array<int, 11>{0, 6, 8, 11, 15, 21, 29, 41, 57, 80, 112}));
  EXPECT_EQ(Constants::ATTACK_STATS, (std::array<int, 11>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  GameConfigsSO cfg;
  cfg.petDatas = {pet(0, true, {40, 80, 140})};
  struct Case {
    int steps, health, attack;
  };
  // The tables hold totals, not increments: 4 steps give 15 health in all, the entry at index 4.
  // Counts outside the table are held at its ends, so -3 reads index 0 and 14 reads index 10.
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 6, 2}, {4, 15, 5}, {10, 112, 11}, {-3, 0, 0}, {14, 112, 11}}) {
    cfg.petDatas[0]->SetCurrentLevelHealthDragon(c.steps);
    cfg.petDatas[0]->SetCurrentLevelAttackDragon(c.steps);
    EXPECT_EQ(cfg.GetHealthBonus(0), c.health) << c.steps;
    EXPECT_EQ(cfg.GetAttackBonus(0), c.attack) << c.steps;
  }
}

TEST_F(Config, GetLevelPastTheEndNeverDrawsTheLastLevel) {
  GameConfigsSO cfg;
  for (int n : {1, 2, 5}) {
    cfg.levelIds.assign(static_cast<size_t>(n), "level");
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      // Asks for n, n + 1 and n + 2, which all lie past the last index, n - 1. With n = 5 the
      // answer must be 0 to 3; with n = 1 only index 0 exists, so there the last level is allowed.
      const int idx = cfg.GetLevelIndex(n + (i % 3));
      ASSERT_GE(idx, 0);
      ASSERT_LE(idx, std::max(n - 2, 0)) << "levels " << n;
      seen.insert(idx);
    }
    // Counts the distinct results: 4 for n = 5 and 1 for n = 2. The max keeps the expected count
    // at 1 for n = 1, where n - 1 would be 0.
    EXPECT_EQ(static_cast<int>(seen.size()), std::max(n - 1, 1)) << "every other level is reachable, n=" << n;
    for (int l = 0; l < n; ++l) EXPECT_EQ(cfg.GetLevelIndex(l), l);
  }
}

TEST_F(Config, LockedSkinDrawNeverPicksTheLastCandidateUnlessAlone) {
  GameConfigsSO cfg;
  cfg.iconItems.assign(6, "icon");
  PreferencesManager::SetSkinUnlock(1, false);  // candidates 0, 2, 3, 4, 5
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(cfg.GetRamdomLockedSkinsIndex());
  EXPECT_EQ(seen, (std::set<int>{0, 2, 3, 4}));
  // With these four gone, 5 is the only candidate, and the rule that leaves out the last one has
  // to give way.
  for (int id : {0, 2, 3, 4}) PreferencesManager::SetSkinUnlock(id, false);
  EXPECT_EQ(cfg.GetRamdomLockedSkinsIndex(), 5) << "the only candidate is drawn";
  PreferencesManager::SetSkinUnlock(5, false);
  // -1 means that no locked skin is left, so the result must be tested before it is used as an
  // index.
  EXPECT_EQ(cfg.GetRamdomLockedSkinsIndex(), -1);
}

TEST_F(Config, AttachItemOnTheRoadSkipsTheSpecialIds) {
  GameConfigsSO cfg;
  cfg.iconItems.assign(20, "icon");
  // Leaves 6, 11, 12, 18 and 19 uncollected. The answer 19 shows that the other four are passed
  // over although they are free, and once 19 is collected too they still do not count, which gives
  // -1.
  for (int i = 0; i < 20; ++i)
    if (i != 6 && i != 11 && i != 12 && i != 18 && i != 19) PreferencesManager::SetSkinCollected(i, true);
  EXPECT_EQ(cfg.GetAttachItem(), 19);
  PreferencesManager::SetSkinCollected(19, true);
  EXPECT_EQ(cfg.GetAttachItem(), -1);
}

TEST_F(Config, LockedPetLookupsEndAtMinusOne) {
  GameConfigsSO cfg;
  cfg.petDatas = {pet(0, true, {1, 2, 3}, true), pet(1, false, {1, 2, 3}), pet(2, true, {1, 2, 3})};
  // The reward list sets the order: pet 2 is offered before pet 1, although pet 1 comes first in
  // petDatas.
  cfg.petsRewardIndex = {2, 1};
  EXPECT_EQ(cfg.GetLockedRewardPetIndex(), 2);
  EXPECT_EQ(cfg.GetLockedEggs(), (std::vector<int>{1, 2}));
  std::set<int> eggs;
  for (int i = 0; i < 100; ++i) eggs.insert(cfg.GetEggIndex());
  EXPECT_EQ(eggs, (std::set<int>{1, 2}));
  cfg.petDatas[2]->SetIsPetUnlock(true);
  EXPECT_EQ(cfg.GetLockedRewardPetIndex(), 1);
  cfg.petDatas[1]->SetIsPetUnlock(true);
  EXPECT_EQ(cfg.GetLockedRewardPetIndex(), -1);
  EXPECT_EQ(cfg.GetEggIndex(), -1);
  // Pet 1 is locked again below, but an empty reward list still gives -1, because only listed pets
  // are considered.
  cfg.petsRewardIndex.clear();
  cfg.petDatas[1]->SetIsPetUnlock(false);
  EXPECT_EQ(cfg.GetLockedRewardPetIndex(), -1);
  EXPECT_EQ(cfg.GetAllPetFollowIndex(), (std::vector<int>{0, 2}));
}

TEST_F(Config, LevelToFormIndexing) {
  GameConfigsSO cfg;
  cfg.petDatas = {pet(0, true, {40, 80, 140}), pet(1, false, {50, 90, 150})};
  EXPECT_EQ(cfg.GetPokemonIcon(0, 0), "spr0_0");
  EXPECT_EQ(cfg.GetPokemonIcon(1, 1), "spr1_0");
  EXPECT_EQ(cfg.GetPokemonData(1, 3).Health, 150);
  EXPECT_EQ(cfg.GetPokemonData(0, 2).Health, 140);
  // The capture starts after the valid lookups, so the two warnings belong to the egg level and to
  // id 7, which is past the end of petDatas. Both return a record with zero health.
  engine::LogCapture log;
  EXPECT_EQ(cfg.GetPokemonData(1, 0).Health, 0) << "the egg has no battle form";
  EXPECT_EQ(cfg.GetPokemonData(7, 1).Health, 0);
  EXPECT_EQ(log.warnings().size(), 2u);
}

TEST_F(Config, StrongestPetPrefersTheFirstOnATie) {
  GameConfigsSO cfg;
  // Pet 2 has the highest health but is a nest pet still at level 0, and pet 3 is locked, so at
  // first only pets 0 and 1 can win.
  cfg.petDatas = {pet(0, true, {40, 80, 140}, true), pet(1, true, {40, 80, 140}, true),
                  pet(2, false, {500, 600, 700}, true), pet(3, true, {30, 60, 90})};
  EXPECT_EQ(cfg.GetStrongestPokemon({}), 0) << "nobody qualifies";
  EXPECT_EQ(cfg.GetStrongestPokemon({1, 0}), 0) << "tie goes to catalogue order";
  // One step adds 6 health, so pet 1 now has 46 against 40 and no longer loses the tie.
  cfg.petDatas[1]->SetCurrentLevelHealthDragon(1);
  EXPECT_EQ(cfg.GetStrongestPokemon({1, 0}), 1);
  EXPECT_EQ(cfg.GetStrongestPokemon({2, 3}), 0) << "egg-level nest pet and a locked pet cannot battle";
  // At level 1 pet 2 has its first form, with 500 health. The call without an argument takes the
  // cached slots, here pet 1 in slot 0 and pet 2 in slot 3, so the unset slots between them must
  // not end the search.
  cfg.petDatas[2]->SetCurrentLevelPet(1);
  PreferencesManager::SetCachedSlot(0, 1);
  PreferencesManager::SetCachedSlot(3, 2);
  EXPECT_EQ(cfg.GetStrongestPokemon(), 2);
}

TEST_F(Config, OpponentLineUpSizeAndForms) {
  GameConfigsSO cfg;
  for (int i = 0; i < 12; ++i) cfg.petDatas.push_back(pet(i, i % 2 == 0, {30 + 10 * i, 60 + 10 * i, 100 + 10 * i}, true));
  struct Case {
    std::vector<int> player;
    int minSize, maxSize;
  };
  // The expected sizes run from one below to one above the player's count, held between 1 and 5:
  // two pets give 1 to 3, five pets give 4 to 5.
  const std::vector<Case> cases = {{{}, 1, 1}, {{0}, 1, 2}, {{0, 2}, 1, 3}, {{0, 2, 4, 6, 8}, 4, 5}};
  for (const auto& c : cases) {
    std::set<size_t> sizes;
    for (int i = 0; i < 300; ++i) {
      auto lineUp = cfg.GetRandomMonsters(c.player, 30 + i % 40);
      sizes.insert(lineUp.size());
      for (const auto& e : lineUp) {
        const PetSO* p = cfg.Pet(e.id);
        ASSERT_NE(p, nullptr);
        const int form = p->FormIndexOfLevel(e.level);
        ASSERT_GE(form, 0);
        ASSERT_LE(form, 2);
      }
    }
    // The set is sorted, so its ends are the smallest and largest sizes seen. Comparing for
    // equality demands that 300 draws reach both limits, not merely stay inside them.
    EXPECT_EQ(*sizes.begin(), static_cast<size_t>(c.minSize)) << c.player.size();
    EXPECT_EQ(*sizes.rbegin(), static_cast<size_t>(c.maxSize)) << c.player.size();
  }
}

TEST_F(Config, GetPetHonoursThePowerBoundOrFallsBack) {
  GameConfigsSO cfg;
  cfg.petDatas = {pet(0, true, {40, 80, 140}), pet(1, false, {50, 90, 150})};
  for (int i = 0; i < 200; ++i) {
    // true asks for health of at most the bound: 60 leaves the first forms of pet 0 (40) and pet 1
    // (50).
    auto weak = cfg.GetPet(true, 60, {});
    EXPECT_LE(cfg.GetPokemonData(weak.id, weak.level).Health, 60);
    // false asks for at least the bound. Only pet 1 at level 3 has 145 or more, so this draw has a
    // single possible answer.
    auto strong = cfg.GetPet(false, 145, {});
    EXPECT_EQ(strong, (PokemonConfig{1, 3}));
    // Naming pet 1 at one level shuts it out at all its levels, since pet 0 must come back
    // although 1000 admits every form.
    auto excluded = cfg.GetPet(true, 1000, {{1, 1}});
    EXPECT_EQ(excluded.id, 0);
    auto none = cfg.GetPet(false, 100000, {});  // nothing that strong: any pet, any of its first forms
    const int form = cfg.Pet(none.id)->FormIndexOfLevel(none.level);
    EXPECT_TRUE(form >= 0 && form <= 2);
  }
}

TEST_F(Config, SameSeedSameDraws) {
  GameConfigsSO cfg;
  for (int i = 0; i < 8; ++i) cfg.petDatas.push_back(pet(i, true, {30 + 7 * i, 60 + 9 * i, 90 + 11 * i}, true));
  // Seeding inside the lambda starts both calls from the same state. Levels stay below 10, so id *
  // 10 + level keeps each pair distinct.
  auto draw = [&] {
    engine::Rng::seedAll(99);
    std::vector<int> seq;
    for (int k = 0; k < 20; ++k)
      for (const auto& e : cfg.GetRandomMonsters({0, 1, 2}, 50)) seq.push_back(e.id * 10 + e.level);
    return seq;
  };
  EXPECT_EQ(draw(), draw());
}

TEST_F(Config, ShippedContentLoadsWithoutProblems) {
  auto& cfg = GameConfigsSO::Instance();
  EXPECT_TRUE(cfg.loadProblems.empty()) << (cfg.loadProblems.empty() ? "" : cfg.loadProblems.front());
  ASSERT_GE(cfg.petDatas.size(), 33u);
  for (size_t i = 0; i < cfg.petDatas.size(); ++i) {
    const PetSO& p = *cfg.petDatas[i];
    // Ids serve as positions in petDatas, so a pet stored elsewhere would be found under another
    // pet's id.
    EXPECT_EQ(p.petID, static_cast<int>(i));
    EXPECT_EQ(p.eggData.id, p.petID);
    EXPECT_GE(p.pokemonData.size(), 3u) << p.petName;
    EXPECT_NE(p.arenaFighter, nullptr) << p.petName;
    if (p.isPetFollow) {
      // Levels count from 0 to MaxLevel(), hence one entry more than the highest level.
      ASSERT_GE(p.petFollowSOs.size(), static_cast<size_t>(p.MaxLevel() + 1)) << p.petName;
      for (const auto& f : p.petFollowSOs) EXPECT_NE(f, nullptr) << p.petName;
    }
  }
  for (int id : {0, 1, 2, 32}) EXPECT_TRUE(cfg.petDatas[static_cast<size_t>(id)]->isPetFollow) << id;
  EXPECT_GE(cfg.nestDatas.size(), 9u);
  EXPECT_EQ(cfg.trainerDatas.size(), 10u);
  EXPECT_TRUE(cfg.skinDatas.at(0)->skinData.isDefaultUnlock);
  EXPECT_GE(cfg.arenaLevels.size(), 10u);
  EXPECT_EQ(cfg.iconItems.size(), 13u);
  EXPECT_EQ(&cfg, &GameConfigsSO::Instance()) << "loaded once and cached";
  const auto problems = CheckCatalogueRules(cfg);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
  EXPECT_EQ(MissionDailySO::Instance().missionDailies.size(), 8u);
}

TEST_F(Config, BrokenCatalogueEntriesAreNamed) {
  // Each case damages the config in memory after loading, so CheckCatalogueRules has to find the
  // problem, not the loader.
  struct Case {
    const char* expected;
    std::function<void(GameConfigsSO&)> breakIt;
  };
  const std::vector<Case> cases = {
      {"pets.json /pets/5/petID: petID must equal its index", [](GameConfigsSO& c) { c.petDatas[5]->petID = 6; }},
      {"pets.json /pets/32/isPetFollow", [](GameConfigsSO& c) { c.petDatas[32]->isPetFollow = false; }},
      {"pets.json /pets/4/petData/levelUpRequired/0: item kind not allowed",
       [](GameConfigsSO& c) { c.petDatas[4]->petData.levelUpRequired[0].itemRequireds[0].itemType = CartItemType::AttackPiece; }},
      {"pets.json /pets/4/petData: at most 10 upgrade steps",
       [](GameConfigsSO& c) { c.petDatas[4]->petData.armorUpRequired.resize(11, {{{CartItemType::HealthPiece, 1}}}); }},
      {"pets.json /pets/0/pokemonData: needs 3", [](GameConfigsSO& c) { c.petDatas[0]->pokemonData.pop_back(); }},
      {"pets.json /pets/13/petFollowSOs", [](GameConfigsSO& c) { c.petDatas[13]->petFollowSOs.pop_back(); }},
      {"trainers.json /trainers/2/pokemonConfigs/0/level", [](GameConfigsSO& c) { c.trainerDatas[2]->pokemonConfigs[0].level = 9; }},
      {"nests.json /nests/1/petOnNest: must name a nest pet", [](GameConfigsSO& c) { c.nestDatas[1]->petOnNest = 0; }},
      {"nests.json /nests/2/petOnNest: a pet lives in one nest only", [](GameConfigsSO& c) { c.nestDatas[2]->petOnNest = 3; }},
      {"GameConfigsSO.json /petsRewardIndex/0", [](GameConfigsSO& c) { c.petsRewardIndex[0] = 99; }},
      {"skins.json /skins/0", [](GameConfigsSO& c) { c.skinDatas[0]->skinData.isDefaultUnlock = false; }},
      {"arena_levels.json /arenaLevels/3/autoPetFights", [](GameConfigsSO& c) { c.arenaLevels[3].autoPetFights.clear(); }},
  };
  for (const auto& c : cases) {
    GameConfigsSO::ResetInstance();  // a fresh copy of the shipped set for each case
    auto& cfg = GameConfigsSO::Instance();
    c.breakIt(cfg);
    const auto problems = CheckCatalogueRules(cfg);
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& m) { return m.find(c.expected) != std::string::npos; }))
        << c.expected;
  }
}

// Load would accept any JSON; the point here is that OnCreate also runs when there is no file to
// load.
struct EmptyAsset : SingletonConfigAsset<EmptyAsset> {
  static constexpr std::string_view kClassName = "NoSuchAssetSO";
  bool Load(const engine::Json&, const fs::path&) { return true; }
  void OnCreate() override { created = true; }
  bool created = false;
};

TEST_F(Config, MissingOrBrokenAssetLogsAndGivesAnEmptyOne) {
  const fs::path dir = fs::temp_directory_path() / ("petloom-configtest-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "config");
  setAssetsDir(dir);
  {
    engine::LogCapture log;
    EXPECT_TRUE(EmptyAsset::Instance().created);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "NoSuchAssetSO"));
  }
  // TearDown does not reset this type, so the test does it here.
  EmptyAsset::ResetInstance();

  // The closing brace is missing, so the whole file is unreadable and the config stays empty. The
  // temporary stream closes at the end of the statement, which puts the text on disk before
  // Instance() reads it.
  std::ofstream(dir / "config" / "GameConfigsSO.json") << R"({"petsRewardIndex": [1, "x"], "iconItems": 3)";
  {
    engine::LogCapture log;
    auto& cfg = GameConfigsSO::Instance();
    EXPECT_TRUE(cfg.petDatas.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "GameConfigsSO.json"));
  }
  // Without this reset the cached empty config would come back and the new files would go unread.
  GameConfigsSO::ResetInstance();
  std::ofstream(dir / "config" / "GameConfigsSO.json", std::ios::trunc)
      << R"({"petsRewardIndex": [1, "x"], "iconItems": 3})";
  // Record 0 has petID 1 at index 0, which is reported but kept. Record 1 is a bare number and is
  // dropped, which leaves one pet.
  std::ofstream(dir / "config" / "pets.json") << R"({"pets":[{"petID":1,"petName":"Odd"},7]})";
  {
    engine::LogCapture log;
    auto& cfg = GameConfigsSO::Instance();
    ASSERT_EQ(cfg.petDatas.size(), 1u);
    const auto has = [&](std::string_view what) {
      return std::any_of(cfg.loadProblems.begin(), cfg.loadProblems.end(),
                         [&](const std::string& m) { return m.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(has("GameConfigsSO.json /petsRewardIndex/1"));
    EXPECT_TRUE(has("GameConfigsSO.json /iconItems"));
    EXPECT_TRUE(has("pets.json /pets/0/petID"));
    EXPECT_TRUE(has("pets.json /pets/1"));
    EXPECT_TRUE(has("trainers.json /: file missing"));
  }
  setenv("PETLOOM_ASSETS_DIR", "/somewhere/else", 1);
  // With the override cleared, the environment variable decides, and once that is unset the source
  // tree's assets folder does. assetsDir() notices the change without another setAssetsDir call.
  setAssetsDir({});
  EXPECT_EQ(assetsDir(), fs::path("/somewhere/else"));
  unsetenv("PETLOOM_ASSETS_DIR");
  EXPECT_EQ(assetsDir(), fs::path(PETLOOM_SOURCE_DIR "/assets"));
  fs::remove_all(dir);
}

}  // namespace
