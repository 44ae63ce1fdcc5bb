/*
 * Looks through the stored unlock flags in two passes and logs what the board will not honour:
 * first flags for ids without a record, then flags of existing records with an odd value. It only
 * reads the store.
 */
#include "game/arena/arena_stored_slots_check.h"

#include <algorithm>
#include <set>

#include "engine/log/log.h"
#include "engine/storage/prefs.h"
#include "game/data/preferences_manager.h"
#include "game/data/slot_so.h"

namespace petloom {

using PM = PreferencesManager;

void WarnAboutStoredSlotFlags(const std::vector<std::shared_ptr<SlotSO>>& records) {
  std::set<int> ids;
  int scan = STORED_SLOT_ID_SCAN;
  for (const auto& r : records) {
    if (!r) continue;
    ids.insert(r->slotID);
    // A record with id 70 raises the scan to 72, so id 71 is looked at too. Larger ids than the
    // limit do not raise it, which bounds the loop and keeps the + 2 from overflowing.
    if (r->slotID >= 0 && r->slotID < (1 << 20)) scan = std::max(scan, r->slotID + 2);
  }
  for (int id = 0; id < scan; ++id) {
    if (ids.count(id)) continue;
    const auto key = PM::KeyWithId(SlotSO::IS_SLOT_UNLOCK, id);
    if (engine::prefs().hasKey(key))
      engine::Log::warnf("arena: stored slot unlock \"{}\" is for a slot the board does not have; it is ignored", std::string_view(key));
  }
  for (const auto& r : records) {
    if (!r) continue;
    const auto key = PM::KeyWithId(SlotSO::IS_SLOT_UNLOCK, r->slotID);
    if (!engine::prefs().hasKey(key)) continue;
    const int stored = engine::prefs().getInt(key, 0);
    if (stored != 0 && stored != 1)
      engine::Log::warnf("arena: stored slot unlock \"{}\" holds {}, not 0 or 1; the slot reads as {}", std::string_view(key), stored,
                         r->isUnlockDefault ? "unlocked (its default)" : "locked (its default)");
  }
}

}  // namespace petloom
