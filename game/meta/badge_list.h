#pragma once
// The badges a player can win, one per trainer badge id, in id order
// (assets/config/badges.json): {"badges": [{"name", "shape", "color"}, ...]}.
//   "name"   text, shown nowhere yet; defaults to "Badge <i>"
//   "shape"  "medal" | "shield" | "gem"; anything else is reported and drawn as a medal
//   "color"  [r, g, b, a] in 0..1; the badge's own colour
// A missing or broken file gives an empty list (reported): the screen then shows no
// badge and every award is refused with a warning, never a crash. More than
// kMaxBadges entries are damage: the rest is cut with a warning.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace petloom {

class GameConfigsSO;

enum class BadgeShape { Medal, Shield, Gem };

struct BadgeLook {
  std::string name;
  BadgeShape shape = BadgeShape::Medal;
  engine::Color color{0.9f, 0.75f, 0.2f, 1.0f};
};

inline constexpr const char* kBadgeListFile = "config/badges.json";
inline constexpr int kMaxBadges = 64;

// Reads the list under `assets`; problems as "<file> <pointer>: <rule>" (logged unless quiet).
std::vector<BadgeLook> LoadBadgeList(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                     bool quiet = false);
// The shipped list, read once per process.
const std::vector<BadgeLook>& ShippedBadgeList();
// The content check: the list's own problems, and a list too short for the badge ids
// the trainers award (that trainer's win would show no badge). Returns the number added.
int CheckBadgeContent(const std::filesystem::path& assets, const GameConfigsSO& cfg, std::vector<std::string>& out);

}  // namespace petloom
