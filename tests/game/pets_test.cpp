/*
 * Checks how a pet's progress is read, changed, repaired and stored, with a private data directory
 * and a fake clock in place of the real ones. The tests build a pet with known upgrade steps and
 * either set its progress directly or write a save file and load it. The expected levels and costs
 * follow from those steps, and egg times are measured against the fake clock. The directory and
 * the clock must be set before a pet loads, since both are global settings, and TearDown puts them
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/device/clock.h"
#include "engine/device/fake_clock.h"
#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/data/pet_so.h"
#include "game/data/simple_save.h"

namespace fs = std::filesystem;
using namespace petloom;
using engine::DateTime;
using engine::TimeSpan;

namespace {

class Pets : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("petloom-petstest-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    engine::files::setDataDir(dir_);
    // The clock is handed over by address and belongs to the fixture, so TearDown has to take it
    // out before the fixture is destroyed.
    engine::setDeviceClock(&clock_);
  }
  void TearDown() override {
    engine::setDeviceClock(nullptr);
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }
  // Writes the save file by hand, so that a test can store values the game's own setters might
  // never produce. Truncating replaces the file of an earlier case.
  void writePetFile(int id, const std::string& text) {
    fs::create_directories(dir_ / "PetData");
    std::ofstream(dir_ / "PetData" / ("Pets" + std::to_string(id)), std::ios::trunc) << text;
  }
  fs::path dir_;
  // Starting from a fixed moment makes the egg times repeatable, so remaining times can be
  // compared to the tick.
  engine::FakeClock clock_{*DateTime::fromParts(2025, 6, 1, 9, 0, 0, DateTime::Kind::Utc), TimeSpan(3, 0, 0)};
};

// A nest pet with 3 feeding steps, 5 health and 5 attack steps.
PetSO nestPet(int id = 9) {
  PetSO p;
  p.petID = id;
  // Entry i is the cost of leaving level i, so three entries make level 3 the highest. The entries
  // hold one, two and three kinds of food, which lets a test tell them apart by size.
  p.petData.levelUpRequired = {{{{CartItemType::Meat, 5}}},
                               {{{CartItemType::Meat, 10}, {CartItemType::Pig, 5}}},
                               {{{CartItemType::Meat, 15}, {CartItemType::Fish, 10}, {CartItemType::Pig, 10}}}};
  // Step i costs 5 + i pieces, so the five steps cost 5, 6, 7, 8 and 9 and each can be recognised
  // by its amount.
  for (int i = 0; i < 5; ++i) {
    p.petData.armorUpRequired.push_back({{{CartItemType::HealthPiece, 5 + i}}});
    p.petData.attackUpRequired.push_back({{{CartItemType::AttackPiece, 5 + i}}});
  }
  // The egg takes 1 h 30 in all. The repair test uses this as the longest remaining time a loaded
  // egg may have.
  p.eggData.timeOpenEggHour = 1;
  p.eggData.timeOpenMinute = 30;
  return p;
}

// The getters show zero counts for a pet without a save but leave its stored lists empty, so
// merely looking at a pet does not change its progress data.
TEST_F(Pets, NeverSavedPetPresentsFreshListsWithoutStoringThem) {
  PetSO pet = nestPet();
  pet.LoadData();
  EXPECT_EQ(pet.CurrentLevelPet(), 0);
  EXPECT_FALSE(pet.IsPetUnlock());
  EXPECT_EQ(pet.CurrentFoodHave(), (std::vector<ItemTypeAmmount>{
                                       {CartItemType::Meat, 0}, {CartItemType::Fish, 0}, {CartItemType::Pig, 0}}));
  EXPECT_EQ(pet.CurrentAttackPieceHave(), (std::vector<ItemTypeAmmount>{{CartItemType::AttackPiece, 0}}));
  EXPECT_EQ(pet.CurrentHeatlthPieceHave(), (std::vector<ItemTypeAmmount>{{CartItemType::HealthPiece, 0}}));
  EXPECT_TRUE(pet.currentPetData.currentFoodHave.empty()) << "reading must not store the fresh list";
  EXPECT_EQ(pet.eggOpenTime(), PetSO::DEFAULT_EGG_OPEN_TIME);
  EXPECT_TRUE(pet.CanHatch(clock_.nowLocal())) << "an egg without a stored time is ready at once";
  // The default flag alone unlocks the pet, with nothing about it in the save.
  pet.isUnlockDefault = true;
  EXPECT_TRUE(pet.IsPetUnlock());
}

// Unlike reading, writing an empty list puts the zero-count list into the progress data. A list
// with entries is kept as given: the single meat entry is not filled up with fish and pig.
TEST_F(Pets, WritingAnEmptyListStoresTheFreshList) {
  PetSO pet = nestPet();
  pet.SetCurrentFoodHave({});
  pet.SetCurrentAttackPieceHave({});
  pet.SetCurrentHeatlthPieceHave({});
  EXPECT_EQ(pet.currentPetData.currentFoodHave, PetSO::FreshFoodList());
  EXPECT_EQ(pet.currentPetData.currentAttackPieceHave, PetSO::FreshAttackPieceList());
  EXPECT_EQ(pet.currentPetData.currentHealthPiece, PetSO::FreshHealthPieceList());
  pet.SetCurrentFoodHave({{CartItemType::Meat, 3}});
  EXPECT_EQ(pet.CurrentFoodHave(), (std::vector<ItemTypeAmmount>{{CartItemType::Meat, 3}}));
}

// A follower can fight as soon as it is unlocked, by save or by default, and its level does not
// matter. An unlocked nest pet must also have reached level 1, as the second and third cases show.
TEST_F(Pets, BattleUseAndFormIndexDependOnTheKindOfPet) {
  struct Case {
    bool follower, unlockedBySave, unlockDefault;
    int level;
    bool canBattle;
  };
  const std::vector<Case> cases = {
      {true, true, false, 0, true},   {false, true, false, 0, false}, {false, true, false, 1, true},
      {true, false, false, 2, false}, {true, false, true, 0, true},   {false, false, true, 2, true},
  };
  for (const auto& c : cases) {
    PetSO pet = nestPet();
    pet.isPetFollow = c.follower;
    pet.isUnlockDefault = c.unlockDefault;
    pet.SetIsPetUnlock(c.unlockedBySave);
    pet.SetCurrentLevelPet(c.level);
    EXPECT_EQ(pet.CanUseBattle(), c.canBattle)
        << "follower " << c.follower << " unlocked " << c.unlockedBySave << " level " << c.level;
  }
  PetSO follower = nestPet();
  follower.isPetFollow = true;
  PetSO nest = nestPet();
  // A nest pet's forms begin at level 1, so its index is the level minus one: level 3 gives form
  // 2. A follower already has form 0 at level 0.
  EXPECT_EQ(follower.FormIndexOfLevel(0), 0);
  EXPECT_EQ(nest.FormIndexOfLevel(1), 0);
  EXPECT_EQ(nest.FormIndexOfLevel(3), 2);
}

TEST_F(Pets, MaximumTestsAndRequirements) {
  PetSO empty;
  EXPECT_TRUE(empty.HasMaxLevel()) << "a pet without feeding steps is at its maximum";
  EXPECT_TRUE(empty.CurrentFoodRequired().empty());

  PetSO pet = nestPet();
  EXPECT_FALSE(pet.HasMaxLevel());
  EXPECT_EQ(pet.CurrentFoodRequired(), (std::vector<ItemTypeAmmount>{{CartItemType::Meat, 5}}));
  // The level is the index into the steps, so level 2 reads the third entry with its three kinds
  // of food. Level 3 equals the number of steps and has no entry.
  pet.SetCurrentLevelPet(2);
  EXPECT_EQ(pet.CurrentFoodRequired().size(), 3u);
  pet.SetCurrentLevelPet(3);
  EXPECT_TRUE(pet.HasMaxLevel());
  EXPECT_TRUE(pet.CurrentFoodRequired().empty()) << "past the last step nothing is indexed";
  // With five steps, health level 5 is the maximum while attack level 4 still has one step left,
  // at index 4, which costs 5 + 4 = 9 pieces.
  pet.SetCurrentLevelHealthDragon(5);
  pet.SetCurrentLevelAttackDragon(4);
  EXPECT_TRUE(pet.HasMaxLevelArmor());
  EXPECT_FALSE(pet.HasMaxLevelAttack());
  EXPECT_EQ(pet.CurrentAttackRequired(), (std::vector<ItemTypeAmmount>{{CartItemType::AttackPiece, 9}}));
}

TEST_F(Pets, FollowerDataOfTheCurrentLevel) {
  PetSO pet = nestPet();
  pet.isPetFollow = true;
  for (int i = 0; i < 3; ++i) {
    auto so = std::make_shared<PetFollowSO>();
    so->id = 100 + i;
    pet.petFollowSOs.push_back(so);
  }
  // The level picks the entry directly, so level 2 gives id 102. Level 3 lies past the three
  // entries and must give null instead of reading beyond the list.
  pet.SetCurrentLevelPet(2);
  ASSERT_NE(pet.CurrentPetFollowSO(), nullptr);
  EXPECT_EQ(pet.CurrentPetFollowSO()->id, 102);
  pet.SetCurrentLevelPet(3);
  EXPECT_EQ(pet.CurrentPetFollowSO(), nullptr);
}

TEST_F(Pets, LoadingRepairsAbsurdProgress) {
  // Egg times are saved as the decimal text of the clock's binary form, so the test has to produce
  // the same text.
  const std::string inFuture =
      std::to_string((clock_.nowLocal() + TimeSpan(30, 0, 0)).toBinary(clock_));  // 30 h for a 1 h 30 egg
  const std::string inHour = std::to_string((clock_.nowLocal() + TimeSpan(1, 0, 0)).toBinary(clock_));
  struct Case {
    const char* name;
    std::string json;
    int level, health, attack;
    bool eggCleared;
    TimeSpan eggRemaining;  // checked when the egg time is kept
  };
  // Levels are clamped to the range from 0 to the number of steps, here 3, 5 and 5. Egg text that
  // is no number is cleared. A time further off than the whole hatching time is pulled back to it:
  // 30 h becomes 1 h 30, so a clock that was moved back cannot lock the egg for longer. Rows
  // without an egg time simply stay empty.
  const std::vector<Case> cases = {
      {"in range", R"({"currentLevelPet":2,"currentLevelHealthPet":1,"currentLevelAttackPet":5,"eggOpenTime":")" +
                       inHour + "\"}",
       2, 1, 5, false, TimeSpan(1, 0, 0)},
      {"negative", R"({"currentLevelPet":-4,"currentLevelHealthPet":-1,"currentLevelAttackPet":-100})", 0, 0, 0, true,
       {}},
      {"too large", R"({"currentLevelPet":40,"currentLevelHealthPet":11,"currentLevelAttackPet":2147483647})", 3, 5, 5,
       true, {}},
      {"egg text not a number", R"({"eggOpenTime":"tomorrow"})", 0, 0, 0, true, {}},
      {"clock moved back", R"({"eggOpenTime":")" + inFuture + "\"}", 0, 0, 0, false, TimeSpan(1, 30, 0)},
  };
  for (const auto& c : cases) {
    writePetFile(9, c.json);
    // A new pet for each case keeps the values of the previous load from hiding a field that was
    // not read.
    PetSO pet = nestPet();
    pet.LoadData();
    EXPECT_EQ(pet.CurrentLevelPet(), c.level) << c.name;
    EXPECT_EQ(pet.CurrentLevelHealthDragon(), c.health) << c.name;
    EXPECT_EQ(pet.CurrentLevelAttackDragon(), c.attack) << c.name;
    if (c.eggCleared) {
      EXPECT_EQ(pet.currentPetData.eggOpenTime, "") << c.name;
    } else {
      EXPECT_EQ((pet.eggOpenTime() - clock_.nowLocal()).ticks(), c.eggRemaining.ticks()) << c.name;
    }
  }
}

TEST_F(Pets, UpgradeStepsBeyondTheBonusTableAreNeverReached) {
  PetSO pet = nestPet();
  // With twelve listed steps, a stored level of 12 would pass a check against the list alone. It
  // is still cut to MAX_UPGRADE_STEPS, and that level counts as the maximum even though more steps
  // are listed.
  pet.petData.armorUpRequired.resize(12);
  writePetFile(9, R"({"currentLevelHealthPet":12})");
  pet.LoadData();
  EXPECT_EQ(pet.CurrentLevelHealthDragon(), PetSO::MAX_UPGRADE_STEPS);
  EXPECT_TRUE(pet.HasMaxLevelArmor());
}

TEST_F(Pets, DeveloperActionsLoadChangeAndSave) {
  PetSO pet = nestPet(4);
  // No load or save is called here: each action does both itself. Reading the file through a
  // second pet with the same id proves that the changes were stored and that no later action undid
  // an earlier one.
  pet.MaxLevelDragon();
  pet.MaxLevelAttackDragon();
  pet.MaxLevelHealthDragon();
  pet.UnlockPet();
  PetSO reread = nestPet(4);
  reread.LoadData();
  EXPECT_EQ(reread.CurrentLevelPet(), 3);
  EXPECT_EQ(reread.CurrentLevelAttackDragon(), 5);
  EXPECT_EQ(reread.CurrentLevelHealthDragon(), 5);
  EXPECT_TRUE(reread.IsPetUnlock());
  // A reset has to clear both places: the file, or the old progress would return on the next load,
  // and the values in memory.
  reread.ResetDragonData();
  EXPECT_FALSE(fs::exists(dir_ / "PetData" / "Pets4"));
  EXPECT_EQ(reread.currentPetData, CurrentPetData{});
}

}  // namespace
