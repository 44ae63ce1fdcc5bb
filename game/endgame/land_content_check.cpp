/*
 * Checks the land's settings and appends one message per broken rule to the caller's list,
 * carrying on after a problem so that a single run reports them all. CheckLandContent loads the
 * settings, passes on the loader's messages, then runs the settings rules and the nest rules;
 * CheckLandSettings also works on settings already in memory.
 */
#include "game/endgame/land_content_check.h"

#include <cmath>
#include <fmt/format.h>

#include "game/endgame/nest_content_check.h"

namespace petloom {

namespace {
// Slack in degrees when band edges are compared as floats: edges 0.005 apart count as touching,
// 0.02 apart are reported.
constexpr float kAngleTolerance = 0.01f;
}

int CheckLandSettings(const LandSettings& s, std::vector<std::string>& out) {
  // The list may already hold messages, so the result is its growth: 3 before and 5 after returns
  // 2.
  const std::size_t before = out.size();
  auto error = [&](std::string_view pointer, std::string_view rule) {
    out.push_back(fmt::format("{} {}: {}", kLandSettingsFile, pointer, rule));
  };
  if (!s.AnyFinishArea()) error("/lands", "no island has a finish area; a level would never end");
  for (std::size_t i = 0; i < s.lands.size(); ++i) {
    const LandIslandSettings& l = s.lands[i];
    if (l.island < 1 || l.island > 5) error(fmt::format("/lands/{}/island", i), "must be 1..5");
    for (std::size_t k = 0; k < l.shops.size(); ++k) {
      const std::string& shop = l.shops[k];
      const std::string at = fmt::format("/lands/{}/shops/{}", i, k);
      // The portal's popup goes by another name; the other shops are looked up under their own.
      // The else-if chain gives a shop one message at most.
      if (shop == "TeleToSafariPortal") {
        if (l.island != 3) error(at, "the safari portal has its place on island 3 only");
        else if (!s.HasPopup("TeleportSafariPopup")) error(at, "the safari portal has no TeleportSafariPopup in /popups");
      } else if (shop != "ShopBuyItem" && shop != "ShopExchangeItem" && shop != "ShopSpeed" && shop != "Shopx2Fruit") {
        error(at, fmt::format("unknown shop \"{}\"", shop));
      } else if (!s.HasPopup(shop)) {
        error(at, fmt::format("shop {} has no popup in /popups", shop));
      }
    }
  }
  if (s.wheelInfos.empty()) {
    error("/wheel/wheelInfos", "the wheel has no entries");
  } else {
    for (std::size_t i = 0; i < s.wheelInfos.size(); ++i) {
      const WheelInfo& w = s.wheelInfos[i];
      const std::string at = fmt::format("/wheel/wheelInfos/{}", i);
      if (w.wheelValue < 1) error(at + "/wheelValue", "must be at least 1");
      if (!(w.lowerAngle > w.upperAngle)) error(at, "lowerAngle must be above upperAngle (bands run to smaller angles)");
      // Entries run from the largest angle down, so 90..30 followed by 30..-10 passes. The last
      // entry has no neighbour; its end is compared with the swing below.
      if (i + 1 < s.wheelInfos.size() &&
          std::fabs(w.upperAngle - s.wheelInfos[i + 1].lowerAngle) > kAngleTolerance)
        error(at + "/upperAngle", "must equal the next band's lowerAngle (no gap, no overlap)");
    }
    // Front and back are the outer edges only while the entries are in order. With a swing from 90
    // to -90, bands over 80..-90 are reported, while bands reaching past the swing pass.
    const float top = s.wheelInfos.front().lowerAngle, bottom = s.wheelInfos.back().upperAngle;
    if (top + kAngleTolerance < s.swingFromAngle || bottom - kAngleTolerance > s.swingToAngle)
      error("/wheel", fmt::format("the bands cover {}..{} degrees but the pointer swings {}..{}", bottom, top,
                                  s.swingToAngle, s.swingFromAngle));
  }
  // The negated comparisons here and below also report NaN, for which every comparison with > or
  // >= is false.
  if (!(s.swingFromAngle > s.swingToAngle)) error("/wheel/swingFromAngle", "the swing starts at the larger angle");
  if (!(s.swingTime > 0.0f)) error("/wheel/swingTime", "must be above 0");
  if (s.stickCamera.empty()) error("/stickCamera", "the stick has no camera to turn its heading by");
  const std::pair<const char*, float> positives[] = {{"/movementStep", s.movementStep},
                                                     {"/buffMovementStep", s.buffMovementStep},
                                                     {"/rotationStep", s.rotationStep},
                                                     {"/areaTime", s.areaTime},
                                                     {"/finishTime", s.finishTime}};
  for (const auto& [pointer, v] : positives)
    if (!(v > 0.0f)) error(pointer, "must be above 0");
  if (!(s.transactionTime >= 0.0f)) error("/transactionTime", "must be at least 0");
  return static_cast<int>(out.size() - before);
}

int CheckLandContent(const std::filesystem::path& assets, std::vector<std::string>& out) {
  std::vector<std::string> problems;
  const LandSettings s = LoadLandSettings(assets, problems, true);
  // Moving the strings out leaves the vector's size as it was, so the sum below still counts them.
  for (auto& p : problems) out.push_back(std::move(p));
  return static_cast<int>(problems.size()) + CheckLandSettings(s, out) + CheckNestContent(assets, out);
}

}  // namespace petloom
