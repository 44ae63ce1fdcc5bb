#pragma once
// The arena's rules for shipped content: every pet has an arena fighter (any pet can be
// raised to level 1, and each raised pet gets a card); there is at least one arena
// level; each level sends at least one fighter and no more than the board's enemy
// slots; slot records have distinct ids (each keeps its own stored unlock). Each problem
// reads "<file> <json-pointer>: <rule>".
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;

void CheckArenaContent(const GameConfigsSO& cfg, std::vector<std::string>& out);

}  // namespace petloom
