/*
 * Reads a whole recording into memory, up to a size limit, and hands the text to parseReplay,
 * turning each way this can fail into one message that names the file. A true result can still
 * come with a message: the warning that the recording stops early. Callers must therefore judge
 * success by the return value, not by an empty message.
 */
#include <fmt/format.h>

#include "engine/replay/replay_file.h"
#include "engine/storage/files.h"

namespace engine {
namespace {
// An hour of play is some tens of megabytes; anything far larger is not a recording.
constexpr std::size_t kMaxReplayBytes = std::size_t{1} << 30;
}  // namespace

bool loadReplayFile(const std::string& path, std::string_view gameVersion, Replay& out, std::string& message) {
  const files::BoundedText text = files::readAtMost(path, kMaxReplayBytes);
  switch (text.status) {
    case files::BoundedRead::Ok: break;
    case files::BoundedRead::Missing: message = fmt::format("replay {}: no such file", path); return false;
    case files::BoundedRead::TooLarge:
      message = fmt::format("replay {}: {} bytes is too large for a recording", path, text.size);
      return false;
    case files::BoundedRead::Failed: message = fmt::format("replay {}: the file cannot be read", path); return false;
  }
  ReplayError error;
  // Cleared so that text left by the caller is not taken for the early-end warning on success.
  message.clear();
  if (parseReplay(text.text, gameVersion, out, error)) {
    if (out.endsEarlyAt > 0)
      message = fmt::format("replay {}:{}: the recording ends early (it has no end line: the session crashed or was "
                            "killed); playing its {} whole frame{}",
                            path, out.endsEarlyAt, out.frames.size(), out.frames.size() == 1 ? "" : "s");
    return true;
  }
  message = error.line > 0 ? fmt::format("replay {}:{}: {}", path, error.line, error.why)
                           : fmt::format("replay {}: {}", path, error.why);
  return false;
}

}  // namespace engine
