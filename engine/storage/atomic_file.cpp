/*
 * Replaces a file's whole content by writing a temporary sibling and renaming it over the target.
 * Both public write calls run writeKeeping, which takes a fresh name from nextTempName and, when a
 * backup is wanted, has linkAs turn the old file into it between the sync and the last rename. A
 * failed step goes through one lambda that removes the temporary file and reports the refusal. The
 * name in temp_ is rebuilt for each write, so one object must not be written from two threads at
 * once.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/save_refusals.h"

namespace engine::files {
namespace {

std::function<bool(WriteStep)>& failureHook() {
  static std::function<bool(WriteStep)> hook;
  return hook;
}

// Sets errno as a real failing call would, because the failure report builds its text from errno.
bool simulatedFailure(WriteStep step) {
  auto& hook = failureHook();
  if (hook && hook(step)) {
    errno = EIO;
    return true;
  }
  return false;
}

int syncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = ::fsync(fd);
  ::close(fd);
  return rc;
}

void appendNumber(std::string& out, unsigned long long n) {
  // The largest 64-bit value has 20 digits, so the conversion always fits and its error code needs
  // no check.
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, r.ptr);
}

// Shared by the whole process, so two objects for the same path still get different temporary
// names; the pid keeps processes apart.
std::atomic<unsigned> g_tempCounter{0};

}  // namespace

void setWriteFailureHook(std::function<bool(WriteStep)> hook) { failureHook() = std::move(hook); }

AtomicFile::AtomicFile(const std::filesystem::path& file) : file_(file.string()) {
  const std::filesystem::path parent = file.parent_path();
  folder_ = parent.empty() ? std::string(".") : parent.string();
  std::string hidden = ".";
  hidden += file.filename().string();
  hidden += ".tmp-";
  // For saves/a.json this is saves/.a.json.tmp- and a write by process 812 may use
  // saves/.a.json.tmp-812-0.
  tempStart_ = (parent / hidden).string();
  // Room for the pid, the dash and the counter, so no write needs more.
  temp_.reserve(tempStart_.size() + 2 * 24);
}

void AtomicFile::nextTempName() {
  temp_.assign(tempStart_);
  appendNumber(temp_, static_cast<unsigned long long>(::getpid()));
  temp_.push_back('-');
  appendNumber(temp_, g_tempCounter.fetch_add(1));
}

bool AtomicFile::linkAs(AtomicFile& other) const {
  other.nextTempName();
  // link refuses a name that exists, so the link is made under a fresh name and renamed over the
  // old backup, which is never missing in between.
  if (::link(file_.c_str(), other.temp_.c_str()) != 0) return false;
  if (::rename(other.temp_.c_str(), other.file_.c_str()) != 0) {
    ::unlink(other.temp_.c_str());
    return false;
  }
  return true;
}

bool AtomicFile::write(std::string_view content) { return writeKeeping(content, nullptr, {}); }

bool AtomicFile::replaceKeeping(std::string_view content, AtomicFile& backup, std::string_view current) {
  return writeKeeping(content, &backup, current);
}

bool AtomicFile::writeKeeping(std::string_view content, AtomicFile* backup, std::string_view current) {
  nextTempName();

  auto fail = [&](const char* what, int fd) {
    // Taken first, since close and unlink may overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp_.c_str());
    saving::reportRefused(fmt::format("files: cannot write '{}': {} failed: {}; progress cannot be saved right now, "
                                      "what is already saved is kept",
                                      file_, what, std::strerror(err)));
    return false;
  };

  if (simulatedFailure(WriteStep::Create)) return fail("create", -1);
  int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create", -1);

  if (simulatedFailure(WriteStep::Write)) return fail("write", fd);
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // write may accept only part: of 10000 bytes it can take 4096, and the loop goes on with the
    // other 5904.
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", fd);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }

  if (simulatedFailure(WriteStep::Sync) || ::fsync(fd) != 0) return fail("sync", fd);
  // Passes -1 because the descriptor must not be closed a second time.
  if (::close(fd) != 0) return fail("close", -1);

  // The backup changes only now, with the new content safe: on a full disk nothing is
  // freed or replaced before the write is known to fit.
  if (backup && !linkAs(*backup)) backup->write(current);

  if (simulatedFailure(WriteStep::Rename) || ::rename(temp_.c_str(), file_.c_str()) != 0) return fail("rename", -1);
  // The rename is only durable once the folder entry is on disk.
  if (syncFolder(folder_) != 0)
    Log::warnf("files: wrote '{}' but could not sync its folder: {}", file_, std::strerror(errno));
  return true;
}

}  // namespace engine::files
