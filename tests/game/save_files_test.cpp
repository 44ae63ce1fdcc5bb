/*
 * Pins down the stored text of pet, badge and mission records and what loading makes of files that
 * are missing, reordered, mistyped, cut short or too large. Each test points the engine's data
 * folder at an empty temporary one, puts text there by hand or through a save, then compares the
 * loaded record, the bytes on disk and the captured log. Two saves in a row are the usual set-up
 * for recovery: the second turns the first one's file into the backup. The data folder, prefs and
 * clock are shared by the whole process, so the fixture sets or clears them around each test.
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
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/data/current_badge_data.h"
#include "game/data/current_pet_data.h"
#include "game/data/json_helper.h"
#include "game/data/mission_daily_so.h"
#include "game/data/pet_so.h"
#include "game/data/simple_save.h"
#include "tests/support/file_text.h"

namespace fs = std::filesystem;
using namespace petloom;

namespace {

// Writes the file, making its folders first.
void spitInto(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  spit(file, text);
}

class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep test processes that run side by side out of
    // each other's folders.
    dir_ = fs::temp_directory_path() /
           ("petloom-savetest-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by a run that was killed could carry old saves into
    // this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::files::setDataDir(dir_);
    engine::setPrefs(&prefs_);
  }
  void TearDown() override {
    // A clock installed by a test is a local of the test's body and is gone by now, so the engine
    // must not keep the pointer.
    engine::setDeviceClock(nullptr);
    engine::setPrefs(nullptr);
    // Changing the data folder writes out held saves, so it comes before the delete; the other way
    // round, a late write could bring the folder back.
    engine::files::setDataDir({});
    fs::remove_all(dir_);
  }
  // Pet files have no extension: id 7 is PetData/Pets7, the same pair of names that SimpleSave
  // takes as file and folder.
  fs::path petFile(int id) { return dir_ / "PetData" / ("Pets" + std::to_string(id)); }
  fs::path dir_;
  engine::MemoryPrefs prefs_;
};

// The exact bytes of a default record: no spaces, a fixed key order, and empty lists written as []
// rather than left out.
constexpr const char* kFreshPetJson =
    R"({"currentLevelPet":0,"currentLevelHealthPet":0,"currentLevelAttackPet":0,"isPetUnlock":false,)"
    R"("currentFoodHave":[],"currentAttackPieceHave":[],"currentHealthPiece":[],"eggOpenTime":""})";

// Item types are stored as numbers, here Meat 0, Pig 1, Fish 2, HealthPiece 3 and AttackPiece 4.
// Renumbering the enum would therefore change the meaning of files already saved.
constexpr const char* kFedPetJson =
    R"({"currentLevelPet":2,"currentLevelHealthPet":1,"currentLevelAttackPet":3,"isPetUnlock":true,)"
    R"("currentFoodHave":[{"itemType":0,"itemAmmount":4},{"itemType":2,"itemAmmount":0},{"itemType":1,"itemAmmount":7}],)"
    R"("currentAttackPieceHave":[{"itemType":4,"itemAmmount":2}],"currentHealthPiece":[{"itemType":3,"itemAmmount":5}],)"
    R"("eggOpenTime":"-8585000000000000000"})";

// Must stay equal to kFedPetJson field by field. Food is listed as Meat, Fish, Pig, which is 0, 2,
// 1 in the file, so sorting the list or dropping the zero amount of Fish would show up.
CurrentPetData fedPet() {
  CurrentPetData d;
  d.currentLevelPet = 2;
  d.currentLevelHealthPet = 1;
  d.currentLevelAttackPet = 3;
  d.isPetUnlock = true;
  d.currentFoodHave = {{CartItemType::Meat, 4}, {CartItemType::Fish, 0}, {CartItemType::Pig, 7}};
  d.currentAttackPieceHave = {{CartItemType::AttackPiece, 2}};
  d.currentHealthPiece = {{CartItemType::HealthPiece, 5}};
  d.eggOpenTime = "-8585000000000000000";
  return d;
}

TEST_F(SaveFiles, PetFileLayoutIsExactAndReadsBack) {
  struct Case {
    const char* name;
    CurrentPetData record;
    const char* json;
  };
  const std::vector<Case> cases = {{"fresh", CurrentPetData{}, kFreshPetJson}, {"fed", fedPet(), kFedPetJson}};
  for (const auto& c : cases) {
    PetSO pet;
    pet.petID = 7;
    pet.currentPetData = c.record;
    ASSERT_TRUE(pet.SaveData()) << c.name;
    EXPECT_EQ(slurp(petFile(7)), c.json) << c.name;
    pet.currentPetData = CurrentPetData{};
    // Reads by file and folder name instead of through the pet, which also proves where SaveData
    // put the record.
    pet.currentPetData = SimpleSave::LoadData<CurrentPetData>("Pets7", "PetData");
    EXPECT_EQ(pet.currentPetData, c.record) << c.name;
  }
}

TEST_F(SaveFiles, FilesInTheStoredLayoutKeepLoading) {
  struct Case {
    const char* name;
    std::string text;
    CurrentPetData expected;
  };
  // What a file with only these two keys must give: every field it leaves out stays at its
  // default.
  CurrentPetData partial;
  partial.currentLevelPet = 1;
  partial.isPetUnlock = true;
  const std::vector<Case> cases = {
      {"exact", kFedPetJson, fedPet()},
      {"pretty and reordered", "{\n  \"isPetUnlock\": true,\n  \"currentLevelPet\": 1\n}\n", partial},
      {"unknown keys ignored", R"({"currentLevelPet":1,"isPetUnlock":true,"extra":{"a":[1]}})", partial},
      {"nulls read as zero", R"({"currentLevelPet":1,"isPetUnlock":true,"currentFoodHave":null,"eggOpenTime":null})",
       partial},
  };
  // The files are written by hand and never through a save, so no backup exists and a match can
  // only come from the text itself.
  for (const auto& c : cases) {
    spitInto(petFile(3), c.text);
    EXPECT_EQ(SimpleSave::LoadData<CurrentPetData>("Pets3", "PetData"), c.expected) << c.name;
  }
}

TEST_F(SaveFiles, MissingPetFileLoadsAllZeroWhateverWasInMemory) {
  PetSO pet;
  pet.petID = 11;
  // Starts from a full record to show that a load replaces the whole record and does not merge
  // into what was there.
  pet.currentPetData = fedPet();
  pet.LoadData();
  EXPECT_EQ(pet.currentPetData, CurrentPetData{});
  EXPECT_FALSE(fs::exists(petFile(11))) << "loading writes nothing";
  EXPECT_TRUE(SimpleSave::DeleteData("Pets11", "PetData")) << "deleting a file that never existed succeeds";
}

TEST_F(SaveFiles, DamagedPetFileFallsBackToThePreviousCopyWithoutTouchingOthers) {
  PetSO pet;
  pet.petID = 5;
  // Three entries make levels 1 and 2, used below, valid positions in the level list.
  pet.petData.levelUpRequired.resize(3);
  pet.currentPetData.currentLevelPet = 1;
  ASSERT_TRUE(pet.SaveData());
  pet.currentPetData.currentLevelPet = 2;
  ASSERT_TRUE(pet.SaveData());  // level 1 is now the backup
  PetSO other;
  other.petID = 6;
  other.currentPetData.isPetUnlock = true;
  ASSERT_TRUE(other.SaveData());

  // In turn: a record cut off in a key, binary bytes, valid JSON that is not an object, and an
  // empty file. The second needs its length of 10 spelled out, because it begins with a zero byte
  // and would otherwise become an empty string, the same as the last case.
  for (const std::string& bad : {std::string("{\"currentLevelPet\":2,\"isPe"), std::string("\x00\xff garbage", 10),
                                std::string("[1,2,3]"), std::string("")}) {
    spitInto(petFile(5), bad);
    // A new capture for each text, so a warning from an earlier round cannot satisfy the check.
    engine::LogCapture log;
    pet.LoadData();
    // Level 2 was the last one saved, so getting 1 shows that the backup was read. It serves all
    // four rounds, since loading leaves it as it was.
    EXPECT_EQ(pet.currentPetData.currentLevelPet, 1) << "backup used for: " << bad;
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "Pets5")) << bad;
    other.LoadData();
    EXPECT_TRUE(other.currentPetData.isPetUnlock);
  }

  // Saving over a damaged file keeps the good backup rather than backing up the damage.
  spitInto(petFile(5), "not json");
  pet.currentPetData.currentLevelPet = 3;
  ASSERT_TRUE(pet.SaveData());
  EXPECT_EQ(slurp(SimpleSave::BackupPath(petFile(5))).find("not json"), std::string::npos);

  // With no usable copy at all: a new record and a warning, never a crash.
  spitInto(petFile(5), "}{");
  // The main file and the backup are both unreadable now, which leaves a default record as the
  // only possible result.
  spitInto(SimpleSave::BackupPath(petFile(5)), "also broken");
  engine::LogCapture log;
  pet.LoadData();
  EXPECT_EQ(pet.currentPetData, CurrentPetData{});
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "no usable previous copy"));
}

TEST_F(SaveFiles, WrongFieldTypesAreReportedAndReadAsZero) {
  // Each value fails in its own way: text for a number, a fraction, a number beyond 32 bits, 1 in
  // place of true, an item type outside the enum, a bare 7 in a list of objects, and a number
  // where text belongs.
  spitInto(petFile(2),
       R"({"currentLevelPet":"two","currentLevelHealthPet":1.5,"currentLevelAttackPet":99999999999,)"
       R"("isPetUnlock":1,"currentFoodHave":[{"itemType":9,"itemAmmount":1},{"itemType":1,"itemAmmount":3},7],)"
       R"("eggOpenTime":12})");
  engine::LogCapture log;
  auto d = SimpleSave::LoadData<CurrentPetData>("Pets2", "PetData");
  EXPECT_EQ(d.currentLevelPet, 0);
  EXPECT_EQ(d.currentLevelHealthPet, 0);
  EXPECT_EQ(d.currentLevelAttackPet, 0);
  EXPECT_FALSE(d.isPetUnlock);
  // A bad list entry is dropped, not zeroed: item type 0 is Meat, so a zeroed entry would hand the
  // player food. Of three entries only the middle one survives and moves to position 0.
  ASSERT_EQ(d.currentFoodHave.size(), 1u);
  EXPECT_EQ(d.currentFoodHave[0], (ItemTypeAmmount{CartItemType::Pig, 3}));
  EXPECT_EQ(d.eggOpenTime, "");
  // The warnings give positions as they are in the file, not in the loaded list. Entry 0 is blamed
  // on its itemType field, entry 2 as a whole.
  for (const char* field : {"/currentLevelPet", "/currentLevelHealthPet", "/currentLevelAttackPet", "/isPetUnlock",
                            "/currentFoodHave/0/itemType", "/currentFoodHave/2", "/eggOpenTime"})
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, field)) << field;
}

TEST_F(SaveFiles, SaveReportsAFolderThatCannotBeCreated) {
  // A plain file with the folder's name makes creating the folder fail on any platform, with no
  // need to change permissions.
  spitInto(dir_ / "PetData", "a file where the folder should be");
  PetSO pet;
  pet.petID = 1;
  engine::LogCapture log;
  // The failure has to reach the caller as false and the log as an error, so that lost progress is
  // not silent.
  EXPECT_FALSE(pet.SaveData());
  EXPECT_FALSE(log.errors().empty());
}

TEST_F(SaveFiles, EggTimeSurvivesSaveAndLoadAcrossAClockChange) {
  // Summer time from 2024-03-31 01:00 UTC: offset +1 h before, +2 h after.
  const auto change = *engine::DateTime::fromParts(2024, 3, 31, 1, 0, 0, engine::DateTime::Kind::Utc);
  engine::FakeClock clock(*engine::DateTime::fromParts(2024, 3, 30, 12, 0, 0, engine::DateTime::Kind::Utc));
  // The rule is given UTC, and the instant of the change already counts as summer time.
  clock.setOffsetRule([change](engine::DateTime utc) {
    return utc.ticks() < change.ticks() ? engine::TimeSpan(1, 0, 0) : engine::TimeSpan(2, 0, 0);
  });
  engine::setDeviceClock(&clock);

  PetSO pet;
  pet.petID = 4;
  // These hours play no part in the checks below: the time handed to SetEggOpenTime is the opening
  // time itself, and 21 hours are enough to reach it.
  pet.eggData.timeOpenEggHour = 48;
  // The clock starts at 13:00 local time, so the two values are 13:30 the same day and 09:00 the
  // next, one on each side of the change. Using the wrong offset when writing or reading would
  // move one of them by an hour.
  for (auto local : {clock.nowLocal() + engine::TimeSpan(0, 30, 0), clock.nowLocal() + engine::TimeSpan(20, 0, 0)}) {
    pet.SetEggOpenTime(local);
    ASSERT_FALSE(pet.currentPetData.eggOpenTime.empty());
    EXPECT_EQ(pet.currentPetData.eggOpenTime[0], '-') << "a local time is written as a negative number";
    ASSERT_TRUE(pet.SaveData());
    pet.currentPetData = CurrentPetData{};
    pet.LoadData();
    EXPECT_EQ(pet.eggOpenTime(), local);
    EXPECT_EQ(pet.eggOpenTime().kind(), engine::DateTime::Kind::Local);
  }
  EXPECT_FALSE(pet.CanHatch(clock.nowLocal()));
  clock.advance(engine::TimeSpan(21, 0, 0));
  // 21 hours on it is 09:00 UTC, or 11:00 local in summer time, past the opening time of 09:00
  // kept from the second round.
  EXPECT_TRUE(pet.CanHatch(clock.nowLocal()));
}

TEST_F(SaveFiles, BadgeFileLayoutPaddingAndBounds) {
  // Missing file: all zero, sized to the badge list, nothing written yet.
  CurrentBadgeData fresh = LoadBadges(8);
  EXPECT_EQ(fresh.data, std::vector<int>(8, 0));
  EXPECT_FALSE(fs::exists(dir_ / "BADGES" / "BADGES"));

  // The arguments are the badge's id and the length of the badge list. With no file yet, the
  // record starts as three zeros and entry 2 is set.
  ASSERT_TRUE(AwardBadge(2, 3));
  EXPECT_EQ(slurp(dir_ / "BADGES" / "BADGES"), R"({"data":[0,0,1]})");

  // Five badges added to the game since: padded on read, awards beyond the old end work.
  CurrentBadgeData grown = LoadBadges(8);
  EXPECT_EQ(grown.data, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(grown.CollectedCount(), 1);
  // Id 7 is the last valid one in a list of eight. The stored array has three entries, so it must
  // grow before the entry can be set.
  ASSERT_TRUE(AwardBadge(7, 8));
  EXPECT_EQ(slurp(dir_ / "BADGES" / "BADGES"), R"({"data":[0,0,1,0,0,0,0,1]})");

  engine::LogCapture log;
  // 8 is one past the end and -1 is below the start; each is refused with one warning, which makes
  // the two counted below.
  EXPECT_FALSE(AwardBadge(8, 8));
  EXPECT_FALSE(AwardBadge(-1, 8));
  EXPECT_EQ(LoadBadges(8).CollectedCount(), 2) << "a bad id changes nothing";
  EXPECT_EQ(log.warnings().size(), 2u);
}

TEST_F(SaveFiles, JsonHelperListWrapperSkipsNulls) {
  std::vector<CurrentBadgeData> list = {{{1, 0}}, {{0}}};
  const std::string text = JsonHelper::ToJsonArray(list);
  EXPECT_EQ(text, R"({"Items":[{"data":[1,0]},{"data":[0]}]})");
  EXPECT_EQ(JsonHelper::FromJsonArray<CurrentBadgeData>(text), list);
  // Null entries are left out rather than turned into default records, so three entries give one.
  EXPECT_EQ(JsonHelper::FromJsonArray<CurrentBadgeData>(R"({"Items":[null,{"data":[1]},null]})").size(), 1u);
  EXPECT_NE(JsonHelper::ToJsonArray(list, true).find('\n'), std::string::npos);
  // Text that cannot be parsed gives a default record, not an exception.
  EXPECT_EQ(JsonHelper::FromJson<CurrentPetData>("nonsense"), CurrentPetData{});
  EXPECT_EQ(JsonHelper::ToJson(fedPet()), kFedPetJson);
}

TEST_F(SaveFiles, MissionListIgnoresNullsAndKeepsDefaults) {
  engine::LogCapture log;
  auto missions = ParseMissionList(
      R"([{"Id":3,"Type":"WIN_LEVEL","Request":5,"Des":"Win 5 levels","RewardType":"coin","RewardAmount":100},)"
      R"(null,{"Id":4,"Type":null,"Des":"x"},{}])",
      "MissionDailySO.json");
  // Of the four entries only the null is dropped. The empty object still counts as a mission, with
  // every field at its default.
  ASSERT_EQ(missions.size(), 3u);
  EXPECT_EQ(missions[0].Id, 3);
  EXPECT_EQ(missions[0].RewardAmount, 100);
  EXPECT_EQ(missions[1].Id, 4);
  // A null text reads as empty, while a missing number keeps its default of -1, so it can be told
  // apart from a real 0. Neither is worth a warning.
  EXPECT_EQ(missions[1].Type, "");
  EXPECT_EQ(missions[1].Request, -1);
  EXPECT_EQ(missions[1].RewardAmount, -1);
  EXPECT_EQ(missions[2].Id, -1);
  EXPECT_TRUE(log.warnings().empty());
  // A list cut short gives no missions at all, and the second argument is the name the warning
  // uses for the source.
  EXPECT_TRUE(ParseMissionList("[{\"Id\":", "m.json").empty());
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "m.json"));
}

}  // namespace

namespace {

TEST_F(SaveFiles, DamagedBadgeFilesRecoverFromTheBackupOrStartOver) {
  const fs::path file = dir_ / "BADGES" / "BADGES";
  const fs::path backup = SimpleSave::BackupPath(file);
  const std::vector<int> zeros(4, 0);
  const std::vector<int> fromBackup = {1, 0, 1, 0};
  struct Case {
    const char* name;
    std::string text;
    bool damaged;               // unusable as a whole: the backup (or a new record) is used
    std::vector<int> readAs;    // when not damaged, with or without a backup
  };
  // The last three remain usable entry by entry. In the wrong types only the number 1 counts, true
  // does not; in the absurd values 7 becomes 1, while the negative number and the two beyond int
  // range become 0.
  const std::vector<Case> cases = {
      {"truncated", R"({"data":[0,1,)", true, {}},
      {"not JSON", "BADGES\x01\xfe", true, {}},
      {"empty file", "", true, {}},
      {"top level array", "[1,1,1]", true, {}},
      {"data is text", R"({"data":"1,1,1"})", true, {}},
      {"data is an object", R"({"data":{"0":1}})", true, {}},
      {"wrong entry types", R"({"data":[1,"x",null,true]})", false, {1, 0, 0, 0}},
      {"short array", R"({"data":[0,1]})", false, {0, 1, 0, 0}},
      {"absurd values", R"({"data":[7,-3,1e300,99999999999]})", false, {1, 0, 0, 0}},
  };
  for (bool withBackup : {false, true}) {
    for (const auto& c : cases) {
      const std::string label = std::string(c.name) + (withBackup ? " (good backup)" : " (no backup)");
      fs::remove_all(dir_ / "BADGES");
      if (withBackup) {
        // Three entries for a list of four, so the backup also has to be padded: {1,0,1} is read
        // as {1,0,1,0}. The second save differs from it, which shows which copy was used.
        ASSERT_TRUE(SaveBadges(CurrentBadgeData{{1, 0, 1}}));
        ASSERT_TRUE(SaveBadges(CurrentBadgeData{{1, 1, 1}}));  // {1,0,1} is now the backup
      }
      spitInto(file, c.text);
      engine::LogCapture log;
      const CurrentBadgeData loaded = LoadBadges(4);
      const std::vector<int> expected = !c.damaged ? c.readAs : withBackup ? fromBackup : zeros;
      EXPECT_EQ(loaded.data, expected) << label;
      // A short array is what an older badge list leaves behind, so it is padded and no warning is
      // required. The std::string makes this a comparison of text, not of pointers.
      if (c.name != std::string("short array")) {
        EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "BADGES")) << label;
      }

      // Awarding afterwards writes a whole good file and never backs up the damage.
      ASSERT_TRUE(AwardBadge(3, 4)) << label;
      // Entry 3 is 0 in every expected result, so the award always changes the record and has to
      // write the file.
      std::vector<int> awarded = expected;
      awarded[3] = 1;
      EXPECT_EQ(LoadBadges(4).data, awarded) << label;
      if (c.damaged) {
        if (withBackup) {
          // Still the three entries first saved: the award neither padded the backup nor replaced
          // it with the damaged text.
          EXPECT_EQ(slurp(backup), R"({"data":[1,0,1]})") << label;
        } else {
          EXPECT_FALSE(fs::exists(backup)) << label;
        }
      }
    }
  }
}

TEST_F(SaveFiles, BadgeIdsAreBoundedByTheBadgeListNotTheFile) {
  spitInto(dir_ / "BADGES" / "BADGES", R"({"data":[0,0,0,0,0,1]})");
  CurrentBadgeData loaded = LoadBadges(4);
  EXPECT_EQ(loaded.data.size(), 6u) << "entries past the list are kept, not thrown away";
  engine::LogCapture log;
  // Ids 4 and 5 have entries in the file but lie outside the list of four, so they are refused
  // too. Growing the array to fit the last id would take a billion entries.
  for (int id : {4, 5, 6, -1, 1 << 30}) EXPECT_FALSE(AwardBadge(id, 4)) << id;
  EXPECT_EQ(log.warnings().size(), 5u);
  EXPECT_TRUE(AwardBadge(0, 4));
  // The award rewrites the file with all six entries, so the badge at position 5 is not lost.
  EXPECT_EQ(slurp(dir_ / "BADGES" / "BADGES"), R"({"data":[1,0,0,0,0,1]})");
}

}  // namespace

namespace {

// Length in bytes of the longest captured line, 0 if nothing was logged. It shows whether a
// warning quoted a huge file in full.
std::size_t longestLine(const engine::LogCapture& log) {
  std::size_t n = 0;
  for (const auto& l : log.lines()) n = std::max(n, l.text.size());
  return n;
}

// Needs at least one entry, as the first is part of the opening text. The result is 2n + 10 bytes
// long, which lets a caller aim just past the size limit.
std::string badgeList(std::size_t entries) {
  std::string s = R"({"data":[1)";
  for (std::size_t i = 1; i < entries; ++i) s += ",1";
  return s + "]}";
}

// The level of 1 is a marker: the backup holds level 2, so a list accepted by mistake would show
// in the level as well.
std::string itemList(std::size_t entries) {
  std::string s = R"({"currentLevelPet":1,"currentFoodHave":[)";
  for (std::size_t i = 0; i < entries; ++i) s += std::string(i ? "," : "") + R"({"itemType":0,"itemAmmount":1})";
  return s + "]}";
}

// Oversized files and lists are damage: the backup is used and nothing of the size
// reaches memory counts or log lines.
TEST_F(SaveFiles, OversizedFilesAndListsAreDamagedAndTheBackupIsUsed) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The first text exceeds the limit by a few dozen bytes. The last stays 55 bytes below it, so it
  // passes the size check and reaches the parser.
  const std::vector<Case> cases = {
      // Well-formed JSON, a million collected badges of four.
      {"file above the size limit", badgeList(SimpleSave::kMaxFileBytes / 2 + 16)},
      {"more badges than a file can hold", badgeList(kMaxBadgeEntries + 1)},
      // Unterminated text: the parser quotes everything it read.
      {"one long unterminated string", R"({"data":")" + std::string(SimpleSave::kMaxFileBytes - 64, 'x')},
  };
  const fs::path file = dir_ / "BADGES" / "BADGES";
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "BADGES");
    ASSERT_TRUE(SaveBadges(CurrentBadgeData{{1, 0, 1, 0}}));
    ASSERT_TRUE(SaveBadges(CurrentBadgeData{{1, 1, 1, 1}}));  // {1,0,1,0} is now the backup
    spitInto(file, c.text);
    engine::LogCapture log;
    const CurrentBadgeData loaded = LoadBadges(4);
    EXPECT_EQ(loaded.data, (std::vector<int>{1, 0, 1, 0})) << c.name;
    EXPECT_EQ(loaded.CollectedCount(), 2) << c.name;
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "BADGES")) << c.name;
    EXPECT_LT(longestLine(log), 400u) << c.name;
  }
  EXPECT_EQ(LoadBadges(4).data.size(), 4u);

  // A list just inside the limit is still progress, read whole.
  spitInto(file, badgeList(kMaxBadgeEntries));
  // Every entry is kept and counted although the badge list has only four.
  EXPECT_EQ(LoadBadges(4).CollectedCount(), static_cast<int>(kMaxBadgeEntries));

  PetSO pet;
  pet.petID = 8;
  pet.petData.levelUpRequired.resize(3);
  pet.currentPetData.currentLevelPet = 2;
  ASSERT_TRUE(pet.SaveData());
  ASSERT_TRUE(pet.SaveData());  // level 2 is the backup too
  // One file has a single list entry too many, the other is a single byte over the size limit.
  for (const std::string& bad : {itemList(kMaxPetItemEntries + 1), std::string(SimpleSave::kMaxFileBytes + 1, ' ')}) {
    spitInto(petFile(8), bad);
    engine::LogCapture log;
    pet.LoadData();
    EXPECT_EQ(pet.currentPetData.currentLevelPet, 2) << bad.size();
    EXPECT_TRUE(pet.currentPetData.currentFoodHave.empty()) << bad.size();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "Pets8")) << bad.size();
  }
  spitInto(petFile(8), itemList(kMaxPetItemEntries));
  pet.LoadData();
  EXPECT_EQ(pet.currentPetData.currentFoodHave.size(), kMaxPetItemEntries);
}

TEST_F(SaveFiles, ALongEggTimeIsQuotedCutInTheLog) {
  PetSO pet;
  pet.petID = 9;
  // The JSON is valid and only the time is unusable, so that field alone is emptied and the
  // unlocked pet is kept.
  spitInto(petFile(9), R"({"isPetUnlock":true,"eggOpenTime":")" + std::string(500'000, '9') + "\"}");
  engine::LogCapture log;
  pet.LoadData();
  EXPECT_TRUE(pet.currentPetData.isPetUnlock);
  EXPECT_EQ(pet.currentPetData.eggOpenTime, "");
  // The quote stops after 80 characters and is followed by the full length in bytes.
  EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "eggOpenTime \"" + std::string(80, '9') + "\"\u2026(500000 bytes)"));
  EXPECT_LT(longestLine(log), 400u);
}

// A save never writes over the only copy of a damaged file: it is renamed aside first.
TEST_F(SaveFiles, ADamagedFileIsKeptAsideBeforeASaveReplacesIt) {
  PetSO pet;
  pet.petID = 5;
  const std::string damaged = std::string("{\"currentLevelPet\":4,\"isPe\x00\xff", 27);
  spitInto(petFile(5), damaged);
  // Loading only reads: the damaged file stays in place under its own name until the save below
  // moves it.
  pet.LoadData();
  EXPECT_EQ(pet.currentPetData, CurrentPetData{});
  pet.currentPetData.isPetUnlock = true;
  {
    engine::LogCapture log;
    ASSERT_TRUE(pet.SaveData());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "Pets5.corrupt-1"));
  }
  EXPECT_EQ(slurp(SimpleSave::DamagedCopyPath(petFile(5), 1)), damaged);
  EXPECT_FALSE(fs::exists(SimpleSave::BackupPath(petFile(5)))) << "the damage is not the backup";
  pet.currentPetData = CurrentPetData{};
  pet.LoadData();
  EXPECT_TRUE(pet.currentPetData.isPetUnlock);

  // Saving over a good file, or over an empty one, keeps nothing aside.
  ASSERT_TRUE(pet.SaveData());
  // An empty file holds nothing to rescue, so it must not use up one of the numbered names.
  spitInto(petFile(5), "");
  ASSERT_TRUE(pet.SaveData());
  EXPECT_FALSE(fs::exists(SimpleSave::DamagedCopyPath(petFile(5), 2)));

  // Each later damage gets the next free name, up to the limit; then it is written over, said once.
  for (int n = 2; n <= SimpleSave::kMaxDamagedCopies + 1; ++n) {
    // The number makes each text different, so a copy under the wrong name would be noticed. The
    // padding takes it over the size limit: even a file too large to load is kept whole.
    const std::string text = "damage " + std::to_string(n) + std::string(SimpleSave::kMaxFileBytes, 'z');
    spitInto(petFile(5), text);
    engine::LogCapture log;
    ASSERT_TRUE(pet.SaveData()) << n;
    if (n <= SimpleSave::kMaxDamagedCopies) {
      EXPECT_EQ(slurp(SimpleSave::DamagedCopyPath(petFile(5), n)), text) << n;
    } else {
      // The round past the limit gets no new name; the save still succeeds and the warning tells
      // of the loss.
      EXPECT_FALSE(fs::exists(SimpleSave::DamagedCopyPath(petFile(5), n)));
      EXPECT_TRUE(log.contains(engine::LogLevel::Warn, "written over"));
    }
  }
  // After all the damage the file in place is the record last saved.
  EXPECT_EQ(SimpleSave::LoadData<CurrentPetData>("Pets5", "PetData").isPetUnlock, true);
}

}  // namespace
