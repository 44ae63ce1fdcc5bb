#pragma once
// A look at a preference file from outside the process that writes it, for tools that
// check what a killed game left behind: the file is opened read-only (nothing is
// written, checkpointed or recovered into it), its full integrity check is run, and
// every row that reads is returned with the count of rows that do not.
// Call it only once the writer is gone: it takes no lock of the data folder.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/storage/prefs.h"

namespace engine {

struct StoreInspection {
  bool opened = false;    // false: no such file, or SQLite could not open it (see why)
  std::string integrity;  // the first line of PRAGMA integrity_check: "ok" when intact
  std::map<std::string, Prefs::Value, std::less<>> rows;
  int damagedRows = 0;  // rows whose value does not read as its type says
  std::string why;      // what went wrong when not opened, or a read that stopped early
  bool intact() const { return opened && integrity == "ok" && damagedRows == 0 && why.empty(); }
};

StoreInspection inspectStoreFile(const std::filesystem::path& file);

}  // namespace engine
