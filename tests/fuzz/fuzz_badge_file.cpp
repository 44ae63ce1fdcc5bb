// The badge file (and its backup) of any content: load, count, award, reload.
#include <cstdint>

#include "game/data/current_badge_data.h"
#include "game/data/simple_save.h"
#include "tests/fuzz/fuzz_support.h"

using namespace petloom;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::splitParts(data, size, 2);
  const fs::path file = SimpleSave::GetFilePath(BADGES, BADGES);
  fs::remove(SimpleSave::BackupPath(file));
  // Damaged inputs are kept aside by the save; clear them so every input starts alike.
  for (int n = 1; n <= SimpleSave::kMaxDamagedCopies; ++n) fs::remove(SimpleSave::DamagedCopyPath(file, n));
  fuzz::writeFile(file, parts[0]);
  if (parts.size() > 1) fuzz::writeFile(SimpleSave::BackupPath(file), parts[1]);

  const int badgeCount = static_cast<int>(size % 24);
  CurrentBadgeData loaded = LoadBadges(badgeCount);
  if (static_cast<int>(loaded.data.size()) < badgeCount) __builtin_trap();  // padding is promised
  for (int v : loaded.data)
    if (v != 0 && v != 1) __builtin_trap();
  const int before = loaded.CollectedCount();
  const int id = static_cast<int>(size * 7 % 26) - 1;
  const bool awarded = AwardBadge(id, badgeCount);
  if (awarded != (id >= 0 && id < badgeCount)) __builtin_trap();
  const CurrentBadgeData after = LoadBadges(badgeCount);
  if (awarded && (!after.IsCollected(id) || after.CollectedCount() < before)) __builtin_trap();
  return 0;
}
