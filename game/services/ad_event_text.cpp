/*
 * Joins prefix and text in a stack buffer and logs them as one line, cut at 192 characters.
 */
#include "game/services/ad_event_text.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace petloom {

void logAdEvent(std::string_view prefix, std::string_view text) {
  if (!engine::Log::enabled()) return;
  char line[192];
  const auto r = fmt::format_to_n(line, sizeof line, "{}{}", prefix, text);
  // r.size is the full length before cutting, so it has to be capped at the buffer's size.
  engine::Log::info(std::string_view(line, std::min(r.size, sizeof line)));
}

}  // namespace petloom
