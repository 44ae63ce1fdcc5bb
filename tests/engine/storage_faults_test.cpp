// The store and the data folder under everyday faults: a disk that refuses writes,
// a damaged file, rows that do not hold their type, a second copy of the game, and
// folders that cannot be used or were planted by someone else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/save_refusals.h"

namespace fs = std::filesystem;
#include "tests/support/saved_environment.h"
#include "tests/support/file_text.h"

using namespace engine;

namespace {

// Puts the SQLite store, the save files, the folder lock and the choice of data folder through
// failures and checks what is kept, what is reported and what the session still sees. Most store
// tests follow one path: write values and close, set a failure hook or damage the file, open again
// and look at the values and the captured log, then remove the fault and open once more to see
// what the disk really holds. The hooks and the refusal state belong to the whole process, so the
// fixture resets them around each test. Helpers here edit the database behind the store's back or
// copy it as a crash would leave it.
void rawExec(const fs::path& db, const std::string& sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(raw);
}

// What a power cut keeps at worst once a durable write has returned: the file, and its
// journal only as far as it had been synced then (`syncedJournalBytes`, its size at that
// moment); later commits, never synced, are gone.
void copyAsAfterPowerCut(const fs::path& db, std::uintmax_t syncedJournalBytes, const fs::path& copy) {
  // The copy is taken while the store is still open, because closing it could move the journal
  // into the file. The -shm file is left out: SQLite rebuilds that index from the journal when the
  // copy is opened.
  fs::copy_file(db, copy);
  const std::string journal = slurp(fs::path(db.string() + "-wal"));
  ASSERT_GE(journal.size(), syncedJournalBytes);
  spit(fs::path(copy.string() + "-wal"), journal.substr(0, syncedJournalBytes));
}

// Size of the write-ahead journal next to db, or 0 when there is none. The error code has to be
// looked at, since file_size returns the largest possible number on failure.
std::uintmax_t journalBytes(const fs::path& db) {
  std::error_code ec;
  const std::uintmax_t n = fs::file_size(fs::path(db.string() + "-wal"), ec);
  return ec ? 0 : n;
}

// Names of the files in dir that were set aside as damaged, such as prefs.sqlite.corrupt-1, in no
// particular order.
std::vector<std::string> corruptCopies(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().filename());
  return out;
}

class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("petloom-faulttest-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    db_ = dir_ / "prefs.sqlite";
    // Only the first refusal of a session is logged as an error. Without this reset, one left over
    // from an earlier test would silence the error that the next test expects.
    saving::resetRefusals();
  }
  void TearDown() override {
    // The hooks go first, so that nothing in the cleanup or in the next test runs into a made-up
    // failure.
    setSqliteFailureHook(nullptr);
    files::setWriteFailureHook(nullptr);
    saving::resetRefusals();
    // A test may have taken away the right to write in this folder, and remove_all would then
    // fail.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  // A store with progress in it, closed cleanly.
  void seedProgress() {
    // The store closes when this function returns, so the three values are in the database file
    // itself and tests may compare, move or damage that file alone.
    auto store = openSqlitePrefs(db_);
    store->setInt("level", 3);
    store->setInt("coin", 140);
    store->setString("IAP_TIME", "soon");
  }
  fs::path dir_;
  fs::path db_;
};

// ---- A store that cannot be written -----------------------------------------------

TEST_F(StoreFaults, UnwritableStoreKeepsProgressReadOnlyAndSaysSoOnce) {
  seedProgress();
  const std::string before = slurp(db_);
  // A hook that returns true makes that step fail. Here opening for writing is refused while
  // reading still works, so the store has to fall back to a read-only open.
  setSqliteFailureHook([](SqliteStep s) { return s == SqliteStep::OpenWritable; });
  {
    LogCapture capture;
    auto store = openSqlitePrefs(db_);
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->getInt("level", 0), 3);
    EXPECT_EQ(store->getInt("coin", 0), 140);
    EXPECT_EQ(store->getString("IAP_TIME", ""), "soon");
    // This session still sees its own changes; they are not saved.
    store->setInt("coin", 150);
    store->setInt("level", 4);
    EXPECT_EQ(store->getInt("coin", 0), 150);
    // Two changes were refused after the failed open, yet there is one error: the session reports
    // its first refusal and not every lost write.
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find("progress cannot be saved right now"), std::string::npos);
    EXPECT_TRUE(capture.warnings().empty());
  }
  EXPECT_TRUE(corruptCopies(dir_).empty());
  // Compared byte by byte, so even a change that left the values alone would be noticed.
  EXPECT_EQ(slurp(db_), before);

  // Once the disk takes writes again, the stored progress is all there and writable.
  setSqliteFailureHook(nullptr);
  auto store = openSqlitePrefs(db_);
  EXPECT_FALSE(store->readOnly());
  EXPECT_EQ(store->getInt("level", 0), 3);
  EXPECT_EQ(store->getInt("coin", 0), 140);
}

TEST_F(StoreFaults, UnwritableStoreStillReadsCommitsLeftInTheJournal) {
  // The store is opened only in the child, because an SQLite connection must not be carried across
  // a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = openSqlitePrefs(db_);
    store->setInt("level", 9);
    // SIGKILL runs no destructors, so the store is never closed and SQLite gets no chance to copy
    // the journal into the file.
    raise(SIGKILL);  // the commit stays in the journal, never copied into the file
    // Not reached after SIGKILL; it makes sure that the child can never run on into the rest of
    // the test program.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without a journal on disk the value would have to come from the file itself, and the test
  // would show nothing.
  ASSERT_TRUE(fs::exists(dir_ / "prefs.sqlite-wal"));
  setSqliteFailureHook([](SqliteStep s) { return s == SqliteStep::OpenWritable; });
  LogCapture capture;
  auto store = openSqlitePrefs(db_);
  EXPECT_TRUE(store->readOnly());
  EXPECT_EQ(store->getInt("level", 0), 9);
}

TEST_F(StoreFaults, ReadOnlyFolderKeepsProgress) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the failure hook covers this case";
  seedProgress();
  // The files can still be found and read, but no new file can be made beside them, and SQLite
  // needs that for its journal.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture capture;
  auto store = openSqlitePrefs(db_);
  EXPECT_TRUE(store->readOnly());
  EXPECT_EQ(store->getInt("level", 0), 3);
  EXPECT_TRUE(capture.contains(LogLevel::Error, "progress cannot be saved right now"));
  EXPECT_TRUE(corruptCopies(dir_).empty());
}

TEST_F(StoreFaults, WriteRefusedMidSessionIsReportedOnceAndNothingIsLost) {
  seedProgress();
  {
    auto store = openSqlitePrefs(db_);
    // This write goes through before the hook is set, so 200 is the value the file must still hold
    // at the end.
    store->setInt("coin", 200);
    setSqliteFailureHook([](SqliteStep s) { return s == SqliteStep::Write; });
    LogCapture capture;
    store->setInt("coin", 210);
    store->setInt("level", 5);
    // Durable tells the caller the truth about the disk: false, although the session itself sees
    // the value from now on.
    EXPECT_FALSE(store->setIntDurable("ADS_REMOVE", 1));
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->getInt("coin", 0), 210);
    EXPECT_EQ(store->getInt("ADS_REMOVE", 0), 1);
    EXPECT_EQ(store->getString("IAP_TIME", ""), "soon");
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find("progress cannot be saved right now"), std::string::npos);
  }
  setSqliteFailureHook(nullptr);
  auto store = openSqlitePrefs(db_);
  EXPECT_EQ(store->getInt("coin", 0), 200);
  EXPECT_EQ(store->getInt("level", 0), 3);
}

// A failed load must not look like an empty store. The session starts from defaults, but the store
// is read-only, so sums counted from 0 never reach the file.
TEST_F(StoreFaults, StoreWhoseValuesCannotBeReadAtOpenNeverOverwritesThem) {
  seedProgress();
  setSqliteFailureHook([](SqliteStep s) { return s == SqliteStep::Load; });
  {
    LogCapture capture;
    auto store = openSqlitePrefs(db_);
    EXPECT_TRUE(store->readOnly());
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find("progress cannot be saved right now"), std::string::npos);
    // Money picked up now counts from what could be read; it must not replace the stored 140.
    store->setInt("coin", store->getInt("coin", 0) + 5);
    EXPECT_EQ(store->getInt("coin", 0), 5);
  }
  setSqliteFailureHook(nullptr);
  auto store = openSqlitePrefs(db_);
  EXPECT_FALSE(store->readOnly());
  EXPECT_EQ(store->getInt("coin", 0), 140);
  EXPECT_EQ(store->getInt("level", 0), 3);
}

// Saving refused everywhere at once (a full disk): the store, the save files, a folder
// that cannot be made. The session gets one error, the callers' own lines about what
// was not saved are quiet after it, and every file keeps what it had.
TEST_F(StoreFaults, RefusedSavesAcrossTheSessionAreOneError) {
  seedProgress();
  const fs::path pets = dir_ / "PetData";
  ASSERT_TRUE(files::createDirectories(pets));
  ASSERT_TRUE(files::writeAll(pets / "Pets3", "{\"level\":2}"));
  // A plain file under the folder's name makes createDirectories fail without a hook.
  spit(dir_ / "BADGES", "a file where a folder should be");
  auto store = openSqlitePrefs(db_);
  ASSERT_FALSE(store->readOnly());
  ASSERT_FALSE(saving::refused());

  LogCapture capture;
  // No refusal has been noted yet, so this is logged as a warning. The same call after the
  // refusals below stays quiet, which is why the warning count is still 1 at the end.
  saving::noteUnsaved("nothing explains this one yet");
  EXPECT_EQ(capture.warnings().size(), 1u) << "a failure with no refusal behind it stays a warning";
  files::setWriteFailureHook([](files::WriteStep s) { return s == files::WriteStep::Write; });
  setSqliteFailureHook([](SqliteStep s) { return s == SqliteStep::Write; });
  // The first refusal of the session, so the single error names Pets3. Those that follow, from
  // Pets4, the BADGES folder and the store, add no line.
  EXPECT_FALSE(files::writeAll(pets / "Pets3", "{\"level\":3}"));
  EXPECT_TRUE(saving::refused());
  EXPECT_FALSE(files::writeAll(pets / "Pets4", "{\"level\":1}"));
  EXPECT_FALSE(files::createDirectories(dir_ / "BADGES"));
  store->setInt("level", 4);
  EXPECT_TRUE(store->readOnly());
  saving::noteUnsaved("pet 3 could not be saved");

  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("Pets3"), std::string::npos);
  EXPECT_NE(capture.errors()[0].find("progress cannot be saved right now"), std::string::npos);
  EXPECT_EQ(capture.warnings().size(), 1u);
  EXPECT_EQ(store->getInt("level", 0), 4) << "the session plays on with what it has";
  files::setWriteFailureHook(nullptr);
  setSqliteFailureHook(nullptr);
  // Closed before the files are looked at, so that anything the store might write while closing
  // would show in the checks.
  store.reset();
  EXPECT_EQ(slurp(pets / "Pets3"), "{\"level\":2}");
  // A refused write must not leave an empty or partial file under the final name.
  EXPECT_FALSE(fs::exists(pets / "Pets4"));
  EXPECT_EQ(slurp(dir_ / "BADGES"), "a file where a folder should be");
  EXPECT_EQ(openSqlitePrefs(db_)->getInt("level", 0), 3);
}

// ---- A damaged store ----------------------------------------------------------------

TEST_F(StoreFaults, DamagedStoreIsReplacedByOneHoldingWhatCouldBeRead) {
  {
    auto store = openSqlitePrefs(db_);
    store->setInt("level", 3);
    // 400 values of 100 characters take at least 40000 bytes, so the file spans many pages and its
    // end lies far from the first ones.
    for (int i = 0; i < 400; ++i) store->setString("filler_" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = slurp(db_);
  ASSERT_GT(bytes.size(), 16384u);
  // Overwrites the last 4096 bytes, which is one page at SQLite's default page size, and leaves
  // the header and the early pages as they were.
  for (size_t i = bytes.size() - 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  spit(db_, bytes);

  LogCapture capture;
  auto store = openSqlitePrefs(db_);
  EXPECT_FALSE(store->readOnly());
  EXPECT_TRUE(capture.contains(LogLevel::Warn, "moved it to '" + db_.string() + ".corrupt-1'"));
  // The copy set aside is the damaged file byte for byte, so nothing that might still be recovered
  // from it is lost.
  EXPECT_EQ(slurp(dir_ / "prefs.sqlite.corrupt-1"), bytes);
  // The level sits on a page that was not damaged: the fresh store still has it.
  EXPECT_EQ(store->getInt("level", 0), 3);
  store->setInt("coin", 5);
  // Closed first, so that the next open reads the value from disk and not from this session.
  store.reset();
  EXPECT_EQ(openSqlitePrefs(db_)->getInt("coin", 0), 5);
  // No half-built replacement may stay behind under this name.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite.new"));
}

TEST_F(StoreFaults, DamagedStoreStaysInPlaceWhenNoFreshOneCanBeMade) {
  const std::string garbage(4096, 'x');
  spit(db_, garbage);
  // The garbage has no SQLite header, so it counts as damaged, and with this hook no new store can
  // be opened either. Moving the file away would then leave nothing at all under its name.
  setSqliteFailureHook([](SqliteStep s) { return s == SqliteStep::OpenWritable; });
  LogCapture capture;
  auto store = openSqlitePrefs(db_);
  EXPECT_TRUE(store->readOnly());
  EXPECT_TRUE(capture.contains(LogLevel::Error, "cannot be replaced"));
  EXPECT_EQ(slurp(db_), garbage);
  EXPECT_TRUE(corruptCopies(dir_).empty());
}

TEST_F(StoreFaults, EmptyStoreGetsBackAWholeCopyThatWasSetAside) {
  // What an older build left after a full disk: the good file set aside, an empty one in its place.
  seedProgress();
  fs::rename(db_, dir_ / "prefs.sqlite.corrupt-1");
  // The copy with the higher number is no database, so the restore has to pass over it and take
  // corrupt-1. The 3 restored values are those from seedProgress.
  spit(dir_ / "prefs.sqlite.corrupt-2", std::string(4096, 'x'));  // a really damaged one, newer
  {
    LogCapture capture;
    auto store = openSqlitePrefs(db_);
    EXPECT_EQ(store->getInt("level", 0), 3);
    EXPECT_EQ(store->getInt("coin", 0), 140);
    EXPECT_TRUE(capture.contains(LogLevel::Warn, "restored 3 values from the whole copy '" + db_.string() +
                                                     ".corrupt-1'"));
    store->setInt("level", 4);
  }
  // A store with values of its own is never overwritten from a copy.
  LogCapture capture;
  // level is now 4 while the copy still holds 3, so a second restore would show both in the value
  // and in a new warning.
  EXPECT_EQ(openSqlitePrefs(db_)->getInt("level", 0), 4);
  EXPECT_TRUE(capture.warnings().empty());
}

// ---- Rows that do not hold their type -------------------------------------------------

TEST_F(StoreFaults, RowNotHoldingItsTypeIsDamagedForThatKeyAndWarnedOnce) {
  // SQLite stores a value of another type in a column without complaint, so the store has to check
  // each row itself. The first four cases spoil an integer row; the last marks an integer as type
  // 1 and reads it as text.
  struct Case {
    const char* name;
    const char* update;
  };
  const Case cases[] = {
      {"text", "UPDATE prefs SET value = 'five' WHERE key = 'level'"},
      {"blob", "UPDATE prefs SET value = x'0500' WHERE key = 'level'"},
      {"real", "UPDATE prefs SET value = 2.5 WHERE key = 'level'"},
      {"text type", "UPDATE prefs SET type = 'int' WHERE key = 'level'"},
      {"integer as text", "UPDATE prefs SET type = 1, value = 12 WHERE key = 'level'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new file, so the damage of the one before cannot add a second
    // warning.
    fs::remove(db_);
    openSqlitePrefs(db_)->setInt("level", 3);
    rawExec(db_, c.update);
    LogCapture capture;
    auto store = openSqlitePrefs(db_);
    const bool isInt = std::string(c.name) != "integer as text";
    if (isInt) {
      EXPECT_EQ(store->getInt("level", 7), 7);
      // Read a second time on purpose: the default comes back again, but the warning count below
      // must stay at 1.
      EXPECT_EQ(store->getInt("level", 7), 7);
    } else {
      EXPECT_EQ(store->getString("level", "none"), "none");
      EXPECT_EQ(store->getString("level", "none"), "none");
    }
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("key 'level'"), std::string::npos) << capture.warnings()[0];
    EXPECT_NE(capture.warnings()[0].find("damaged"), std::string::npos) << capture.warnings()[0];
    // Writing the key replaces the damaged row.
    store->setInt("level", 4);
    EXPECT_EQ(store->getInt("level", 0), 4);
  }
}

// ---- Durable writes -----------------------------------------------------------------

TEST_F(StoreFaults, DurableWriteSurvivesAPowerCutWithTheSyncedJournal) {
  auto store = openSqlitePrefs(db_);
  store->setInt("coin", 10);
  ASSERT_TRUE(store->setIntDurable("ADS_REMOVE", 1));
  // Taken straight after the durable write: whatever lies below this size is what that write
  // promised to keep.
  const std::uintmax_t synced = journalBytes(db_);
  store->setInt("level", 2);
  // If the journal had not grown, the copy would hold the ordinary write too and the check for a
  // missing level could not pass.
  ASSERT_GT(journalBytes(db_), synced) << "the ordinary write went to the journal after the synced part";
  const fs::path copy = dir_ / "copy.sqlite";
  copyAsAfterPowerCut(db_, synced, copy);
  auto kept = openSqlitePrefs(copy);
  EXPECT_EQ(kept->getInt("ADS_REMOVE", 0), 1);
  // The journal is kept from its start up to the durable write, so a commit made before that write
  // is kept along with it.
  EXPECT_EQ(kept->getInt("coin", 0), 10);  // earlier writes go with it
  EXPECT_EQ(kept->getInt("level", 0), 0);  // an ordinary write may still be only in the journal
  EXPECT_EQ(store->getInt("level", 0), 2);
}

TEST_F(StoreFaults, KeysWrittenTogetherAreInTheFileTogetherOrNotAtAll) {
  seedProgress();
  const Prefs::IntWrite claim[] = {{"coin", 440}, {"DAILY_MISSION_CLAIMED_3", 1}};
  {
    auto store = openSqlitePrefs(db_);
    // The second row is refused: the first, already written inside the set, goes too.
    int rows = 0;
    // Only Write steps are counted, since && skips the increment for the others. The first row
    // passes, the second is refused, and the row for coin has to be rolled back: the file keeps
    // 140 while the session shows 440.
    setSqliteFailureHook([&rows](SqliteStep s) { return s == SqliteStep::Write && ++rows == 2; });
    LogCapture capture;
    EXPECT_FALSE(store->setIntsDurable(claim));
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->getInt("coin", 0), 440);  // this session still shows what was paid
  }
  setSqliteFailureHook(nullptr);
  {
    auto store = openSqlitePrefs(db_);
    EXPECT_EQ(store->getInt("coin", 0), 140);
    EXPECT_EQ(store->getInt("DAILY_MISSION_CLAIMED_3", 0), 0);
    ASSERT_TRUE(store->setIntsDurable(claim));
    // A power cut right after it: both are there.
    copyAsAfterPowerCut(db_, journalBytes(db_), dir_ / "copy.sqlite");
  }
  auto kept = openSqlitePrefs(dir_ / "copy.sqlite");
  // The copy was made while the store was open, so both values come from the journal as it stood
  // after the durable write.
  EXPECT_EQ(kept->getInt("coin", 0), 440);
  EXPECT_EQ(kept->getInt("DAILY_MISSION_CLAIMED_3", 0), 1);
}

// Texts and integers written together: a refused row at any place leaves the file with
// none of the set, a whole set survives a power cut.
TEST_F(StoreFaults, MixedSetIsStoredWholeOrNotAtAll) {
  const Prefs::Write open[] = {
      {"STORE_TX_PRODUCT_1", std::string_view("game.corvane.petloom.monsterpack")},
      {"STORE_TX_NEXT", 2},
      {"STORE_TX_STATE_1", 1}};
  // Refuses the first, second and third row in turn. The third is the hardest case, as two rows
  // are already written inside the set and must both go.
  for (int refused = 1; refused <= 3; ++refused) {
    SCOPED_TRACE("row refused: " + std::to_string(refused));
    saving::resetRefusals();  // a session of its own for each case
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      auto store = openSqlitePrefs(db_);
      int rows = 0;
      setSqliteFailureHook([&rows, refused](SqliteStep s) { return s == SqliteStep::Write && ++rows == refused; });
      LogCapture capture;
      EXPECT_FALSE(store->setDurable(open));
      EXPECT_TRUE(store->readOnly());
      // One error for the set, not one for each of its three rows.
      EXPECT_EQ(capture.errors().size(), 1u);
    }
    setSqliteFailureHook(nullptr);
    auto store = openSqlitePrefs(db_);
    // hasKey and not a getter, because a default value would hide the difference between an absent
    // row and one that holds it.
    EXPECT_FALSE(store->hasKey("STORE_TX_PRODUCT_1"));
    EXPECT_FALSE(store->hasKey("STORE_TX_NEXT"));
    EXPECT_FALSE(store->hasKey("STORE_TX_STATE_1"));
  }
  {
    auto store = openSqlitePrefs(db_);
    ASSERT_TRUE(store->setDurable(open));
    copyAsAfterPowerCut(db_, journalBytes(db_), dir_ / "copy.sqlite");
  }
  auto kept = openSqlitePrefs(dir_ / "copy.sqlite");
  EXPECT_EQ(kept->getString("STORE_TX_PRODUCT_1", ""), "game.corvane.petloom.monsterpack");
  EXPECT_EQ(kept->getInt("STORE_TX_NEXT", 0), 2);
  EXPECT_EQ(kept->getInt("STORE_TX_STATE_1", 0), 1);
}

// ---- One copy per data folder -----------------------------------------------------------

TEST_F(StoreFaults, SecondLockOnAFolderIsRefusedUntilTheFirstGoes) {
  {
    FolderLock first = FolderLock::tryLock(dir_);
    ASSERT_EQ(first.result(), FolderLock::Result::Held) << first.why();
    // Asked from the same process. POSIX record locks would let this through, since they belong to
    // a process, so the lock has to tell two holders apart within one.
    FolderLock second = FolderLock::tryLock(dir_);
    EXPECT_EQ(second.result(), FolderLock::Result::InUse);
    // Moving hands the lock over. The emptied first must not release it, which the InUse on the
    // next line shows.
    FolderLock moved = std::move(first);
    EXPECT_EQ(FolderLock::tryLock(dir_).result(), FolderLock::Result::InUse);
  }
  // moved and second are both gone by now; only with the real holder's end does the folder become
  // free.
  EXPECT_EQ(FolderLock::tryLock(dir_).result(), FolderLock::Result::Held);
}

TEST_F(StoreFaults, KilledHolderLeavesNoStaleLock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock lock = FolderLock::tryLock(dir_);
    // The child reports over the pipe once it has tried the lock, and the parent's read waits for
    // that byte. Without it the parent could ask before the child holds anything.
    const char held = lock.result() == FolderLock::Result::Held ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    // Keeps the lock until the parent kills the process, so no destructor gets to release it.
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(FolderLock::tryLock(dir_).result(), FolderLock::Result::InUse);
  kill(child, SIGKILL);
  int status = 0;
  // The system drops the lock when the process ends, so the child has to be waited for; trying
  // right after kill could still find the folder in use.
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(FolderLock::tryLock(dir_).result(), FolderLock::Result::Held);
}

TEST_F(StoreFaults, LockFileIsNeverFollowedThroughALink) {
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directories(dir_ / "data");
  spit(elsewhere, "theirs");
  // The lock's name is already taken by a link to a file elsewhere. Opening it through the link
  // could create, lock or change that other file, so the result is Unavailable and not InUse.
  fs::create_symlink(elsewhere, dir_ / "data" / "petloom.lock");
  FolderLock lock = FolderLock::tryLock(dir_ / "data");
  EXPECT_EQ(lock.result(), FolderLock::Result::Unavailable);
  EXPECT_EQ(slurp(elsewhere), "theirs");
}

// ---- Folders that cannot be used ------------------------------------------------------

class DataFolderFaults : public StoreFaults {
 protected:
  void SetUp() override {
    // The base comes first: it makes dir_ while TMPDIR still has its old value, and the folders
    // below are made inside dir_.
    StoreFaults::SetUp();
    env_.save({"XDG_DATA_HOME", "HOME", "TMPDIR"});
    // The fallback goes under a temp folder of this test's own.
    fs::create_directories(dir_ / "tmp");
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    // A folder whose path the system refuses to resolve: two links pointing at each other.
    fs::create_symlink(dir_ / "loop-b", dir_ / "loop-a");
    // Resolving either name goes round until the system gives up with an error, which also happens
    // when running as root, unlike a refusal by permissions.
    fs::create_symlink(dir_ / "loop-a", dir_ / "loop-b");
  }
  void TearDown() override {
    // The environment and the data folder setting are shared by the process, so both are put back
    // before the next test.
    env_.restore();
    files::setDataDir({});
    StoreFaults::TearDown();
  }
  // The fallback has a fixed name for each user, for example tmp/petloom-1000 for user id 1000, so
  // a later session finds the same folder again.
  fs::path fixedFallback() const { return dir_ / "tmp" / ("petloom-" + std::to_string(geteuid())); }
  SavedEnvironment env_;
};

// True only for a real folder that belongs to this user and is closed to all others. lstat looks
// at a link itself and so refuses it. The mask 077 covers the bits of group and others: 0700
// passes, 0755 leaves 055 and fails.
bool isPrivateFolder(const fs::path& dir) {
  struct stat st {};
  return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

TEST_F(DataFolderFaults, UnusableFolderFallsBackWithAMessageInsteadOfAborting) {
  struct Case {
    const char* name;
    std::function<void()> point;
  };
  const fs::path loop = dir_ / "loop-a" / "petloom";
  // The cases run in order and build on each other: the second clears the override so that
  // XDG_DATA_HOME counts, the third also unsets that variable so that HOME is reached.
  const Case cases[] = {
      {"override", [&] { files::setDataDir(loop); }},
      {"XDG_DATA_HOME", [&] {
         files::setDataDir({});
         setenv("XDG_DATA_HOME", (dir_ / "loop-a").c_str(), 1);
       }},
      {"HOME", [&] {
         files::setDataDir({});
         unsetenv("XDG_DATA_HOME");
         setenv("HOME", (dir_ / "loop-a").c_str(), 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.point();
    LogCapture capture;
    const fs::path got = files::dataDir();
    EXPECT_EQ(got, fixedFallback());
    EXPECT_TRUE(isPrivateFolder(got));
    // The text looked for ends at loop-a without a closing quote, so it fits all three cases,
    // whatever subfolder each one adds.
    EXPECT_TRUE(capture.contains(LogLevel::Error, "cannot use data folder '" + (dir_ / "loop-a").string()));
    // Reading below a path that cannot be resolved gives no value instead of throwing.
    EXPECT_EQ(files::readAll(dir_ / "loop-a" / "x"), std::nullopt);
  }
}

TEST_F(DataFolderFaults, PlantedFallbackIsNeverUsed) {
  const fs::path theirs = dir_ / "theirs";
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"link to another folder", [&] { fs::create_symlink(theirs, fixedFallback()); }},
      {"folder others can write", [&] {
         fs::create_directories(fixedFallback());
         fs::permissions(fixedFallback(), fs::perms::all);
       }},
      {"plain file", [&] { spit(fixedFallback(), "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a link itself and not what it points to, so what an earlier case planted
    // goes away without touching theirs.
    fs::remove_all(dir_ / "tmp");
    fs::create_directories(dir_ / "tmp");
    fs::remove_all(theirs);
    fs::create_directories(theirs);
    c.plant();
    spit(dir_ / "plain-file", "x");
    // A folder cannot be made below a plain file, so dataDir has to turn to the fallback, where
    // the planted entry waits.
    files::setDataDir(dir_ / "plain-file" / "petloom");
    LogCapture capture;
    const fs::path got = files::dataDir();
    EXPECT_NE(got, fixedFallback());
    // The replacement is another folder in the same temp folder, and it has to pass the same test
    // for being private.
    EXPECT_EQ(got.parent_path(), dir_ / "tmp");
    EXPECT_TRUE(isPrivateFolder(got));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "not using '" + fixedFallback().string()));
    // Nothing may have been written through the link into the other folder.
    EXPECT_TRUE(fs::is_empty(theirs));
  }
}

}  // namespace
