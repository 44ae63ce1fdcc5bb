// Reading the configuration and its catalogue files into the typed records.
// Every problem is reported with the file and JSON pointer and the entry keeps
// its default, so a damaged file never stops the game from starting.
#include <map>

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"

namespace petloom {
namespace {

using engine::Json;
namespace fs = std::filesystem;

// The parsed catalogue file `name`, or null (reported) when it is missing, not
// valid JSON or not an object at the top.
const Json* catalogueFile(const GameConfigsSO::CatalogueFiles& files, std::string_view name, JsonReport& r) {
  // The map tells two failures apart: a name that is absent means the file is not there, while a
  // name with an empty optional means it exists but could not be parsed. ReadCatalogueFiles sets
  // up both cases.
  auto it = files.find(name);
  if (it == files.end()) {
    r.problem("", "file missing");
    return nullptr;
  }
  if (!it->second) {
    r.problem("", "not valid JSON");
    return nullptr;
  }
  if (!it->second->is_object()) {
    r.problem("", "the top level must be an object");
    return nullptr;
  }
  // The result points into the map, so `files` must stay alive and unchanged while a loader walks
  // the tree.
  return &*it->second;
}

// Reads an enum stored by name and converts it with EnumFromString. On false `out` is not
// assigned, so the caller's default stands; most callers ignore the result for that reason, while
// readSteps uses it to drop the entry.
template <class E>
bool readEnum(const Json& obj, std::string_view key, E& out, JsonReport& r, std::string_view at) {
  std::string name;
  if (!ReadString(obj, key, name, r, at)) return false;
  if (auto v = EnumFromString<E>(name)) {
    out = *v;
    return true;
  }
  r.problem(JsonChild(at, key), "unknown value \"" + name + "\"");
  return false;
}

// Reads the items one upgrade step asks for. A step without its list is reported and comes back
// empty, which leaves it in place as a step that requires nothing.
std::vector<ItemTypeAmmount> readSteps(const Json& step, JsonReport& r, const std::string& at) {
  std::vector<ItemTypeAmmount> out;
  const Json* items = FindArray(step, "itemRequireds", r, at);
  if (!items) {
    r.problem(JsonChild(at, "itemRequireds"), "missing list");
    return out;
  }
  for (size_t i = 0; i < items->size(); ++i) {
    const std::string here = JsonChild(JsonChild(at, "itemRequireds"), i);
    const Json& e = (*items)[i];
    ItemTypeAmmount item;
    // An unrecognised name leaves two messages, one from readEnum at the itemType pointer and this
    // one at the entry, which also covers a kind that is absent altogether.
    if (!readEnum(e, "itemType", item.itemType, r, here)) {
      r.problem(here, "item kind missing or unknown; entry dropped");
      continue;
    }
    ReadInt(e, "itemAmmount", item.itemAmmount, r, here);
    out.push_back(item);
  }
  return out;
}

// Fills one of the upgrade lists of a pet, wrapping the items from readSteps in the list's own
// step type. One Step is added per array element even when its contents are bad, so the position
// of a step in the file and in the list stays the same.
template <class Step>
void readStepList(const Json& obj, std::string_view key, std::vector<Step>& out, JsonReport& r,
                  const std::string& at) {
  const Json* a = FindArray(obj, key, r, at);
  if (!a) return;
  for (size_t i = 0; i < a->size(); ++i) out.push_back(Step{readSteps((*a)[i], r, JsonChild(JsonChild(at, key), i))});
}

// Builds a follower record and hands it back even when fields are bad, with defaults in their
// place. The key is not checked here; loadPetFollows decides whether the record can be used.
std::shared_ptr<PetFollowSO> readPetFollow(const Json& e, JsonReport& r, const std::string& at) {
  auto so = std::make_shared<PetFollowSO>();
  ReadString(e, "key", so->key, r, at);
  ReadInt(e, "id", so->id, r, at);
  ReadString(e, "petFollowName", so->petFollowName, r, at);
  if (auto it = e.find("petFollowData"); it != e.end() && it->is_object()) {
    const std::string d = JsonChild(at, "petFollowData");
    auto& f = so->petFollowData;
    ReadVec3(*it, "followOnRoadScale", f.followOnRoadScale, r, d);
    ReadVec3(*it, "onNestScale", f.onNestScale, r, d);
    readEnum(*it, "projectileType", f.projectileType, r, d);
    ReadFloat(*it, "projectileScale", f.projectileScale, r, d);
    readEnum(*it, "explosionType", f.explosionType, r, d);
    ReadFloat(*it, "explosionScale", f.explosionScale, r, d);
  } else {
    r.problem(JsonChild(at, "petFollowData"), "missing record");
  }
  return so;
}

// Works like readPetFollow for an arena fighter: the result is never null, a lacking monsterData
// leaves the default stats and one message, and loadFighters judges the key.
std::shared_ptr<AutoPetFightSO> readFighter(const Json& e, JsonReport& r, const std::string& at) {
  auto so = std::make_shared<AutoPetFightSO>();
  ReadString(e, "key", so->key, r, at);
  ReadString(e, "autoMonsterController", so->autoMonsterController, r, at);
  ReadVec3(e, "UIPosition", so->UIPosition, r, at);
  ReadVec3(e, "UIRotation", so->UIRotation, r, at);
  ReadVec3(e, "UIScale", so->UIScale, r, at);
  ReadVec3(e, "ThreeDRotation", so->ThreeDRotation, r, at);
  ReadVec3(e, "ThreeDScale", so->ThreeDScale, r, at);
  if (auto it = e.find("monsterData"); it != e.end() && it->is_object()) {
    const std::string d = JsonChild(at, "monsterData");
    auto& m = so->monsterData;
    readEnum(*it, "rangeType", m.rangeType, r, d);
    ReadFloat(*it, "attackRange", m.attackRange, r, d);
    readEnum(*it, "projectileType", m.projectileType, r, d);
    ReadFloat(*it, "projectileScale", m.projectileScale, r, d);
    readEnum(*it, "explosionType", m.explosionType, r, d);
    ReadFloat(*it, "explosionScale", m.explosionScale, r, d);
    readEnum(*it, "hitType", m.hitType, r, d);
    ReadFloat(*it, "hitScale", m.hitScale, r, d);
    readEnum(*it, "deathEffect", m.deathEffect, r, d);
    ReadFloat(*it, "deathScale", m.deathScale, r, d);
    ReadInt(*it, "attackDamage", m.attackDamage, r, d);
    ReadInt(*it, "totalHealth", m.totalHealth, r, d);
    ReadFloat(*it, "attackSpan", m.attackSpan, r, d);
  } else {
    r.problem(JsonChild(at, "monsterData"), "missing record");
  }
  return so;
}

// Reads one pet without resolving its links. Followers and the arena fighter are stored as keys in
// petFollowSOKeys and arenaFighterKey, and loadPets turns them into pointers afterwards, so this
// function needs no access to the other catalogue files.
std::shared_ptr<PetSO> readPet(const Json& e, JsonReport& r, const std::string& at) {
  auto pet = std::make_shared<PetSO>();
  ReadInt(e, "petID", pet->petID, r, at);
  ReadString(e, "petName", pet->petName, r, at);
  ReadInt(e, "arenaID", pet->arenaID, r, at);
  ReadString(e, "petDescription", pet->petDescription, r, at);
  ReadBool(e, "isUnlockDefault", pet->isUnlockDefault, r, at);
  ReadBool(e, "isPetFollow", pet->isPetFollow, r, at);
  ReadString(e, "palette", pet->palette, r, at);
  if (auto it = e.find("petData"); it != e.end() && it->is_object()) {
    const std::string d = JsonChild(at, "petData");
    readStepList(*it, "levelUpRequired", pet->petData.levelUpRequired, r, d);
    readStepList(*it, "armorUpRequired", pet->petData.armorUpRequired, r, d);
    readStepList(*it, "attackUpRequired", pet->petData.attackUpRequired, r, d);
    ReadStringList(*it, "petSprites", pet->petData.petSprites, r, d);
    ReadStringList(*it, "petSpriteFulls", pet->petData.petSpriteFulls, r, d);
    ReadString(*it, "unlockPetSprite", pet->petData.unlockPetSprite, r, d);
  } else {
    r.problem(JsonChild(at, "petData"), "missing record");
  }
  // Unlike petData above, an absent egg record is not reported here; the pet simply keeps the
  // default eggData.
  if (auto it = e.find("eggData"); it != e.end() && it->is_object()) {
    const std::string d = JsonChild(at, "eggData");
    ReadInt(*it, "id", pet->eggData.id, r, d);
    ReadString(*it, "eggIcon", pet->eggData.eggIcon, r, d);
    ReadString(*it, "pieceIcon", pet->eggData.pieceIcon, r, d);
    ReadInt(*it, "timeOpenEggHour", pet->eggData.timeOpenEggHour, r, d);
    ReadInt(*it, "timeOpenMinute", pet->eggData.timeOpenMinute, r, d);
  }
  // Battle forms are found by position later, in GameConfigsSO::GetPokemonData. An entry is
  // therefore added for each array element even if its numbers cannot be read, since dropping one
  // would shift the stats of the forms after it.
  if (const Json* forms = FindArray(e, "pokemonData", r, at)) {
    for (size_t i = 0; i < forms->size(); ++i) {
      PokemonData pd;
      const std::string here = JsonChild(JsonChild(at, "pokemonData"), i);
      ReadInt((*forms)[i], "Attack", pd.Attack, r, here);
      ReadInt((*forms)[i], "Health", pd.Health, r, here);
      pet->pokemonData.push_back(pd);
    }
  }
  ReadString(e, "petEvolutionController", pet->petEvolutionController, r, at);
  ReadStringList(e, "pokemons", pet->pokemons, r, at);
  ReadStringList(e, "petFollowSOs", pet->petFollowSOKeys, r, at);
  ReadString(e, "arenaFighter", pet->arenaFighterKey, r, at);
  return pet;
}

// Reads one trainer, with its team as pairs of pet id and level. The ids are not checked against
// the pet catalogue, so a wrong one is not reported at load time.
std::shared_ptr<TrainerSO> readTrainer(const Json& e, JsonReport& r, const std::string& at) {
  auto t = std::make_shared<TrainerSO>();
  ReadInt(e, "id", t->id, r, at);
  ReadString(e, "trainerName", t->trainerName, r, at);
  ReadString(e, "icon", t->icon, r, at);
  ReadInt(e, "badgeID", t->badgeID, r, at);
  ReadInt(e, "arenaID", t->arenaID, r, at);
  ReadBool(e, "showTrainer", t->showTrainer, r, at);
  ReadBool(e, "loadTrainerColor", t->loadTrainerColor, r, at);
  ReadColor(e, "hairColor", t->hairColor, r, at);
  ReadColor(e, "clothColor1", t->clothColor1, r, at);
  ReadColor(e, "clothColor2", t->clothColor2, r, at);
  if (const Json* list = FindArray(e, "pokemonConfigs", r, at)) {
    for (size_t i = 0; i < list->size(); ++i) {
      PokemonConfig c;
      const std::string here = JsonChild(JsonChild(at, "pokemonConfigs"), i);
      ReadInt((*list)[i], "id", c.id, r, here);
      ReadInt((*list)[i], "level", c.level, r, here);
      t->pokemonConfigs.push_back(c);
    }
  }
  ReadString(e, "trainerTemplate", t->trainerTemplate, r, at);
  return t;
}

// Runs `read` over the array `key` of `root`, skipping entries that are not objects.
template <class F>
void forEachEntry(const Json& root, std::string_view key, JsonReport& r, F read) {
  const Json* list = FindArray(root, key, r, "");
  if (!list) {
    r.problem(JsonChild("", key), "missing list");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string at = JsonChild(JsonChild("", key), i);
    // A skipped entry leaves no gap, because the loaders append what they accept. With pets
    // [valid, 7, valid] the third element lands at index 1, and if its petID is 2 loadPets reports
    // that it differs from index 1.
    if (!(*list)[i].is_object()) {
      r.problem(at, "expected an object; entry skipped");
      continue;
    }
    read((*list)[i], at);
  }
}

// Copies the messages out of a report that is local to one loader. They are appended, so problems
// stay grouped by file in the order the files are loaded.
void keep(std::vector<std::string>& into, const JsonReport& r) {
  into.insert(into.end(), r.messages().begin(), r.messages().end());
}

// What the catalogue steps share: the files read, the records later files refer to,
// and which files could be read at all (a reference into a file that could not be
// read is not reported again: the file's own problem says it).
struct CatalogueLoad {
  // Holds references to the directory and the file map, so both must outlive this object. LoadWith
  // keeps them alive for the whole run of loaders.
  CatalogueLoad(const fs::path& d, const GameConfigsSO::CatalogueFiles& f) : dir(d), files(f) {}
  const fs::path& dir;
  const GameConfigsSO::CatalogueFiles& files;
  // Lookup tables by key, needed while loading. The records are shared with the lists in
  // GameConfigsSO and with the pets and levels that refer to them, so they survive when these maps
  // go away.
  std::map<std::string, std::shared_ptr<PetFollowSO>, std::less<>> follows;
  std::map<std::string, std::shared_ptr<AutoPetFightSO>, std::less<>> fighters;
  bool haveFollows = false, haveFighters = false, haveTrainers = false;
};

// The top-level fields of GameConfigsSO.json itself.
void readTopLevel(GameConfigsSO& c, const Json& root, JsonReport& cfg) {
  // The pointer base is empty because these fields sit at the root of the file. Values are stored
  // as read; names of levels, modules and sprites are not checked against anything here.
  ReadStringList(root, "levelDatas", c.levelIds, cfg, "");
  ReadString(root, "moduleControllerTemplate", c.moduleControllerTemplate, cfg, "");
  ReadStringList(root, "moduleDatas", c.moduleDatas, cfg, "");
  ReadIntList(root, "petsRewardIndex", c.petsRewardIndex, cfg, "");
  ReadStringList(root, "iconItems", c.iconItems, cfg, "");
  ReadString(root, "lockSlotSprite", c.lockSlotSprite, cfg, "");
  ReadString(root, "emptySlotSprite", c.emptySlotSprite, cfg, "");
  ReadString(root, "meatSprite", c.meatSprite, cfg, "");
  ReadString(root, "pigSprite", c.pigSprite, cfg, "");
  ReadString(root, "fishSprite", c.fishSprite, cfg, "");
  ReadString(root, "attackPieceSprite", c.attackPieceSprite, cfg, "");
  ReadString(root, "healthPieceSprite", c.healthPieceSprite, cfg, "");
  ReadString(root, "attackSprite", c.attackSprite, cfg, "");
  ReadString(root, "heartSprite", c.heartSprite, cfg, "");
  ReadString(root, "autoMonsterLayer3D", c.autoMonsterLayer3D, cfg, "");
  ReadString(root, "autoMonsterLayerUI", c.autoMonsterLayerUI, cfg, "");
}

// Must run before loadPets, which looks up followers in `ld.follows`. Accepted records go both
// into that map and into petFollowDatas, the latter in file order.
void loadPetFollows(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "pet_follow.json").string());
  const Json* j = catalogueFile(ld.files, "pet_follow.json", r);
  // Set from the file alone: if it could be read but its list is absent, the flag is still true,
  // and pets that name a follower are then reported too.
  ld.haveFollows = j != nullptr;
  if (j)
    forEachEntry(*j, "petFollows", r, [&](const Json& e, const std::string& at) {
      auto so = readPetFollow(e, r, at);
      // The first record with a key wins. Given keys "a", "b", "a", the third is reported and
      // skipped, so a pet that names "a" gets the first record whatever the later one holds.
      if (so->key.empty() || ld.follows.count(so->key)) {
        r.problem(JsonChild(at, "key"), "missing or repeated key; entry skipped");
        return;
      }
      ld.follows[so->key] = so;
      c.petFollowDatas.push_back(so);
    });
  keep(c.loadProblems, r);
}

// Has to finish before loadPets and loadArenaLevels, which both resolve fighter keys through
// `ld.fighters`. Keys follow the same rule as for followers: an empty or repeated one drops the
// record.
void loadFighters(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "arena_fighters.json").string());
  const Json* j = catalogueFile(ld.files, "arena_fighters.json", r);
  ld.haveFighters = j != nullptr;
  if (j)
    forEachEntry(*j, "fighters", r, [&](const Json& e, const std::string& at) {
      auto so = readFighter(e, r, at);
      if (so->key.empty() || ld.fighters.count(so->key)) {
        r.problem(JsonChild(at, "key"), "missing or repeated key; entry skipped");
        return;
      }
      ld.fighters[so->key] = so;
      c.autoPetFightDatas.push_back(so);
    });
  keep(c.loadProblems, r);
}

void loadPets(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "pets.json").string());
  if (const Json* j = catalogueFile(ld.files, "pets.json", r))
    forEachEntry(*j, "pets", r, [&](const Json& e, const std::string& at) {
      auto pet = readPet(e, r, at);
      // The catalogue looks pets up by position, so petID should equal the index the pet is about
      // to get. A mismatch is reported but the pet is kept where it is; dropping it would move the
      // pets after it as well.
      if (pet->petID != static_cast<int>(c.petDatas.size()))
        r.problem(JsonChild(at, "petID"), "petID " + std::to_string(pet->petID) + " differs from its index " +
                                              std::to_string(c.petDatas.size()));
      for (size_t i = 0; i < pet->petFollowSOKeys.size(); ++i) {
        auto it = ld.follows.find(pet->petFollowSOKeys[i]);
        if (it == ld.follows.end()) {
          if (ld.haveFollows)
            r.problem(JsonChild(JsonChild(at, "petFollowSOs"), i),
                      "no follower data \"" + pet->petFollowSOKeys[i] + "\"");
          // The null keeps petFollowSOs in step with petFollowSOKeys. For keys a, b, c with b
          // unknown the list becomes A, null, C, so an index means the same in both, and code
          // walking the pointers has to expect null.
          pet->petFollowSOs.push_back(nullptr);
        } else {
          pet->petFollowSOs.push_back(it->second);
        }
      }
      // An empty key means the pet has no arena fighter and is not a problem. A key that finds
      // nothing leaves arenaFighter unset.
      if (!pet->arenaFighterKey.empty()) {
        auto it = ld.fighters.find(pet->arenaFighterKey);
        if (it != ld.fighters.end()) pet->arenaFighter = it->second;
        else if (ld.haveFighters) r.problem(JsonChild(at, "arenaFighter"), "no fighter \"" + pet->arenaFighterKey + "\"");
      }
      c.petDatas.push_back(std::move(pet));
    });
  keep(c.loadProblems, r);
}

// Must run before loadNests, which picks trainers out of trainerDatas by position. An id that
// differs from its index is reported, yet the trainer keeps its place in the list.
void loadTrainers(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "trainers.json").string());
  const Json* j = catalogueFile(ld.files, "trainers.json", r);
  ld.haveTrainers = j != nullptr;
  if (j)
    forEachEntry(*j, "trainers", r, [&](const Json& e, const std::string& at) {
      auto t = readTrainer(e, r, at);
      if (t->id != static_cast<int>(c.trainerDatas.size()))
        r.problem(JsonChild(at, "id"), "trainer id " + std::to_string(t->id) + " differs from its index");
      c.trainerDatas.push_back(std::move(t));
    });
  keep(c.loadProblems, r);
}

// Skins refer to no other catalogue file, so this step does not depend on the order of the
// loaders. As with pets and trainers, an id that differs from the position is reported and the
// skin is still added.
void loadSkins(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "skins.json").string());
  if (const Json* j = catalogueFile(ld.files, "skins.json", r))
    forEachEntry(*j, "skins", r, [&](const Json& e, const std::string& at) {
      auto s = std::make_shared<SkinSO>();
      ReadInt(e, "id", s->skinData.id, r, at);
      ReadBool(e, "isDefaultUnlock", s->skinData.isDefaultUnlock, r, at);
      ReadString(e, "icon", s->skinData.icon, r, at);
      ReadString(e, "characterMesh", s->skinData.characterMesh, r, at);
      ReadString(e, "characterMaterials", s->skinData.characterMaterials, r, at);
      if (s->skinData.id != static_cast<int>(c.skinDatas.size()))
        r.problem(JsonChild(at, "id"), "skin id differs from its index");
      c.skinDatas.push_back(std::move(s));
    });
  keep(c.loadProblems, r);
}

void loadNests(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "nests.json").string());
  if (const Json* j = catalogueFile(ld.files, "nests.json", r))
    forEachEntry(*j, "nests", r, [&](const Json& e, const std::string& at) {
      auto n = std::make_shared<NestSO>();
      ReadString(e, "id", n->id, r, at);
      ReadInt(e, "petOnNest", n->petOnNest, r, at);
      ReadInt(e, "land", n->land, r, at);
      // Starts at -1 so that a nest without the field is taken as having no trainer, rather than
      // as naming trainer 0.
      int trainer = -1;
      ReadInt(e, "trainerSO", trainer, r, at);
      // The nest names its trainer by place in trainers.json, whatever id that record holds.
      if (trainer >= 0) {
        // The sign is tested first, which makes the cast to size_t sound. With three trainers
        // loaded, 2 picks the last one, while 3 is reported and leaves trainerSO unset.
        if (static_cast<size_t>(trainer) < c.trainerDatas.size()) n->trainerSO = c.trainerDatas[static_cast<size_t>(trainer)];
        else if (ld.haveTrainers) r.problem(JsonChild(at, "trainerSO"), "no trainer " + std::to_string(trainer));
      }
      // Reported only; the nest is still added, so code that looks nests up by id can meet an
      // empty one.
      if (n->id.empty()) r.problem(JsonChild(at, "id"), "empty nest id");
      c.nestDatas.push_back(std::move(n));
    });
  keep(c.loadProblems, r);
}

// Slots are stored in file order, and slotID is neither compared with the position nor checked for
// repeats.
void loadArenaSlots(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "arena_slots.json").string());
  if (const Json* j = catalogueFile(ld.files, "arena_slots.json", r))
    forEachEntry(*j, "slots", r, [&](const Json& e, const std::string& at) {
      auto s = std::make_shared<SlotSO>();
      ReadInt(e, "slotID", s->slotID, r, at);
      ReadBool(e, "isUnlockDefault", s->isUnlockDefault, r, at);
      ReadInt(e, "defaultAdsHave", s->defaultAdsHave, r, at);
      ReadInt(e, "adCosts", s->adCosts, r, at);
      ReadInt(e, "coinCosts", s->coinCosts, r, at);
      c.slotDatas.push_back(std::move(s));
    });
  keep(c.loadProblems, r);
}

void loadArenaLevels(GameConfigsSO& c, CatalogueLoad& ld) {
  JsonReport r((ld.dir / "arena_levels.json").string());
  if (const Json* j = catalogueFile(ld.files, "arena_levels.json", r))
    forEachEntry(*j, "arenaLevels", r, [&](const Json& e, const std::string& at) {
      LevelAutoPetFightsData level;
      std::vector<std::string> keys;
      ReadStringList(e, "autoPetFights", keys, r, at);
      for (size_t i = 0; i < keys.size(); ++i) {
        auto it = ld.fighters.find(keys[i]);
        // An unknown fighter leaves no null behind, unlike a pet's followers: keys a, x, c with x
        // unknown give a level of two fighters, A and C. Code using autoPetFights cannot match its
        // positions to those in the file.
        if (it != ld.fighters.end()) level.autoPetFights.push_back(it->second);
        else if (ld.haveFighters)
          r.problem(JsonChild(JsonChild(at, "autoPetFights"), i), "no fighter \"" + keys[i] + "\"");
      }
      // A level is added even when none of its fighters were found, because arena levels carry no
      // id here and are told apart by position.
      c.arenaLevels.push_back(std::move(level));
    });
  keep(c.loadProblems, r);
}

}  // namespace

// Does the disk reading for the catalogue, apart from building the records. A parsed file is
// stored with its tree, one that exists but does not parse with an empty optional, and one that is
// not there gets no entry; catalogueFile turns the last two into different messages.
GameConfigsSO::CatalogueFiles GameConfigsSO::ReadCatalogueFiles(const fs::path& dir) {
  CatalogueFiles files;
  for (std::string_view name : kCatalogueFileNames) {
    const fs::path file = dir / std::string(name);
    if (auto json = engine::readJsonFile(file)) files.emplace(std::string(name), std::move(json));
    else if (engine::files::exists(file)) files.emplace(std::string(name), std::nullopt);
  }
  return files;
}

// The catalogue files are expected in the same directory as the configuration file itself. `root`
// is that file already parsed, and `file` serves for its location and for naming it in reports.
bool GameConfigsSO::Load(const Json& root, const fs::path& file) {
  return LoadWith(root, file, ReadCatalogueFiles(file.parent_path()));
}

// Builds all records from trees that are already parsed, without touching the disk. The loaders
// append to the catalogue lists and compare ids with the current size, so this expects an object
// whose lists are still empty. Bad data is collected in loadProblems, and the result is true
// regardless.
bool GameConfigsSO::LoadWith(const Json& root, const fs::path& file, const CatalogueFiles& files) {
  // A named local is needed, since CatalogueLoad keeps a reference to it.
  const fs::path dir = file.parent_path();
  JsonReport cfg(file.string());
  readTopLevel(*this, root, cfg);
  // Follower data and arena fighters first: pets refer to them; trainers before the
  // nests that name them.
  CatalogueLoad ld{dir, files};
  loadPetFollows(*this, ld);
  loadFighters(*this, ld);
  loadPets(*this, ld);
  loadTrainers(*this, ld);
  loadSkins(*this, ld);
  loadNests(*this, ld);
  loadArenaSlots(*this, ld);
  loadArenaLevels(*this, ld);
  // The catalogue loaders have already added their messages by now, so those of the configuration
  // file are put at the front to match the reading order.
  loadProblems.insert(loadProblems.begin(), cfg.messages().begin(), cfg.messages().end());
  if (!loadProblems.empty())
    engine::Log::errorf("config: GameConfigsSO loaded with {} problem(s)", loadProblems.size());
  return true;
}

}  // namespace petloom
