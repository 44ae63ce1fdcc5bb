#pragma once
// For the content checker's tests: a scratch copy of the shipped content files the
// checker reads (removed at the end of the test), with a helper to edit one JSON
// file of it, and the reported lines joined for a failure message.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"

namespace content_test {

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

class ContentCopy {
 public:
  explicit ContentCopy(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("petloom_content_" + std::to_string(::getpid()) + "_" + name)) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const char* sub : {"config", "pools", "paths", "modules", "levels", "fx", "models", "anim", "captions", "sounds", "scenes"})
      std::filesystem::copy(petloom::assetsDir() / sub, dir_ / sub, std::filesystem::copy_options::recursive);
  }
  ~ContentCopy() { std::filesystem::remove_all(dir_); }
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

  // Reads `file` (relative to the copy), lets fn change it, writes it back.
  void edit(const std::string& file, const std::function<void(engine::Json&)>& fn) const {
    engine::Json j = *engine::readJsonFile(dir_ / file);
    fn(j);
    std::ofstream(dir_ / file) << j.dump(1);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace content_test
