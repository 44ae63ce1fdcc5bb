/*
 * Finds, renders and caches sounds by name. get() answers from the map and falls back to load(),
 * which reads the recipe file, renders it and stores the result; loadAll() runs the same load()
 * over a directory, and add() puts in ready-made clips.
 */
#include "engine/audio/sound_library.h"

#include <filesystem>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/log/log.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/files.h"

namespace engine {

SoundLibrary::SoundLibrary(std::string dir) : dir_(std::move(dir)) {}

std::string SoundLibrary::defaultDirectory() { return assetsDir() + "/sounds"; }

AudioClipPtr SoundLibrary::load(std::string_view name, std::vector<std::string>* messages) {
  const std::filesystem::path file = std::filesystem::path(dir_) / (std::string(name) + ".json");
  AudioClipPtr clip;
  if (auto text = files::readAll(file)) {
    clip = renderRecipe(parseRecipeText(*text, file.string(), name, messages));
  } else {
    std::string line = fmt::format("{}: sound '{}' not found; it is silent", file.string(), name);
    Log::warn(line);
    if (messages) messages->push_back(std::move(line));
    clip = silentClip(std::string(name));
  }
  clips_.insert_or_assign(std::string(name), clip);
  return clip;
}

AudioClipPtr SoundLibrary::get(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  return load(name, nullptr);
}

void SoundLibrary::add(AudioClipPtr clip) {
  if (!clip) return;
  // The name is copied out first because the next line moves the clip away.
  std::string key = clip->name;
  clips_.insert_or_assign(std::move(key), std::move(clip));
}

int SoundLibrary::loadAll(std::vector<std::string>* messages) {
  std::error_code ec;
  // With an error code the iterator does not throw on a directory it cannot open; the loop is then
  // empty and ec is reported below.
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    // Names already cached keep their clip, including those from add().
    if (!contains(name)) load(name, messages);
  }
  if (ec) Log::warnf("{}: cannot list sounds: {}", dir_, ec.message());
  return static_cast<int>(clips_.size());
}

}  // namespace engine
