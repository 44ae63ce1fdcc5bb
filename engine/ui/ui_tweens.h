#pragma once
// Tween builders for interface widgets. Each tween is bound to the widget component
// (and so to its object): it dies silently with it, and tw::killTarget(&widget) or
// tw::killTarget(&widget.gameObject()) stops it.
#include "engine/math/types.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectNode;
class Text;
}  // namespace engine

namespace engine::tw {

Tween anchorPos(RectNode& node, vec2 end, float duration);
// One axis of the anchored position (0 = x, 1 = y); the other stays free.
Tween anchorPosAxis(RectNode& node, int axis, float end, float duration);
Tween anchorJump(RectNode& node, vec2 end, float power, int jumps, float duration);
Tween shakeAnchor(RectNode& node, float duration, float strength, int vibrato = 10, float randomness = 90,
                  bool fadeOut = true);
Tween sizeDelta(RectNode& node, vec2 end, float duration);

Tween fade(CanvasGroup& group, float endAlpha, float duration);
Tween fade(Image& image, float endAlpha, float duration);
Tween fade(Text& text, float endAlpha, float duration);
Tween color(Image& image, Color end, float duration);
Tween fill(Image& image, float endAmount, float duration);

}  // namespace engine::tw
