/*
 * Lists an open folder and unlinks the regular files whose names pass the check.
 * removeLeftoverTemps opens the data folder and hands the descriptor to sweep, which calls itself
 * for subfolders with `descend` off, so the recursion ends one level down. Entries are reached
 * relative to the open folder's descriptor; `where` only names the place in log lines.
 */
#include "engine/storage/leftover_temps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log/log.h"

namespace engine::files {
namespace {

constexpr std::string_view kTempMark = ".tmp-";

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Removes the leftovers directly in the open folder `dirFd` (which it closes); when
// `descend`, also in each real folder directly inside it.
int sweep(int dirFd, const std::string& where, bool descend) {
  // On success the stream takes over dirFd and closedir closes it; only the failure path closes it
  // by hand.
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    Log::warnf("files: cannot look for leftover temporary files in '{}': {}", where, std::strerror(errno));
    ::close(dirFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // An entry that vanished since it was listed is skipped here too.
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (!descend) continue;
      const int sub = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) removed += sweep(sub, where + "/" + e->d_name, false);
      continue;
    }
    if (!S_ISREG(st.st_mode) || !isLeftoverTempName(name)) continue;
    if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0)
      ++removed;
    else
      Log::warnf("files: cannot remove the leftover temporary file '{}/{}': {}", where, name, std::strerror(errno));
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

bool isLeftoverTempName(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return false;
  // The last mark counts: ".a.tmp-b.tmp-12-3" gives mark 8 and numbers "12-3". ".tmp-1-2" has its
  // mark at 0 and is refused.
  const std::size_t mark = name.rfind(kTempMark);
  // At least one character of the file's own name between the dot and the mark.
  if (mark == std::string_view::npos || mark < 2) return false;
  const std::string_view numbers = name.substr(mark + kTempMark.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos) return false;
  // Splitting at the first dash refuses "1-2-3", since "2-3" is not all digits; "12-" fails on its
  // empty half.
  return allDigits(numbers.substr(0, dash)) && allDigits(numbers.substr(dash + 1));
}

int removeLeftoverTemps(const std::filesystem::path& dataFolder) {
  const int fd = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT)
      Log::warnf("files: cannot look for leftover temporary files in '{}': {}", dataFolder.string(),
                 std::strerror(errno));
    return 0;
  }
  return sweep(fd, dataFolder.string(), true);
}

}  // namespace engine::files
