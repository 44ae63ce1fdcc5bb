/*
 * Parses a battle request strictly: a text with the wrong prefix or a malformed id gives no
 * request.
 */
#include "game/battle/battle_request.h"

#include <charconv>

namespace petloom {

std::optional<BattleRequest> ParseBattleRequest(std::string_view text) {
  BattleRequest r;
  r.text = std::string(text);
  if (text == "pvp") return r;
  auto number = [](std::string_view s, int& out) {
    // Nine digits at most, so the largest id, 999999999, fits an int.
    if (s.empty() || s.size() > 9) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first non-digit and accepts a minus, so "12a" and "-3" are refused
    // here.
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
  };
  for (auto [prefix, kind] : {std::pair{std::string_view("trainer:"), BattleRequest::Kind::Trainer},
                              std::pair{std::string_view("wild:"), BattleRequest::Kind::Wild}}) {
    if (text.substr(0, prefix.size()) != prefix) continue;
    r.kind = kind;
    if (!number(text.substr(prefix.size()), r.id)) return std::nullopt;
    return r;
  }
  return std::nullopt;
}

}  // namespace petloom
