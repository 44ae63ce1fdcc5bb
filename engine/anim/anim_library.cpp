/*
 * Keeps parsed animation controllers in one process-wide map, keyed by name. A lookup returns the
 * cached object, or reads the JSON file from the current directory, parses it and stores the
 * result; text added directly goes through the same parser into the same map. Each controller has
 * its own heap allocation, so the raw pointers handed out survive later insertions and last until
 * the cache is cleared.
 */
#include "engine/anim/anim_library.h"

#include <map>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/files.h"

#include "engine/storage/assets_dir.h"

namespace engine {

namespace {
std::filesystem::path& dirRef() {
  static std::filesystem::path dir = std::filesystem::path(assetsDir()) / "anim";
  return dir;
}
std::map<std::string, std::unique_ptr<AnimControllerAsset>, std::less<>>& cache() {
  static std::map<std::string, std::unique_ptr<AnimControllerAsset>, std::less<>> c;
  return c;
}
}  // namespace

// Affects only names not yet cached; get does not reread a cached one.
void AnimLibrary::setDirectory(const std::filesystem::path& dir) { dirRef() = dir; }
const std::filesystem::path& AnimLibrary::directory() { return dirRef(); }

const AnimControllerAsset* AnimLibrary::get(std::string_view name) {
  auto& c = cache();
  if (auto it = c.find(name); it != c.end()) return it->second.get();
  const std::filesystem::path file = dirRef() / (std::string(name) + ".json");
  const std::string source = "anim/" + std::string(name) + ".json";
  std::optional<std::string> text = files::readAll(file);
  // A missing file is parsed as "{}" and cached like a real one, so it is reported once and has()
  // then returns true for it.
  if (!text) Log::warnf("{}: controller file not found at {}; using a single looping state", source, file.string());
  auto asset = std::make_unique<AnimControllerAsset>(parseAnimController(text ? *text : "{}", name, source));
  const AnimControllerAsset* out = asset.get();
  c.emplace(std::string(name), std::move(asset));
  return out;
}

const AnimControllerAsset* AnimLibrary::add(std::string_view name, std::string_view jsonText) {
  AnimControllerAsset parsed = parseAnimController(jsonText, name, std::string(name));
  auto& c = cache();
  // Replace in place so pointers animators already hold stay valid.
  if (auto it = c.find(name); it != c.end()) {
    *it->second = std::move(parsed);
    return it->second.get();
  }
  auto asset = std::make_unique<AnimControllerAsset>(std::move(parsed));
  const AnimControllerAsset* out = asset.get();
  c.emplace(std::string(name), std::move(asset));
  return out;
}

bool AnimLibrary::has(std::string_view name) { return cache().find(name) != cache().end(); }

void AnimLibrary::clear() { cache().clear(); }

}  // namespace engine
