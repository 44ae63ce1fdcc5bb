#pragma once
// A procedural pose for figures built from named parts (children named "Body", "Head",
// "ArmL", "ArmR", "LegL", "LegR"): each style moves those parts relative to their rest
// pose as a function of the phase through the current state, so a character visibly
// idles, runs, attacks... without authored clips. Parts that are missing are skipped.
#include <array>
#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace engine {

enum class PoseStyle { None, Idle, Run, Attack, Eat, Celebrate, Hit, Fly };

// "" or "none" → None; unknown names return false.
bool parsePoseStyle(std::string_view text, PoseStyle& out);
std::string_view poseStyleName(PoseStyle style);

enum class PosePart { Body, Head, ArmL, ArmR, LegL, LegR };
constexpr int kPosePartCount = 6;
std::string_view posePartName(PosePart part);

// Offsets of every part for one style at one moment.
struct PoseSample {
  std::array<vec3, kPosePartCount> offset{};     // local position offset
  std::array<vec3, kPosePartCount> eulerDeg{};   // local rotation on top of the rest rotation
};

// phase: 0..1 through the state's cycle; seconds: time in the state.
// scale multiplies position offsets (a figure's size).
PoseSample samplePose(PoseStyle style, float phase, float seconds, float scale);
PoseSample blendPose(const PoseSample& a, const PoseSample& b, float k);

class PoseRig {
 public:
  // Finds the parts under root and remembers their current local pose as rest.
  // The animator binds on its first update, so parts built after it are found.
  void bind(GameObject& root);
  bool bound() const { return bound_; }
  int partCount() const;
  // Whether any part is still alive (cheaper than counting them).
  bool hasParts() const;
  // Writes each part's pose. A part whose offset and angles are what it was given last
  // time, and whose transform still holds what was written then, is left untouched:
  // its rotation is not worked out again and nothing under it is marked for refresh.
  void apply(const PoseSample& pose);
  void restore();  // back to the rest pose

 private:
  struct Part {
    Ref<GameObject> obj;
    vec3 restPos{0.0f};
    quat restRot{1, 0, 0, 0};
    // The angles last applied, the rotation given for them, and that rotation as the
    // transform stored it (normalised).
    bool posed = false;
    vec3 eulerDeg{0.0f};
    quat rotation{1, 0, 0, 0};
    quat stored{1, 0, 0, 0};
  };
  std::array<Part, kPosePartCount> parts_{};
  bool bound_ = false;
};

}  // namespace engine
