#pragma once
// The lucky wheel's authored pieces (assets/scenes/LuckyWheel.json) and how it turns.
// A piece gives `Amount` items of its kind onto the cart; `Chance` is its relative
// weight among the pieces (the wheel draws with probability Chance / sum of Chances).
// Read once; a missing file gives the pieces below, a bad field keeps its default and
// is reported once. A wheel left with no piece, or with no positive Chance, is kept as
// read: the station warns and stays hidden rather than spin to nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "game/data/cart_item_type.h"

namespace petloom {

class JsonReport;

// The kinds a wheel piece can give, numbered as the cart's food kinds.
enum class PrizeType { Meat = 0, Pig = 1, Fish = 2 };
CartItemType CartKindOf(PrizeType type);

// One piece. Its icon is drawn from its kind, so the content names no picture.
struct LuckyWheelPiece {
  std::string Label;
  PrizeType prizeType = PrizeType::Meat;
  int Amount = 10;
  float Chance = 1.0f;
};

struct LuckyWheelSettings {
  float spinDuration = 4.0f;  // seconds of real time from the start to the stop
  int fullTurns = 5;          // whole turns before the way to the chosen piece
  std::vector<LuckyWheelPiece> pieces = {{"x10", PrizeType::Meat, 10, 30.0f}, {"x15", PrizeType::Fish, 15, 20.0f},
                                         {"x10", PrizeType::Pig, 10, 25.0f},  {"x25", PrizeType::Meat, 25, 8.0f},
                                         {"x10", PrizeType::Fish, 10, 25.0f}, {"x20", PrizeType::Pig, 20, 10.0f},
                                         {"x15", PrizeType::Meat, 15, 20.0f}, {"x40", PrizeType::Fish, 40, 2.0f}};

  // At least one piece has a positive Chance, so a spin can land somewhere.
  bool CanSpin() const;
};

inline constexpr const char* kLuckyWheelFile = "scenes/LuckyWheel.json";
// More pieces than this would be too thin to read (and to draw) on the wheel.
inline constexpr std::size_t kMaxWheelPieces = 12;

LuckyWheelSettings LoadLuckyWheelSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                          bool quiet = false);
LuckyWheelSettings ReadLuckyWheelSettings(const engine::Json& json, JsonReport& report);
const LuckyWheelSettings& ShippedLuckyWheelSettings();

// The content rules: some pieces, no more than kMaxWheelPieces, each with a positive
// Amount and a Chance of at least 0, and a positive sum of Chances. Each problem as
// "<file> <json-pointer>: <rule>"; returns the number of errors.
int CheckLuckyWheelSettings(const LuckyWheelSettings& settings, std::vector<std::string>& out);
int CheckLuckyWheelContent(const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
