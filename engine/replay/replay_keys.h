#pragma once
// The keys a replay keeps, by their number in the file's events and their word in
// its text ("key escape"). Numbers are stored, so new keys are only ever appended.
// The editing keys are not here: they come as typed-text edits.
#include <array>
#include <optional>
#include <string_view>

#include "engine/input/input.h"

namespace engine {

struct ReplayKey {
  Key key;
  std::string_view word;
};
inline constexpr std::array<ReplayKey, 5> kReplayKeys = {{
    {Key::Escape, "escape"},
    {Key::Back, "back"},
    {Key::Space, "space"},
    {Key::Tab, "tab"},
    {Key::BackTab, "backtab"},  // Shift+Tab
}};

// The number of a kept key; nullopt for one a replay does not keep.
inline std::optional<int> replayKeyId(Key k) {
  for (std::size_t i = 0; i < kReplayKeys.size(); ++i)
    if (kReplayKeys[i].key == k) return static_cast<int>(i);
  return std::nullopt;
}
// The key of a number read from a file; Escape for a number out of range (the reader
// refuses those before they get here).
inline const ReplayKey& replayKeyOf(int id) {
  return kReplayKeys[id >= 0 && static_cast<std::size_t>(id) < kReplayKeys.size() ? static_cast<std::size_t>(id) : 0];
}

}  // namespace engine
