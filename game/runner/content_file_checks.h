#pragma once
// Checks of the content files that stand on their own: effects (fx/), models
// (models/), animation controllers (anim/), captions (captions/), sound recipes
// (sounds/), the daily-mission list and the pets' looks. Every *.json file of each
// folder is parsed the way the game parses it; a file that is not JSON gives one
// line, a file the game would read with fallbacks gives one line per fallback.
// Lines read "<file> ...: <problem>" and are all errors.
#include <filesystem>
#include <string>
#include <vector>

namespace petloom {

class PetLookLibrary;

void CheckStandaloneContent(const std::filesystem::path& assets, std::vector<std::string>& out);

// config/pet_looks.json of `assets`, its problems appended to `out`. False (and one
// line) when the file is missing or not JSON; `looks` then keeps the built-in look.
bool LoadPetLooksIn(const std::filesystem::path& assets, PetLookLibrary& looks, std::vector<std::string>& out);

}  // namespace petloom
