#pragma once
// Synthesized clips by name: <dir>/<name>.json is rendered the first time the name is
// asked for and kept. A missing or broken recipe gives silence, reported once.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class SoundLibrary {
 public:
  explicit SoundLibrary(std::string dir = defaultDirectory());
  static std::string defaultDirectory();  // <assetsDir()>/sounds

  void setDirectory(std::string dir) { dir_ = std::move(dir); }
  const std::string& directory() const { return dir_; }

  AudioClipPtr get(std::string_view name);
  void add(AudioClipPtr clip);
  bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
  // Renders every recipe of the directory not rendered yet; returns how many clips are cached.
  int loadAll(std::vector<std::string>* messages = nullptr);
  const std::map<std::string, AudioClipPtr, std::less<>>& clips() const { return clips_; }

 private:
  AudioClipPtr load(std::string_view name, std::vector<std::string>* messages);
  std::string dir_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace engine
