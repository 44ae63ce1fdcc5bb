/*
 * Converts one pet's saved progress between the typed record and JSON. Saving has two routes, a
 * tree built by ToJsonValue and text streamed by WriteJsonText, and FromJsonValue turns a parsed
 * tree back into the record. All three spell out the same eight keys by hand, so a new field has
 * to be added to each of them or it is lost on one route. Item lists go through shared helpers,
 * which store an item kind as its integer.
 */
#include "game/data/current_pet_data.h"

#include <string>

#include "game/data/json_fields.h"
#include "game/data/json_text_writer.h"

namespace petloom {

using engine::Json;

Json ToJsonValue(const ItemTypeAmmount& item) {
  Json j = Json::object();
  j["itemType"] = static_cast<int>(item.itemType);
  j["itemAmmount"] = item.itemAmmount;
  return j;
}

namespace {

// Starting from an explicit array makes an empty list come out as [], the same as writeList
// produces.
Json listToJson(const std::vector<ItemTypeAmmount>& list) {
  Json a = Json::array();
  for (const auto& i : list) a.push_back(ToJsonValue(i));
  return a;
}

// False when the list is longer than any pet could hold: the file is damaged.
bool readItemList(const Json& obj, std::string_view key, std::vector<ItemTypeAmmount>& out, JsonReport& r) {
  // A list that is not found counts as empty and still returns true. False is kept for the length
  // check, which FromJsonValue treats as damage to the whole record.
  out.clear();
  const Json* a = FindArray(obj, key, r, "");
  if (!a) return true;
  const std::string at = JsonChild("", key);
  // Exactly 256 entries pass and 257 fail. The check comes before the reserve, so a damaged file
  // cannot ask for a huge allocation.
  if (a->size() > kMaxPetItemEntries) {
    r.problem(at, std::to_string(a->size()) + " entries, more than the " + std::to_string(kMaxPetItemEntries) +
                      " a pet can hold; the file is damaged");
    return false;
  }
  out.reserve(a->size());
  for (size_t i = 0; i < a->size(); ++i) {
    const Json& e = (*a)[i];
    const std::string here = JsonChild(at, i);
    if (!e.is_object()) {
      r.problem(here, "expected an item amount object; entry dropped");
      continue;
    }
    int kind = 0;
    ItemTypeAmmount item;
    ReadInt(e, "itemType", kind, r, here);
    // The integer is checked before it becomes an enum value. A bad entry is dropped alone and
    // later ones are still read, so positions in `out` can be lower than the file positions named
    // in the report.
    auto type = CartItemTypeFromInt(kind);
    if (!type) {
      r.problem(JsonChild(here, "itemType"), "unknown item kind; entry dropped");
      continue;
    }
    item.itemType = *type;
    ReadInt(e, "itemAmmount", item.itemAmmount, r, here);
    out.push_back(item);
  }
  return true;
}

}  // namespace

Json ToJsonValue(const CurrentPetData& d) {
  Json j = Json::object();
  j["currentLevelPet"] = d.currentLevelPet;
  j["currentLevelHealthPet"] = d.currentLevelHealthPet;
  j["currentLevelAttackPet"] = d.currentLevelAttackPet;
  j["isPetUnlock"] = d.isPetUnlock;
  j["currentFoodHave"] = listToJson(d.currentFoodHave);
  j["currentAttackPieceHave"] = listToJson(d.currentAttackPieceHave);
  j["currentHealthPiece"] = listToJson(d.currentHealthPiece);
  j["eggOpenTime"] = d.eggOpenTime;
  return j;
}

namespace {

void writeList(JsonTextWriter& w, std::string_view key, const std::vector<ItemTypeAmmount>& list) {
  w.key(key);
  w.beginArray();
  for (const auto& i : list) {
    w.beginObject();
    w.key("itemType");
    w.value(static_cast<int>(i.itemType));
    w.key("itemAmmount");
    w.value(i.itemAmmount);
    w.endObject();
  }
  w.endArray();
}

}  // namespace

void WriteJsonText(const CurrentPetData& d, std::string& out) {
  JsonTextWriter w(out);
  w.beginObject();
  w.key("currentLevelPet");
  w.value(d.currentLevelPet);
  w.key("currentLevelHealthPet");
  w.value(d.currentLevelHealthPet);
  w.key("currentLevelAttackPet");
  w.value(d.currentLevelAttackPet);
  w.key("isPetUnlock");
  w.value(d.isPetUnlock);
  writeList(w, "currentFoodHave", d.currentFoodHave);
  writeList(w, "currentAttackPieceHave", d.currentAttackPieceHave);
  writeList(w, "currentHealthPiece", d.currentHealthPiece);
  w.key("eggOpenTime");
  w.value(std::string_view(d.eggOpenTime));
  w.endObject();
}

bool FromJsonValue(const Json& j, CurrentPetData& out, JsonReport& r) {
  out = CurrentPetData{};
  if (!j.is_object()) {
    r.problem("", "expected an object");
    return false;
  }
  ReadInt(j, "currentLevelPet", out.currentLevelPet, r, "");
  ReadInt(j, "currentLevelHealthPet", out.currentLevelHealthPet, r, "");
  ReadInt(j, "currentLevelAttackPet", out.currentLevelAttackPet, r, "");
  ReadBool(j, "isPetUnlock", out.isPetUnlock, r, "");
  if (!readItemList(j, "currentFoodHave", out.currentFoodHave, r) ||
      !readItemList(j, "currentAttackPieceHave", out.currentAttackPieceHave, r) ||
      !readItemList(j, "currentHealthPiece", out.currentHealthPiece, r)) {
    // Levels and earlier lists may already be filled in here; resetting keeps a damaged record
    // from coming out half read.
    out = CurrentPetData{};
    return false;
  }
  ReadString(j, "eggOpenTime", out.eggOpenTime, r, "");
  return true;
}

}  // namespace petloom
