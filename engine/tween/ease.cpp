/*
 * Evaluates easing curves and converts between eases and their names in data files. Ease::Default
 * is a placeholder that resolveEase replaces with one global setting, which itself is never
 * Default, so resolving once is enough.
 */
#include "engine/tween/ease.h"

#include <cctype>
#include <cmath>

#include "engine/log/log.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
Ease g_default = Ease::OutQuad;

// Four parabolas that meet at height 1 and dip less each time: to 0.75 near t = 0.545, 0.9375 near
// 0.818 and 0.984375 near 0.955.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct Named {
  Ease ease;
  std::string_view name;
};
constexpr Named kNames[] = {
    {Ease::Default, "default"},     {Ease::Linear, "linear"},     {Ease::InOutSine, "inOutSine"},
    {Ease::InCubic, "inCubic"},     {Ease::OutCubic, "outCubic"}, {Ease::InQuart, "inQuart"},
    {Ease::OutQuart, "outQuart"},   {Ease::OutQuint, "outQuint"}, {Ease::OutQuad, "outQuad"},
    {Ease::OutBack, "outBack"},     {Ease::OutBounce, "outBounce"}, {Ease::OutExpo, "outExpo"},
};

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

float evaluateEase(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  // Pins the end exactly: OutExpo alone would stop at 1 - 2^-10, about 0.999.
  if (t >= 1.0f) return 1.0f;
  const float u = 1.0f - t;
  switch (resolveEase(ease)) {
    case Ease::Linear: return t;
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - u * u * u * u;
    case Ease::OutQuint: return 1.0f - u * u * u * u * u;
    case Ease::OutQuad: return 1.0f - u * u;
    // Passes 1 before it settles: t = 0.5 gives s = -0.5 and a result of about 1.088.
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
      const float s = t - 1.0f;
      return 1.0f + c3 * s * s * s + c1 * s * s;
    }
    case Ease::OutBounce: return outBounce(t);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::Default: break;
  }
  return 1.0f - u * u;
}

void setDefaultEase(Ease ease) { g_default = ease == Ease::Default ? Ease::OutQuad : ease; }
Ease defaultEase() { return g_default; }
Ease resolveEase(Ease ease) { return ease == Ease::Default ? g_default : ease; }

Ease parseEase(std::string_view name, std::string_view where) {
  for (const Named& n : kNames)
    if (equalsNoCase(n.name, name)) return n.ease == Ease::Default ? g_default : n.ease;
  if (where.empty())
    Log::warnf("tween: unknown ease '{}', using outQuad", name);
  else
    Log::warnf("tween: {}: unknown ease '{}', using outQuad", where, name);
  return Ease::OutQuad;
}

std::string_view easeName(Ease ease) {
  for (const Named& n : kNames)
    if (n.ease == ease) return n.name;
  return "default";
}

}  // namespace engine
