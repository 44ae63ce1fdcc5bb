#pragma once
// Temporary files a killed process left behind. A write (atomic_file.h) goes through a
// hidden ".<name>.tmp-<pid>-<n>" beside its file; a process killed between creating it
// and the rename leaves it there for good. At start, while this process holds the
// folder lock (folder_lock.h) so no other copy of the game is writing, these are removed
// from the data folder and from each folder directly inside it.
//
// Only names of exactly that form are touched: a dot, a name of at least one character,
// ".tmp-", the decimal pid, "-", the decimal counter, nothing after. Only regular files
// are removed; links are never followed (a linked folder is not entered, a link with a
// matching name is left), and nothing deeper than one folder down is looked at.
#include <filesystem>
#include <string_view>

namespace engine::files {

// True for a name of the temporary files' form.
bool isLeftoverTempName(std::string_view name);
// Removes them; returns how many were removed. Failures are logged, never thrown.
int removeLeftoverTemps(const std::filesystem::path& dataFolder);

}  // namespace engine::files
