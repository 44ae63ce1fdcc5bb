#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

FolderLock FolderLock::tryLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "petloom.lock";
  // Never through a link: the lock file is ours, in our folder.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // On a folder that cannot be written, a lock file left there still locks when read-only.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return FolderLock(-1, Result::Unavailable, "cannot open '" + file.string() + "': " + std::strerror(errno));
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return FolderLock(fd, Result::Held, {});
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return FolderLock(-1, Result::InUse, "another process holds '" + file.string() + "'");
  return FolderLock(-1, Result::Unavailable, "cannot lock '" + file.string() + "': " + std::strerror(err));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), result_(other.result_), why_(std::move(other.why_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    result_ = other.result_;
    why_ = std::move(other.why_);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
