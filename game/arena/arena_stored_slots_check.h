#pragma once
// Stored slot flags the board cannot honour, checked once when the board is built, each
// with one warning and nothing granted:
// - an unlock flag stored for a slot id no slot record has (content that dropped or
//   renumbered a slot) is ignored: the board reads flags only by its records' ids. The
//   store cannot list its keys, so ids 0 to STORED_SLOT_ID_SCAN - 1 (and every record's
//   id + 1) are looked at; a flag beyond them is still ignored, silently;
// - an unlock flag holding neither 0 nor 1 for a slot that exists reads as the record's
//   default (SlotSO::IsSlotUnlock).
#include <memory>
#include <vector>

namespace petloom {

class SlotSO;

inline constexpr int STORED_SLOT_ID_SCAN = 64;

void WarnAboutStoredSlotFlags(const std::vector<std::shared_ptr<SlotSO>>& records);

}  // namespace petloom
