#pragma once
// Rules the shipped catalogue must satisfy so that no lookup of the game indexes
// past a list. Each problem reads "<file> <json-pointer>: <rule>".
#include <string>
#include <vector>

namespace petloom {

class GameConfigsSO;
class PetLookLibrary;

// Checks the pets' looks against the loaded pet looks (PetLookLibrary::Instance()
// unless given).
std::vector<std::string> CheckCatalogueRules(const GameConfigsSO& cfg);
std::vector<std::string> CheckCatalogueRules(const GameConfigsSO& cfg, const PetLookLibrary& looks);

}  // namespace petloom
