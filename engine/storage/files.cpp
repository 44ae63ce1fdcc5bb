#include "engine/storage/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/storage/save_refusals.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

struct DataDirState {
  fs::path override;
  fs::path resolved;
  bool ready = false;
};

DataDirState& dirState() {
  static DataDirState s;
  return s;
}

std::function<bool(WriteStep)>& failureHook() {
  static std::function<bool(WriteStep)> hook;
  return hook;
}

bool simulatedFailure(WriteStep step) {
  auto& hook = failureHook();
  if (hook && hook(step)) {
    errno = EIO;
    return true;
  }
  return false;
}

fs::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "petloom";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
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
  if (fs::is_directory(dir, statEc)) return true;
  why = ec ? ec.message() : statEc ? statEc.message() : std::string("exists and is not a folder");
  return false;
}

// True when `dir` is a real folder (not a link) that only we can change.
bool isPrivateFolder(const fs::path& dir, std::string& why) {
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
  if (::mkdir(fixed.c_str(), 0700) != 0 && errno != EEXIST) why = std::strerror(errno);
  if (why.empty() && isPrivateFolder(fixed, why)) return fixed;
  std::string pattern = (root / ("petloom-" + std::to_string(::geteuid()) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) != nullptr) {
    Log::errorf("files: not using '{}' ({}); using the new private folder '{}'", fixed.string(), why, pattern);
    return pattern;
  }
  Log::errorf("files: not using '{}' ({}) and cannot make a private folder in '{}': {}", fixed.string(), why,
              root.string(), std::strerror(errno));
  return {};
}

int syncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = ::fsync(fd);
  ::close(fd);
  return rc;
}

std::atomic<unsigned> g_tempCounter{0};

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
  s.ready = true;
  return s.resolved;
}

void setDataDir(const fs::path& dir) {
  saving::resetRefusals();  // refusals belong to the folder they happened in
  auto& s = dirState();
  s.override = dir;
  s.resolved.clear();
  s.ready = false;
}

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

bool writeAll(const fs::path& file, std::string_view content) {
  const fs::path folder = file.parent_path();
  const fs::path temp =
      folder / ("." + file.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                std::to_string(g_tempCounter.fetch_add(1)));
  auto fail = [&](const char* what, int fd) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    saving::reportRefused(fmt::format("files: cannot write '{}': {} failed: {}; progress cannot be saved right now, "
                                      "what is already saved is kept",
                                      file.string(), what, std::strerror(err)));
    return false;
  };

  if (simulatedFailure(WriteStep::Create)) return fail("create", -1);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create", -1);

  if (simulatedFailure(WriteStep::Write)) return fail("write", fd);
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", fd);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }

  if (simulatedFailure(WriteStep::Sync) || ::fsync(fd) != 0) return fail("sync", fd);
  if (::close(fd) != 0) return fail("close", -1);

  if (simulatedFailure(WriteStep::Rename) || ::rename(temp.c_str(), file.c_str()) != 0)
    return fail("rename", -1);
  // The rename is only durable once the folder entry is on disk.
  if (syncFolder(folder) != 0)
    Log::warnf("files: wrote '{}' but could not sync its folder: {}", file.string(), std::strerror(errno));
  return true;
}

bool remove(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  std::error_code ec2;
  if (!fs::exists(file, ec2) && !ec2) return true;
  Log::errorf("files: cannot remove '{}': {}", file.string(), ec ? ec.message() : "still present");
  return false;
}

void setWriteFailureHook(std::function<bool(WriteStep)> hook) { failureHook() = std::move(hook); }

BoundedText readAtMost(const fs::path& file, std::size_t maxBytes) {
  BoundedText out;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return out;
    out.status = BoundedRead::Failed;
    Log::errorf("files: cannot open '{}' for reading: {}", file.string(), std::strerror(errno));
    return out;
  }
  auto failed = [&](const char* why) {
    out.status = BoundedRead::Failed;
    out.text.clear();
    Log::errorf("files: cannot read '{}': {}", file.string(), why);
    ::close(fd);
    return out;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(std::strerror(errno));
  // Only a plain file: a folder, a pipe or a device has no size to trust.
  if (!S_ISREG(st.st_mode)) return failed("it is not a plain file");
  out.size = static_cast<std::uint64_t>(st.st_size);
  if (out.size > maxBytes) {
    out.status = BoundedRead::TooLarge;
    ::close(fd);
    return out;
  }
  // Read one byte past the limit, so a file that grew since fstat is caught as well.
  out.text.resize(static_cast<std::size_t>(out.size) + 1);
  std::size_t got = 0;
  while (got < out.text.size()) {
    const ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > maxBytes) {
      out.size = got;
      out.status = BoundedRead::TooLarge;
      out.text.clear();
      ::close(fd);
      return out;
    }
    if (got == out.text.size()) {
      const std::size_t twice = out.text.size() * 2;
      out.text.resize(twice < maxBytes + 1 ? twice : maxBytes + 1);
    }
  }
  ::close(fd);
  out.text.resize(got);
  out.size = got;
  out.status = BoundedRead::Ok;
  return out;
}

}  // namespace engine::files
