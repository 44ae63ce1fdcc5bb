/*
 * Walks a loaded catalogue and collects one line of text per broken rule, neither stopping at the
 * first nor changing the data. It goes through pets, reward indices, trainers, nests, skins, arena
 * data and the level count, then adds the problems found in the pets' looks. Later sections still
 * run on data that earlier ones rejected, so they look pets up through cfg.Pet and test for null.
 * An empty result means no rule was broken.
 */
#include "game/data/content_rules.h"

#include <algorithm>
#include <set>

#include "game/data/game_configs_so.h"
#include "game/data/json_fields.h"
#include "game/pets/pet_look.h"

namespace petloom {
namespace {

// Builds the location prefix of a problem, such as "pets.json /pets/4/petID". Without a field the
// pointer stops at the entry.
std::string at(std::string_view file, std::string_view list, size_t i, std::string_view field = {}) {
  std::string p = JsonChild(JsonChild("", list), i);
  if (!field.empty()) p = JsonChild(p, field);
  return std::string(file) + " " + p;
}

// Works on a step type that has itemRequireds, so the three upgrade lists of a pet share it;
// allowed decides which item kinds a list may ask for.
template <class Step>
void checkSteps(const std::vector<Step>& steps, std::string_view field, bool (*allowed)(CartItemType), size_t pet,
                std::vector<std::string>& out) {
  for (size_t s = 0; s < steps.size(); ++s) {
    const auto& items = steps[s].itemRequireds;
    // Names the step but not the item, so two bad items in one step give two identical lines.
    const std::string where = at("pets.json", "pets", pet, "petData") + "/" + std::string(field) + "/" + std::to_string(s);
    if (items.empty()) out.push_back(where + ": a step needs at least one item");
    std::set<CartItemType> kinds;
    for (const auto& i : items) {
      if (!allowed(i.itemType)) out.push_back(where + ": item kind not allowed in this list");
      if (i.itemAmmount < 1) out.push_back(where + ": amounts must be at least 1");
      // insert reports false for a kind already seen: Meat, Fish, Meat gives one problem, raised
      // at the second Meat.
      if (!kinds.insert(i.itemType).second) out.push_back(where + ": an item kind appears twice");
    }
  }
}

// This predicate and the next two split the item kinds without overlap, so an item that fits one
// upgrade list is reported in the other two.
bool food(CartItemType t) { return IsFood(t); }
bool healthPiece(CartItemType t) { return t == CartItemType::HealthPiece; }
bool attackPiece(CartItemType t) { return t == CartItemType::AttackPiece; }

}  // namespace

std::vector<std::string> CheckCatalogueRules(const GameConfigsSO& cfg) {
  return CheckCatalogueRules(cfg, PetLookLibrary::Instance());
}

std::vector<std::string> CheckCatalogueRules(const GameConfigsSO& cfg, const PetLookLibrary& looks) {
  std::vector<std::string> out;
  const int petCount = static_cast<int>(cfg.petDatas.size());
  if (petCount < 33) out.push_back("pets.json /pets: at least 33 pets are needed (index 32 is the legendary pet)");
  // An id without a pet is passed over here, as the size rule above has already reported the short
  // list.
  for (int id : {0, 1, 2, 32})
    if (const PetSO* p = cfg.Pet(id); p && !p->isPetFollow)
      out.push_back(at("pets.json", "pets", size_t(id), "isPetFollow") + ": pets 0, 1, 2 and 32 must be follower pets");
  // The count is tested first because begin() + 3 would run past the end of a shorter list.
  if (petCount >= 3 && std::none_of(cfg.petDatas.begin(), cfg.petDatas.begin() + 3,
                                    [](const auto& p) { return p->isUnlockDefault; }))
    out.push_back("pets.json /pets: one of the starter pets 0-2 must be unlocked by default");

  for (size_t i = 0; i < cfg.petDatas.size(); ++i) {
    // Entries are dereferenced unchecked, here and in the trainer, nest, skin and fighter loops,
    // so the lists must hold no null pointers.
    const PetSO& p = *cfg.petDatas[i];
    if (p.petID != static_cast<int>(i)) out.push_back(at("pets.json", "pets", i, "petID") + ": petID must equal its index");
    if (p.eggData.id != p.petID) out.push_back(at("pets.json", "pets", i, "eggData") + "/id: egg id must equal petID");
    const size_t forms = static_cast<size_t>(p.isPetFollow ? p.MaxLevel() + 1 : p.MaxLevel());
    // Three forms is the floor whatever the level. A follower with MaxLevel 4 needs 5, while a
    // nest pet with MaxLevel 2 still needs 3.
    const size_t need = std::max<size_t>(3, forms);
    if (p.pokemonData.size() < need)
      out.push_back(at("pets.json", "pets", i, "pokemonData") + ": needs " + std::to_string(need) + " battle forms");
    // Models must match the forms exactly, whereas the sprite and picture lists below may be
    // longer than needed.
    if (p.pokemons.size() != p.pokemonData.size())
      out.push_back(at("pets.json", "pets", i, "pokemons") + ": one battle model per form");
    if (p.petData.petSprites.size() < need)
      out.push_back(at("pets.json", "pets", i, "petData") + "/petSprites: one sprite per form");
    if (p.petData.petSpriteFulls.size() < p.pokemons.size())
      out.push_back(at("pets.json", "pets", i, "petData") + "/petSpriteFulls: one picture per battle model");
    for (size_t f = 0; f < p.pokemonData.size(); ++f)
      if (p.pokemonData[f].Health <= 0 || p.pokemonData[f].Attack < 1)
        out.push_back(at("pets.json", "pets", i, "pokemonData") + "/" + std::to_string(f) + ": Health > 0 and Attack >= 1");
    checkSteps(p.petData.levelUpRequired, "levelUpRequired", food, i, out);
    checkSteps(p.petData.armorUpRequired, "armorUpRequired", healthPiece, i, out);
    checkSteps(p.petData.attackUpRequired, "attackUpRequired", attackPiece, i, out);
    // The bonus tables HEALTH_STATS and ATTACK_STATS end at index 10, so an 11th step would have
    // no entry. Level-up steps have no such cap.
    if (p.petData.armorUpRequired.size() > 10 || p.petData.attackUpRequired.size() > 10)
      out.push_back(at("pets.json", "pets", i, "petData") + ": at most 10 upgrade steps");
    // Level 0 counts too, hence one entry more than MaxLevel().
    if (p.isPetFollow && p.petFollowSOs.size() < static_cast<size_t>(p.MaxLevel() + 1))
      out.push_back(at("pets.json", "pets", i, "petFollowSOs") + ": a follower needs data for every level");
    // Zero is accepted, so an egg with both values at 0 passes.
    if (p.eggData.timeOpenEggHour < 0 || p.eggData.timeOpenMinute < 0)
      out.push_back(at("pets.json", "pets", i, "eggData") + ": hatch time must not be negative");
    if (!p.arenaFighter) out.push_back(at("pets.json", "pets", i, "arenaFighter") + ": every pet needs an arena fighter");
  }

  // Checks that each index leads to a pet; the same pet listed twice is accepted.
  for (size_t i = 0; i < cfg.petsRewardIndex.size(); ++i)
    if (!cfg.Pet(cfg.petsRewardIndex[i]))
      out.push_back("GameConfigsSO.json /petsRewardIndex/" + std::to_string(i) + ": not a pet index");

  if (cfg.trainerDatas.empty()) out.push_back("trainers.json /trainers: at least one trainer is needed");
  for (size_t t = 0; t < cfg.trainerDatas.size(); ++t) {
    const TrainerSO& tr = *cfg.trainerDatas[t];
    if (tr.id != static_cast<int>(t)) out.push_back(at("trainers.json", "trainers", t, "id") + ": id must equal its index");
    if (tr.pokemonConfigs.empty() || tr.pokemonConfigs.size() > 5)
      out.push_back(at("trainers.json", "trainers", t, "pokemonConfigs") + ": 1 to 5 pets");
    for (size_t k = 0; k < tr.pokemonConfigs.size(); ++k) {
      const auto& c = tr.pokemonConfigs[k];
      const PetSO* p = cfg.Pet(c.id);
      const std::string where = at("trainers.json", "trainers", t, "pokemonConfigs") + "/" + std::to_string(k);
      if (!p) {
        out.push_back(where + "/id: not a pet index");
        // Without a pet there are no forms to hold the level against, so the level test is
        // skipped.
        continue;
      }
      // Compared with the forms really present, so a pet whose list is too short is also reported
      // at the trainer that uses the lacking form.
      const int form = p->FormIndexOfLevel(c.level);
      if (form < 0 || form >= static_cast<int>(p->pokemonData.size())) out.push_back(where + "/level: no such battle form");
    }
    // The last trainer needs a figure even with showTrainer off: of 10 trainers, index 9 is held
    // to this rule regardless.
    if ((tr.showTrainer || t + 1 == cfg.trainerDatas.size()) && tr.trainerTemplate.empty())
      out.push_back(at("trainers.json", "trainers", t, "trainerTemplate") + ": a shown trainer needs a figure");
  }

  std::set<int> nestPets;
  std::set<std::string> nestIds;
  for (size_t n = 0; n < cfg.nestDatas.size(); ++n) {
    const NestSO& nest = *cfg.nestDatas[n];
    // An empty id is reported without entering the set. Of two equal ids, the later nest gets the
    // report.
    if (nest.id.empty() || !nestIds.insert(nest.id).second)
      out.push_back(at("nests.json", "nests", n, "id") + ": nest ids must be unique and non-empty");
    const PetSO* p = cfg.Pet(nest.petOnNest);
    // The duplicate test runs only for a valid nest pet, so a nest gets at most one problem for
    // this field.
    if (!p || p->isPetFollow) out.push_back(at("nests.json", "nests", n, "petOnNest") + ": must name a nest pet");
    else if (!nestPets.insert(nest.petOnNest).second)
      out.push_back(at("nests.json", "nests", n, "petOnNest") + ": a pet lives in one nest only");
  }

  // The empty test comes first, since it guards the access to entry 0.
  if (cfg.skinDatas.empty() || !cfg.skinDatas[0]->skinData.isDefaultUnlock)
    out.push_back("skins.json /skins/0: skin 0 must exist and be owned from the start");
  for (size_t s = 0; s < cfg.skinDatas.size(); ++s)
    if (cfg.skinDatas[s]->skinData.id != static_cast<int>(s))
      out.push_back(at("skins.json", "skins", s, "id") + ": id must equal its index");

  // Unknown fighter keys are left out when levels load, so a level naming three unknown fighters
  // shows up here as empty.
  for (size_t l = 0; l < cfg.arenaLevels.size(); ++l)
    if (cfg.arenaLevels[l].autoPetFights.empty() || cfg.arenaLevels[l].autoPetFights.size() > 6)
      out.push_back(at("arena_levels.json", "arenaLevels", l, "autoPetFights") + ": 1 to 6 fighters");
  for (size_t f = 0; f < cfg.autoPetFightDatas.size(); ++f) {
    const auto& m = cfg.autoPetFightDatas[f]->monsterData;
    if (m.attackRange <= 0 || m.attackDamage < 1 || m.totalHealth < 1 || m.attackSpan <= 0)
      out.push_back(at("arena_fighters.json", "fighters", f, "monsterData") + ": range, damage, health and span must be positive");
  }
  if (cfg.LevelCount() < 1) out.push_back("GameConfigsSO.json /levelDatas: at least one level is needed");

  // Every pet's palette and body plan exist in pet_looks.json.
  std::vector<const PetSO*> pets;
  // Borrowed pointers: cfg keeps ownership and must outlive this call.
  for (const auto& p : cfg.petDatas) pets.push_back(p.get());
  // The returned list lives until the loop ends and is then dropped, so its strings can be moved
  // out instead of copied.
  for (auto& p : CheckPetLookRules(looks, pets)) out.push_back(std::move(p));
  return out;
}

}  // namespace petloom
