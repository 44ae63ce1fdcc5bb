#pragma once
// Easing curves for tweens. Ease::Default stands for the global default ease
// (OutQuad unless changed), resolved when a tween is created.
#include <string_view>

namespace engine {

enum class Ease {
  Default,
  Linear,
  InOutSine,
  InCubic,
  OutCubic,
  InQuart,
  OutQuart,
  OutQuint,
  OutQuad,
  OutBack,    // overshoot 1.70158
  OutBounce,
  OutExpo,
};

// Maps t in [0, 1] through the curve (OutBack goes above 1 on the way).
float evaluateEase(Ease ease, float t);

// The ease used for tweens that name none. Setting Default restores OutQuad.
void setDefaultEase(Ease ease);
Ease defaultEase();
// Default → the current default ease; anything else unchanged.
Ease resolveEase(Ease ease);

// Ease names as written in data files: "linear", "inOutSine", "outQuad", ... (case
// insensitive). An unknown name logs a warning naming it (and `where`, e.g.
// "levels.json: entry 3, field 'ease'") and gives OutQuad.
Ease parseEase(std::string_view name, std::string_view where = {});
std::string_view easeName(Ease ease);

}  // namespace engine
