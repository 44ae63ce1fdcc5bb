/*
 * Turns named JSON files into shared, read-only curves and caches them by name. A lookup goes from
 * cache to file to parser, and unreadable or malformed input yields a straight curve with a
 * warning instead of an error. The directory and cache are plain statics without a lock, so calls
 * that touch them must not overlap between threads.
 */
#include "engine/path/path_asset.h"

#include <string>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"

#include "engine/storage/assets_dir.h"

namespace engine {

namespace {
std::filesystem::path& directory() {
  static std::filesystem::path dir = std::filesystem::path(assetsDir()) / "paths";
  return dir;
}
std::unordered_map<std::string, std::shared_ptr<const PathCurve>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<const PathCurve>> c;
  return c;
}

// On failure `out` may already hold some of the new components, so callers must not use it.
bool readVec3(const Json& v, vec3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!v[i].is_number()) return false;
    out[static_cast<int>(i)] = v[i].get<float>();
  }
  return true;
}
}  // namespace

std::shared_ptr<const PathCurve> parsePathAsset(std::string_view text, std::string_view name) {
  const std::string source(name);
  auto fallback = [&] { return PathCurve::straight(45.0f, source); };
  auto json = parseJson(text, "path '" + source + "'");
  if (!json) {
    Log::warnf("path '{}': unreadable; using a straight 45-unit path", source);
    return fallback();
  }
  if (!json->is_object() || !json->contains("points") || !(*json)["points"].is_array()) {
    Log::warnf("path '{}': field 'points' missing or not an array; using a straight 45-unit path", source);
    return fallback();
  }
  std::vector<vec3> points;
  const Json& list = (*json)["points"];
  points.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    vec3 p;
    if (!readVec3(list[i], p)) {
      Log::warnf("path '{}': points[{}] is not [x, y, z]; using a straight 45-unit path", source, i);
      // One bad point discards the whole list, since skipping it would silently change the path's
      // shape.
      return fallback();
    }
    points.push_back(p);
  }
  vec3 up(0, 1, 0);
  if (json->contains("up") && (!readVec3((*json)["up"], up) || glm::dot(up, up) < 1e-12f)) {
    Log::warnf("path '{}': field 'up' is not a non-zero [x, y, z]; using [0, 1, 0]", source);
    // Needed even though `up` began with this value: a failed read may have overwritten part of
    // it, and a zero vector all of it.
    up = vec3(0, 1, 0);
  }
  return makePathCurve(source, std::move(points), up);
}

std::shared_ptr<const PathCurve> loadPathFile(const std::filesystem::path& file, std::string_view name) {
  auto text = files::readAll(file);
  if (!text) {
    Log::warnf("path '{}': cannot read {}; using a straight 45-unit path", std::string(name), file.string());
    return PathCurve::straight(45.0f, std::string(name));
  }
  return parsePathAsset(*text, name);
}

std::shared_ptr<const PathCurve> loadPathAsset(std::string_view name) {
  auto& c = cache();
  std::string key(name);
  if (auto it = c.find(key); it != c.end()) return it->second;
  auto curve = loadPathFile(directory() / (key + ".json"), name);
  // Fallback curves are cached too, so a missing file warns once and is not tried again until the
  // cache is cleared.
  c.emplace(std::move(key), curve);
  return curve;
}

// Keys are bare names, so curves from the old directory would answer for the new one if the cache
// were kept. An empty path restores the default.
void setPathDirectory(const std::filesystem::path& dir) {
  directory() = dir.empty() ? std::filesystem::path(assetsDir()) / "paths" : dir;
  clearPathCache();
}

const std::filesystem::path& pathDirectory() { return directory(); }

// Curves still held elsewhere stay alive through their shared pointers; only later lookups read
// the files again.
void clearPathCache() { cache().clear(); }

}  // namespace engine
