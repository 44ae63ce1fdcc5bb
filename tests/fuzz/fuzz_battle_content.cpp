// The battle's content of any content: the input's parts are trainers.json, then
// pets.json (the pets' battle forms: health and attack per form) and pvp_names.json,
// each in place of the shipped file when given. Everything is loaded from memory with
// the rest of the shipped catalogue (parsed once), checked as --check-content does,
// and then the line-ups a battle builds are drawn over it: a trainer's monsters, a pvp
// opponent's line-up against the player's pets, and the hits their attacks make.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/rng.h"
#include "game/battle/battle_content_check.h"
#include "game/battle/battle_rules.h"
#include "game/battle/pokemon_turn_base.h"
#include "game/battle/pvp_names.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/game_configs_so.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;

namespace {
const fs::path& configFile() {
  static const fs::path f = assetsDir() / "config" / "GameConfigsSO.json";
  return f;
}
GameConfigsSO::CatalogueFiles& shipped() {
  static GameConfigsSO::CatalogueFiles files = GameConfigsSO::ReadCatalogueFiles(configFile().parent_path());
  return files;
}
const engine::Json& shippedRoot() {
  static const engine::Json root = engine::readJsonFile(configFile()).value_or(engine::Json::object());
  return root;
}
const engine::Json& shippedNames() {
  static const engine::Json names =
      engine::readJsonFile(assetsDir() / "config" / "pvp_names.json").value_or(engine::Json::object());
  return names;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  shipped();
  shippedRoot();
  shippedNames();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::splitParts(data, size, 3);
  GameConfigsSO::CatalogueFiles& files = shipped();
  std::optional<engine::Json> trainers = engine::parseJson(parts[0], "trainers.json");
  std::optional<engine::Json> pets;
  if (parts.size() > 1) pets = engine::parseJson(parts[1], "pets.json");
  std::swap(files["trainers.json"], trainers);
  if (parts.size() > 1) std::swap(files["pets.json"], pets);

  GameConfigsSO cfg;
  cfg.LoadWith(shippedRoot(), configFile(), files);
  std::vector<std::string> out;
  CheckBattleRules(cfg, out);

  std::vector<std::string> problems;
  std::optional<engine::Json> names;
  if (parts.size() > 2) names = engine::parseJson(parts[2], "pvp_names.json");
  for (std::string_view language : {"", "ja", "ar"}) {
    const auto list = ReadPvpNames(names ? *names : shippedNames(), "config/pvp_names.json", language, problems);
    for (const std::string& n : list)
      if (n.empty() || n.size() > 24) __builtin_trap();
  }

  engine::Rng::gameplay().seed(size);
  engine::Rng rng(size);
  for (const auto& trainer : cfg.trainerDatas) {
    if (!trainer) continue;
    std::vector<PokemonConfig> lineUp;
    for (const PokemonConfig& c : trainer->pokemonConfigs)
      if (IsBattleConfig(cfg, c)) lineUp.push_back(c);
    for (std::size_t a = 0; a + 1 < lineUp.size(); ++a) fuzz::keep(StrongerConfig(cfg, lineUp[a], lineUp[a + 1]));
    for (const PokemonConfig& c : lineUp) {
      const PokemonData d = cfg.GetPokemonData(c.id, c.level);
      for (int idx = 0; idx < 5; ++idx)
        if (HitDamage(TimingBonus(idx), d.Attack) < 0) __builtin_trap();
    }
    fuzz::keep(FloorIndex(trainer->arenaID, 4, rng));
  }
  std::vector<int> mine;
  for (std::size_t i = 0; i < cfg.petDatas.size() && mine.size() < 5; ++i)
    if (cfg.petDatas[i]) mine.push_back(cfg.petDatas[i]->petID);
  for (int value : {0, 50, 100}) {
    const std::vector<PokemonConfig> pvp = cfg.GetRandomMonsters(mine, value);
    if (!cfg.petDatas.empty() && (pvp.empty() || pvp.size() > 5)) __builtin_trap();
  }
  fuzz::keep(out.size(), problems.size());

  std::swap(files["trainers.json"], trainers);
  if (parts.size() > 1) std::swap(files["pets.json"], pets);
  return 0;
}
