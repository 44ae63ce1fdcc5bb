#include "game/runner/bot_level_record.h"

#include <cinttypes>
#include <cstdio>

namespace petloom {

std::string FormatBotLevelLine(const BotLevelRecord& r) {
  char buf[256];
  const int n = std::snprintf(buf, sizeof buf,
                              "{\"level\": %d, \"result\": \"%s\", \"frames\": %" PRIu64
                              ", \"items\": %d, \"coins\": %d, \"keys\": %d, \"fed\": %d, \"battles\": %d"
                              ", \"keys_left\": %d%s%.*s%s\"money\": %d}",
                              r.level, r.finished ? "finished" : "lost", r.frames, r.items, r.coins, r.keys, r.fed,
                              r.battles, r.keysLeft, r.arena.empty() ? "" : ", \"arena\": \"",
                              static_cast<int>(r.arena.size()), r.arena.data(), r.arena.empty() ? ", " : "\", ",
                              r.money);
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace petloom
