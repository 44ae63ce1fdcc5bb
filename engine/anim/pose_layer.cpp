/*
 * Computes poses from formulas and writes them to a figure's child parts. A style and a cycle
 * phase give position offsets and Euler angles per part, two such samples can be mixed for a fade,
 * and a rig adds the result to the rest transforms it recorded when bound. Binding must come
 * before the parts are moved, because whatever they hold at that moment is taken as rest.
 */
#include "engine/anim/pose_layer.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/euler.h"

namespace engine {

namespace {
constexpr float kTau = 6.2831853f;

struct StyleName {
  PoseStyle style;
  std::string_view name;
};
constexpr StyleName kStyles[] = {
    {PoseStyle::None, "none"},     {PoseStyle::Idle, "idle"},           {PoseStyle::Run, "run"},
    {PoseStyle::Attack, "attack"}, {PoseStyle::Eat, "eat"},             {PoseStyle::Celebrate, "celebrate"},
    {PoseStyle::Hit, "hit"},       {PoseStyle::Fly, "fly"},
};
// In PosePart order, since the enum value is the index; bind also searches for objects by these
// names.
constexpr std::string_view kPartNames[kPosePartCount] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

constexpr int idx(PosePart p) { return static_cast<int>(p); }
}  // namespace

// An unknown name returns false and leaves out unchanged; an empty one is accepted as None.
bool parsePoseStyle(std::string_view text, PoseStyle& out) {
  if (text.empty()) {
    out = PoseStyle::None;
    return true;
  }
  for (const auto& s : kStyles)
    if (s.name == text) {
      out = s.style;
      return true;
    }
  return false;
}

std::string_view poseStyleName(PoseStyle style) {
  for (const auto& s : kStyles)
    if (s.style == style) return s.name;
  return "none";
}

std::string_view posePartName(PosePart part) { return kPartNames[idx(part)]; }

// The scale applies to offsets and not to angles. s makes one full sine wave per cycle: 1 at phase
// 0.25, -1 at 0.75, and about 0 at both ends.
PoseSample samplePose(PoseStyle style, float phase, float seconds, float scale) {
  PoseSample p;
  const float s = std::sin(phase * kTau);
  auto& off = p.offset;
  auto& rot = p.eulerDeg;
  const int body = idx(PosePart::Body), head = idx(PosePart::Head);
  const int armL = idx(PosePart::ArmL), armR = idx(PosePart::ArmR);
  const int legL = idx(PosePart::LegL), legR = idx(PosePart::LegR);
  switch (style) {
    case PoseStyle::None:
      break;
    case PoseStyle::Idle:
      // Gentle breathing bob and a slow head sway.
      off[body].y = 0.03f * scale * s;
      off[head].y = 0.03f * scale * s;
      rot[head].z = 3.0f * std::sin(seconds * 1.3f);
      rot[armL].z = -3.0f * s;
      rot[armR].z = 3.0f * s;
      break;
    case PoseStyle::Run: {
      // Legs and arms swing in opposition; the body bobs twice per stride.
      const float swing = 35.0f * s;
      rot[legL].x = swing;
      rot[legR].x = -swing;
      rot[armL].x = -swing;
      rot[armR].x = swing;
      const float bob = 0.08f * scale * std::abs(s);
      off[body].y = bob;
      off[head].y = bob;
      off[armL].y = bob;
      off[armR].y = bob;
      rot[body].x = 8.0f;
      break;
    }
    case PoseStyle::Attack: {
      // Wind up (arm back), strike through the middle of the cycle, recover.
      const float strike = std::sin(phase * kTau * 0.5f);  // 0 → 1 → 0
      // The second sine delays the swing: the arm is at about -48 degrees at phase 0.25, -110 at
      // 0.5 and -108 at 0.75.
      rot[armR].x = -110.0f * strike + 30.0f * std::sin(phase * kTau);
      rot[armL].x = -40.0f * strike;
      rot[body].x = 12.0f * strike;
      off[body].z = 0.08f * scale * strike;
      off[head].z = 0.1f * scale * strike;
      break;
    }
    case PoseStyle::Eat: {
      const float dip = std::abs(std::sin(phase * kTau));
      rot[head].x = 30.0f * dip;
      off[head].y = -0.06f * scale * dip;
      off[head].z = 0.05f * scale * dip;
      rot[body].x = 6.0f * dip;
      break;
    }
    case PoseStyle::Celebrate: {
      const float hop = std::abs(std::sin(phase * kTau));
      for (auto& o : off) o.y = 0.35f * scale * hop;
      rot[armL].z = -150.0f + 15.0f * s;
      rot[armR].z = 150.0f - 15.0f * s;
      rot[legL].x = -15.0f * hop;
      rot[legR].x = -15.0f * hop;
      break;
    }
    case PoseStyle::Hit: {
      // Sharp recoil backwards that settles over the cycle.
      const float k = 1.0f - phase;
      // Squared so that the recoil fades fastest at the start: the body leans -22 degrees at phase
      // 0, -5.5 at 0.5 and 0 at 1.
      const float r = k * k;
      rot[body].x = -22.0f * r;
      rot[head].x = -18.0f * r;
      off[body].z = -0.12f * scale * r;
      off[head].z = -0.15f * scale * r;
      rot[armL].z = -35.0f * r;
      rot[armR].z = 35.0f * r;
      break;
    }
    case PoseStyle::Fly: {
      // Two wing beats per cycle against one rise and fall of lift; the left arm moves between
      // -100 and -20 degrees and the right mirrors it.
      const float flap = std::sin(phase * kTau * 2.0f);
      rot[armL].z = -60.0f + 40.0f * flap;
      rot[armR].z = 60.0f - 40.0f * flap;
      const float lift = 0.12f * scale * s;
      for (auto& o : off) o.y = lift;
      rot[legL].x = 20.0f;
      rot[legR].x = 20.0f;
      break;
    }
  }
  return p;
}

PoseSample blendPose(const PoseSample& a, const PoseSample& b, float k) {
  PoseSample p;
  for (int i = 0; i < kPosePartCount; ++i) {
    p.offset[i] = glm::mix(a.offset[i], b.offset[i], k);
    // Angles mix per component, not along the shortest turn: halfway between -150 and 150 is 0.
    p.eulerDeg[i] = glm::mix(a.eulerDeg[i], b.eulerDeg[i], k);
  }
  return p;
}

namespace {
// Bit-for-bit equality: a -0 offset is not a +0 one, so a skipped write never changes
// what the transform would have held.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameBits(vec3 a, vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
bool sameBits(const quat& a, const quat& b) {
  return sameBits(a.w, b.w) && sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

}  // namespace

void PoseRig::bind(GameObject& root) {
  for (int i = 0; i < kPosePartCount; ++i) {
    Part& part = parts_[i];
    GameObject* o = root.findDeep(kPartNames[i]);
    part.obj.reset(o);
    part.posed = false;
    if (o) {
      part.restPos = o->transform().localPosition();
      part.restRot = o->transform().localRotation();
    }
  }
  // Set even when no part was found, so the animator does not search the tree again on every
  // update.
  bound_ = true;
}

int PoseRig::partCount() const {
  int n = 0;
  for (const Part& p : parts_)
    if (p.obj) ++n;
  return n;
}

bool PoseRig::hasParts() const {
  for (const Part& p : parts_)
    if (p.obj) return true;
  return false;
}

// Works from the recorded rest values and not from the current transform, so repeated calls do not
// add up.
void PoseRig::apply(const PoseSample& pose) {
  for (int i = 0; i < kPosePartCount; ++i) {
    Part& part = parts_[i];
    GameObject* o = part.obj.get();
    if (!o) continue;
    Transform& t = o->transform();
    const vec3 position = part.restPos + pose.offset[i];
    if (!sameBits(t.localPosition(), position)) t.setLocalPosition(position);
    const vec3 angles = pose.eulerDeg[i];
    if (part.posed && sameBits(part.eulerDeg, angles)) {
      // The same angles again: rewrite only if someone else turned the part since.
      if (!sameBits(t.localRotation(), part.stored)) t.setLocalRotation(part.rotation);
      continue;
    }
    // The rest rotation is on the left, so the pose turns the part within its rest orientation.
    part.rotation = part.restRot * eulerZXY(angles);
    part.eulerDeg = angles;
    part.posed = true;
    t.setLocalRotation(part.rotation);
    // Read back, because the check above compares against what the transform holds, which may
    // differ in bits from the value passed in.
    part.stored = t.localRotation();
  }
}

// Parts without an object are skipped, so calling this on a rig that found nothing changes
// nothing.
void PoseRig::restore() {
  for (const Part& part : parts_)
    if (GameObject* o = part.obj.get()) {
      o->transform().setLocalPosition(part.restPos);
      o->transform().setLocalRotation(part.restRot);
    }
}

}  // namespace engine
