#include "engine/storage/backend/sqlite_prefs.h"

#include <sqlite3.h>

#include <climits>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/memory_prefs.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Value types in the `type` column.
constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

class SqlitePrefs final : public Prefs {
 public:
  SqlitePrefs(sqlite3* db, sqlite3_stmt* select, sqlite3_stmt* upsert, fs::path file)
      : db_(db), select_(select), upsert_(upsert), file_(std::move(file)) {}
  ~SqlitePrefs() override {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
  }

 protected:
  std::optional<Value> load(std::string_view key) override {
    std::optional<Value> out;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
      const int type = sqlite3_column_int(select_, 0);
      if (type == kTypeInt) {
        const sqlite3_int64 v = sqlite3_column_int64(select_, 1);
        if (v >= INT_MIN && v <= INT_MAX)
          out = Value(static_cast<int>(v));
        else
          Log::warnf("prefs: key '{}' holds {} in '{}', outside the integer range; ignored", key,
                     static_cast<long long>(v), file_.string());
      } else if (type == kTypeText) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        const int len = sqlite3_column_bytes(select_, 1);
        out = Value(std::string(text ? text : "", static_cast<size_t>(len)));
      } else {
        Log::warnf("prefs: key '{}' has unknown value type {} in '{}'; ignored", key, type, file_.string());
      }
    } else if (rc != SQLITE_DONE) {
      Log::errorf("prefs: reading key '{}' from '{}' failed: {}", key, file_.string(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return out;
  }

  void store(std::string_view key, const Value& value) override {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, kTypeInt);
      sqlite3_bind_int(upsert_, 3, *i);
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_int(upsert_, 2, kTypeText);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE)
      Log::errorf("prefs: writing key '{}' to '{}' failed: {}", key, file_.string(), sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* select_;
  sqlite3_stmt* upsert_;
  fs::path file_;
};

// Runs one statement and returns the first column of its first row (or "").
bool queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  int rc = sqlite3_step(st);
  out.clear();
  if (rc == SQLITE_ROW) {
    if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) out = t;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Opens and checks the file; on failure closes everything and says why.
std::unique_ptr<Prefs> tryOpen(const fs::path& file, std::string& why) {
  sqlite3* db = nullptr;
  auto failed = [&](std::string what) -> std::unique_ptr<Prefs> {
    why = what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return failed("open");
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
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  if (sqlite3_prepare_v3(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                         &select, nullptr) != SQLITE_OK)
    return failed("prepare read");
  if (sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                         SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
    sqlite3_finalize(select);
    return failed("prepare write");
  }
  return std::make_unique<SqlitePrefs>(db, select, upsert, file);
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

// Renames the file (and its journal side files) to the first free "<file>.corrupt-<n>".
bool moveAside(const fs::path& file, fs::path& movedTo) {
  int n = 1;
  while (files::exists(withSuffix(file, ".corrupt-" + std::to_string(n)))) ++n;
  const std::string tag = ".corrupt-" + std::to_string(n);
  movedTo = withSuffix(file, tag);
  std::error_code ec;
  fs::rename(file, movedTo, ec);
  if (ec) return false;
  for (const char* side : {"-wal", "-shm"}) {
    fs::path sideFile = withSuffix(file, side);
    if (files::exists(sideFile)) fs::rename(sideFile, withSuffix(movedTo, side), ec);
  }
  return true;
}

}  // namespace

std::unique_ptr<Prefs> openSqlitePrefs(const fs::path& file) {
  try {
    if (file.has_parent_path() && !files::exists(file.parent_path())) files::createDirectories(file.parent_path());
    std::string why;
    if (auto store = tryOpen(file, why)) return store;

    if (files::exists(file)) {
      fs::path movedTo;
      if (moveAside(file, movedTo)) {
        Log::warnf("prefs: '{}' is unreadable ({}); moved it to '{}' and started a fresh store", file.string(),
                   why, movedTo.string());
        if (auto store = tryOpen(file, why)) return store;
      } else {
        Log::errorf("prefs: '{}' is unreadable ({}) and cannot be moved aside", file.string(), why);
      }
    }
    Log::errorf("prefs: cannot open '{}' ({}); preferences will not be kept", file.string(), why);
  } catch (const std::exception& e) {
    Log::errorf("prefs: cannot open '{}': {}; preferences will not be kept", file.string(), e.what());
  }
  return makeMemoryPrefs();
}

}  // namespace engine
