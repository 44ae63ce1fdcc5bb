#pragma once
// One level the bot played, as the line it prints: the result and what the run
// gathered, with no wall-clock values so equal runs print equal bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace petloom {

struct BotLevelRecord {
  int level = 0;             // the level number played
  bool finished = false;     // reached the end of the track; otherwise lost
  std::uint64_t frames = 0;  // from the start of the run to its end
  int items = 0;             // in the cart at the end
  int coins = 0;             // money gained during the run
  int keys = 0;              // keys gained during the run
  int fed = 0;               // items the land's nests took from the cart
  int battles = 0;           // trainer battles won in the land
  int keysLeft = 0;          // stored keys when the level is over (after the chests)
  // "won", "lost" or "none" on a level that began with an arena visit; empty: no "arena" key.
  std::string_view arena;
  int money = 0;             // stored money when the level is over (after the land's claim)
};

// {"level": N, "result": "finished" | "lost", "frames": F, "items": I, "coins": C, "keys": K, "fed": D, "battles": B, "keys_left": L[, "arena": A], "money": M}
std::string FormatBotLevelLine(const BotLevelRecord& record);

// A level that did not end in time, told apart by its result:
// {"level": N, "result": "stuck", "frames": F, "scene": S, "screen": P, "keys_left": L, "money": M}
// frames counts from the end of the level before; scene and screen say where the
// bot was (JSON-escaped).
std::string FormatBotStuckLine(const BotLevelRecord& record, std::string_view scene, std::string_view screen);

}  // namespace petloom
