// One configuration file of any content, with the rest of the shipped
// configuration: GameConfigsSO.json itself or one of the catalogue files beside it.
// Built once per file name (FUZZ_CATALOGUE_FILE). Everything is held in memory, so
// each input costs a parse and a load, not a folder of file writes and reads. After
// loading, the catalogue rules and the lookups the game runs over the catalogue must
// cope with whatever was read.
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
const fs::path& configFile() {
  static const fs::path f = assetsDir() / "config" / "GameConfigsSO.json";
  return f;
}
// The shipped catalogue files, parsed once.
GameConfigsSO::CatalogueFiles& shipped() {
  static GameConfigsSO::CatalogueFiles files = GameConfigsSO::ReadCatalogueFiles(configFile().parent_path());
  return files;
}
const engine::Json& shippedRoot() {
  static const engine::Json root = engine::readJsonFile(configFile()).value_or(engine::Json::object());
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  shipped();
  shippedRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view name = FUZZ_CATALOGUE_FILE;
  std::optional<engine::Json> fuzzed = engine::parseJson(text, std::string(name));
  const bool isRoot = name == "GameConfigsSO.json";
  if (isRoot && (!fuzzed || !fuzzed->is_object())) return 0;  // the asset loader stops at a root that is not an object
  GameConfigsSO::CatalogueFiles& files = shipped();
  // The fuzzed file stands in for the shipped one during this input.
  if (!isRoot) std::swap(files[std::string(name)], fuzzed);
  const engine::Json& root = isRoot ? *fuzzed : shippedRoot();

  GameConfigsSO cfg;
  cfg.LoadWith(root, configFile(), files);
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
  if (!isRoot) std::swap(files[std::string(name)], fuzzed);
  return 0;
}
