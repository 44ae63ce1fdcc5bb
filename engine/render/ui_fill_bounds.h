#pragma once
// The part of an interface quad its fill can show, so the renderer shades only that
// part: a radial fill of an eighth covers an eighth of the rect's pixels, not all of
// them (a prize wheel is eight such quads, each the size of the wheel).
//
// The answer is a box in the quad's own unrotated frame, in pixels from the rect's
// bottom-left corner (x0, y0, x1, y1), that holds every pixel the fill rule shows:
//   Horizontal  from the left edge to amount x width, plus the half pixel of the
//               soft edge;
//   Radial      the bounding box of the rect's part within the sweep that starts at the
//               top (12 o'clock) and turns clockwise through amount x 360 degrees;
//   None        the whole rect (so is any fill at its full amount).
// Points outside the box are never shown, so drawing only the box changes no pixel.
#include "engine/math/types.h"
#include "engine/render/draw_list.h"

namespace engine {

vec4 uiFillBounds(const UiQuad& q);

}  // namespace engine
