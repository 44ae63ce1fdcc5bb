#pragma once
// Animation controllers by name, each loaded once from <directory>/<name>.json and
// kept for the whole run. A missing or malformed file is logged and gives a
// controller with one looping state, so an animator always has something to play.
#include <filesystem>
#include <string_view>

#include "engine/anim/anim_controller.h"

namespace engine {

class AnimLibrary {
 public:
  // The folder controllers are read from (default: the source tree's assets/anim).
  static void setDirectory(const std::filesystem::path& dir);
  static const std::filesystem::path& directory();

  // The cached controller, loading it on first use. Never null.
  static const AnimControllerAsset* get(std::string_view name);
  // Adds a controller from JSON text under a name (tests, built-in figures). An existing
  // one is replaced in place, so animators holding it see the new data.
  static const AnimControllerAsset* add(std::string_view name, std::string_view jsonText);
  static bool has(std::string_view name);
  // Forgets every cached controller. Animators holding one must be gone first.
  static void clear();
};

}  // namespace engine
