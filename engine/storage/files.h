#pragma once
// The game's private data directory and whole-file reads and writes.
// Every write is atomic: a reader sees the old content or the new, never a mix,
// and a failed write leaves the old file whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// $XDG_DATA_HOME/petloom, else ~/.local/share/petloom, or the folder given to
// setDataDir. Created on first use; when it cannot be used, an error is logged and
// "petloom-<uid>" under the system temp directory is used instead, only when it is
// our own folder that no one else can write (never through a link); otherwise a new
// private folder there. Empty when no folder at all can be made.
const std::filesystem::path& dataDir();
// Overrides the data directory (--data-dir, tests); an empty path restores the default.
// Forgets the refused saves of the folder before (save_refusals.h).
void setDataDir(const std::filesystem::path& dir);
// Changes with every setDataDir: whoever keeps paths inside the data folder knows
// when to work them out again.
unsigned dataDirGeneration();

bool exists(const std::filesystem::path& path);
// True when the folder exists afterwards; logs on failure.
bool createDirectories(const std::filesystem::path& dir);
// The whole file; nullopt when missing (silently) or unreadable (logged).
std::optional<std::string> readAll(const std::filesystem::path& file);
// Temp file in the same folder, write, flush, fsync, rename over `file`, fsync the
// folder (atomic_file.h, which a file written often keeps). The folder must exist.
// False and a logged error on any failure.
bool writeAll(const std::filesystem::path& file, std::string_view content);
// True when the file is gone afterwards (also when it never existed).
bool remove(const std::filesystem::path& file);

// Test hook: called before each step of writeAll; returning true makes that step
// fail as if the system had refused it. Pass an empty function to remove it.
enum class WriteStep { Create, Write, Sync, Rename };
void setWriteFailureHook(std::function<bool(WriteStep)> hook);

// A whole file of at most `maxBytes`, for records whose size has a sane limit.
// Missing: not there (silently). TooLarge: longer than `maxBytes` (nothing of it is
// read; `size` says how long it is). Failed: it could not be read (logged).
enum class BoundedRead { Ok, Missing, TooLarge, Failed };
struct BoundedText {
  BoundedRead status = BoundedRead::Missing;
  std::string text;        // the content when Ok
  std::uint64_t size = 0;  // the length found, also when TooLarge
};
BoundedText readAtMost(const std::filesystem::path& file, std::size_t maxBytes);
// The same into `text`, whose room is reused: once it has held the file, reading it
// again allocates nothing. `size` is as in BoundedText; `text` is empty unless Ok.
BoundedRead readAtMostInto(const char* file, std::size_t maxBytes, std::string& text, std::uint64_t& size);

}  // namespace engine::files
