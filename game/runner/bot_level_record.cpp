/*
 * Writes a level's outcome as one line of JSON without a line break at the end. A finished or lost
 * level is formatted in a single call, while a stuck one is joined from pieces so that its
 * free-text names can be escaped and have any length.
 */
#include "game/runner/bot_level_record.h"

#include <cinttypes>
#include <cstdio>

namespace petloom {

std::string FormatBotLevelLine(const BotLevelRecord& r) {
  char buf[256];
  // The arena is a view that need not end in a terminator, hence the explicit length for %.*s. Its
  // key and quotes sit in the separators around it, so an empty arena leaves just a comma between
  // keys_left and money.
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

namespace {

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // Where char is signed, a UTF-8 byte above 0x7f would be negative and fall into the
    // control-character branch; as unsigned it passes through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  out += '"';
}

}  // namespace

std::string FormatBotStuckLine(const BotLevelRecord& r, std::string_view scene, std::string_view screen) {
  char head[96];
  const int n = std::snprintf(head, sizeof head, "{\"level\": %d, \"result\": \"stuck\", \"frames\": %" PRIu64 ", \"scene\": ",
                              r.level, r.frames);
  std::string line(head, n > 0 ? static_cast<std::size_t>(n) : 0);
  appendJsonString(line, scene);
  line += ", \"screen\": ";
  appendJsonString(line, screen);
  char tail[64];
  const int m = std::snprintf(tail, sizeof tail, ", \"keys_left\": %d, \"money\": %d}", r.keysLeft, r.money);
  line.append(tail, m > 0 ? static_cast<std::size_t>(m) : 0);
  return line;
}

}  // namespace petloom
