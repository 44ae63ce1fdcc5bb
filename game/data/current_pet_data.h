#pragma once
// The saved progress of one pet, and its JSON form on disk:
// {"currentLevelPet":0,"currentLevelHealthPet":0,"currentLevelAttackPet":0,"isPetUnlock":false,
//  "currentFoodHave":[{"itemType":0,"itemAmmount":0},...],"currentAttackPieceHave":[],
//  "currentHealthPiece":[],"eggOpenTime":""}
// Item kinds are their integer values; a missing key reads as zero / false / empty.
// A list longer than kMaxPetItemEntries makes the whole record damaged.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "game/data/item_type_ammount.h"

namespace petloom {

class JsonReport;

// Each list holds one entry per item kind in practice; far more is damage, not progress.
inline constexpr std::size_t kMaxPetItemEntries = 256;

struct CurrentPetData {
  int currentLevelPet = 0;
  int currentLevelHealthPet = 0;
  int currentLevelAttackPet = 0;
  bool isPetUnlock = false;
  std::vector<ItemTypeAmmount> currentFoodHave;
  std::vector<ItemTypeAmmount> currentAttackPieceHave;
  std::vector<ItemTypeAmmount> currentHealthPiece;
  std::string eggOpenTime;

  bool operator==(const CurrentPetData&) const = default;
};

engine::Json ToJsonValue(const ItemTypeAmmount& item);
engine::Json ToJsonValue(const CurrentPetData& data);
// The stored text of the record into `out` (its room reused): the same bytes as
// engine::dumpJson(ToJsonValue(data)), without the JSON tree.
void WriteJsonText(const CurrentPetData& data, std::string& out);
// Reads what it can; problems go to `report`. Returns false when `json` is not an object.
bool FromJsonValue(const engine::Json& json, CurrentPetData& out, JsonReport& report);

}  // namespace petloom
