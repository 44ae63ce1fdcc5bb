#pragma once
// The game's global configuration: runner levels, the pet, trainer and skin
// catalogues, icons, and the lookups and draws run over them. Loaded once from
// assets/config/GameConfigsSO.json plus the catalogue files beside it.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/auto_pet_fight_so.h"
#include "game/data/nest_so.h"
#include "game/data/pet_follow_so.h"
#include "game/data/pet_so.h"
#include "game/data/pokemon_config.h"
#include "game/data/skin_so.h"
#include "game/data/slot_so.h"
#include "game/data/trainer_so.h"

namespace petloom {

struct LevelSO;  // a runner level, built by the level code from levelIds

// assets/config/GameConfigsSO.json, an object; every key is optional and keeps its
// default when absent or of the wrong type (reported):
//   "levelDatas"                array of level ids (levels/<id>.json), in play order   default none
//   "moduleControllerTemplate"  text (template of a module slot)   default "" (the level's own)
//   "moduleDatas"               array of text                      default none
//   "petsRewardIndex"           array of int (pet ids)             default none
//   "iconItems"                 array of text                      default none
//   "lockSlotSprite", "emptySlotSprite", "meatSprite", "pigSprite", "fishSprite",
//   "attackPieceSprite", "healthPieceSprite", "attackSprite", "heartSprite"  text  default ""
//   "autoMonsterLayer3D"        text                               default "AutoMonster3D"
//   "autoMonsterLayerUI"        text                               default "AutoMonsterUI"
// The catalogues beside it (pets.json, pet_follow.json, arena_fighters.json, arena_levels.json,
// trainers.json, skins.json, nests.json, arena_slots.json) are listed at their records.
class GameConfigsSO : public SingletonConfigAsset<GameConfigsSO> {
 public:
  static constexpr std::string_view kClassName = "GameConfigsSO";
  // Attach items never offered on the road.
  static constexpr std::array<int, 4> SPECIAL_ATTACH_ITEMS = {6, 11, 12, 18};

  std::vector<std::shared_ptr<LevelSO>> levelDatas;
  std::vector<std::string> levelIds;  // content ids of the runner levels, in play order
  std::string moduleControllerTemplate;
  std::vector<std::string> moduleDatas;
  std::vector<std::shared_ptr<PetSO>> petDatas;
  std::vector<int> petsRewardIndex;
  std::vector<std::shared_ptr<TrainerSO>> trainerDatas;
  std::vector<std::shared_ptr<SkinSO>> skinDatas;
  std::vector<std::string> iconItems;
  std::string lockSlotSprite, emptySlotSprite;
  std::string meatSprite, pigSprite, fishSprite, attackPieceSprite, healthPieceSprite;
  std::string attackSprite, heartSprite;
  std::string autoMonsterLayer3D = "AutoMonster3D";
  std::string autoMonsterLayerUI = "AutoMonsterUI";
  std::vector<LevelAutoPetFightsData> arenaLevels;

  // Catalogues loaded beside the configuration and referenced from it.
  std::vector<std::shared_ptr<NestSO>> nestDatas;
  std::vector<std::shared_ptr<SlotSO>> slotDatas;
  std::vector<std::shared_ptr<PetFollowSO>> petFollowDatas;
  std::vector<std::shared_ptr<AutoPetFightSO>> autoPetFightDatas;

  // Every problem found while loading, "<file> <json-pointer>: <problem>".
  std::vector<std::string> loadProblems;

  // Reads GameConfigsSO.json (`root`, from `file`) and the catalogue files in the
  // same folder. Problems are logged and kept in loadProblems; the asset stays usable.
  bool Load(const engine::Json& root, const std::filesystem::path& file);

  // The catalogue files read beside GameConfigsSO.json, in load order.
  static constexpr std::array<std::string_view, 8> kCatalogueFileNames = {
      "pet_follow.json", "arena_fighters.json", "pets.json",        "trainers.json",
      "skins.json",      "nests.json",          "arena_slots.json", "arena_levels.json"};
  // Catalogue files by name, parsed: a name that is absent is a missing file, one
  // holding nullopt a file that is not valid JSON.
  using CatalogueFiles = std::map<std::string, std::optional<engine::Json>, std::less<>>;
  static CatalogueFiles ReadCatalogueFiles(const std::filesystem::path& dir);
  // Load with the catalogue files already in memory; `file` only names the sources.
  bool LoadWith(const engine::Json& root, const std::filesystem::path& file, const CatalogueFiles& files);

  // --- lookups ---
  int LevelCount() const;
  // The level index to build for the stored level number: itself while inside the
  // list, else a random one of 0 .. count - 2 (never the last; 0 with one level).
  int GetLevelIndex(int level) const;
  std::shared_ptr<LevelSO> GetLevel(int level) const;

  const PetSO* Pet(int id) const;
  PetSO* Pet(int id);
  std::string GetPokemon(int id, int level) const;
  PokemonData GetPokemonData(int id, int level) const;
  std::string GetPokemonIcon(int id, int level) const;
  std::string GetMonsterIconFull(int id, int level) const;
  int GetAttackBonus(int id) const;
  int GetHealthBonus(int id) const;
  // Health at the pet's current level plus its health bonus.
  int PowerOf(int id) const;

  std::vector<int> GetAllPetFollowIndex() const;
  std::vector<int> GetLockedEggs() const;
  int GetEggIndex() const;
  int GetLockedRewardPetIndex() const;
  int GetRamdomLockedSkinsIndex() const;
  std::vector<int> GetLockedSkins() const;
  int GetAttachItem() const;

  // Among the unlocked, usable pets of `lineUp`, the first with the highest power; 0 if none.
  int GetStrongestPokemon(const std::vector<int>& lineUp) const;
  // Same, with the line-up stored for the trainer battle (places 0..4).
  int GetStrongestPokemon() const;
  std::vector<PokemonConfig> GetRandomMonsters(const std::vector<int>& playerIds, int p_Value) const;
  // The same draw into `lineUp` (cleared first), which allocates nothing once it holds five.
  void GetRandomMonsters(const std::vector<int>& playerIds, int p_Value, std::vector<PokemonConfig>& lineUp) const;
  PokemonConfig GetPet(bool lessPower, int power, const std::vector<PokemonConfig>& checker) const;

  void LoadAllDragonDatas();  // every pet's saved progress, in catalogue order
  void UnlockAllPets();
  void MaxLevelAllPets();
  void MaxLevelAttackAllPets();
  void MaxLevelHealthAllPets();

  const TrainerSO* Trainer(int id) const;
};

}  // namespace petloom
