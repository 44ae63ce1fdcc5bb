// The renderer draws only the part of an interface quad its fill can show. Every
// pixel centre the fill rule shows (the rule the interface shader applies) must lie
// inside that part, and the part must be small where the fill is.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ui_fill_bounds.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// The interface shader's rule, at a point measured from the rect's bottom-left corner.
bool shown(const UiQuad& q, vec2 at) {
  const vec2 half(q.rect.z * 0.5f, q.rect.w * 0.5f);
  const vec2 local = at - half;
  if (q.fill == UiFill::Horizontal) return q.fillAmount * 2.0f * half.x - (local.x + half.x) + 0.5f > 0.0f;
  if (q.fill == UiFill::Radial) {
    float ang = std::atan2(local.x, local.y);
    if (ang < 0.0f) ang += 2.0f * kPi;
    return ang <= q.fillAmount * 2.0f * kPi;
  }
  return true;
}

bool inside(vec4 box, vec2 at) { return at.x >= box.x && at.x <= box.z && at.y >= box.y && at.y <= box.w; }

}  // namespace

TEST(UiFillBounds, HoldsEveryShownPixelAndLittleMore) {
  const struct Case {
    const char* what;
    vec2 size;
    UiFill fill;
    float amount;
    float mostShare;  // of the rect's area the part may take
  } cases[] = {
      {"no fill: the whole rect", {300, 200}, UiFill::None, 1.0f, 1.0f},
      {"radial, full: the whole rect", {300, 200}, UiFill::Radial, 1.0f, 1.0f},
      {"radial eighth of a square (a wheel's slice)", {440, 440}, UiFill::Radial, 0.125f, 0.26f},
      {"radial quarter", {440, 440}, UiFill::Radial, 0.25f, 0.26f},
      {"radial just past a quarter", {440, 440}, UiFill::Radial, 0.3f, 0.52f},
      {"radial half of a wide rect", {600, 200}, UiFill::Radial, 0.5f, 0.51f},
      {"radial three quarters of a tall rect", {150, 500}, UiFill::Radial, 0.75f, 1.0f},
      {"radial sliver", {440, 440}, UiFill::Radial, 0.01f, 0.04f},
      {"horizontal, a third", {300, 40}, UiFill::Horizontal, 0.33f, 0.34f},
      {"horizontal, empty but for the soft edge", {300, 40}, UiFill::Horizontal, 0.0f, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiQuad q;
    q.rect = vec4(10, 20, c.size.x, c.size.y);
    q.fill = c.fill;
    q.fillAmount = c.amount;
    const vec4 box = uiFillBounds(q);
    EXPECT_GE(box.x, 0.0f);
    EXPECT_GE(box.y, 0.0f);
    EXPECT_LE(box.z, c.size.x);
    EXPECT_LE(box.w, c.size.y);
    int missed = 0;
    for (float y = 0.5f; y < c.size.y; y += 1.0f)
      for (float x = 0.5f; x < c.size.x; x += 1.0f)
        if (shown(q, {x, y}) && !inside(box, {x, y})) ++missed;
    EXPECT_EQ(missed, 0);
    const float share = (box.z - box.x) * (box.w - box.y) / (c.size.x * c.size.y);
    EXPECT_LE(share, c.mostShare);
  }
}

TEST(UiFillBounds, ARadialEighthLiesInTheTopRightQuarter) {
  UiQuad q;
  q.rect = vec4(0, 0, 400, 400);
  q.fill = UiFill::Radial;
  q.fillAmount = 0.125f;
  const vec4 box = uiFillBounds(q);
  // From the centre up to the top edge and right to the top-right corner's diagonal.
  EXPECT_NEAR(box.x, 199.0f, 0.01f);
  EXPECT_NEAR(box.y, 199.0f, 0.01f);
  EXPECT_NEAR(box.z, 400.0f, 0.01f);
  EXPECT_NEAR(box.w, 400.0f, 0.01f);
}
