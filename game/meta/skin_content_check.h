#pragma once
// What the skin screen, the runner's looks and the sale pack need of the skin and
// attach-item catalogues, checked by `--check-content`. Each problem is one line
// "<file> <json-pointer>: <rule>"; returns the number added.
//   skins.json /skins/N        a skin past the screen's slots or the runner's looks
//   skins.json /skins/0        skin 0 owned from the start (the fallback of a bad choice)
//   GameConfigsSO.json /iconItems/N  an item past the screen's last page or the looks
//   GameConfigsSO.json /iconItems    fewer items than the sale pack's highest grant
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;

// The highest attach item a store pack grants (the sale pack gives 6 and 12).
inline constexpr int kHighestGrantedAttachItem = 12;

int CheckSkinContent(const GameConfigsSO& cfg, std::vector<std::string>& out);

}  // namespace petloom
