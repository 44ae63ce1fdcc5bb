#include "engine/storage/backend/sqlite_rows.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <system_error>

#include "engine/log/log.h"

namespace engine::sqlite_rows {
namespace fs = std::filesystem;
namespace {

// "file:" URI of a path, with every byte a URI could read as syntax escaped.
std::string fileUri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?" + query;
}

bool isDamageCode(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

}  // namespace

std::string Damage::text() const {
  if (!hasNumber) return what;
  return what[0] == ',' ? fmt::format("{}{}", number, what) : fmt::format("{} {}", what, number);
}

// Reads the row the statement stands on (type in column `col`, value in `col + 1`).
// A row whose columns do not hold what its type says is damaged: nullopt and what it holds.
std::optional<Prefs::Value> decodeRow(sqlite3_stmt* st, int col, Damage& damage) {
  if (sqlite3_column_type(st, col) != SQLITE_INTEGER) {
    damage = {"a type that is not a number"};
    return std::nullopt;
  }
  const int type = sqlite3_column_int(st, col);
  const int stored = sqlite3_column_type(st, col + 1);
  if (type == kTypeInt) {
    if (stored != SQLITE_INTEGER) {
      damage = {stored == SQLITE_TEXT    ? "text where an integer belongs"
                : stored == SQLITE_FLOAT ? "a real number where an integer belongs"
                                         : "a blob where an integer belongs"};
      return std::nullopt;
    }
    const sqlite3_int64 v = sqlite3_column_int64(st, col + 1);
    if (v < INT_MIN || v > INT_MAX) {
      damage = {", outside the integer range", static_cast<long long>(v), true};
      return std::nullopt;
    }
    return Prefs::Value(static_cast<int>(v));
  }
  if (type == kTypeText) {
    if (stored != SQLITE_TEXT) {
      damage = {"a value that is not text where text belongs"};
      return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col + 1));
    const int len = sqlite3_column_bytes(st, col + 1);
    return Prefs::Value(std::string(text ? text : "", static_cast<size_t>(len)));
  }
  damage = {"unknown value type", type, true};
  return std::nullopt;
}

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

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

// Opens the file read-only and reads every row it can. With no journal beside it, a
// file in a folder that cannot be written is opened as immutable (nothing to replay).
ReadResult readWithoutWriting(const fs::path& file) {
  ReadResult out{ReadResult::Kind::Unreadable, {}, {}};
  std::error_code ec;
  const auto walSize = fs::file_size(withSuffix(file, "-wal"), ec);
  const bool noJournal = ec || walSize == 0;
  for (const char* query : {"mode=ro", "immutable=1"}) {
    if (query[0] == 'i' && !noJournal) break;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      if (!queryText(db, "PRAGMA quick_check", check)) rc = sqlite3_extended_errcode(db);
    }
    if (rc != SQLITE_OK) {
      const bool damaged = isDamageCode(rc);
      out = {damaged ? ReadResult::Kind::Damaged : ReadResult::Kind::Unreadable, {},
             db ? sqlite3_errmsg(db) : "out of memory"};
      sqlite3_close_v2(db);
      if (damaged) return out;
      continue;
    }
    out.kind = check == "ok" ? ReadResult::Kind::Intact : ReadResult::Kind::Damaged;
    if (check != "ok") out.why = "integrity check: " + check;
    // A store that never had a write has no table yet: nothing to read. Past damage
    // the scan stops, so a second scan from the other end picks up the rows after it.
    for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key",
                            "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) break;
      int step;
      while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!key || out.rows.count(std::string_view(key))) continue;
        Damage damage;
        if (auto value = decodeRow(st, 1, damage))
          out.rows.emplace(key, std::move(*value));
        else
          Log::warnf("prefs: key '{}' holds {} in '{}': damaged, using the default", key, damage.text(),
                     file.string());
      }
      sqlite3_finalize(st);
      if (step == SQLITE_DONE) break;
      if (out.kind == ReadResult::Kind::Intact) {
        out.kind = ReadResult::Kind::Damaged;
        out.why = std::string("reading rows: ") + sqlite3_errmsg(db);
      }
    }
    sqlite3_close_v2(db);
    return out;
  }
  return out;
}

}  // namespace engine::sqlite_rows
