#pragma once
// Rules the shipped catalogue must satisfy so that no lookup of the game indexes
// past a list. Each problem reads "<file> <json-pointer>: <rule>".
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;

std::vector<std::string> CheckCatalogueRules(const GameConfigsSO& cfg);

}  // namespace petloom
