// A pet file (and its backup) of any content, loaded the way the game loads it and
// then read through every progress accessor of a shipped catalogue pet.
#include <cstdint>

#include "engine/device/clock.h"
#include "game/data/game_configs_so.h"
#include "game/data/pet_so.h"
#include "game/data/simple_save.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  GameConfigsSO::Instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::splitParts(data, size, 2);
  GameConfigsSO& cfg = GameConfigsSO::Instance();
  const int id = cfg.petDatas.empty() ? 0 : static_cast<int>(size % cfg.petDatas.size());
  PetSO fallback;
  PetSO* pet = cfg.Pet(id) ? cfg.Pet(id) : &fallback;
  const fs::path file = SimpleSave::GetFilePath(pet->SaveFileName(), PetSO::PET_DICTIONARY_NAME);
  fs::remove(SimpleSave::BackupPath(file));
  // Damaged inputs are kept aside by the save; clear them so every input starts alike.
  for (int n = 1; n <= SimpleSave::kMaxDamagedCopies; ++n) fs::remove(SimpleSave::DamagedCopyPath(file, n));
  fuzz::writeFile(file, parts[0]);
  if (parts.size() > 1) fuzz::writeFile(SimpleSave::BackupPath(file), parts[1]);

  pet->LoadData();
  fuzz::keep(pet->CurrentFoodRequired().size(), pet->CurrentArmorRequired().size(), pet->CurrentAttackRequired().size());
  fuzz::keep(pet->CurrentFoodHave().size(), pet->CurrentAttackPieceHave().size(), pet->CurrentHeatlthPieceHave().size());
  fuzz::keep(pet->HasMaxLevel(), pet->HasMaxLevelArmor(), pet->HasMaxLevelAttack(), pet->CanUseBattle());
  fuzz::keep(pet->CurrentPetFollowSO() != nullptr);
  fuzz::keep(pet->eggOpenTime().ticks());
  fuzz::keep(pet->CanHatch(engine::deviceClock().nowLocal()));
  fuzz::keep(cfg.GetPokemon(pet->petID, pet->CurrentLevelPet()).size());
  fuzz::keep(cfg.GetPokemonIcon(pet->petID, pet->CurrentLevelPet()).size());
  fuzz::keep(cfg.PowerOf(pet->petID), cfg.GetAttackBonus(pet->petID), cfg.GetHealthBonus(pet->petID));
  pet->SaveData();
  return 0;
}
