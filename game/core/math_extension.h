#pragma once
// Small value helpers: one coordinate of a vector replaced, and linear remapping
// of a value from one range to another.
#include "engine/math/types.h"

namespace petloom {

class MathExtension {
 public:
  static engine::vec3 SetX(engine::vec3 v, float x) { return {x, v.y, v.z}; }
  static engine::vec3 SetY(engine::vec3 v, float y) { return {v.x, y, v.z}; }
  static engine::vec3 SetZ(engine::vec3 v, float z) { return {v.x, v.y, z}; }
  static engine::vec2 SetX(engine::vec2 v, float x) { return {x, v.y}; }
  static engine::vec2 SetY(engine::vec2 v, float y) { return {v.x, y}; }

  // (f - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin.
  // An empty source range (fromMin == fromMax) gives toMin instead of dividing by zero.
  static float Remap(float f, float fromMin, float fromMax, float toMin, float toMax);
  // The same with the fraction clamped to 0..1 first.
  static float RemapClamp(float f, float fromMin, float fromMax, float toMin, float toMax);
};

}  // namespace petloom
