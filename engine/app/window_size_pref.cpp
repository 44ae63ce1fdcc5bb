/*
 * Reads and writes the window size as text in the preferences. Loading and saving apply the same
 * limits, so a saved size can be loaded again.
 */
#include "engine/app/window_size_pref.h"

#include <charconv>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/prefs.h"

namespace engine {

std::optional<ivec2> WindowSizePref::parse(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  const char* end = text.data() + text.size();
  const auto a = std::from_chars(text.data(), text.data() + x, w);
  const auto b = std::from_chars(text.data() + x + 1, end, h);
  // Each number must fill its whole side of the 'x': "720x1280px" stops short of the end, "720x"
  // has no digits to read, and a number too large for int sets an error. All of them give nullopt.
  if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != end) return std::nullopt;
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return std::nullopt;
  return ivec2(w, h);
}

std::optional<ivec2> WindowSizePref::load(Prefs& prefs) {
  if (!prefs.hasKey(kKey)) return std::nullopt;
  const std::string text = prefs.getString(kKey, "");
  if (auto size = parse(text)) return size;
  // An empty text is what a value of the other type reads as; the store has warned.
  if (!text.empty())
    Log::warnf("window: the stored size \"{}\" ({}) is not a window size; using the default", text.substr(0, 40),
             kKey);
  return std::nullopt;
}

void WindowSizePref::save(Prefs& prefs, ivec2 size) {
  // A size that load would refuse is not stored: after a resize to 32 x 960 the former value
  // stays.
  if (size.x < kMinSide || size.y < kMinSide || size.x > kMaxSide || size.y > kMaxSide) return;
  const std::string text = std::to_string(size.x) + "x" + std::to_string(size.y);
  if (prefs.hasKey(kKey) && prefs.getString(kKey, "") == text) return;
  prefs.setString(kKey, text);
}

}  // namespace engine
