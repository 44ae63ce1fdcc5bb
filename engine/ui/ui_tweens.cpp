/*
 * Wraps fields of interface components in getter and setter pairs, hands them to the generic tween
 * builders and binds each result to its component. The builders keep no state and do not look for
 * tweens already running, so two tweens on one field both write it and the later write in a frame
 * is the one that stays.
 */
#include "engine/ui/ui_tweens.h"

#include <algorithm>

#include "engine/tween/builders.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"

namespace engine::tw {

// The tweens are bound to the component, so the raw pointers captured below are
// never used after it is destroyed.

Tween anchorPos(RectNode& node, vec2 end, float duration) {
  RectNode* n = &node;
  return to([n] { return n->anchoredPosition; }, [n](vec2 v) { n->anchoredPosition = v; }, end, duration).target(node);
}

Tween anchorPosAxis(RectNode& node, int axis, float end, float duration) {
  RectNode* n = &node;
  // Keeps the index inside the vec2: an axis of 2 becomes 1, and -1 becomes 0.
  const int a = std::clamp(axis, 0, 1);
  return to([n, a] { return n->anchoredPosition[a]; }, [n, a](float v) { n->anchoredPosition[a] = v; }, end, duration)
      .target(node);
}

// Writes both axes at once, as anchorPos and shakeAnchor do, so it competes with an anchorPosAxis
// tween running on the same node.
Tween anchorJump(RectNode& node, vec2 end, float power, int jumps, float duration) {
  RectNode* n = &node;
  return jump([n] { return n->anchoredPosition; }, [n](vec2 v) { n->anchoredPosition = v; }, end, power, jumps,
              duration)
      .target(node);
}

Tween shakeAnchor(RectNode& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  RectNode* n = &node;
  return shake([n] { return n->anchoredPosition; }, [n](vec2 v) { n->anchoredPosition = v; }, duration,
               vec2(strength), vibrato, randomness, fadeOut)
      .target(node);
}

Tween sizeDelta(RectNode& node, vec2 end, float duration) {
  RectNode* n = &node;
  return to([n] { return n->sizeDelta; }, [n](vec2 v) { n->sizeDelta = v; }, end, duration).target(node);
}

// The layout walk multiplies this alpha into the frame of each node below the group, so a whole
// panel fades while its images and texts keep their own colour alpha.
Tween fade(CanvasGroup& group, float endAlpha, float duration) {
  CanvasGroup* g = &group;
  return to([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, endAlpha, duration).target(group);
}

// Touches only the alpha channel and leaves red, green and blue to others.
Tween fade(Image& image, float endAlpha, float duration) {
  Image* i = &image;
  return to([i] { return i->color.a; }, [i](float v) { i->color.a = v; }, endAlpha, duration).target(image);
}

Tween fade(Text& text, float endAlpha, float duration) {
  Text* t = &text;
  return to([t] { return t->color.a; }, [t](float v) { t->color.a = v; }, endAlpha, duration).target(text);
}

// Writes all four channels, alpha included, so a fade on the same image at the same time would
// fight over alpha.
Tween color(Image& image, Color end, float duration) {
  Image* i = &image;
  return to([i] { return vec4(i->color); }, [i](vec4 v) { i->color = v; }, end, duration).target(image);
}

Tween fill(Image& image, float endAmount, float duration) {
  Image* i = &image;
  // Out-back and similar eases overshoot; the shown amount stays within 0..1.
  return to([i] { return i->fillAmount; }, [i](float v) { i->setFillAmount(v); }, endAmount, duration).target(image);
}

}  // namespace engine::tw
