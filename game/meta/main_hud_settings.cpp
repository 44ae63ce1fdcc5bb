/*
 * Turns the HUD's JSON file into a settings struct that starts from the built-in values, so a bad
 * entry costs its own field and not the rest. LoadMainHudSettings opens the file and passes the
 * parsed root to ReadMainHudSettings, which checks it field by field. Problems collect in a
 * JsonReport and are then copied to the caller's list. ShippedMainHudSettings keeps one loaded
 * copy, while CheckMainHudContent reads the file again just to count its problems.
 */
#include "game/meta/main_hud_settings.h"

#include <cmath>

#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

namespace {

// A duration that must be above 0; a bad one falls back to `fallback`.
void ReadPositive(const engine::Json& j, std::string_view key, float& out, JsonReport& r) {
  const float fallback = out;
  // Reading goes into a copy, so a refused number never reaches `out`: a timeMove of -1 is
  // reported and 0.55 stays.
  float v = out;
  if (!ReadFloat(j, key, v, r, "")) return;
  if (!(std::isfinite(v) && v > 0.0f)) {
    r.problem(JsonChild("", key), "must be above 0; using " + std::to_string(fallback));
    return;
  }
  out = v;
}

// A number out of range moves to the nearer bound, not back to the default: keySlots 0 gives 1 and
// 12 gives 9, although the default is 3.
void ReadCount(const engine::Json& j, std::string_view key, int& out, int least, int most, std::string_view why,
               JsonReport& r) {
  int v = out;
  if (!ReadInt(j, key, v, r, "")) return;
  if (v < least) {
    r.problem(JsonChild("", key), std::string("must be at least ") + std::to_string(least) + " (" +
                                      std::string(why) + "); using " + std::to_string(least));
    out = least;
  } else if (v > most) {
    r.problem(JsonChild("", key), "at most " + std::to_string(most) + " fit on the screen; using " +
                                      std::to_string(most));
    out = most;
  } else {
    out = v;
  }
}

}  // namespace

MainHudSettings ReadMainHudSettings(const engine::Json& j, JsonReport& r) {
  MainHudSettings s;
  if (!j.is_object()) {
    r.problem("", "not a JSON object; using the built-in HUD");
    return s;
  }
  ReadPositive(j, "timeMove", s.timeMove, r);
  ReadPositive(j, "timeJump", s.timeJump, r);
  ReadPositive(j, "targetUpdateSecond", s.targetUpdateSecond, r);
  ReadPositive(j, "timeUpdateSecond", s.timeUpdateSecond, r);
  ReadPositive(j, "appearAndHideDuration", s.appearAndHideDuration, r);
  ReadPositive(j, "showDuration", s.showDuration, r);
  ReadPositive(j, "delayProgressUpdateTime", s.delayProgressUpdateTime, r);
  ReadPositive(j, "updateProgressDuration", s.updateProgressDuration, r);
  if (auto it = j.find("jumpPowerInterval"); it != j.end()) {
    // The two bounds are taken or refused together. Taking a low of 300 alone would put it above
    // the default high of 260. The finite test is needed because NaN passes both comparisons
    // below.
    const bool pair = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
    const float lo = pair ? (*it)[0].get<float>() : 0.0f;
    const float hi = pair ? (*it)[1].get<float>() : 0.0f;
    if (!pair || !std::isfinite(lo) || !std::isfinite(hi) || lo < 0.0f || hi < lo)
      r.problem("/jumpPowerInterval", "must be two numbers [low, high] with 0 <= low <= high; using the defaults");
    else {
      s.jumpPowerMin = lo;
      s.jumpPowerMax = hi;
    }
  }
  ReadCount(j, "keySlots", s.keySlots, 1, MainHudSettings::kMaxKeySlots, "a key panel without slots shows nothing",
            r);
  ReadCount(j, "levelNodes", s.levelNodes, 2, MainHudSettings::kMaxLevelNodes,
            "the strip's bar runs between the first and the last node", r);
  std::string url = s.privacyUrl;
  if (ReadString(j, "privacyUrl", url, r, "")) {
    // rfind from position 0 can match at the start alone, so this is a prefix test. It is
    // case-sensitive.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
      r.problem("/privacyUrl", "must be a web address (http:// or https://); using " + s.privacyUrl);
    else
      s.privacyUrl = url;
  }
  return s;
}

MainHudSettings LoadMainHudSettings(const std::filesystem::path& assets, std::vector<std::string>& problems,
                                    bool quiet) {
  JsonReport r(kMainHudSettingsFile, quiet);
  auto root = engine::readJsonFile(assets / kMainHudSettingsFile);
  MainHudSettings s;
  if (!root) r.problem("", "missing or not valid JSON; using the built-in HUD");
  else s = ReadMainHudSettings(*root, r);
  // Appended, so entries the caller already holds stay.
  problems.insert(problems.end(), r.messages().begin(), r.messages().end());
  return s;
}

const MainHudSettings& ShippedMainHudSettings() {
  static const MainHudSettings s = [] {
    // The list is dropped because this load is not quiet: the report has logged each problem.
    std::vector<std::string> problems;
    return LoadMainHudSettings(assetsDir(), problems);
  }();
  return s;
}

int CheckMainHudContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  // A separate list keeps the returned count free of entries already in `out`.
  std::vector<std::string> problems;
  LoadMainHudSettings(assets, problems, true);
  out.insert(out.end(), problems.begin(), problems.end());
  return static_cast<int>(problems.size());
}

}  // namespace petloom
