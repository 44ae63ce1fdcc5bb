/*
 * Turns the advert configuration into an AdsSettings value and gathers the problems in one report
 * instead of stopping at the first bad field. LoadShipped calls Load, which reads and parses the
 * file and passes the result to FromJson; there small helpers read each field and check its range.
 * Validity is judged by whether the report grew during the read, so a helper that finds a fault
 * only has to report it. Fields absent from the file keep the defaults of the struct, and checks
 * between two fields therefore also apply to defaults.
 */
#include "game/services/ads_settings.h"

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

namespace {

using engine::Json;

// The position of a name is the numeric value of its AdsType, and casts go both ways, so a change
// to the order here or in the enum must be made in both.
constexpr std::string_view kTypeNames[] = {"TieredNetwork", "SpareNetwork", "MediatedNetwork"};

// Reads a list that must hold at least `needed` non-empty identifiers; more are accepted. With 3
// needed, a list of two is reported as too short.
void requireIds(const Json& root, std::string_view key, std::vector<std::string>& out, size_t needed,
                JsonReport& r) {
  const size_t before = r.messages().size();
  if (!root.contains(key)) {
    r.problem(JsonChild("", key), "missing");
    return;
  }
  // Stops if reading the list already reported something, so that one malformed list does not also
  // count as too short.
  if (!ReadStringList(root, key, out, r, "") || r.messages().size() != before) return;
  if (out.size() < needed)
    r.problem(JsonChild("", key), needed == 1 ? "needs at least one identifier"
                                              : "needs " + std::to_string(needed) + " identifiers, one per tier");
  // Each empty entry is reported by its index: for ["a", ""] the problem names index 1.
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i].empty()) r.problem(JsonChild(JsonChild("", key), i), "empty identifier");
}

// A failed read has two causes. Only an absent key is reported as missing here, so a value of the
// wrong type is not called missing as well.
void requireText(const Json& obj, std::string_view key, std::string& out, JsonReport& r, std::string_view at) {
  if (!ReadString(obj, key, out, r, at)) {
    if (!obj.contains(key)) r.problem(JsonChild(at, key), "missing");
    return;
  }
  if (out.empty()) r.problem(JsonChild(at, key), "empty");
}

// Both ends are allowed: 0 means never and 1 means every time. A value outside the range stays in
// `out`, but the reported problem makes the settings unusable.
void readUnit(const Json& obj, std::string_view key, float& out, JsonReport& r, std::string_view at) {
  if (ReadFloat(obj, key, out, r, at) && (out < 0.0f || out > 1.0f))
    r.problem(JsonChild(at, key), "must be between 0 and 1");
}

void readSeconds(const Json& obj, std::string_view key, float& out, bool positive, JsonReport& r,
                 std::string_view at) {
  if (!ReadFloat(obj, key, out, r, at)) return;
  // A zero is refused for a duration that must run, such as rewardedSeconds, and accepted for a
  // wait, such as initSeconds.
  if (positive ? !(out > 0.0f) : out < 0.0f) r.problem(JsonChild(at, key), positive ? "must be above 0" : "must not be negative");
}

void readNetwork(const Json& root, LocalAdNetworkSettings& n, JsonReport& r) {
  if (!root.contains("network")) return;  // the defaults
  const Json& net = root["network"];
  constexpr std::string_view at = "/network";
  if (!net.is_object()) {
    r.problem(at, "expected an object");
    return;
  }
  readUnit(net, "fillRate", n.fillRate, r, at);
  readUnit(net, "showFailureRate", n.showFailureRate, r, at);
  readSeconds(net, "initSeconds", n.initSeconds, false, r, at);
  if (const Json* d = FindArray(net, "loadDelaySeconds", r, at)) {
    // The pair is checked for length and number type before conversion, since get<float>() on
    // another type would throw. [1, 1] passes and gives a fixed delay, while [2, 1] is reported.
    if (d->size() != 2 || !(*d)[0].is_number() || !(*d)[1].is_number())
      r.problem(JsonChild(at, "loadDelaySeconds"), "expected [min, max] in seconds");
    else {
      n.loadDelayMin = (*d)[0].get<float>();
      n.loadDelayMax = (*d)[1].get<float>();
      if (!(n.loadDelayMin >= 0.0f) || !(n.loadDelayMax >= n.loadDelayMin))
        r.problem(JsonChild(at, "loadDelaySeconds"), "needs 0 <= min <= max");
    }
  }
  ReadStringList(net, "failingUnitIds", n.failingUnitIds, r, at);
  readSeconds(net, "rewardedSeconds", n.rewardedSeconds, true, r, at);
  readSeconds(net, "interstitialSeconds", n.interstitialSeconds, true, r, at);
  readSeconds(net, "interstitialClosableAfter", n.interstitialClosableAfter, false, r, at);
  readSeconds(net, "appOpenSeconds", n.appOpenSeconds, true, r, at);
  readSeconds(net, "appOpenClosableAfter", n.appOpenClosableAfter, false, r, at);
  // This compares the final values, whether read or default. A file that sets only
  // interstitialSeconds to 1 is refused, because interstitialClosableAfter keeps its default of
  // 1.5; such a file has to set both.
  if (n.interstitialClosableAfter > n.interstitialSeconds)
    r.problem(JsonChild(at, "interstitialClosableAfter"), "must not be above interstitialSeconds");
  if (n.appOpenClosableAfter > n.appOpenSeconds)
    r.problem(JsonChild(at, "appOpenClosableAfter"), "must not be above appOpenSeconds");
}

}  // namespace

std::string_view AdsTypeName(AdsType type) { return kTypeNames[static_cast<int>(type)]; }

AdsSettings AdsSettings::FromJson(const Json& root, JsonReport& r) {
  AdsSettings s;
  // The caller's report may already hold messages, so only growth from this count on decides
  // `usable`.
  const size_t before = r.messages().size();
  if (!root.is_object()) {
    r.problem("", "expected an object");
    return s;
  }
  std::string type;
  if (!ReadString(root, "adsType", type, r, "")) {
    if (!root.contains("adsType")) r.problem("/adsType", "missing");
  } else {
    bool known = false;
    // The match is exact, including case. A missing or unknown name leaves the default
    // TieredNetwork in place, so the tiered lists below are then demanded too and may add problems
    // of their own.
    for (int i = 0; i < 3; ++i)
      if (type == kTypeNames[i]) {
        s.adsType = static_cast<AdsType>(i);
        known = true;
      }
    if (!known) r.problem("/adsType", "expected TieredNetwork, SpareNetwork or MediatedNetwork");
  }
  if (!root.contains("TimeShowInter")) r.problem("/TimeShowInter", "missing");
  else readSeconds(root, "TimeShowInter", s.TimeShowInter, false, r, "");

  // Only the chosen network's settings are required; the others are read when present.
  const bool tiered = s.adsType == AdsType::TieredNetwork;
  if (tiered) {
    requireIds(root, "interstitialIDs", s.interstitialIDs, 1, r);
    requireIds(root, "rewardIDs", s.rewardIDs, 1, r);
    requireIds(root, "bannerIDs", s.bannerIDs, 1, r);
    // The app-open list needs three identifiers, one per tier, where the other placements can do
    // with one.
    requireIds(root, "openAdIDs", s.openAdIDs, 3, r);
  }
  ReadString(root, "nativeAdID", s.nativeAdID, r, "");
  if (root.contains("mediation")) {
    const Json& m = root["mediation"];
    // An empty key is a problem only if the mediated network is chosen; for the other networks the
    // key is optional, though a wrong type is still reported.
    if (!m.is_object()) r.problem("/mediation", "expected an object");
    else if (s.adsType == AdsType::MediatedNetwork) requireText(m, "appkey", s.mediationAppKey, r, "/mediation");
    else ReadString(m, "appkey", s.mediationAppKey, r, "/mediation");
  } else if (s.adsType == AdsType::MediatedNetwork) {
    r.problem("/mediation", "missing");
  }
  if (root.contains("spare")) {
    const Json& sp = root["spare"];
    if (!sp.is_object()) r.problem("/spare", "expected an object");
    else {
      ReadString(sp, "SdkKey", s.spare.SdkKey, r, "/spare");
      ReadString(sp, "InterstitialAdUnitId", s.spare.InterstitialAdUnitId, r, "/spare");
      ReadString(sp, "RewardedAdUnitId", s.spare.RewardedAdUnitId, r, "/spare");
      ReadString(sp, "BannerAdUnitId", s.spare.BannerAdUnitId, r, "/spare");
    }
  }
  // Read whichever network is chosen, so a bad value in this block turns adverts off for all three
  // types.
  readNetwork(root, s.network, r);
#ifndef NDEBUG
  if (root.contains("debug")) {
    const Json& d = root["debug"];
    if (!d.is_object()) r.problem("/debug", "expected an object");
    else {
      ReadBool(d, "testAds", s.testAds, r, "/debug");
      ReadBool(d, "dontShowForTest", s.dontShowForTest, r, "/debug");
      ReadString(d, "testBannerID", s.testBannerID, r, "/debug");
      ReadString(d, "testInterstitialID", s.testInterstitialID, r, "/debug");
      ReadString(d, "testRewardID", s.testRewardID, r, "/debug");
      ReadString(d, "testOpenAdID", s.testOpenAdID, r, "/debug");
      // Test adverts cover four placements, so switching them on with even one identifier empty is
      // refused.
      if (s.testAds && (s.testBannerID.empty() || s.testInterstitialID.empty() || s.testRewardID.empty() ||
                        s.testOpenAdID.empty()))
        r.problem("/debug/testAds", "needs all four test identifiers");
    }
  }
#endif
  s.usable = r.messages().size() == before;
  return s;
}

// Each early return gives default settings, whose `usable` is false, so a caller can rely on that
// flag without looking at the report.
AdsSettings AdsSettings::Load(const std::filesystem::path& assets, JsonReport& r) {
  const std::filesystem::path file = assets / kFile;
  if (!engine::files::exists(file)) {
    r.problem("", "file missing");
    return {};
  }
  const std::optional<std::string> text = engine::files::readAll(file);
  if (!text) {
    r.problem("", "unreadable");
    return {};
  }
  // The last argument turns parse exceptions off; malformed text yields a discarded value instead,
  // which is tested next.
  const Json root = Json::parse(*text, nullptr, false);
  if (root.is_discarded()) {
    r.problem("", "not valid JSON");
    return {};
  }
  return FromJson(root, r);
}

AdsSettings AdsSettings::LoadShipped() {
  JsonReport report(kFile);
  AdsSettings s = Load(assetsDir(), report);
  if (!s.usable) engine::Log::warn("Ads: the advert settings have problems; adverts are off for this run");
  return s;
}

}  // namespace petloom
