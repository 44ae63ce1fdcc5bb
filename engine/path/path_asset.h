#pragma once
// Path assets: assets/paths/<Name>.json, read once and shared.
//
//   { "points": [[x, y, z], ...],   // Bézier control points p0 c0 c1 p1 ... (3n + 1), local space
//     "up": [0, 1, 0] }             // optional up hint (default +Y)
//
// A missing or malformed file, or fewer than two points, logs a message naming the
// asset and field and gives the straight 45-unit path.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/path/path_curve.h"

namespace engine {

// Cached by name; never null.
std::shared_ptr<const PathCurve> loadPathAsset(std::string_view name);
// Reads one file without the cache; `name` is used in messages and as the curve's name.
std::shared_ptr<const PathCurve> loadPathFile(const std::filesystem::path& file, std::string_view name);
// Builds a curve from already parsed JSON text (messages name `name`).
std::shared_ptr<const PathCurve> parsePathAsset(std::string_view jsonText, std::string_view name);

// Where loadPathAsset looks (default: the source tree's assets/paths). Clears the cache.
void setPathDirectory(const std::filesystem::path& dir);
const std::filesystem::path& pathDirectory();
void clearPathCache();

}  // namespace engine
