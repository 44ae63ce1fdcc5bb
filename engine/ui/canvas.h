#pragma once
// The root of an interface tree.
//
// Screen mode: covers the window (see canvas_scale.h for the scale rule); canvas
// units map to screen pixels by the canvas scale, origin bottom-left.
// World mode: a panel of worldSize canvas units centred on this object; one canvas
// unit is unitScale world units along the object's local X/Y; points go through the
// object's world matrix and then the projector (usually the main camera's
// world-to-screen) to reach screen pixels. Rects are drawn and hit-tested as the
// screen-aligned bounds of their projected corners.
//
// Canvases draw in ascending sortingOrder (ties: the one enabled first draws first);
// the pointer reaches the last drawn first.
#include <functional>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas : public Component {
 public:
  enum class Mode { Screen, World };
  // World point -> screen pixels; false when the point is not in view.
  using Projector = std::function<bool(vec3 world, vec2& screenPx)>;

  Mode mode = Mode::Screen;
  int sortingOrder = 0;
  vec2 worldSize{400.0f, 200.0f};
  float unitScale = 0.01f;
  Projector projector;

  void onEnable() override;
  void onDisable() override;
  ~Canvas() override;

  // Root rect in canvas units: the full screen canvas, or (0,0)-worldSize.
  UiRect rootRect() const;
  // Canvas units -> screen pixels for screen canvases (the canvas scale); 1 for world ones.
  float rootScale() const;
  // A point of the canvas plane (after rootScale) -> screen pixels.
  bool planeToScreen(vec2 plane, vec2& px) const;
  // A point of the canvas plane -> world space (screen canvases: pixel x, y at z 0).
  vec3 planeToWorld(vec2 plane) const;

  // Enabled canvases in draw order (ascending sortingOrder, then enable order).
  static const std::vector<Canvas*>& drawOrder();

 private:
  std::uint64_t enableSeq_ = 0;
  bool registered_ = false;
  mutable bool warnedNoProjector_ = false;
};

}  // namespace engine
