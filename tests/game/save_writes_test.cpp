// How save records reach the disk: the text written straight from the record (the
// same bytes as the JSON tree gave), saves that allocate nothing once a record has been
// saved, saves of unchanged bytes that write nothing, the damaged-file check that the
// last-written shortcut must not weaken, and saves held to the end of the frame that
// are written once and never lost at the places a run can stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/data/current_badge_data.h"
#include "game/data/current_pet_data.h"
#include "game/data/pet_so.h"
#include "game/data/simple_save.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/file_text.h"

namespace fs = std::filesystem;
using namespace petloom;

namespace {

CurrentPetData fedPet(int level) {
  CurrentPetData d;
  d.currentLevelPet = level;
  d.currentLevelHealthPet = 1;
  d.currentLevelAttackPet = 2;
  d.isPetUnlock = true;
  d.currentFoodHave = {{CartItemType::Meat, 4}, {CartItemType::Fish, 0}, {CartItemType::Pig, 7}};
  d.currentAttackPieceHave = {{CartItemType::AttackPiece, 2}};
  d.currentHealthPiece = {{CartItemType::HealthPiece, 5}};
  d.eggOpenTime = "-8585000000000000000";
  return d;
}

std::string treeText(const CurrentPetData& d) { return engine::dumpJson(ToJsonValue(d)); }

// ---- the text of each record kind, against the JSON tree that wrote it before ----

TEST(SaveRecordText, PetRecordsGiveTheBytesOfTheJsonTree) {
  struct Case {
    const char* name;
    std::function<void(CurrentPetData&)> change;
  };
  const std::vector<Case> cases = {
      {"all zero", [](CurrentPetData&) {}},
      {"fed", [](CurrentPetData& d) { d = fedPet(3); }},
      {"extreme numbers",
       [](CurrentPetData& d) {
         d.currentLevelPet = INT_MIN;
         d.currentLevelHealthPet = INT_MAX;
         d.currentLevelAttackPet = -1;
         d.currentFoodHave = {{CartItemType::Meat, INT_MIN}, {CartItemType::Pig, INT_MAX}};
       }},
      {"many entries",
       [](CurrentPetData& d) {
         for (int i = 0; i < 40; ++i) d.currentHealthPiece.push_back({CartItemType::HealthPiece, i * 37 - 500});
       }},
      {"egg text with quotes, backslashes and control bytes",
       [](CurrentPetData& d) { d.eggOpenTime = std::string("a\"b\\c\n\t\x01\x1f\x7f", 11); }},
      {"egg text in UTF-8", [](CurrentPetData& d) { d.eggOpenTime = "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x90\xbe"; }},
      {"egg text with broken UTF-8", [](CurrentPetData& d) { d.eggOpenTime = "12\xff\xc3-\xe6\x97"; }},
  };
  std::string out = "left over from an earlier, longer record that must not show through";
  for (const auto& c : cases) {
    CurrentPetData d;
    c.change(d);
    WriteJsonText(d, out);
    EXPECT_EQ(out, treeText(d)) << c.name;
  }
}

TEST(SaveRecordText, BadgeRecordsGiveTheBytesOfTheJsonTree) {
  const std::vector<std::vector<int>> cases = {{}, {0}, {1, 0, 0, 1}, {INT_MIN, -1, 2, INT_MAX}, std::vector<int>(300, 1)};
  std::string out;
  for (const auto& data : cases) {
    CurrentBadgeData d;
    d.data = data;
    WriteJsonText(d, out);
    EXPECT_EQ(out, engine::dumpJson(ToJsonValue(d))) << data.size() << " entries";
  }
}

// ---- writing ----

class SaveWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("petloom-savewrites-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::setDataDir(dir_);
    engine::setPrefs(&prefs_);
    // Counts the files written (each write renames one temporary file) and fails none.
    engine::files::setWriteFailureHook([this](engine::files::WriteStep step) {
      if (step == engine::files::WriteStep::Rename) ++writes_;
      return false;
    });
  }
  void TearDown() override {
    engine::files::setWriteFailureHook({});
    engine::setPrefs(nullptr);
    engine::files::setDataDir({});
    fs::remove_all(dir_);
    engine::Application::resetQuit();
  }
  fs::path petFile(int id) const { return dir_ / "PetData" / ("Pets" + std::to_string(id)); }
  fs::path dir_;
  engine::MemoryPrefs prefs_;
  int writes_ = 0;
};

TEST_F(SaveWrites, ASaveAfterTheFirstAllocatesNothing) {
  PetSO pet;
  pet.petID = 4;
  pet.currentPetData = fedPet(0);
  ASSERT_TRUE(pet.SaveData());  // the first save works out the record's paths and buffers
  CurrentBadgeData badges;
  badges.data = {0, 0, 1};
  ASSERT_TRUE(SaveBadges(badges));

  const std::uint64_t before = alloc_counter::heapCount();
  bool saved = true;
  for (int level = 1; level <= 20; ++level) {
    pet.currentPetData.currentLevelPet = level;
    pet.currentPetData.currentFoodHave[0].itemAmmount = level * 3;
    saved = pet.SaveData() && saved;
    pet.currentPetData.currentLevelAttackPet = level;
    pet.SaveDataAtEndOfFrame();
    pet.SaveDataAtEndOfFrame();
    SimpleSave::WritePendingSaves();
    badges.data[static_cast<std::size_t>(level % 3)] ^= 1;
    saved = SaveBadges(badges) && saved;
  }
  EXPECT_EQ(alloc_counter::heapCount() - before, 0u);
  EXPECT_TRUE(saved);
  EXPECT_EQ(slurp(petFile(4)), treeText(pet.currentPetData));
  EXPECT_EQ(SimpleSave::LoadData<CurrentBadgeData>("BADGES", "BADGES"), badges);
}

// A save of the bytes the file holds leaves the file alone; its backup is brought to
// the same bytes once (as every save of them always left it), and after that nothing
// is written at all.
TEST_F(SaveWrites, SavingTheSameBytesAgainWritesOnlyWhatDiffers) {
  PetSO pet;
  pet.petID = 2;
  pet.currentPetData = fedPet(1);
  ASSERT_TRUE(pet.SaveData());
  pet.currentPetData.currentLevelPet = 2;
  ASSERT_TRUE(pet.SaveData());
  ASSERT_EQ(writes_, 2) << "the first file, then the file of level 2 (level 1's file became the backup)";
  EXPECT_EQ(slurp(SimpleSave::BackupPath(petFile(2))), treeText(fedPet(1)));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pet.SaveData());
  EXPECT_EQ(writes_, 3) << "only the backup, once";
  EXPECT_EQ(slurp(petFile(2)), treeText(fedPet(2)));
  EXPECT_EQ(slurp(SimpleSave::BackupPath(petFile(2))), treeText(fedPet(2)));
}

// A save over a file we wrote skips parsing it; the file may have changed since, and
// then it must be judged as before: damage is kept aside, never made the backup.
TEST_F(SaveWrites, AFileChangedSinceOurLastWriteIsJudgedAgain) {
  struct Case {
    const char* name;
    std::string outside;  // what the file holds when the next save comes
    bool becomesBackup;
    bool keptAside;
  };
  const std::vector<Case> cases = {
      {"damaged text", "{\"currentLevelPet\":", false, true},
      {"not a record", "[1,2,3]", false, true},
      {"another good record", treeText(fedPet(9)), true, false},
      {"ours, untouched", "", true, false},
  };
  int id = 10;
  for (const auto& c : cases) {
    PetSO pet;
    pet.petID = ++id;
    pet.currentPetData = fedPet(1);
    ASSERT_TRUE(pet.SaveData()) << c.name;
    if (!c.outside.empty()) spit(petFile(id), c.outside);
    const std::string before = slurp(petFile(id));
    pet.currentPetData.currentLevelPet = 5;
    engine::LogCapture quiet;
    ASSERT_TRUE(pet.SaveData()) << c.name;
    EXPECT_EQ(slurp(petFile(id)), treeText(pet.currentPetData)) << c.name;
    EXPECT_EQ(slurp(SimpleSave::BackupPath(petFile(id))) == before, c.becomesBackup) << c.name;
    EXPECT_EQ(fs::exists(SimpleSave::DamagedCopyPath(petFile(id), 1)), c.keptAside) << c.name;
    if (c.keptAside) {
      EXPECT_EQ(slurp(SimpleSave::DamagedCopyPath(petFile(id), 1)), c.outside) << c.name;
    }
  }
}

// ---- saves held to the end of the frame ----

// Saves the pet in its onDestroy, as a component whose object goes at a scene's end.
class SavesWhenDestroyed : public engine::Component {
 public:
  PetSO* pet = nullptr;
  void onDestroy() override {
    pet->currentPetData.currentLevelPet = 42;
    pet->SaveDataAtEndOfFrame();
  }
};

TEST_F(SaveWrites, HeldSavesAreWrittenOnceWithTheLastRecordAtTheFramesEnd) {
  engine::Engine engine;
  PetSO pet;
  pet.petID = 6;
  for (int level = 1; level <= 3; ++level) {
    pet.currentPetData = fedPet(level);
    pet.SaveDataAtEndOfFrame();
  }
  PetSO other;
  other.petID = 7;
  other.SaveDataAtEndOfFrame();
  EXPECT_EQ(SimpleSave::PendingSaves(), 2);
  EXPECT_FALSE(fs::exists(petFile(6))) << "nothing before the frame ends";
  engine.frame(1.0f / 60);
  EXPECT_EQ(writes_, 2) << "one write per file";
  EXPECT_EQ(SimpleSave::PendingSaves(), 0);
  EXPECT_EQ(slurp(petFile(6)), treeText(fedPet(3)));
  EXPECT_EQ(slurp(petFile(7)), treeText(CurrentPetData{}));

  // What an object saves as it is destroyed at the frame's end is written in that frame.
  engine::GameObject& go = engine.world().create("nest");
  go.addComponent<SavesWhenDestroyed>().pet = &pet;
  engine.world().destroy(go);
  engine.frame(1.0f / 60);
  EXPECT_EQ(SimpleSave::PendingSaves(), 0);
  EXPECT_EQ(SimpleSave::LoadData<CurrentPetData>("Pets6", "PetData").currentLevelPet, 42);
}

TEST_F(SaveWrites, AHeldSaveIsNotLostWhereARunCanStopOrChangeFolder) {
  struct Case {
    const char* name;
    std::function<void(engine::Engine&)> trigger;
  };
  engine::SceneManager::registerScene("SaveWritesNext", [](engine::World& w, const engine::Scene&) { w.create("n"); });
  const fs::path elsewhere = dir_ / "elsewhere";
  const std::vector<Case> cases = {
      {"going to the background", [](engine::Engine& e) { e.setPaused(true); }},
      {"a replacing scene load", [](engine::Engine& e) { ASSERT_TRUE(e.scenes().loadScene("SaveWritesNext")); }},
      {"quitting", [](engine::Engine&) { engine::Application::runQuitHandlers(); }},
      {"another data folder", [&](engine::Engine&) { engine::files::setDataDir(elsewhere); }},
  };
  int id = 20;
  for (const auto& c : cases) {
    engine::files::setDataDir(dir_);
    engine::Engine engine;
    PetSO pet;
    pet.petID = ++id;
    pet.currentPetData = fedPet(4);
    pet.SaveDataAtEndOfFrame();
    c.trigger(engine);
    EXPECT_EQ(slurp(petFile(id)), treeText(fedPet(4))) << c.name;
  }
}

TEST_F(SaveWrites, LoadsSeeAndDeletesDropAHeldSave) {
  PetSO pet;
  pet.petID = 3;
  pet.currentPetData = fedPet(2);
  ASSERT_TRUE(pet.SaveData());
  pet.currentPetData.currentLevelPet = 5;
  pet.SaveDataAtEndOfFrame();
  EXPECT_EQ(SimpleSave::LoadData<CurrentPetData>("Pets3", "PetData").currentLevelPet, 5)
      << "a load reads what was saved, held or not";
  EXPECT_EQ(SimpleSave::PendingSaves(), 0);

  pet.currentPetData.currentLevelPet = 6;
  pet.SaveDataAtEndOfFrame();
  pet.ResetDragonData();
  SimpleSave::WritePendingSaves();
  EXPECT_FALSE(fs::exists(petFile(3))) << "a deleted pet does not come back at the frame's end";

  // A save now replaces a held one of the same file.
  pet.currentPetData = fedPet(7);
  pet.SaveDataAtEndOfFrame();
  pet.currentPetData.currentLevelPet = 8;
  ASSERT_TRUE(pet.SaveData());
  SimpleSave::WritePendingSaves();
  EXPECT_EQ(SimpleSave::LoadData<CurrentPetData>("Pets3", "PetData").currentLevelPet, 8);
}

TEST_F(SaveWrites, AHeldSaveThatCannotBeWrittenIsSaidAndKeepsTheFile) {
  PetSO pet;
  pet.petID = 8;
  pet.currentPetData = fedPet(1);
  ASSERT_TRUE(pet.SaveData());
  engine::files::setWriteFailureHook([](engine::files::WriteStep step) { return step == engine::files::WriteStep::Sync; });
  pet.currentPetData.currentLevelPet = 2;
  pet.SaveDataAtEndOfFrame();
  engine::LogCapture log;
  SimpleSave::WritePendingSaves();
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Pets8"));
  EXPECT_EQ(slurp(petFile(8)), treeText(fedPet(1)));
  EXPECT_EQ(SimpleSave::PendingSaves(), 0);
}

}  // namespace
