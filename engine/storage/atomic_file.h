#pragma once
// One file that is written whole, atomically and durably, again and again (a save
// record). Its folder, its name and the start of its temporary file's name are worked
// out once, when it is made; a write after that allocates nothing.
//
// A write: create the hidden temporary ".<name>.tmp-<pid>-<n>" in the same folder,
// write, fsync, close, rename over the file, fsync the folder (files::writeAll is one
// of these). A reader sees the old content or the new, never a mix; a failed step
// removes the temporary file, leaves the old file whole, and is reported once as a
// refused save (save_refusals.h). The folder must exist.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::files {

class AtomicFile {
 public:
  AtomicFile() = default;
  explicit AtomicFile(const std::filesystem::path& file);

  // The whole path, and the folder it lies in ("." when it has none).
  const std::string& path() const { return file_; }
  const std::string& folder() const { return folder_; }
  bool empty() const { return file_.empty(); }

  // True when `content` is the file's content on disk, safe against a power cut.
  bool write(std::string_view content);

  // As write, keeping what the file holds now (`current`, its content) as `backup`, a
  // file of the same folder. Once the new content is synced in its temporary file, the
  // old file itself becomes `backup` (a hard link renamed over it, so nothing is copied
  // or synced again; copied from `current` where the folder cannot link); then the
  // temporary file is renamed over the file, and the folder sync makes both renames
  // durable. A write that fails before that leaves the file and `backup` as they were.
  bool replaceKeeping(std::string_view content, AtomicFile& backup, std::string_view current);

 private:
  bool writeKeeping(std::string_view content, AtomicFile* backup, std::string_view current);
  // Makes `other` name what this file holds now; false, with nothing changed and nothing
  // logged, when the folder's file system cannot link or a step fails.
  bool linkAs(AtomicFile& other) const;
  void nextTempName();

  std::string file_;
  std::string folder_;
  std::string tempStart_;  // <folder>/.<name>.tmp-
  std::string temp_;       // this write's temporary file, in reserved room
};

}  // namespace engine::files
