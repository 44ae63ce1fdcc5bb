#pragma once
// The collected badges: {"data":[1,0,0,...]}, one entry per badge in list order,
// 1 = collected. Stored in <data>/BADGES/BADGES. Entries past the badge list are
// kept (a badge removed from the game stays collected in the file), but a list longer
// than kMaxBadgeEntries is damage and the whole record is read as damaged.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/json.h"

namespace petloom {

class JsonReport;

// Far above the number of badges the game lists.
inline constexpr std::size_t kMaxBadgeEntries = 1024;

struct CurrentBadgeData {
  std::vector<int> data;

  // Pads with zeros to `badgeCount` entries (badges added after the file was written).
  void EnsureSize(int badgeCount);
  // Marks badge `id` collected; false (nothing changed) for an id outside the list.
  bool Award(int id);
  bool IsCollected(int id) const;
  // Entries greater than 0.
  int CollectedCount() const;

  bool operator==(const CurrentBadgeData&) const = default;
};

inline constexpr std::string_view BADGES = "BADGES";

engine::Json ToJsonValue(const CurrentBadgeData& data);
// The stored text into `out`, as WriteJsonText of CurrentPetData does.
void WriteJsonText(const CurrentBadgeData& data, std::string& out);
bool FromJsonValue(const engine::Json& json, CurrentBadgeData& out, JsonReport& report);

// The badge file, read and padded to `badgeCount` entries; a new all-zero record
// when there is none (nothing is written until a badge is awarded).
CurrentBadgeData LoadBadges(int badgeCount);
// Awards badge `id` and saves the file; false for an unknown id or a failed write.
bool AwardBadge(int id, int badgeCount);
bool SaveBadges(const CurrentBadgeData& data);

}  // namespace petloom
