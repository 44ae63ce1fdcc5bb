#pragma once
// One pet of the catalogue: its authored description (costs of each level-up and
// upgrade, egg, forms, battle statistics) and its saved progress CurrentPetData,
// kept in <data>/PetData/Pets<petID>.
//
// Nest pets start as an egg (level 0) and battle from level 1; follower pets battle
// from level 0. Form index of a battle level L: L for followers, L - 1 for nest pets.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/date_time.h"
#include "engine/device/time_span.h"
#include "game/data/current_pet_data.h"
#include "game/data/item_type_ammount.h"
#include "game/data/pet_follow_so.h"

namespace engine {
class Clock;
}

namespace petloom {

struct AutoPetFightSO;

struct LevelUpRequired {
  std::vector<ItemTypeAmmount> itemRequireds;
};
// Same shape; the health steps are DamageUpRequired and the attack steps
// HealthUpRequired (the names cross over).
struct DamageUpRequired {
  std::vector<ItemTypeAmmount> itemRequireds;
};
struct HealthUpRequired {
  std::vector<ItemTypeAmmount> itemRequireds;
};

struct PetData {
  std::vector<LevelUpRequired> levelUpRequired;
  std::vector<DamageUpRequired> armorUpRequired;   // health steps
  std::vector<HealthUpRequired> attackUpRequired;  // attack steps
  std::vector<std::string> petSprites;
  std::vector<std::string> petSpriteFulls;
  std::string unlockPetSprite;
};

struct EggData {
  int id = 0;
  std::string eggIcon;
  std::string pieceIcon;
  int timeOpenEggHour = 0;
  int timeOpenMinute = 0;

  engine::TimeSpan TimeSpanOpenEgg() const { return engine::TimeSpan(timeOpenEggHour, timeOpenMinute, 0); }
};

struct PokemonData {
  int Attack = 0;
  int Health = 0;
};

// assets/config/pets.json: {"pets": [entry, ...]}; each entry an object:
//   "petID"            int, equal to its index   default 0 (a different id is reported)
//   "petName", "petDescription", "palette", "petEvolutionController"  text  default ""
//   "arenaID"          int                       default -1
//   "isUnlockDefault", "isPetFollow"  bool       default false
//   "petData"  object (missing: reported, defaults kept)
//       "levelUpRequired", "armorUpRequired", "attackUpRequired"  arrays of steps, default none;
//           a step is {"itemRequireds": [{"itemType": CartItemType name, "itemAmmount": int}, ...]},
//           an item without a known kind is reported and dropped
//       "petSprites", "petSpriteFulls"  arrays of text   default none
//       "unlockPetSprite"               text             default ""
//   "eggData"  object: "id" int, "eggIcon" text, "pieceIcon" text, "timeOpenEggHour" int,
//              "timeOpenMinute" int; each default 0 or ""
//   "pokemonData"      array of {"Attack": int, "Health": int} per form, each default 0
//   "pokemons"         array of text (battle template per form)  default none
//   "petFollowSOs"     array of follower keys (pet_follow.json); an unknown key is reported
//                      and leaves a null entry in its place
//   "arenaFighter"     fighter key (arena_fighters.json) or ""; unknown is reported
// A bad value is reported and keeps its default.
class PetSO {
 public:
  static constexpr std::string_view PET_DICTIONARY_NAME = "PetData";
  static constexpr std::string_view PET_FILE_NAME = "Pets";
  // Upgrade steps the bonus tables can express.
  static constexpr int MAX_UPGRADE_STEPS = 10;
  // Catalogue indexes 0 .. STARTER_PETS-1: the pets offered as the first pet.
  static constexpr int STARTER_PETS = 3;
  // Stands for an empty egg time: the earliest time, so such an egg is ready at once.
  static constexpr engine::DateTime DEFAULT_EGG_OPEN_TIME{};

  int petID = 0;
  std::string petName;
  int arenaID = -1;
  std::string petDescription;
  bool isUnlockDefault = false;
  bool isPetFollow = false;
  PetData petData;
  EggData eggData;
  std::vector<PokemonData> pokemonData;
  std::string petEvolutionController;  // template of the nest model (one form per level)
  std::vector<std::string> pokemons;   // battle model template per form
  std::vector<std::shared_ptr<PetFollowSO>> petFollowSOs;
  std::shared_ptr<AutoPetFightSO> arenaFighter;
  std::string palette;  // colour scheme of the primitive models
  CurrentPetData currentPetData;

  // Content references, resolved when the catalogue is loaded.
  std::vector<std::string> petFollowSOKeys;
  std::string arenaFighterKey;

  // --- progress properties (memory only; SaveData writes them) ---
  int CurrentLevelPet() const { return currentPetData.currentLevelPet; }
  void SetCurrentLevelPet(int v) { currentPetData.currentLevelPet = v; }
  // In these names Dragon means pet and Armor means health.
  int CurrentLevelHealthDragon() const { return currentPetData.currentLevelHealthPet; }
  void SetCurrentLevelHealthDragon(int v) { currentPetData.currentLevelHealthPet = v; }
  int CurrentLevelAttackDragon() const { return currentPetData.currentLevelAttackPet; }
  void SetCurrentLevelAttackDragon(int v) { currentPetData.currentLevelAttackPet = v; }
  // Owned: the saved unlock flag, or isUnlockDefault. For the three starters
  // (STARTER_PETS) isUnlockDefault counts only until the first pet is chosen
  // (FirstMonsterId >= 0); from then on only the saved flag says which one is owned.
  bool IsPetUnlock() const { return CountsUnlockDefault() || currentPetData.isPetUnlock; }
  bool CountsUnlockDefault() const;
  void SetIsPetUnlock(bool v) { currentPetData.isPetUnlock = v; }
  bool CanUseBattle() const { return IsPetUnlock() && (isPetFollow || currentPetData.currentLevelPet > 0); }

  bool HasMaxLevel() const;
  bool HasMaxLevelArmor() const;
  bool HasMaxLevelAttack() const;
  // The requirement of the next step; an empty list at (or past) the maximum.
  const std::vector<ItemTypeAmmount>& CurrentFoodRequired() const;
  const std::vector<ItemTypeAmmount>& CurrentArmorRequired() const;
  const std::vector<ItemTypeAmmount>& CurrentAttackRequired() const;

  // Delivered amounts; an absent or empty list reads as the fresh list (not stored),
  // and writing an empty list stores the fresh list.
  std::vector<ItemTypeAmmount> CurrentFoodHave() const;
  void SetCurrentFoodHave(std::vector<ItemTypeAmmount> list);
  std::vector<ItemTypeAmmount> CurrentAttackPieceHave() const;
  void SetCurrentAttackPieceHave(std::vector<ItemTypeAmmount> list);
  std::vector<ItemTypeAmmount> CurrentHeatlthPieceHave() const;
  void SetCurrentHeatlthPieceHave(std::vector<ItemTypeAmmount> list);
  // The same two lists read in place, without a copy (valid until the pet's pieces
  // are next set), for code that only looks: the bot asks them every frame.
  std::span<const ItemTypeAmmount> CurrentAttackPieceHaveView() const;
  std::span<const ItemTypeAmmount> CurrentHeatlthPieceHaveView() const;
  static std::vector<ItemTypeAmmount> FreshFoodList();
  static std::vector<ItemTypeAmmount> FreshAttackPieceList();
  static std::vector<ItemTypeAmmount> FreshHealthPieceList();

  // Follower data of the current level; nullptr when the list has no entry for it.
  std::shared_ptr<PetFollowSO> CurrentPetFollowSO() const;

  // The time from which the egg may hatch; DEFAULT_EGG_OPEN_TIME when none is stored
  // or the stored text cannot be read.
  engine::DateTime eggOpenTime() const;
  void SetEggOpenTime(engine::DateTime t);
  // Egg placed and timer done (or never set).
  bool CanHatch(engine::DateTime nowLocal) const { return (eggOpenTime() - nowLocal).ticks() <= 0; }

  // Form index of a battle level (see the top of this file).
  int FormIndexOfLevel(int level) const { return isPetFollow ? level : level - 1; }
  // Highest valid level-up / health / attack level.
  int MaxLevel() const { return static_cast<int>(petData.levelUpRequired.size()); }
  int MaxHealthLevel() const;
  int MaxAttackLevel() const;

  // --- persistence ---
  // Replaces the progress with the pet's file (all zero when there is none), then
  // repairs it: levels clamped to their ranges, an unreadable egg time dropped, a
  // remaining egg time longer than the full hatch time cut to it.
  void LoadData();
  void LoadData(const engine::Clock& clock);
  // Writes the record now; true when it is on disk (what a grant shows is saved so).
  bool SaveData() const;
  // Writes the record as it is now at the end of the frame, once however often it is
  // asked in the frame (simple_save.h); for progress saved often that shows no grant.
  void SaveDataAtEndOfFrame() const;
  void ResetDragonData();  // deletes the pet's saved progress and zeroes it
  void MaxLevelDragon();
  void MaxLevelAttackDragon();
  void MaxLevelHealthDragon();
  void UnlockPet();

  std::string SaveFileName() const { return std::string(PET_FILE_NAME) + std::to_string(petID); }

  // The repair of LoadData on the record in memory; true when something changed.
  bool RepairProgress(const engine::Clock& clock);
};

}  // namespace petloom
