/*
 * Reads a preference database through a read-only connection and gathers the findings in a
 * StoreInspection. A failed open or integrity query ends the look with a reason in why, while a
 * row that does not decode is counted and reading goes on.
 */
#include "engine/storage/backend/sqlite_inspect.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/storage/backend/sqlite_rows.h"

namespace engine {

StoreInspection inspectStoreFile(const std::filesystem::path& file) {
  StoreInspection out;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    out.why = "no file";
    return out;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out.why = db ? sqlite3_errmsg(db) : "out of memory";
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return out;
  }
  out.opened = true;
  sqlite3_busy_timeout(db, 2000);
  if (!sqlite_rows::queryText(db, "PRAGMA integrity_check", out.integrity)) {
    out.why = std::string("integrity check: ") + sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  // A store that never had a write has no table yet: nothing to read, nothing wrong.
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite_rows::Damage damage;
      auto value = sqlite_rows::decodeRow(st, 1, damage);
      if (!key || !value) {
        ++out.damagedRows;
        continue;
      }
      out.rows.emplace(key, std::move(*value));
    }
    // The loop ends on any code but a row, and only SQLITE_DONE means the whole table was read;
    // rows gathered before an error are kept.
    if (rc != SQLITE_DONE) out.why = std::string("reading rows: ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return out;
}

}  // namespace engine
