#pragma once
// A copy of a colour with one channel replaced and the other three unchanged.
#include "engine/math/types.h"

namespace petloom {

class ColorExtension {
 public:
  static engine::Color SetR(engine::Color c, float r) { return {r, c.g, c.b, c.a}; }
  static engine::Color SetG(engine::Color c, float g) { return {c.r, g, c.b, c.a}; }
  static engine::Color SetB(engine::Color c, float b) { return {c.r, c.g, b, c.a}; }
  static engine::Color SetA(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
};

}  // namespace petloom
