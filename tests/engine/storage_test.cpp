/*
 * Runs GoogleTest checks on the storage layer: the preference store, whole-file reads and writes,
 * the data folder, asset lookup and JSON files. One parameterised suite puts the memory and SQLite
 * stores through the same expectations, while further tests damage, kill or block the SQLite
 * database and watch what is recovered. Most tests work in a scratch folder that their fixture
 * creates before and deletes after. The log, trace, refusals, write hook, data folder, environment
 * and current store outlive a single test, so a test that changes one must put it back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/storage/save_refusals.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/saved_environment.h"
#include "tests/support/file_text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The process id keeps test programs running at the same time apart. Removing the folder first
// clears leftovers from an earlier run that had the same id, and does nothing if there are none.
fs::path freshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("petloom-storagetest-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Gives each test a folder named after it and clears the refusals on both sides. Without the reset
// in SetUp, a refusal noted by an earlier test could change what a failed write logs here.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    saving::resetRefusals();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    saving::resetRefusals();
  }
  fs::path dir_;
};

// ---- Preference store, both backends -------------------------------------------------

enum class Backend { Memory, Sqlite };
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as the enum. It makes failure messages show the backend's name.
void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::Memory ? "Memory" : "Sqlite"); }

// Runs each test once per backend. The folder name depends on the backend alone, so tests share it
// in turn, and it is the wipe in freshDir that gives each one an empty database.
class PrefsContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    dir_ = freshDir(std::string("contract-") + (GetParam() == Backend::Memory ? "mem" : "sql"));
    store_ = GetParam() == Backend::Memory ? makeMemoryPrefs() : openSqlitePrefs(dir_ / "prefs.db");
  }
  void TearDown() override {
    // The store goes before its folder, so the database is closed by the time its files are
    // deleted.
    store_.reset();
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::unique_ptr<Prefs> store_;
};

TEST_P(PrefsContract, IntegersRoundTripAndReplace) {
  struct Case {
    const char* key;
    int value;
  };
  const Case cases[] = {{"level", 0}, {"coin", 1234567}, {"player_key", -5}, {"min", INT_MIN}, {"max", INT_MAX}};
  for (const auto& c : cases) store_->setInt(c.key, c.value);
  // The default 42 equals none of the stored values, so a lost key cannot pass as a stored one.
  // Reading starts after all the writes, which also shows up a key that overwrites another.
  for (const auto& c : cases) EXPECT_EQ(store_->getInt(c.key, 42), c.value) << c.key;
  store_->setInt("coin", 7);
  EXPECT_EQ(store_->getInt("coin", 0), 7);
}

// The length 3 is needed for the last value: built from the bare literal, the string would end at
// the zero byte and hold just "a". The default "def" tells a stored empty text from a missing key.
TEST_P(PrefsContract, TextsRoundTripIncludingEmptyAndNonAscii) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"IAP_TIME", "2024-03-10T10:00:00.0000000+07:00"},
      {"empty", ""},
      {"caption", "关卡 3 – ü"},
      {"nul_inside", std::string("a\0b", 3)},
  };
  for (const auto& [k, v] : cases) store_->setString(k, v);
  for (const auto& [k, v] : cases) EXPECT_EQ(store_->getString(k, "def"), v) << k;
}

TEST_P(PrefsContract, MissingKeyGivesDefault) {
  EXPECT_EQ(store_->getInt("PVP_RANKING", 9399), 9399);
  EXPECT_EQ(store_->getString("IAP_TIME", ""), "");
  // Runs after a read with a default, so it also shows that such a read does not create the key.
  EXPECT_FALSE(store_->hasKey("PVP_RANKING"));
  store_->setInt("PVP_RANKING", 9000);
  EXPECT_TRUE(store_->hasKey("PVP_RANKING"));
}

TEST_P(PrefsContract, WrongTypeWarnsNamingTheKeyAndGivesDefault) {
  store_->setString("IAP_TIME", "soon");
  store_->setInt("coin", 50);
  // Capturing starts after the two writes, so the list compared below holds what the mismatched
  // reads logged and nothing earlier.
  LogCapture capture;
  EXPECT_EQ(store_->getInt("IAP_TIME", 7), 7);
  EXPECT_EQ(store_->getString("coin", "none"), "none");
  EXPECT_EQ(capture.warnings(),
            (std::vector<std::string>{"prefs: key 'IAP_TIME' holds text, not an integer; using the default 7",
                                      "prefs: key 'coin' holds an integer, not text; using the default \"none\""}));
  // A write of the other type replaces the old value and its type.
  store_->setInt("IAP_TIME", 3);
  EXPECT_EQ(store_->getInt("IAP_TIME", 0), 3);
  // Still two warnings: neither the write that changed the type nor the read after it added one.
  EXPECT_EQ(capture.warnings().size(), 2u);
}

TEST_P(PrefsContract, EveryWriteIsTraced) {
  const fs::path trace = dir_ / "trace.jsonl";
  ASSERT_TRUE(Trace::open(trace));
  Trace::setFrame(12, 1.5);
  store_->setInt("coin", 20);
  store_->setString("IAP_TIME", "x");
  store_->getInt("coin", 0);  // reads are not traced
  // The trace is closed before it is read back, so the file is complete. The frame and time are
  // shared by the whole program and go back to zero, or later traces would start with 12 and 1.5.
  Trace::close();
  Trace::setFrame(0, 0.0);
  EXPECT_EQ(slurp(trace),
            "{\"frame\":12,\"time\":1.5,\"kind\":\"pref\",\"key\":\"coin\",\"value\":20}\n"
            "{\"frame\":12,\"time\":1.5,\"kind\":\"pref\",\"key\":\"IAP_TIME\",\"value\":\"x\"}\n");
}

// What a running level does to the store on every coin: read settings and money,
// write money back. Once each key exists, none of it may touch the heap, SQLite's own
// memory included, past the journal's automatic checkpoints (every 1000 pages).
TEST_P(PrefsContract, ReadsAndRewritesOfIntegersAllocateNothing) {
  store_->setInt("coin", 20);
  store_->setInt("vibration", 1);
  store_->setString("IAP_TIME", "soon");
  store_->setInt("coin", 21);  // the first rewrite prepares what every later one reuses
  const std::uint64_t before = alloc_counter::heapCount();
  int sum = 0;
  // If each rewrite adds at least one page to the journal, 2500 passes cross the 1000-page mark at
  // least twice, so the work of a checkpoint falls inside the measured stretch.
  for (int i = 0; i < 2500; ++i) {
    // Each pass adds 1 for the stored "vibration" and 1 for the default of the missing key, which
    // gives the 5000 expected below. The missing key is there so that the lookup that finds
    // nothing is measured too.
    sum += store_->getInt("vibration", 0) + store_->getInt("never_written", 1);
    store_->setInt("coin", store_->getInt("coin", 0) + 1);
  }
  // The result waits in a variable because a test assertion may itself use the heap. Nothing but
  // store calls and plain arithmetic belongs between the two counter readings.
  const bool has = store_->hasKey("IAP_TIME");
  EXPECT_EQ(alloc_counter::heapCount() - before, 0u);
  EXPECT_EQ(sum, 2 * 2500);
  EXPECT_TRUE(has);
  EXPECT_EQ(store_->getInt("coin", 0), 21 + 2500);
}

// The lambda replaces the default index in the test names, so they end in /Memory or /Sqlite
// instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsContract, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "Sqlite"; });

// ---- SQLite backend ---------------------------------------------------------------------

using SqlitePrefs = TempDirTest;

// The inner scope destroys the first store, so the values read afterwards must come from the file
// and not from memory.
TEST_F(SqlitePrefs, ReopenKeepsValues) {
  const fs::path db = dir_ / "prefs.db";
  {
    auto store = openSqlitePrefs(db);
    store->setInt("level", 4);
    store->setString("IAP_TIME", "later");
    store->setInt(std::string("a\0b", 3), 8);
  }
  auto store = openSqlitePrefs(db);
  EXPECT_EQ(store->getInt("level", 0), 4);
  EXPECT_EQ(store->getString("IAP_TIME", ""), "later");
  // The whole key comes back, not the part before a zero byte.
  EXPECT_EQ(store->getInt(std::string("a\0b", 3), 0), 8);
  EXPECT_FALSE(store->hasKey("a"));
}

// The child writes and then kills itself with a signal that cannot be caught, so what the parent
// reads must have left the process during the setInt and setString calls. This covers the death of
// a process, not a power failure.
TEST_F(SqlitePrefs, WriteSurvivesAKilledProcess) {
  const fs::path db = dir_ / "prefs.db";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = openSqlitePrefs(db);
    store->setInt("coin", 321);
    store->setString("IAP_TIME", "kept");
    raise(SIGKILL);  // no destructor, no close
    // Reached only if raise fails. Leaving through _exit keeps the child from running the rest of
    // the test program, and the WIFSIGNALED check in the parent then fails.
    _exit(1);
  }
  int status = 0;
  // Waiting first makes sure the child has written and died before the parent opens the same
  // database.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto store = openSqlitePrefs(db);
  EXPECT_EQ(store->getInt("coin", 0), 321);
  EXPECT_EQ(store->getString("IAP_TIME", ""), "kept");
}

TEST_F(SqlitePrefs, CorruptFileIsMovedAsideAndAFreshStoreWorks) {
  const fs::path db = dir_ / "prefs.db";
  const std::string garbage(4096, 'x');
  spit(db, garbage);
  {
    LogCapture capture;
    auto store = openSqlitePrefs(db);
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("moved it to '" + db.string() + ".corrupt-1'"), std::string::npos)
        << capture.warnings()[0];
    EXPECT_EQ(store->getInt("coin", -1), -1);
    store->setInt("coin", 9);
  }
  EXPECT_EQ(slurp(dir_ / "prefs.db.corrupt-1"), garbage);
  // The temporary store lives until the end of this statement, so the database is closed again
  // before it is overwritten below.
  EXPECT_EQ(openSqlitePrefs(db)->getInt("coin", 0), 9);

  // A second corruption takes the next free name and keeps the first.
  spit(db, "not a database either, and long enough to be read as a header.................");
  // The journal files belong to the previous database. Removing them leaves SQLite with just the
  // new garbage to judge.
  fs::remove(dir_ / "prefs.db-wal");
  fs::remove(dir_ / "prefs.db-shm");
  LogCapture capture;
  auto store = openSqlitePrefs(db);
  EXPECT_TRUE(capture.contains(LogLevel::Warn, "prefs.db.corrupt-2'"));
  EXPECT_TRUE(fs::exists(dir_ / "prefs.db.corrupt-1"));
  store->setInt("level", 1);
  EXPECT_EQ(store->getInt("level", 0), 1);
}

TEST_F(SqlitePrefs, DamagedPagesAreDetected) {
  const fs::path db = dir_ / "prefs.db";
  {
    auto store = openSqlitePrefs(db);
    for (int i = 0; i < 500; ++i) store->setString("key_" + std::to_string(i), std::string(100, 'v'));
  }
  // Overwrite the middle of the file, leaving the header intact.
  std::string bytes = slurp(db);
  // Closing the store has moved the journal's content into the main file, and 500 texts of 100
  // bytes take at least 50,000 bytes there. The check also keeps the loop below, which writes up
  // to index 12287, inside the string.
  ASSERT_GT(bytes.size(), 16384u);
  // The first 8192 bytes stay as they were, so a look at the header alone would find nothing
  // wrong. The damage has to be found by checking further into the file.
  for (size_t i = 8192; i < 12288; ++i) bytes[i] = static_cast<char>(0xA5);
  spit(db, bytes);
  LogCapture capture;
  auto store = openSqlitePrefs(db);
  EXPECT_TRUE(capture.contains(LogLevel::Warn, ".corrupt-1'"));
  store->setInt("coin", 2);
  EXPECT_EQ(store->getInt("coin", 0), 2);
}

// A path below a regular file cannot be created by any user, so this also fails as intended when
// the tests run as root. The caller still gets a working store, not null.
TEST_F(SqlitePrefs, UnopenablePathFallsBackToMemoryWithAnError) {
  spit(dir_ / "plain-file", "x");
  LogCapture capture;
  auto store = openSqlitePrefs(dir_ / "plain-file" / "prefs.db");
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(capture.contains(LogLevel::Error, "preferences will not be kept"));
  store->setInt("coin", 3);
  EXPECT_EQ(store->getInt("coin", 0), 3);
}

TEST_F(SqlitePrefs, StoredIntegerOutsideRangeReadsAsDefault) {
  const fs::path db = dir_ / "prefs.db";
  // The temporary store closes at the end of the statement, before the raw connection opens the
  // same file.
  openSqlitePrefs(db)->setInt("coin", 1);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  // The value is 2 to the power 40, too big for a 32-bit int. Cut down to 32 bits it would be 0,
  // so the expected default of 5 also rules out silent truncation.
  ASSERT_EQ(sqlite3_exec(raw, "UPDATE prefs SET value = 1099511627776 WHERE key = 'coin'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  LogCapture capture;
  EXPECT_EQ(openSqlitePrefs(db)->getInt("coin", 5), 5);
  EXPECT_TRUE(capture.contains(LogLevel::Warn, "key 'coin' holds 1099511627776"));
}

// setPrefs keeps a pointer to a local object here, so the call with nullptr must come before the
// test ends. The two probe values, 1 and 2, show that each write reached the store in force at
// that moment and no other.
TEST(PrefsAccessor, DefaultsToAMemoryStoreAndCanBeReplaced) {
  MemoryPrefs mine;
  Prefs& fallback = prefs();
  fallback.setInt("accessor_probe", 1);
  setPrefs(&mine);
  EXPECT_EQ(&prefs(), &mine);
  prefs().setInt("accessor_probe", 2);
  setPrefs(nullptr);
  EXPECT_EQ(&prefs(), &fallback);
  EXPECT_EQ(prefs().getInt("accessor_probe", 0), 1);
  EXPECT_EQ(mine.getInt("accessor_probe", 0), 2);
}

// ---- Files -----------------------------------------------------------------------------

using Files = TempDirTest;

TEST_F(Files, WriteThenReadWholeFile) {
  const fs::path file = dir_ / "Pets7";
  EXPECT_EQ(files::readAll(file), std::nullopt);
  ASSERT_TRUE(files::writeAll(file, "first"));
  // The explicit 15 counts 6 letters, the zero byte and 8 more characters. It lets the text go
  // past the zero byte and shows that the second write replaces the first instead of adding to it.
  ASSERT_TRUE(files::writeAll(file, std::string("second\0with nul", 15)));
  EXPECT_EQ(files::readAll(file), std::string("second\0with nul", 15));
  // No temporary files are left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Makes each stage of a write fail in turn. Each time the old content must survive, exactly one
// error must name the file, and the folder must hold that single file, so no partial copy remains.
TEST_F(Files, FailedWriteAtAnyStepLeavesTheOldFileWhole) {
  const fs::path file = dir_ / "BADGES";
  const std::string old = "{\"data\":[1,0,1]}";
  ASSERT_TRUE(files::writeAll(file, old));
  for (auto step : {files::WriteStep::Create, files::WriteStep::Write, files::WriteStep::Sync,
                    files::WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    files::setWriteFailureHook([step](files::WriteStep s) { return s == step; });
    saving::resetRefusals();  // each step's failure is the first of its session here
    LogCapture capture;
    EXPECT_FALSE(files::writeAll(file, "{\"data\":[1,1,1]}"));
    // The hook is cleared before the assertions because a failed ASSERT leaves the function at
    // once, and a hook still set would make writes in later tests fail.
    files::setWriteFailureHook(nullptr);
    EXPECT_EQ(files::readAll(file), old);
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find(file.string()), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
}

// Shows that writeAll does not create parent folders. The same write succeeds once the folder
// exists, so the earlier failure does not block it.
TEST_F(Files, WriteIntoAMissingFolderFails) {
  LogCapture capture;
  EXPECT_FALSE(files::writeAll(dir_ / "PetData" / "Pets1", "x"));
  EXPECT_FALSE(files::exists(dir_ / "PetData"));
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Pets1"));
  ASSERT_TRUE(files::createDirectories(dir_ / "PetData"));
  EXPECT_TRUE(files::writeAll(dir_ / "PetData" / "Pets1", "x"));
}

TEST_F(Files, RemoveIsTrueWhenTheFileIsGone) {
  const fs::path file = dir_ / "Pets3";
  EXPECT_TRUE(files::remove(file));  // never existed
  ASSERT_TRUE(files::writeAll(file, "x"));
  EXPECT_TRUE(files::remove(file));
  EXPECT_FALSE(files::exists(file));
  fs::create_directories(dir_ / "full");
  // The inner file matters: it makes the folder non-empty, which is why removing it fails.
  spit(dir_ / "full" / "inner", "x");
  LogCapture capture;
  EXPECT_FALSE(files::remove(dir_ / "full"));
  EXPECT_TRUE(capture.contains(LogLevel::Error, "full"));
}

TEST_F(Files, ReadingAFolderIsAnErrorNotACrash) {
  LogCapture capture;
  EXPECT_EQ(files::readAll(dir_), std::nullopt);
  // The result is the same nullopt that a missing file gives, so the log entry is what reports the
  // problem.
  EXPECT_EQ(capture.errors().size(), 1u);
}

// Adds the environment and the data folder setting to what is put back after each test. A test
// that changes another variable must add its name to the saved list.
class DataDir : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    env_.save({"XDG_DATA_HOME", "HOME"});
  }
  void TearDown() override {
    env_.restore();
    // An empty path drops the override, so later code is not left pointing at a folder that the
    // base class is about to delete.
    files::setDataDir({});
    TempDirTest::TearDown();
  }
  SavedEnvironment env_;
};

// This test program lives in a build folder of the source tree: the tree's own content
// comes before any installed copy of the game, and after what lies beside the program.
TEST(AssetsLookup, BuildInsideTheSourceTreeReadsItsOwnContentBeforeAnInstalledCopy) {
  const auto places = assetsSearchPlaces();
  // A place that is not found gets the index places.size(). The two ASSERT_LT checks therefore
  // come before the comparison, which would otherwise pass when the installed path is missing
  // altogether.
  auto at = [&](const std::string& p) { return std::find(places.begin(), places.end(), p) - places.begin(); };
  const auto source = at(std::string(PETLOOM_SOURCE_DIR) + "/assets");
  const auto installed = at("/usr/share/games/petloom");
  ASSERT_LT(source, static_cast<std::ptrdiff_t>(places.size()));
  ASSERT_LT(installed, static_cast<std::ptrdiff_t>(places.size()));
  EXPECT_LT(source, installed);
  EXPECT_EQ(source, 2) << "after <exe dir>/assets and <exe dir>/../share/games/petloom";
}

TEST_F(DataDir, OverrideIsCreatedAndUsed) {
  const fs::path wanted = dir_ / "nested" / "data";
  files::setDataDir(wanted);
  EXPECT_EQ(files::dataDir(), wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(DataDir, DefaultFollowsXdgThenHome) {
  files::setDataDir({});
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(files::dataDir(), dir_ / "xdg" / "petloom");

  // Each case begins by clearing the setting, so that the folder from the previous case cannot
  // decide the answer. Here a relative XDG_DATA_HOME is passed over in favour of HOME, just as an
  // unset one is below.
  files::setDataDir({});
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(files::dataDir(), dir_ / "home" / ".local" / "share" / "petloom");

  files::setDataDir({});
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(files::dataDir(), dir_ / "home" / ".local" / "share" / "petloom");
  EXPECT_TRUE(fs::is_directory(files::dataDir()));
}

TEST_F(DataDir, UncreatableFolderFallsBackToTempWithAnError) {
  spit(dir_ / "plain-file", "x");
  files::setDataDir(dir_ / "plain-file" / "data");
  LogCapture capture;
  const fs::path got = files::dataDir();
  EXPECT_NE(got, dir_ / "plain-file" / "data");
  EXPECT_TRUE(fs::is_directory(got));
  // The fallback must sit directly in the system's temporary folder, which also shows that it is
  // not the test's own folder or something inside it.
  EXPECT_EQ(got.parent_path(), fs::temp_directory_path());
  EXPECT_TRUE(capture.contains(LogLevel::Error, "plain-file"));
}

// ---- JSON --------------------------------------------------------------------------

using JsonFiles = TempDirTest;

TEST(JsonHelpers, DumpIsCompactAndKeepsKeyOrder) {
  Json pet;
  pet["currentLevelPet"] = 2;
  pet["isPetUnlock"] = true;
  pet["currentFoodHave"] = Json::array();
  pet["eggOpenTime"] = "";
  // The keys were added out of alphabetical order on purpose: sorting would move "currentFoodHave"
  // to the front, so the match shows that insertion order is kept.
  EXPECT_EQ(dumpJson(pet), R"({"currentLevelPet":2,"isPetUnlock":true,"currentFoodHave":[],"eggOpenTime":""})");
}

TEST(JsonHelpers, MalformedTextIsReportedWithItsSource) {
  LogCapture capture;
  EXPECT_EQ(parseJson("{\"a\":", "PetData/Pets2"), std::nullopt);
  EXPECT_EQ(parseJson("", "empty.json"), std::nullopt);
  ASSERT_EQ(capture.warnings().size(), 2u);
  // Calling rfind with position 0 can match only at the start, so this checks that the warning
  // begins with the source name.
  EXPECT_EQ(capture.warnings()[0].rfind("PetData/Pets2: invalid JSON: ", 0), 0u) << capture.warnings()[0];
  EXPECT_EQ(capture.warnings()[1].rfind("empty.json: invalid JSON: ", 0), 0u);
  EXPECT_EQ(parseJson("[1,2]", "ok")->size(), 2u);
}

TEST_F(JsonFiles, FileRoundTripAndFailures) {
  const fs::path file = dir_ / "BADGES";
  LogCapture capture;
  EXPECT_EQ(readJsonFile(file), std::nullopt);
  EXPECT_TRUE(capture.lines().empty());  // a missing file is not an error

  // The outer braces hold one pair that starts with a string, so the value becomes an object with
  // the key "data" and not a nested array, as the file text below confirms.
  Json badges = {{"data", {1, 0, 0}}};
  ASSERT_TRUE(writeJsonFile(file, badges));
  EXPECT_EQ(slurp(file), R"({"data":[1,0,0]})");
  EXPECT_EQ(readJsonFile(file), badges);

  // Replaces the good file with broken text. The result is again nullopt, but unlike the missing
  // file it must leave a warning that starts from the file's path.
  spit(file, "{not json");
  EXPECT_EQ(readJsonFile(file), std::nullopt);
  EXPECT_TRUE(capture.contains(LogLevel::Warn, file.string() + ": invalid JSON"));
}

}  // namespace
