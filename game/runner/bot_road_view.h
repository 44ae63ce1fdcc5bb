#pragma once
// What the bot sees of the road ahead: the items, fixed obstacles, gates and
// monsters of the module the runner is on and the next ones, turned into planner
// features in road coordinates (distance ahead, sideways offset in the runner's
// steering coordinate).
//
// Each module slot is surveyed once when it comes into view (where along its path
// every placed thing sits); after that, every frame reads only what changes: which
// items are still on the road, which monsters still live, and where the contact
// volumes of the fixed obstacles are now (moving parts included: their sweep so far
// and their speed give where they will be when the cart gets there).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/handle.h"
#include "game/runner/bot_lane_planner.h"
#include "game/runner/level_so.h"

namespace engine {
class GameObject;
class SplinePath;
class Volume;
}  // namespace engine

namespace petloom {

class LevelController;
class ModuleController;
class PlayerFollowPath;

struct BotRoadValues {
  float cartItem = 1.0f;
  float coin = 1.5f;
  float key = 3.0f;
  float magnet = 2.5f;
  float wearItem = 1.0f;
  float obstacle = -14.0f;  // knocks items off and stuns
  float monster = -80.0f;   // ends the run
  // Going through a half-road gate of each item kind (Food, Health, Attack).
  std::array<float, 3> gate{4.0f, -1.0f, 1.0f};
};

// Nearest point of a path to a world point: its distance along the path and the
// sideways offset in the path's own frame there (+x of the rotation at that distance).
void ProjectOnPath(const engine::SplinePath& path, engine::vec3 world, float& distance, float& sideways);

class BotRoadView {
 public:
  static constexpr int kSlotsAhead = 3;       // the current module and two more
  static constexpr int kMaxFixed = 3;         // left, right and whole-road groups
  static constexpr int kMaxVolumes = 4;       // contact volumes read per fixed object
  static constexpr float kCartTop = 2.2f;     // volumes entirely above this miss the cart
  static constexpr float kPredictTime = 0.5f; // moving parts: trust the speed this far ahead

  BotRoadValues values;
  float horizon = 40.0f;
  float runSpeed = 20.0f;  // for arrival times of moving parts

  BotRoadView();

  // Replaces `out` with what lies ahead of the runner. Nothing while the runner has
  // no path. `dt` is the frame time, for the speed of moving parts.
  void Collect(const LevelController& level, const PlayerFollowPath& follow, float dt, std::vector<BotFeature>& out);
  // Drops every survey (a new level).
  void Forget();

 private:
  struct Fixed {
    engine::Ref<engine::GameObject> object;
    BotFeature::Kind kind = BotFeature::Kind::Obstacle;
    float s = 0.0f;
    float value = 0.0f;
    float fallbackHalfWidth = 1.0f;
    std::array<engine::Ref<engine::Volume>, kMaxVolumes> volumes;
    int volumeCount = 0;
    bool seen = false;  // sweep below is valid
    float sweepLo = 0.0f, sweepHi = 0.0f;
    float lastCentre = 0.0f;
    bool hasLast = false;
  };
  struct Survey {
    const ModuleController* slot = nullptr;
    const ModuleSO* module = nullptr;
    std::int32_t planeId = -1;
    engine::vec3 position{0.0f};
    std::uint64_t usedStamp = 0;
    std::vector<float> itemS, itemX;  // per dynamic entry; NaN when it had no copy
    std::vector<float> monsterS;
    // Per dynamic entry and per monster: the copy last read and its sideways half
    // width, so a copy's contact volume is looked up once, not on every look.
    std::vector<engine::HandleId> itemCopy, monsterCopy;
    std::vector<float> itemHalf, monsterHalf;
    std::array<Fixed, kMaxFixed> fixed;
    int fixedCount = 0;
  };

  Survey& SurveyOf(const ModuleController& slot, const engine::SplinePath& path);
  void SurveySlot(Survey& survey, const ModuleController& slot, const engine::SplinePath& path);
  void AddFixed(Survey& survey, engine::GameObject* object, BotFeature::Kind kind, float value, float fallbackHalf,
                const engine::SplinePath& path);
  void EmitSlot(Survey& survey, const ModuleController& slot, const engine::SplinePath& path, float base, float dt,
                std::vector<BotFeature>& out);
  static float HalfWidthOf(const engine::GameObject& object, float fallback, engine::HandleId copy,
                           engine::HandleId& seen, float& half);
  void EmitFixed(Fixed& f, const engine::SplinePath& path, float base, float dt, std::vector<BotFeature>& out);

  std::array<Survey, kSlotsAhead + 1> surveys_;
  std::vector<engine::Volume*> volumeScratch_;
  std::uint64_t stamp_ = 0;
};

}  // namespace petloom
