#pragma once
// The bot's choice of where to be on the road. What lies ahead comes in as
// features in road coordinates (distance ahead of the runner, sideways offset);
// the planner scores a fixed set of lanes at every feature and searches, from the
// far end back, the sequence of lanes the runner can actually reach at its speed
// that collects the most and hits the least. The answer is the lane to head for now.
//
// Pure and allocation-free: fixed-size tables, so it can run every frame.
#include <array>
#include <cstdint>
#include <span>

namespace petloom {

struct BotFeature {
  enum class Kind : std::uint8_t {
    Pickup,    // reached when the cart overlaps it anywhere along the way
    Obstacle,  // must be clear of the cart for the whole time the cart passes it
    Gate,      // like a pickup: value says how much it is wanted (negative: unwanted)
  };
  Kind kind = Kind::Pickup;
  float ahead = 0.0f;      // road distance from the runner to the feature's middle
  float x = 0.0f;          // sideways centre in the runner's steering coordinate
  float halfWidth = 0.5f;  // sideways half extent of the feature itself
  float halfDepth = 0.3f;  // extent along the road, each way
  float value = 1.0f;      // reward (> 0) or cost (< 0)
};

struct BotPlannerSettings {
  float minX = -2.8f;  // steering bounds of the runner
  float maxX = 2.8f;
  float cartHalfWidth = 0.8f;  // the cart's contact box, sideways
  float cartFront = 0.9f;      // how far the contact box reaches ahead of the runner
  float cartBack = 2.7f;       // and behind it
  float safetyMargin = 0.35f;  // extra clearance kept from obstacles
  float runSpeed = 20.0f;      // road units per second
  float sideSpeed = 9.0f;      // sideways units per second the bot counts on
  float horizon = 40.0f;       // features further ahead are ignored
  float moveCost = 0.02f;      // per unit of sideways travel: prefer staying put on ties
  float centerPull = 0.01f;    // per unit off the middle, when nothing else decides
};

// Whether a plan made from `planned` still stands for what is seen `now`: the same
// features, each moved towards the runner by the same distance and otherwise
// unchanged, and the plan's first station (`firstStationAhead` when it was made)
// not yet reached. Anything new, gone, moved sideways or changed in value needs a
// new plan; so does an empty view.
bool BotPlanStands(std::span<const BotFeature> planned, std::span<const BotFeature> now, float firstStationAhead);

class BotLanePlanner {
 public:
  static constexpr int kLanes = 15;
  static constexpr int kMaxStations = 96;

  BotPlannerSettings settings;

  // The lane to head for, given the runner's current sideways offset.
  float Plan(float currentX, std::span<const BotFeature> features);

  float LaneX(int lane) const;
  // After Plan: the lane chosen at each station in road order (tests, debugging).
  int StationCount() const { return stationCount_; }
  float StationAhead(int i) const { return stations_[static_cast<std::size_t>(i)].ahead; }
  int StationLane(int i) const { return chosen_[static_cast<std::size_t>(i)]; }

 private:
  struct Station {
    float ahead = 0.0f;
    std::array<float, kLanes> value{};
  };
  Station* StationAt(float ahead);
  void AddPickup(const BotFeature& f, float weight);
  void AddObstacle(const BotFeature& f, float weight);
  float Reach(float distance) const;
  float X(int lane) const { return laneX_[static_cast<std::size_t>(lane)]; }

  std::array<Station, kMaxStations> stations_{};
  std::array<std::array<float, kLanes>, kMaxStations> best_{};
  std::array<std::array<std::int8_t, kLanes>, kMaxStations> next_{};
  std::array<int, kMaxStations> chosen_{};
  std::array<float, kLanes> laneX_{};  // LaneX of each lane, filled at the start of Plan
  int stationCount_ = 0;
};

}  // namespace petloom
