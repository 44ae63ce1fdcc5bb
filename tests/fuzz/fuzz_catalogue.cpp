// One configuration file of any content, in a copy of the shipped configuration
// folder: GameConfigsSO.json itself or one of the catalogue files beside it. Built
// once per file name (FUZZ_CATALOGUE_FILE). After loading, the catalogue rules and
// the lookups the game runs over the catalogue must cope with whatever was read.
#include <cstdint>

#include "game/core/singleton_config_asset.h"
#include "game/data/content_rules.h"
#include "game/data/game_configs_so.h"
#include "tests/fuzz/fuzz_support.h"

#ifndef FUZZ_CATALOGUE_FILE
#error "FUZZ_CATALOGUE_FILE names the file under test"
#endif

using namespace petloom;
namespace fs = std::filesystem;

namespace {
fs::path configCopy() { return fuzz::scratchDir() / "config"; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  fs::create_directories(configCopy());
  for (const auto& e : fs::directory_iterator(assetsDir() / "config"))
    fs::copy_file(e.path(), configCopy() / e.path().filename(), fs::copy_options::overwrite_existing);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view name = FUZZ_CATALOGUE_FILE;
  const fs::path root = configCopy() / "GameConfigsSO.json";
  if (name != "GameConfigsSO.json") fuzz::writeFile(configCopy() / std::string(name), text);
  std::optional<engine::Json> json;
  if (name == "GameConfigsSO.json") {
    json = engine::parseJson(text, root.string());
  } else {
    json = engine::readJsonFile(root);
  }
  if (!json || !json->is_object()) return 0;  // the asset loader stops at a root that is not an object

  GameConfigsSO cfg;
  cfg.Load(*json, root);
  fuzz::keep(CheckCatalogueRules(cfg).size());
  for (const auto& pet : cfg.petDatas) {
    if (!pet) continue;
    for (int level = -1; level <= pet->MaxLevel() + 1; ++level) {
      fuzz::keep(cfg.GetPokemon(pet->petID, level).size(), cfg.GetPokemonIcon(pet->petID, level).size());
      fuzz::keep(static_cast<size_t>(cfg.GetPokemonData(pet->petID, level).Health));
    }
    fuzz::keep(cfg.PowerOf(pet->petID), cfg.GetAttackBonus(pet->petID));
    fuzz::keep(pet->CurrentFoodRequired().size(), pet->CurrentArmorRequired().size());
    fuzz::keep(pet->CurrentPetFollowSO() != nullptr);
  }
  fuzz::keep(cfg.GetAllPetFollowIndex().size(), cfg.GetLockedEggs().size(), cfg.GetLockedSkins().size());
  fuzz::keep(static_cast<size_t>(cfg.GetStrongestPokemon(std::vector<int>{0, 1, 2, -1, 999})));
  for (int i = -1; i <= static_cast<int>(cfg.trainerDatas.size()); ++i) fuzz::keep(cfg.Trainer(i) != nullptr);
  for (const auto& nest : cfg.nestDatas) fuzz::keep(nest && nest->trainerSO);
  return 0;
}
