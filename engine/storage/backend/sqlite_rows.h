#pragma once
// Reading the preference rows of a SQLite store file: one row's value (or what makes
// it damaged), and a whole file read without writing to it, for a store that cannot
// be written and for what can still be saved from a damaged one.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/prefs.h"

namespace engine::sqlite_rows {

// Value types in the `type` column.
constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

using Rows = std::map<std::string, Prefs::Value, std::less<>>;

// What a damaged row holds instead of its value, described without allocating (a
// damaged key can be read every frame; only the first read formats the warning).
struct Damage {
  const char* what = "";
  long long number = 0;  // the out-of-range integer or unknown type, when there is one
  bool hasNumber = false;
  // Tells one damaged content from another, for reporting each once.
  std::uint64_t fingerprint() const {
    return std::hash<std::string_view>{}(what) ^ static_cast<std::uint64_t>(number);
  }
  // "<number>, outside ..." when `what` starts with a comma, else "<what> <number>".
  std::string text() const;
};

// Reads the row the statement stands on (type in column `col`, value in `col + 1`).
// A row whose columns do not hold what its type says is damaged: nullopt and what it holds.
std::optional<Prefs::Value> decodeRow(sqlite3_stmt* st, int col, Damage& damage);

// Runs one statement and returns the first column of its first row (or "").
bool queryText(sqlite3* db, const char* sql, std::string& out);

// "<file><suffix>", e.g. the journal "<file>-wal".
std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix);

// What reading a file without writing to it found.
struct ReadResult {
  enum class Kind { Intact, Damaged, Unreadable } kind;
  Rows rows;        // every row that could be read, damaged files included
  std::string why;  // for Damaged and Unreadable
};

// Opens the file read-only and reads every row it can. With no journal beside it, a
// file in a folder that cannot be written is opened as immutable (nothing to replay).
ReadResult readWithoutWriting(const std::filesystem::path& file);

}  // namespace engine::sqlite_rows
