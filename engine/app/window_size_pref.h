#pragma once
// The window's size kept between sessions: the preference "WINDOW_SIZE", text "WxH"
// in window units (e.g. "720x1280"), each side from kMinSide to kMaxSide.
//
// load(): the stored size; nullopt when none is stored, or when what is stored is not
// such a size (one warning naming it, and the caller keeps its default).
// save(): stores the size when it differs from what is stored; nothing otherwise, so
// a session that never resized its window writes nothing.
#include <optional>
#include <string_view>

#include "engine/math/types.h"

namespace engine {

class Prefs;

struct WindowSizePref {
  static constexpr std::string_view kKey = "WINDOW_SIZE";
  static constexpr int kMinSide = 64;
  static constexpr int kMaxSide = 16384;

  static std::optional<ivec2> parse(std::string_view text);
  static std::optional<ivec2> load(Prefs& prefs);
  static void save(Prefs& prefs, ivec2 size);
};

}  // namespace engine
