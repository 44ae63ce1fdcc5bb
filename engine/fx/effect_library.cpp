/*
 * Parses effect files by name and caches them as shared, immutable definitions. load stores a
 * result even when the file is absent or broken, so get hands out that default afterwards without
 * touching the disk again. loadAll calls load directly and so replaces cached entries, while
 * holders of an older pointer keep the definition they had.
 */
#include "engine/fx/effect_library.h"

#include <filesystem>

#include "engine/log/log.h"
#include "engine/storage/assets_dir.h"
#include "engine/storage/files.h"

namespace engine {

EffectLibrary::EffectLibrary(std::string dir) : dir_(std::move(dir)) {}

std::string EffectLibrary::defaultDirectory() { return assetsDir() + "/fx"; }

EffectDefPtr EffectLibrary::load(std::string_view name, std::vector<std::string>* messages) {
  const std::filesystem::path file = std::filesystem::path(dir_) / (std::string(name) + ".json");
  auto text = files::readAll(file);
  EffectDef def;
  if (!text) {
    std::string line = fmt::format("{}: effect '{}' not found; using the default effect", file.string(), name);
    Log::warn(line);
    if (messages) messages->push_back(std::move(line));
    def.name = std::string(name);
  } else {
    def = parseEffectText(*text, file.string(), name, messages);
  }
  auto ptr = std::make_shared<const EffectDef>(std::move(def));
  cache_.insert_or_assign(std::string(name), ptr);
  return ptr;
}

EffectDefPtr EffectLibrary::get(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  return load(name, nullptr);
}

void EffectLibrary::add(EffectDef def) {
  // Copied out first because def is moved from in the next statement.
  std::string key = def.name;
  cache_.insert_or_assign(std::move(key), std::make_shared<const EffectDef>(std::move(def)));
}

int EffectLibrary::loadAll(std::vector<std::string>* messages) {
  std::error_code ec;
  int clean = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    if (entry.path().extension() != ".json") continue;
    // The caller's list may already hold messages, so a file counts as clean when the list didn't
    // grow.
    const std::size_t before = messages ? messages->size() : 0;
    std::vector<std::string> local;
    load(entry.path().stem().string(), messages ? messages : &local);
    if ((messages ? messages->size() : local.size()) == (messages ? before : 0)) ++clean;
  }
  // On failure the iterator equals the end iterator, so the loop is skipped and the error surfaces
  // here.
  if (ec) Log::warnf("{}: cannot list effects: {}", dir_, ec.message());
  return clean;
}

}  // namespace engine
