/*
 * Answers questions about a pet's upgrades from two sources: the authored steps in petData and the
 * saved progress in currentPetData. A current level doubles as the index of the next step, so
 * reaching the end of a step list means there is nothing more to pay. Loading replaces the whole
 * progress record and then repairs it, because the saved levels are used as indexes and the egg
 * time is compared with the clock. Setters change memory only; a save call must follow for the
 * change to last.
 */
#include "game/data/pet_so.h"

#include <algorithm>

#include "engine/device/clock.h"
#include "engine/log/log.h"
#include "engine/log/log_excerpt.h"
#include "game/data/simple_save.h"

namespace petloom {
namespace {

// The static list outlives the call, so callers can hold the reference that stepAt hands out when
// there is no step.
const std::vector<ItemTypeAmmount>& emptyList() {
  static const std::vector<ItemTypeAmmount> empty;
  return empty;
}

// Level n selects the cost of going from n to n + 1: with 3 steps, level 2 gives the last cost and
// level 3 the empty list. The negative test comes first because the cast to size_t would turn -1
// into a huge number.
template <class Step>
const std::vector<ItemTypeAmmount>& stepAt(const std::vector<Step>& steps, int level) {
  if (level < 0 || static_cast<size_t>(level) >= steps.size()) return emptyList();
  return steps[static_cast<size_t>(level)].itemRequireds;
}

}  // namespace

// Authored steps past MAX_UPGRADE_STEPS do not raise the maximum: 12 steps give 10, 4 steps give
// 4. MaxLevel has no such cap.
int PetSO::MaxHealthLevel() const {
  return std::min(static_cast<int>(petData.armorUpRequired.size()), MAX_UPGRADE_STEPS);
}
int PetSO::MaxAttackLevel() const {
  return std::min(static_cast<int>(petData.attackUpRequired.size()), MAX_UPGRADE_STEPS);
}

// The test is >= so that a level set beyond the range still counts as the maximum.
bool PetSO::HasMaxLevel() const { return currentPetData.currentLevelPet >= MaxLevel(); }
bool PetSO::HasMaxLevelArmor() const { return currentPetData.currentLevelHealthPet >= MaxHealthLevel(); }
bool PetSO::HasMaxLevelAttack() const { return currentPetData.currentLevelAttackPet >= MaxAttackLevel(); }

const std::vector<ItemTypeAmmount>& PetSO::CurrentFoodRequired() const {
  return stepAt(petData.levelUpRequired, currentPetData.currentLevelPet);
}
const std::vector<ItemTypeAmmount>& PetSO::CurrentArmorRequired() const {
  return stepAt(petData.armorUpRequired, currentPetData.currentLevelHealthPet);
}
const std::vector<ItemTypeAmmount>& PetSO::CurrentAttackRequired() const {
  return stepAt(petData.attackUpRequired, currentPetData.currentLevelAttackPet);
}

// Each kind is listed with amount 0, so a reader finds an entry to count on even before the first
// delivery.
std::vector<ItemTypeAmmount> PetSO::FreshFoodList() {
  return {{CartItemType::Meat, 0}, {CartItemType::Fish, 0}, {CartItemType::Pig, 0}};
}
std::vector<ItemTypeAmmount> PetSO::FreshAttackPieceList() { return {{CartItemType::AttackPiece, 0}}; }
std::vector<ItemTypeAmmount> PetSO::FreshHealthPieceList() { return {{CartItemType::HealthPiece, 0}}; }

std::vector<ItemTypeAmmount> PetSO::CurrentFoodHave() const {
  return currentPetData.currentFoodHave.empty() ? FreshFoodList() : currentPetData.currentFoodHave;
}
void PetSO::SetCurrentFoodHave(std::vector<ItemTypeAmmount> list) {
  currentPetData.currentFoodHave = list.empty() ? FreshFoodList() : std::move(list);
}
std::vector<ItemTypeAmmount> PetSO::CurrentAttackPieceHave() const {
  return currentPetData.currentAttackPieceHave.empty() ? FreshAttackPieceList()
                                                       : currentPetData.currentAttackPieceHave;
}
void PetSO::SetCurrentAttackPieceHave(std::vector<ItemTypeAmmount> list) {
  currentPetData.currentAttackPieceHave = list.empty() ? FreshAttackPieceList() : std::move(list);
}
std::vector<ItemTypeAmmount> PetSO::CurrentHeatlthPieceHave() const {
  return currentPetData.currentHealthPiece.empty() ? FreshHealthPieceList() : currentPetData.currentHealthPiece;
}
void PetSO::SetCurrentHeatlthPieceHave(std::vector<ItemTypeAmmount> list) {
  currentPetData.currentHealthPiece = list.empty() ? FreshHealthPieceList() : std::move(list);
}

// The span owns nothing, so the fallback must be a static list. Both branches are const lvalues of
// one type, so the conditional makes no copy; calling FreshAttackPieceList() there instead would
// leave the span pointing into a destroyed temporary.
std::span<const ItemTypeAmmount> PetSO::CurrentAttackPieceHaveView() const {
  static const std::vector<ItemTypeAmmount> fresh = FreshAttackPieceList();
  return currentPetData.currentAttackPieceHave.empty() ? fresh : currentPetData.currentAttackPieceHave;
}
std::span<const ItemTypeAmmount> PetSO::CurrentHeatlthPieceHaveView() const {
  static const std::vector<ItemTypeAmmount> fresh = FreshHealthPieceList();
  return currentPetData.currentHealthPiece.empty() ? fresh : currentPetData.currentHealthPiece;
}

// A null result can also come from a null entry inside the list, so callers must test it even for
// a level in range.
std::shared_ptr<PetFollowSO> PetSO::CurrentPetFollowSO() const {
  const int l = currentPetData.currentLevelPet;
  if (l < 0 || static_cast<size_t>(l) >= petFollowSOs.size()) return nullptr;
  return petFollowSOs[static_cast<size_t>(l)];
}

// Both fallbacks give the earliest time, so CanHatch is true for an egg whose time is absent or
// unreadable.
engine::DateTime PetSO::eggOpenTime() const {
  if (currentPetData.eggOpenTime.empty()) return DEFAULT_EGG_OPEN_TIME;
  auto t = engine::DateTime::fromBinaryText(currentPetData.eggOpenTime);
  return t ? *t : DEFAULT_EGG_OPEN_TIME;
}

void PetSO::SetEggOpenTime(engine::DateTime t) { currentPetData.eggOpenTime = t.toBinaryText(); }

// Changes only the record in memory and logs each repair; writing it back is left to the caller.
bool PetSO::RepairProgress(const engine::Clock& clock) {
  CurrentPetData& d = currentPetData;
  const std::string file = SaveFileName();
  bool changed = false;
  auto clampField = [&](int& v, int hi, std::string_view field) {
    // std::clamp needs low <= high, which the max with 0 ensures. With 5 steps, a saved 7 becomes
    // 5 and a saved -2 becomes 0.
    const int fixed = std::clamp(v, 0, std::max(hi, 0));
    if (fixed != v) {
      engine::Log::warnf("pets: {} field {} holds {}, outside 0..{}; using {}", file, field, v, hi, fixed);
      v = fixed;
      changed = true;
    }
  };
  clampField(d.currentLevelPet, MaxLevel(), "currentLevelPet");
  clampField(d.currentLevelHealthPet, MaxHealthLevel(), "currentLevelHealthPet");
  clampField(d.currentLevelAttackPet, MaxAttackLevel(), "currentLevelAttackPet");

  // An empty text is the normal "no time stored" state, so it is neither reported nor counted as a
  // change.
  if (!d.eggOpenTime.empty()) {
    auto t = engine::DateTime::fromBinaryText(d.eggOpenTime, clock);
    if (!t) {
      engine::Log::warnf("pets: {} field eggOpenTime {} is not a time; treated as none", file,
                         engine::logQuoted(d.eggOpenTime));
      d.eggOpenTime.clear();
      changed = true;
    } else {
      // A clock moved back leaves more waiting than the egg ever needs: cap it.
      const engine::DateTime now = clock.nowLocal();
      const engine::TimeSpan full = eggData.TimeSpanOpenEgg();
      // With a 2 hour egg at 10:00, a stored 15:00 becomes 12:00, while a stored 12:00 is exactly
      // the full time and stays.
      if ((*t - now) > full) {
        engine::Log::warnf("pets: {} egg time lies further ahead than its full hatch time; capped", file);
        d.eggOpenTime = std::to_string((now + full).toBinary(clock));
        changed = true;
      }
    }
  }
  return changed;
}

void PetSO::LoadData() { LoadData(engine::deviceClock()); }

// The repair's result is not used here, so the file keeps its old values until the next save.
void PetSO::LoadData(const engine::Clock& clock) {
  currentPetData = SimpleSave::LoadData<CurrentPetData>(SaveFileName(), PET_DICTIONARY_NAME);
  RepairProgress(clock);
}

bool PetSO::SaveData() const { return SimpleSave::SaveData(currentPetData, SaveFileName(), PET_DICTIONARY_NAME); }

void PetSO::SaveDataAtEndOfFrame() const {
  SimpleSave::SaveDataAtEndOfFrame(currentPetData, SaveFileName(), PET_DICTIONARY_NAME);
}

// Both steps are needed: without the second, a later save would write the old progress back to
// disk.
void PetSO::ResetDragonData() {
  SimpleSave::DeleteData(SaveFileName(), PET_DICTIONARY_NAME);
  currentPetData = CurrentPetData{};
}

// Loading first keeps the other saved fields as they are on disk, but drops changes in memory that
// were not saved. The two methods below work the same way.
void PetSO::MaxLevelDragon() {
  LoadData();
  currentPetData.currentLevelPet = MaxLevel();
  SaveData();
}

void PetSO::MaxLevelAttackDragon() {
  LoadData();
  currentPetData.currentLevelAttackPet = MaxAttackLevel();
  SaveData();
}

void PetSO::MaxLevelHealthDragon() {
  LoadData();
  currentPetData.currentLevelHealthPet = MaxHealthLevel();
  SaveData();
}

// Sets only the saved flag, after a fresh load, so unsaved changes in memory are lost here too.
void PetSO::UnlockPet() {
  LoadData();
  currentPetData.isPetUnlock = true;
  SaveData();
}

}  // namespace petloom
