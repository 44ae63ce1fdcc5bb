/*
 * Picks a sideways position by dynamic programming over a grid of stations along the road and
 * lanes across it. Plan lets each feature add to or take from the lane scores at its stations,
 * sorts the stations by distance, and fills best_ and next_ from the far end back. It then picks a
 * first lane and follows next_ forward into chosen_. These tables are overwritten by later calls,
 * so the station accessors describe the latest Plan. BotPlanStands tells whether an earlier answer
 * can be kept.
 */
#include "game/runner/bot_lane_planner.h"

#include <algorithm>
#include <cmath>

namespace petloom {

namespace {
constexpr float kMergeDistance = 0.3f;  // features this close along the road share a station
constexpr float kObstacleStep = 1.0f;   // stations along an obstacle's span
}  // namespace

// The first pair of features sets the shift, and the others must match it to within 0.001, in the
// same order. If the first feature was planned at 12 and is now at 9, the shift is 3, so a first
// station at 3.4 has 0.4 left and the plan is dropped.
bool BotPlanStands(std::span<const BotFeature> planned, std::span<const BotFeature> now, float firstStationAhead) {
  if (now.empty() || now.size() != planned.size()) return false;
  const float shift = planned[0].ahead - now[0].ahead;
  if (firstStationAhead - shift <= 0.5f) return false;  // the next station is (nearly) reached
  for (std::size_t i = 0; i < now.size(); ++i) {
    const BotFeature& a = now[i];
    const BotFeature& b = planned[i];
    if (a.kind != b.kind || a.x != b.x || a.halfWidth != b.halfWidth || a.halfDepth != b.halfDepth ||
        a.value != b.value || std::fabs((b.ahead - a.ahead) - shift) > 1e-3f)
      return false;
  }
  return true;
}

// With the default bounds the 15 lanes lie 0.4 apart and lane 7 is the middle. Swapped bounds give
// the same lanes.
float BotLanePlanner::LaneX(int lane) const {
  const float lo = std::min(settings.minX, settings.maxX);
  const float hi = std::max(settings.minX, settings.maxX);
  return lo + (hi - lo) * static_cast<float>(lane) / static_cast<float>(kLanes - 1);
}

// At the default speeds, 10 units of road allow 9 * 10 / 20 = 4.5 sideways. The floor on the run
// speed keeps the division finite at a standstill.
float BotLanePlanner::Reach(float distance) const {
  const float run = settings.runSpeed > 0.1f ? settings.runSpeed : 0.1f;
  return std::max(settings.sideSpeed, 0.0f) * std::max(distance, 0.0f) / run;
}

// Searches linearly, because stations stay unsorted until all features are in. A merged feature
// takes the existing station's distance. Null means the table is full, and the callers then drop
// what is left of the feature.
BotLanePlanner::Station* BotLanePlanner::StationAt(float ahead) {
  ahead = std::max(ahead, 0.05f);
  for (int i = 0; i < stationCount_; ++i) {
    Station& s = stations_[static_cast<std::size_t>(i)];
    if (std::fabs(s.ahead - ahead) < kMergeDistance) return &s;
  }
  if (stationCount_ >= kMaxStations) return nullptr;
  Station& s = stations_[static_cast<std::size_t>(stationCount_++)];
  s.ahead = ahead;
  s.value.fill(0.0f);
  return &s;
}

void BotLanePlanner::AddPickup(const BotFeature& f, float weight) {
  Station* s = StationAt(f.ahead);
  if (!s) return;
  const float reach = settings.cartHalfWidth + std::max(f.halfWidth, 0.0f);
  for (int l = 0; l < kLanes; ++l) {
    const float d = std::fabs(X(l) - f.x);
    if (d >= reach) continue;
    // Full value anywhere it is caught, a little more towards its middle so ties lean in.
    s->value[static_cast<std::size_t>(l)] += f.value * weight * (1.0f - 0.15f * d / reach);
  }
}

void BotLanePlanner::AddObstacle(const BotFeature& f, float weight) {
  const float clear = settings.cartHalfWidth + std::max(f.halfWidth, 0.0f) + settings.safetyMargin;
  const float from = f.ahead - std::max(f.halfDepth, 0.0f) - settings.cartFront;
  const float to = f.ahead + std::max(f.halfDepth, 0.0f) + settings.cartBack;
  const float first = std::max(from, 0.0f);
  if (to < first) return;
  // With the default sizes, a middle at 10 spans 8.8 to 13.0, so 4.2 units give 5 steps and 6
  // stations. A blocked lane is charged at each of them, so staying in it costs more than leaving
  // it partway.
  const int steps = std::max(1, static_cast<int>(std::ceil((to - first) / kObstacleStep)));
  for (int i = 0; i <= steps; ++i) {
    Station* s = StationAt(first + (to - first) * static_cast<float>(i) / static_cast<float>(steps));
    if (!s) return;
    for (int l = 0; l < kLanes; ++l) {
      const float d = std::fabs(X(l) - f.x);
      if (d >= clear) continue;
      // Deeper inside costs a little more, so a forced hit at least grazes.
      s->value[static_cast<std::size_t>(l)] += f.value * weight * (1.0f + 0.25f * (1.0f - d / clear));
    }
  }
}

float BotLanePlanner::Plan(float currentX, std::span<const BotFeature> features) {
  stationCount_ = 0;
  for (int l = 0; l < kLanes; ++l) laneX_[static_cast<std::size_t>(l)] = LaneX(l);
  for (const BotFeature& f : features) {
    if (!std::isfinite(f.ahead) || !std::isfinite(f.x) || !std::isfinite(f.value)) continue;
    // An obstacle counts until the cart's back has cleared it: with half depth 0.3 and cartBack
    // 2.7, until its middle is 3 units behind.
    const float reachBack = f.kind == BotFeature::Kind::Obstacle ? f.halfDepth + settings.cartBack : 0.0f;
    if (f.ahead + reachBack < 0.0f || f.ahead > settings.horizon) continue;
    // Nearer things are surer: what is far may still change (moving parts, gates).
    const float weight = 1.0f / (1.0f + std::max(f.ahead, 0.0f) / 30.0f);
    if (f.kind == BotFeature::Kind::Obstacle) AddObstacle(f, weight);
    else AddPickup(f, weight);
  }
  if (stationCount_ == 0) return std::clamp(0.0f, std::min(settings.minX, settings.maxX),
                                            std::max(settings.minX, settings.maxX));
  // The backward pass treats neighbours in the array as neighbours on the road, so the used part
  // has to be in order first.
  std::sort(stations_.begin(), stations_.begin() + stationCount_,
            [](const Station& a, const Station& b) { return a.ahead < b.ahead; });

  // From the far end back: the best total from each station and lane onwards.
  const int last = stationCount_ - 1;
  for (int l = 0; l < kLanes; ++l) {
    best_[static_cast<std::size_t>(last)][static_cast<std::size_t>(l)] =
        stations_[static_cast<std::size_t>(last)].value[static_cast<std::size_t>(l)] -
        settings.centerPull * std::fabs(X(l));
    next_[static_cast<std::size_t>(last)][static_cast<std::size_t>(l)] = -1;
  }
  for (int j = last - 1; j >= 0; --j) {
    const auto ju = static_cast<std::size_t>(j);
    const float reach = Reach(stations_[ju + 1].ahead - stations_[ju].ahead) + 1e-3f;
    // The floor avoids a division by zero when both bounds are equal. Stations 2 units apart allow
    // 0.9 sideways, which is 2 lanes of 0.4.
    const float spacing = std::max(X(1) - X(0), 1e-4f);
    const int steps = std::min(kLanes - 1, static_cast<int>(reach / spacing));
    const auto& onwards = best_[ju + 1];
    for (int l = 0; l < kLanes; ++l) {
      const float xl = X(l);
      float bestNext = -1e30f;
      int bestLane = l;
      auto consider = [&](int m) {
        const float dx = std::fabs(X(m) - xl);
        if (dx > reach) return;
        const float v = onwards[static_cast<std::size_t>(m)] - settings.moveCost * dx;
        if (v > bestNext + 1e-6f) {
          bestNext = v;
          bestLane = m;
        }
      };
      // Nearest lanes first (this one, then one step right and left, and so on), so
      // equal totals keep the smaller move; none beyond reach or off the road.
      consider(l);
      const int span = std::min(steps, std::max(l, kLanes - 1 - l));
      for (int d = 1; d <= span; ++d) {
        if (l + d < kLanes) consider(l + d);
        if (l - d >= 0) consider(l - d);
      }
      best_[ju][static_cast<std::size_t>(l)] =
          stations_[ju].value[static_cast<std::size_t>(l)] - settings.centerPull * std::fabs(xl) + bestNext;
      next_[ju][static_cast<std::size_t>(l)] = static_cast<std::int8_t>(bestLane);
    }
  }

  // The first station's lane among those reachable from where the runner is.
  const float reach0 = Reach(stations_[0].ahead) + 0.21f;
  int start = -1;
  float startValue = -1e30f;
  int nearest = 0;
  for (int l = 0; l < kLanes; ++l)
    if (std::fabs(X(l) - currentX) < std::fabs(X(nearest) - currentX)) nearest = l;
  for (int k = 0; k < 2 * kLanes; ++k) {
    // Counting k from 0 gives nearest, +1, -1, +2, -2 and so on; 2 * kLanes rounds reach the far
    // edge from either side.
    const int l = nearest + ((k & 1) ? (k + 1) / 2 : -(k / 2));
    if (l < 0 || l >= kLanes) continue;
    const float dx = std::fabs(X(l) - currentX);
    if (dx > reach0 && l != nearest) continue;
    const float v = best_[0][static_cast<std::size_t>(l)] - settings.moveCost * dx;
    if (v > startValue + 1e-6f) {
      startValue = v;
      start = l;
    }
  }
  // start is still -1 when no total compared greater, as with a NaN currentX; the nearest lane
  // then stands in.
  int lane = start < 0 ? nearest : start;
  for (int j = 0; j <= last; ++j) {
    chosen_[static_cast<std::size_t>(j)] = lane;
    const int n = next_[static_cast<std::size_t>(j)][static_cast<std::size_t>(lane)];
    if (n >= 0) lane = n;
  }
  return X(chosen_[0]);
}

}  // namespace petloom
