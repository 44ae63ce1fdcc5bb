#pragma once
// The battle's rules for shipped content: every trainer sends at least one monster and
// no more than the enemy panel has rows, each of a pet of the catalogue at a form the
// pet has; arenas name a floor; the pvp name list is there and readable. Each problem
// reads "<file> <json-pointer>: <rule>".
#include <filesystem>
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;

// The rules over the loaded trainers and pets alone.
void CheckBattleRules(const GameConfigsSO& cfg, std::vector<std::string>& out);
// Those and the pvp name list under `assets`.
void CheckBattleContent(const GameConfigsSO& cfg, const std::filesystem::path& assets, std::vector<std::string>& out);

}  // namespace petloom
