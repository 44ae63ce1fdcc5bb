#pragma once
// One process at a time on a data folder: an advisory lock (flock) on the file
// "petloom.lock" inside it. The system drops the lock when the holder closes it or
// dies, so a killed game never leaves a stale lock behind. The lock belongs to the
// open file, so a second FolderLock on the same folder conflicts even in one process.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class Result {
    Held,        // this process owns the folder until the lock is destroyed
    InUse,       // another process holds it
    Unavailable  // no lock file can be made (the folder cannot be written); not held
  };

  // Tries once, without waiting; `why` says what went wrong when not Held.
  static FolderLock tryLock(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  Result result() const { return result_; }
  const std::string& why() const { return why_; }

 private:
  FolderLock(int fd, Result result, std::string why) : fd_(fd), result_(result), why_(std::move(why)) {}
  int fd_ = -1;
  Result result_ = Result::Unavailable;
  std::string why_;
};

}  // namespace engine
