/*
 * Stores one number per badge, with the position in the array as the badge id, and converts the
 * record to and from JSON. LoadBadges reads and pads it; AwardBadge loads, marks and saves in one
 * call, with no copy kept in between. A damaged structure fails the read, while a bad single entry
 * is reported and replaced.
 */
#include "game/data/current_badge_data.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "game/data/json_fields.h"
#include "game/data/json_text_writer.h"
#include "game/data/simple_save.h"

namespace petloom {

using engine::Json;

// Grows but does not shrink: 8 stored entries with a count of 5 stay 8, so a shorter badge list
// erases nothing.
void CurrentBadgeData::EnsureSize(int badgeCount) {
  if (badgeCount > 0 && data.size() < static_cast<size_t>(badgeCount)) data.resize(static_cast<size_t>(badgeCount), 0);
}

// Does not grow the array, so EnsureSize has to run first; an id past the end is refused.
bool CurrentBadgeData::Award(int id) {
  if (id < 0 || static_cast<size_t>(id) >= data.size()) return false;
  data[static_cast<size_t>(id)] = 1;
  return true;
}

bool CurrentBadgeData::IsCollected(int id) const {
  return id >= 0 && static_cast<size_t>(id) < data.size() && data[static_cast<size_t>(id)] > 0;
}

int CurrentBadgeData::CollectedCount() const {
  return static_cast<int>(std::count_if(data.begin(), data.end(), [](int v) { return v > 0; }));
}

Json ToJsonValue(const CurrentBadgeData& d) {
  Json j = Json::object();
  j["data"] = d.data;
  return j;
}

void WriteJsonText(const CurrentBadgeData& d, std::string& out) {
  JsonTextWriter w(out);
  w.beginObject();
  w.key("data");
  w.beginArray();
  for (const int v : d.data) w.value(v);
  w.endArray();
  w.endObject();
}

bool FromJsonValue(const Json& j, CurrentBadgeData& out, JsonReport& r) {
  // Reset first, so a failed read leaves an empty record instead of the caller's old values.
  out = CurrentBadgeData{};
  if (!j.is_object()) {
    r.problem("", "expected an object");
    return false;
  }
  auto it = j.find("data");
  if (it == j.end() || it->is_null()) return true;  // no badge collected yet
  if (!it->is_array()) {
    // Something else under the one key of the record: the file is damaged, not empty.
    r.problem("/data", "expected an array");
    return false;
  }
  if (it->size() > kMaxBadgeEntries) {
    r.problem("/data", std::to_string(it->size()) + " entries, more than the " + std::to_string(kMaxBadgeEntries) +
                           " badges a file can hold; the file is damaged");
    return false;
  }
  out.data.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    int v = 0;
    if (!JsonToInt((*it)[i], v)) {
      r.problem(JsonChild("/data", i), "expected an integer; read as 0");
    } else if (v != 0 && v != 1) {
      // Only 0 and 1 are ever written; keep the meaning (collected when above 0).
      r.problem(JsonChild("/data", i), "expected 0 or 1; read as " + std::string(v > 0 ? "1" : "0"));
      v = v > 0 ? 1 : 0;
    }
    // Added even after a problem, since dropping an entry would shift the ids of later badges. [1,
    // 7, -2] loads as 1, 1, 0.
    out.data.push_back(v);
  }
  return true;
}

CurrentBadgeData LoadBadges(int badgeCount) {
  auto loaded = SimpleSave::TryLoadData<CurrentBadgeData>(BADGES, BADGES);
  // A load that yields nothing becomes an empty record, which EnsureSize then fills with zeros.
  CurrentBadgeData data = loaded ? std::move(*loaded) : CurrentBadgeData{};
  data.EnsureSize(badgeCount);
  return data;
}

bool SaveBadges(const CurrentBadgeData& data) { return SimpleSave::SaveData(data, BADGES, BADGES); }

// Awarding a badge already held writes 1 again and saves; past the id check the result is that of
// the save.
bool AwardBadge(int id, int badgeCount) {
  CurrentBadgeData data = LoadBadges(badgeCount);
  // Bounded by the badge list, not by the file: a longer stored array grants nothing extra.
  if (id >= badgeCount || !data.Award(id)) {
    engine::Log::warnf("badges: no badge {} among {}; nothing awarded", id, data.data.size());
    return false;
  }
  return SaveBadges(data);
}

}  // namespace petloom
