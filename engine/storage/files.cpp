/*
 * Decides which folder saves go to and wraps the file operations around it so that failures come
 * back as results and log lines. The folder is worked out on first use and kept in one
 * process-wide state; choosing another drops that answer, and the next request resolves again.
 * When the wanted folder cannot be made, a private one under the temp directory stands in. Reading
 * comes in two forms: whole files of whatever length, and reads with a byte limit that also hold
 * when the file grows meanwhile.
 */
#include "engine/storage/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/pending_writes.h"
#include "engine/storage/save_refusals.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

// While `ready` is false, `resolved` means nothing yet. Once it is true, `resolved` may still be
// empty, when the temp fallback failed too.
struct DataDirState {
  fs::path override;
  fs::path resolved;
  bool ready = false;
  unsigned generation = 0;
};

DataDirState& dirState() {
  static DataDirState s;
  return s;
}

fs::path defaultDataDir() {
  // A relative XDG_DATA_HOME is ignored: "data" falls through to HOME, "/data" gives
  // "/data/petloom".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "petloom";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // HOME unset or empty: the user database is asked instead.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home && *home) return fs::path(home) / ".local" / "share" / "petloom";
  return {};
}

fs::path tempRoot() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : tmp;
}

bool makeDirs(const fs::path& dir, std::string& why) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::error_code statEc;
  // The outcome decides, not `ec`: a folder that is there counts as success whatever the creation
  // call reported.
  if (fs::is_directory(dir, statEc)) return true;
  why = ec ? ec.message() : statEc ? statEc.message() : std::string("exists and is not a folder");
  return false;
}

// True when `dir` is a real folder (not a link) that only we can change.
bool isPrivateFolder(const fs::path& dir, std::string& why) {
  // lstat, not stat: a link must be seen as a link, not as the folder it points to.
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = S_ISLNK(st.st_mode) ? "it is a link" : "it is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    why = "it belongs to another user";
    return false;
  }
  // Only write access counts: mode 0755 passes, 0775 does not.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    why = "others can write to it";
    return false;
  }
  return true;
}

// The folder under the temp directory used when the real one cannot be: the fixed
// per-user name when it is (or can be made) our own private folder, else a new
// private folder with a random name. Empty when neither can be made.
fs::path privateTempDataDir() {
  const fs::path root = tempRoot();
  const fs::path fixed = root / ("petloom-" + std::to_string(::geteuid()));
  std::string why;
  // EEXIST leaves `why` empty, so a folder from an earlier run goes on to the ownership and mode
  // check rather than being taken on its name alone.
  if (::mkdir(fixed.c_str(), 0700) != 0 && errno != EEXIST) why = std::strerror(errno);
  if (why.empty() && isPrivateFolder(fixed, why)) return fixed;
  std::string pattern = (root / ("petloom-" + std::to_string(::geteuid()) + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so from here `pattern` is the real path.
  if (::mkdtemp(pattern.data()) != nullptr) {
    Log::errorf("files: not using '{}' ({}); using the new private folder '{}'", fixed.string(), why, pattern);
    return pattern;
  }
  Log::errorf("files: not using '{}' ({}) and cannot make a private folder in '{}': {}", fixed.string(), why,
              root.string(), std::strerror(errno));
  return {};
}

}  // namespace

const fs::path& dataDir() {
  auto& s = dirState();
  if (s.ready) return s.resolved;
  fs::path wanted = s.override.empty() ? defaultDataDir() : s.override;
  std::string why = "no home folder";
  if (!wanted.empty() && makeDirs(wanted, why)) {
    s.resolved = wanted;
  } else {
    s.resolved = privateTempDataDir();
    Log::errorf("files: cannot use data folder '{}' ({}); saves go to '{}'", wanted.string(), why,
                s.resolved.string());
  }
  // Set after a fallback too: the choice stands, and its error is logged once, until setDataDir()
  // is called.
  s.ready = true;
  return s.resolved;
}

// Creates nothing itself; the next dataDir() call does. The flush has to come before the state
// changes.
void setDataDir(const fs::path& dir) {
  pending_writes::flush();  // what waits for the end of the frame belongs to the folder before
  saving::resetRefusals();  // refusals belong to the folder they happened in
  auto& s = dirState();
  ++s.generation;
  s.override = dir;
  s.resolved.clear();
  s.ready = false;
}

unsigned dataDirGeneration() { return dirState().generation; }

// An error while looking also gives false, so false does not prove the file is absent.
bool exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool createDirectories(const fs::path& dir) {
  std::string why;
  if (makeDirs(dir, why)) return true;
  saving::reportRefused(fmt::format("files: cannot create folder '{}': {}; progress cannot be saved right now, "
                                    "what is already saved is kept",
                                    dir.string(), why));
  return false;
}

// A missing file gives nullopt without a log line; the other failures are logged. An empty file
// gives an empty string.
std::optional<std::string> readAll(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    if (ec) Log::errorf("files: cannot read '{}': {}", file.string(), ec.message());
    return std::nullopt;
  }
  if (fs::is_directory(file, ec)) {
    Log::errorf("files: cannot read '{}': it is a folder", file.string());
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::errorf("files: cannot open '{}' for reading: {}", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    Log::errorf("files: read of '{}' failed", file.string());
    return std::nullopt;
  }
  return std::move(buf).str();
}

bool writeAll(const fs::path& file, std::string_view content) { return AtomicFile(file).write(content); }

bool remove(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  std::error_code ec2;
  // Success means the file is gone, so removing one that never existed returns true. `ec2` must be
  // clear as well, because exists() also returns false when it cannot tell.
  if (!fs::exists(file, ec2) && !ec2) return true;
  Log::errorf("files: cannot remove '{}': {}", file.string(), ec ? ec.message() : "still present");
  return false;
}

BoundedText readAtMost(const fs::path& file, std::size_t maxBytes) {
  BoundedText out;
  out.status = readAtMostInto(file.c_str(), maxBytes, out.text, out.size);
  return out;
}

// `text` holds content only when the result is Ok. For TooLarge, `size` is the length from fstat
// or, if the file grew while being read, just the bytes counted so far.
BoundedRead readAtMostInto(const char* file, std::size_t maxBytes, std::string& text, std::uint64_t& size) {
  text.clear();
  size = 0;
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the plain-file check below
  // then turns it away.
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return BoundedRead::Missing;
    Log::errorf("files: cannot open '{}' for reading: {}", file, std::strerror(errno));
    return BoundedRead::Failed;
  }
  auto failed = [&](const char* why) {
    text.clear();
    Log::errorf("files: cannot read '{}': {}", file, why);
    ::close(fd);
    return BoundedRead::Failed;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(std::strerror(errno));
  // Only a plain file: a folder, a pipe or a device has no size to trust.
  if (!S_ISREG(st.st_mode)) return failed("it is not a plain file");
  size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    return BoundedRead::TooLarge;
  }
  // Read one byte past the limit, so a file that grew since fstat is caught as well.
  text.resize(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      // A signal interrupted the read before any data came: try again.
      if (errno == EINTR) continue;
      return failed(std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > maxBytes) {
      size = got;
      text.clear();
      ::close(fd);
      return BoundedRead::TooLarge;
    }
    if (got == text.size()) {
      // The buffer is full but the end was not seen. With a limit of 10 and a size of 4, it grows
      // 5, 10, 11; an eleventh byte then means too large.
      const std::size_t twice = text.size() * 2;
      text.resize(twice < maxBytes + 1 ? twice : maxBytes + 1);
    }
  }
  ::close(fd);
  text.resize(got);
  size = got;
  return BoundedRead::Ok;
}

}  // namespace engine::files
