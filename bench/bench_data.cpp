// Cost of the player data: one preference write and read in the SQLite store (each
// write is its own durable commit), saving and loading one pet file (atomic write with
// backup), and loading and checking the whole shipped content set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/backend/sqlite_prefs.h"
#include "engine/storage/files.h"
#include "engine/storage/prefs.h"
#include "game/data/pet_so.h"
#include "game/data/preferences_manager.h"
#include "game/runner/content_check.h"

namespace fs = std::filesystem;
using namespace petloom;

namespace {

// A data folder of this process under the system temp directory, removed on exit.
struct ScratchData {
  fs::path dir;
  ScratchData() {
    dir = fs::temp_directory_path() / ("petloom-bench-data-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::files::setDataDir(dir);
  }
  ~ScratchData() {
    engine::files::setDataDir({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_PrefWrite(benchmark::State& state) {
  ScratchData scratch;
  auto store = engine::openSqlitePrefs(scratch.dir / "prefs.sqlite");
  engine::setPrefs(store.get());
  int v = 0;
  for (auto _ : state) PreferencesManager::SetCoin(++v);
  engine::setPrefs(nullptr);
}
BENCHMARK(BM_PrefWrite);

void BM_PrefRead(benchmark::State& state) {
  ScratchData scratch;
  auto store = engine::openSqlitePrefs(scratch.dir / "prefs.sqlite");
  engine::setPrefs(store.get());
  PreferencesManager::SetCoin(1234);
  for (auto _ : state) benchmark::DoNotOptimize(PreferencesManager::Coin());
  engine::setPrefs(nullptr);
}
BENCHMARK(BM_PrefRead);

PetSO fedPet() {
  PetSO pet;
  pet.petID = 7;
  // Enough steps that the stored levels are valid and loading repairs nothing.
  pet.petData.levelUpRequired.resize(3);
  pet.petData.armorUpRequired.resize(3);
  pet.petData.attackUpRequired.resize(3);
  pet.currentPetData.currentLevelPet = 2;
  pet.currentPetData.isPetUnlock = true;
  pet.currentPetData.currentFoodHave = {{CartItemType::Meat, 4}, {CartItemType::Fish, 0}, {CartItemType::Pig, 7}};
  pet.currentPetData.currentAttackPieceHave = {{CartItemType::AttackPiece, 2}};
  pet.currentPetData.currentHealthPiece = {{CartItemType::HealthPiece, 5}};
  pet.currentPetData.eggOpenTime = "-8585000000000000000";
  return pet;
}

void BM_PetFileSave(benchmark::State& state) {
  ScratchData scratch;
  PetSO pet = fedPet();
  pet.SaveData();  // from here on every save also refreshes the backup
  for (auto _ : state) {
    pet.currentPetData.currentFoodHave[0].itemAmmount++;
    if (!pet.SaveData()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_PetFileSave);

void BM_PetFileLoad(benchmark::State& state) {
  ScratchData scratch;
  PetSO pet = fedPet();
  pet.SaveData();
  for (auto _ : state) {
    pet.LoadData();
    benchmark::DoNotOptimize(pet.currentPetData.currentLevelPet);
  }
}
BENCHMARK(BM_PetFileLoad);

// What `petloom --check-content` does: every level, module and catalogue file.
void BM_CheckShippedContent(benchmark::State& state) {
  engine::Log::setEnabled(false);
  for (auto _ : state) {
    std::vector<std::string> problems;
    const int errors = checkContent(problems);
    if (errors != 0) state.SkipWithError("the shipped content has errors");
    benchmark::DoNotOptimize(problems.data());
  }
  engine::Log::setEnabled(true);
}
BENCHMARK(BM_CheckShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
