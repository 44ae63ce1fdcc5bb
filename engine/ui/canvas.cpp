/*
 * Keeps the enabled canvases in draw order and maps points of a canvas plane to the world and the
 * screen. onEnable() and onDisable() maintain one static registry, which drawOrder() sorts in
 * place on request, so a changed sortingOrder counts from the next call. World canvas points pass
 * through planeToWorld() and then the projector; screen canvas points are pixels already.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/device/screen.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_scale.h"

namespace engine {

namespace {
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> r = [] {
    std::vector<Canvas*> v;
    v.reserve(32);
    return v;
  }();
  return r;
}
std::uint64_t& seqCounter() {
  static std::uint64_t s = 0;
  return s;
}
}  // namespace

void Canvas::onEnable() {
  // A repeated enable must not add a second entry.
  if (registered_) return;
  registered_ = true;
  enableSeq_ = ++seqCounter();
  registry().push_back(this);
}

void Canvas::onDisable() {
  if (!registered_) return;
  registered_ = false;
  std::erase(registry(), this);
}

// Leaves no dangling pointer in the registry.
Canvas::~Canvas() { onDisable(); }

// Returns the live registry, so enabling or disabling a canvas while walking it alters the list.
const std::vector<Canvas*>& Canvas::drawOrder() {
  // Insertion sort: the list is short, nearly always already sorted, and this allocates nothing.
  auto& r = registry();
  for (std::size_t i = 1; i < r.size(); ++i) {
    Canvas* c = r[i];
    std::size_t j = i;
    auto before = [](const Canvas* a, const Canvas* b) {
      return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableSeq_ < b->enableSeq_;
    };
    while (j > 0 && before(c, r[j - 1])) {
      r[j] = r[j - 1];
      --j;
    }
    r[j] = c;
  }
  return r;
}

UiRect Canvas::rootRect() const {
  if (mode == Mode::World) return {vec2(0.0f), worldSize};
  return {vec2(0.0f), CanvasScale::canvasSize(Screen::width(), Screen::height())};
}

float Canvas::rootScale() const {
  return mode == Mode::World ? 1.0f : CanvasScale::factor(Screen::width(), Screen::height());
}

vec3 Canvas::planeToWorld(vec2 plane) const {
  if (mode == Mode::Screen) return vec3(plane, 0.0f);
  // Measured from the centre: with the default sizes, plane point (400, 100) becomes (2, 0).
  const vec2 local = (plane - worldSize * 0.5f) * unitScale;
  return vec3(transform().worldMatrix() * vec4(local, 0.0f, 1.0f));
}

bool Canvas::planeToScreen(vec2 plane, vec2& px) const {
  if (mode == Mode::Screen) {
    px = plane;
    return true;
  }
  if (!projector) {
    // Warns once per canvas, not for every point.
    if (!warnedNoProjector_) {
      warnedNoProjector_ = true;
      Log::warnf("ui: world-space canvas '{}' has no projector; it is not drawn and takes no input",
                 gameObject().name());
    }
    return false;
  }
  return projector(planeToWorld(plane), px);
}

}  // namespace engine
