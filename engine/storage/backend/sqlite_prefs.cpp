#include "engine/storage/backend/sqlite_prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/storage/backend/sqlite_memory.h"
#include "engine/storage/backend/sqlite_rows.h"
#include "engine/storage/files.h"
#include "engine/storage/save_refusals.h"

namespace engine {
namespace fs = std::filesystem;
using namespace sqlite_rows;
namespace {

// Before main, so it comes before any use of SQLite in the process (tests open raw
// connections of their own too).
[[maybe_unused]] const bool g_recycledMemory = sqlite_memory::install();

std::function<bool(SqliteStep)>& failureHook() {
  static std::function<bool(SqliteStep)> hook;
  return hook;
}

bool simulatedFailure(SqliteStep step) {
  auto& hook = failureHook();
  return hook && hook(step);
}

// Every value lives in memory from the open on: reads never reach SQLite (this process
// is the only writer of its data folder, see folder_lock.h), and every write is still
// committed to the file at once. When a write fails, memory keeps the value the player
// sees and the store turns read-only, saying so once.
class SqlitePrefs final : public Prefs {
 public:
  // A writable store on an open connection; loadAll() fills memory from it.
  SqlitePrefs(sqlite3* db, sqlite3_stmt* upsert, fs::path file) : db_(db), upsert_(upsert), file_(std::move(file)) {}
  // A read-only store: the values that could be read from `file`.
  SqlitePrefs(Rows values, fs::path file) : file_(std::move(file)), readOnly_(true), values_(std::move(values)) {}
  ~SqlitePrefs() override {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
  }

  bool readOnly() const override { return readOnly_; }

  // Writes every row in one transaction; false when any fails. Memory is not touched:
  // this runs before loadAll().
  bool importRows(const Rows& rows) {
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const auto& [key, value] : rows) ok = ok && upsert(key, value);
    if (sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    return ok;
  }

  bool empty() {
    std::string any;
    return queryText(db_, "SELECT 1 FROM prefs LIMIT 1", any) && any.empty();
  }

  // Reads every row into memory, once, when the store is opened. Damaged rows are
  // kept aside and reported when their key is first read. When the rows cannot all be
  // read, the store keeps what it read and stops writing, so a value it missed is
  // never overwritten by one computed from its default.
  void loadAll() {
    if (simulatedFailure(SqliteStep::Load)) {
      stopSaving("reading the stored values failed: the disk refused the read (simulated)");
      return;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!text) continue;
        std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        Damage damage;
        if (auto value = decodeRow(st, 1, damage))
          values_.insert_or_assign(std::move(key), std::move(*value));
        else
          damaged_.insert_or_assign(std::move(key), damage);
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) stopSaving(std::string("reading the stored values failed: ") + sqlite3_errmsg(db_));
    sqlite3_finalize(st);
  }

 protected:
  std::optional<Value> load(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    if (damaged_.empty()) return std::nullopt;
    if (auto it = damaged_.find(key); it != damaged_.end() && reportOnce(key, it->second.fingerprint()))
      Log::warnf("prefs: key '{}' holds {} in '{}': damaged, using the default", key, it->second.text(),
                 file_.string());
    return std::nullopt;
  }

  void store(std::string_view key, const Value& value) override {
    if (auto it = values_.find(key); it != values_.end())
      it->second = value;
    else
      values_.emplace(std::string(key), value);
    // The write replaces a damaged row.
    if (!damaged_.empty())
      if (auto it = damaged_.find(key); it != damaged_.end()) damaged_.erase(it);
    if (!readOnly_ && !upsert(key, value))
      stopSaving("writing key '" + std::string(key) + "' failed: " + sqlite3_errmsg(db_));
  }

  bool storeDurable(std::string_view key, const Value& value) override {
    const bool wasWriting = !readOnly_;
    if (wasWriting && !syncEveryCommit(true)) {
      store(key, value);  // still committed, only not synced
      return false;
    }
    store(key, value);
    if (wasWriting) syncEveryCommit(false);
    return wasWriting && !readOnly_;
  }

  bool storeTogetherDurable(std::span<const Write> writes) override {
    if (writes.empty()) return true;
    const bool synced = !readOnly_ && syncEveryCommit(true);
    const bool began = synced && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!readOnly_ && !began) stopSaving(std::string("starting a transaction failed: ") + sqlite3_errmsg(db_));
    // Inside the transaction a failed row turns the store read-only; the rows written
    // before it are rolled back with it, so the file never holds part of the set.
    for (const Write& w : writes) store(w.key, ValueOf(w));
    bool durable = began && !readOnly_;
    if (began && readOnly_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (durable && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      const std::string why = sqlite3_errmsg(db_);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      stopSaving("committing key '" + std::string(writes.front().key) + "' and the keys written with it failed: " +
                 why);
      durable = false;
    }
    if (synced) syncEveryCommit(false);
    return durable;
  }

 private:
  // With `on`, every commit syncs the write-ahead log before it returns, which makes it
  // (and every commit before it) survive a power cut: in WAL mode a synced log is
  // enough, the copy into the file can wait for the automatic checkpoint or the close.
  // Off again, commits only reach the log (they survive a killed process).
  bool syncEveryCommit(bool on) {
    if (sqlite3_exec(db_, on ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr) == SQLITE_OK)
      return true;
    if (on)
      Log::warnf("prefs: '{}' cannot sync its commits ({}); the next write is not yet safe against a power cut",
                 file_.string(), sqlite3_errmsg(db_));
    return false;
  }

  bool upsert(std::string_view key, const Value& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, kTypeInt);
      sqlite3_bind_int(upsert_, 3, *i);
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_int(upsert_, 2, kTypeText);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    const bool ok = !simulatedFailure(SqliteStep::Write) && sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
  }

  // From here on writes stay in memory; the file keeps what it had.
  void stopSaving(const std::string& why) {
    readOnly_ = true;
    saving::reportRefused(fmt::format(
        "prefs: progress cannot be saved right now: {} in '{}'; changes from now on last only until "
        "the game closes",
        why, file_.string()));
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  fs::path file_;
  bool readOnly_ = false;
  // What the player sees: every value read at open, with every write since.
  Rows values_;
  // Rows that did not hold what their type says, until their key is written.
  std::map<std::string, Damage, std::less<>> damaged_;
};

// Opens the file for reading and writing and checks it; on failure closes everything
// and says why.
std::unique_ptr<SqlitePrefs> tryOpenWritable(const fs::path& file, std::string& why) {
  sqlite3* db = nullptr;
  auto failed = [&](std::string what) -> std::unique_ptr<SqlitePrefs> {
    why = what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (simulatedFailure(SqliteStep::OpenWritable)) {
    why = "journal mode: the disk refused the write (simulated)";
    return nullptr;
  }
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return failed("open");
  if (sqlite3_db_readonly(db, "main") == 1) {
    why = "the file is read-only";
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  std::string result;
  if (!queryText(db, "PRAGMA journal_mode=WAL", result)) return failed("journal mode");
  if (result != "wal") {
    why = "journal mode is '" + result + "', not wal";
    sqlite3_close_v2(db);
    return nullptr;
  }
  if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed("synchronous");
  if (!queryText(db, "PRAGMA quick_check", result)) return failed("check");
  if (result != "ok") {
    why = "integrity check: " + result;
    sqlite3_close_v2(db);
    return nullptr;
  }
  if (sqlite3_exec(db,
                   "CREATE TABLE IF NOT EXISTS prefs ("
                   "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed("create table");
  sqlite3_stmt* upsert = nullptr;
  if (sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                         SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK)
    return failed("prepare write");
  return std::make_unique<SqlitePrefs>(db, upsert, file);
}


void removeStore(const fs::path& file) {
  std::error_code ec;
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(withSuffix(file, side), ec);
}

// Replaces a damaged store by a fresh one holding `rows`. The damaged file is linked
// to "<file>.corrupt-<n>" before the fresh one takes its name, so some store always
// answers to `file`. False (and nothing moved) when the fresh store cannot be made.
bool replaceDamaged(const fs::path& file, const Rows& rows, fs::path& keptAs, std::string& why) {
  const fs::path fresh = withSuffix(file, ".new");
  removeStore(fresh);
  {
    auto store = tryOpenWritable(fresh, why);
    if (!store || !store->importRows(rows)) {
      if (store) why = "copying the readable values failed";
      store.reset();
      removeStore(fresh);
      return false;
    }
  }  // closing checkpoints the fresh store into its file
  int n = 1;
  while (files::exists(withSuffix(file, ".corrupt-" + std::to_string(n)))) ++n;
  keptAs = withSuffix(file, ".corrupt-" + std::to_string(n));
  std::error_code ec;
  fs::create_hard_link(file, keptAs, ec);
  if (ec) fs::copy_file(file, keptAs, ec);
  if (ec) {
    why = "keeping a copy failed: " + ec.message();
    removeStore(fresh);
    return false;
  }
  // The journal belongs to the damaged file: it goes with it, never next to the fresh one.
  if (files::exists(withSuffix(file, "-wal"))) {
    fs::rename(withSuffix(file, "-wal"), withSuffix(keptAs, "-wal"), ec);
    if (ec) {
      why = "moving its journal failed: " + ec.message();
      fs::remove(keptAs, ec);
      removeStore(fresh);
      return false;
    }
  }
  fs::remove(withSuffix(file, "-shm"), ec);
  fs::rename(fresh, file, ec);
  if (ec) {
    why = "putting the fresh store in place failed: " + ec.message();
    return false;
  }
  return true;
}

std::unique_ptr<Prefs> readOnlyStore(Rows rows, const fs::path& file) {
  return std::make_unique<SqlitePrefs>(std::move(rows), file);
}

}  // namespace

void setSqliteFailureHook(std::function<bool(SqliteStep)> hook) { failureHook() = std::move(hook); }

namespace {

// An empty store next to a kept "<file>.corrupt-<n>" that reads as whole (set aside by
// an older build on a full disk or read-only folder) gets that copy's values back:
// the newest whole copy with values wins. The copies themselves are left as they are.
void restoreFromKeptCopy(SqlitePrefs& store, const fs::path& file) {
  int newest = 0;
  while (files::exists(withSuffix(file, ".corrupt-" + std::to_string(newest + 1)))) ++newest;
  for (int n = newest; n >= 1; --n) {
    const fs::path kept = withSuffix(file, ".corrupt-" + std::to_string(n));
    ReadResult read = readWithoutWriting(kept);
    if (read.kind != ReadResult::Kind::Intact || read.rows.empty()) continue;
    if (store.importRows(read.rows))
      Log::warnf("prefs: '{}' was empty; restored {} values from the whole copy '{}'", file.string(),
                 read.rows.size(), kept.string());
    return;
  }
}

std::unique_ptr<Prefs> openStore(const fs::path& file) {
  if (file.has_parent_path() && !files::exists(file.parent_path())) files::createDirectories(file.parent_path());
  std::string why;
  if (auto store = tryOpenWritable(file, why)) {
    if (store->empty()) restoreFromKeptCopy(*store, file);
    store->loadAll();
    return store;
  }

  if (!files::exists(file)) {
    saving::reportRefused(fmt::format(
        "prefs: progress cannot be saved right now: cannot create '{}' ({}); preferences will not be kept",
        file.string(), why));
    return readOnlyStore({}, file);
  }
  ReadResult read = readWithoutWriting(file);
  switch (read.kind) {
    case ReadResult::Kind::Intact:
      saving::reportRefused(fmt::format(
          "prefs: progress cannot be saved right now: '{}' reads fine but cannot be written ({}); "
          "playing on with what is stored",
          file.string(), why));
      return readOnlyStore(std::move(read.rows), file);
    case ReadResult::Kind::Unreadable:
      saving::reportRefused(fmt::format(
          "prefs: progress cannot be saved right now: cannot read '{}' ({}); left it as it is, "
          "preferences will not be kept",
          file.string(), read.why));
      return readOnlyStore({}, file);
    case ReadResult::Kind::Damaged:
      break;
  }
  fs::path keptAs;
  std::string replaceWhy;
  if (replaceDamaged(file, read.rows, keptAs, replaceWhy)) {
    Log::warnf("prefs: '{}' is damaged ({}); moved it to '{}' and started a fresh store with the {} values "
               "that could still be read",
               file.string(), read.why, keptAs.string(), read.rows.size());
    if (auto store = tryOpenWritable(file, why)) {
      store->loadAll();
      return store;
    }
  } else {
    why = replaceWhy;
  }
  saving::reportRefused(fmt::format(
      "prefs: progress cannot be saved right now: '{}' is damaged ({}) and cannot be replaced ({}); "
      "preferences will not be kept",
      file.string(), read.why, why));
  return readOnlyStore(std::move(read.rows), file);
}

}  // namespace

std::unique_ptr<Prefs> openSqlitePrefs(const fs::path& file) {
  try {
    return openStore(file);
  } catch (const std::exception& e) {
    saving::reportRefused(fmt::format(
        "prefs: progress cannot be saved right now: cannot open '{}' ({}); preferences will not be kept",
        file.string(), e.what()));
  }
  return readOnlyStore({}, file);
}

}  // namespace engine
