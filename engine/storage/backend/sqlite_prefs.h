#pragma once
// Preference store kept in one SQLite file (WAL journal, synchronous NORMAL):
// every write is its own committed transaction, so it survives a killed process.
#include <filesystem>
#include <memory>

#include "engine/storage/prefs.h"

namespace engine {

// Opens or creates the store at `file` (its folder is created when missing).
// A file that is corrupt or unreadable is renamed to "<file>.corrupt-<n>" (first free n),
// a warning is logged and a fresh store is started. If no store can be opened at all,
// an error is logged and a memory store is returned. Never throws.
std::unique_ptr<Prefs> openSqlitePrefs(const std::filesystem::path& file);

}  // namespace engine
