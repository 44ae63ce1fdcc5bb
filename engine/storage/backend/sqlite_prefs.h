#pragma once
// Preference store kept in one SQLite file, WAL journal with synchronous=NORMAL:
// every write is its own committed transaction, so it survives a killed process; a
// durable write (prefs.h) commits with synchronous=FULL, so its commit syncs the
// journal before it returns and survives a power cut too. The journal is copied into
// the file by SQLite's automatic checkpoint (every 1000 pages) and when the store closes.
// Every value is read into memory once, when the store opens: reads never touch the
// file (integer reads allocate nothing), which is sound because the folder lock (folder_lock.h)
// makes this process the file's only writer. Writes update memory and commit at once.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/storage/prefs.h"

namespace engine {

// Opens or creates the store at `file` (its folder is created when missing). Never throws.
// - A file that opens and passes its integrity check is used as it is.
// - A file that reads fine but cannot be written (full disk, read-only file, folder or
//   mount) is used read-only: everything stored reads back, writes last for this
//   session only, and one error says progress cannot be saved right now.
// - A damaged file (not a database, or its integrity check fails) is kept as
//   "<file>.corrupt-<n>" (first free n) and replaced by a fresh store holding every
//   value that could still be read from it, with one warning. The damaged file keeps
//   its name until the fresh store is complete, so a start never finds neither.
// - When no file can be made at all, the store is read-only and empty, with an error
//   saying preferences will not be kept.
// - When the rows cannot all be read at open, the store keeps what it read and is
//   read-only for the session (one error), so nothing it missed is overwritten.
// - A write that fails mid-session keeps the new value in memory (it is what the
//   player sees from then on) and turns the store read-only with one error; the file
//   keeps what it had.
std::unique_ptr<Prefs> openSqlitePrefs(const std::filesystem::path& file);

// Test hook: returning true for a step makes it fail as a full disk, a read-only
// folder or a failing disk would. Pass an empty function to remove it.
enum class SqliteStep { OpenWritable, Load, Write };
void setSqliteFailureHook(std::function<bool(SqliteStep)> hook);

}  // namespace engine
