#pragma once
// Where the portrait picture sits in a window of any shape.
//
// The game is laid out for a portrait screen (the interface's 1080 x 1920
// reference). A window whose width over height lies between kTallestAspect (9:21,
// the tallest phones) and kWidestAspect (9:16) is filled edge to edge. A wider
// window draws the picture at 9:16 in the middle with bars left and right; a
// taller one draws it at 9:21 with bars above and below. The picture is never
// stretched, and it keeps at least one pixel a side.
//
// Both the drawing (viewport) and the pointer go through the same box: a window
// pixel (origin bottom-left, y up) minus the origin is a picture pixel, so a click
// on a button hits it whatever the window's shape.
#include "engine/math/types.h"

namespace engine {

struct Letterbox {
  static constexpr float kWidestAspect = 9.0f / 16.0f;
  static constexpr float kTallestAspect = 9.0f / 21.0f;

  ivec2 origin{0, 0};  // bottom-left corner of the picture in window pixels
  ivec2 size{1, 1};    // the picture in pixels: what the game sees as its screen

  // The box for a window of that drawable size (sizes below 1 count as 1).
  static Letterbox fit(ivec2 window);
  // A picture of a size already fixed (a replay's recorded screen) in the middle of a
  // window: bars where the window is larger; where it is smaller the picture's edges
  // fall outside the window. Equal to fit(window) when the sizes agree.
  static Letterbox place(ivec2 window, ivec2 picture);

  vec2 toPicture(vec2 windowPx) const { return windowPx - vec2(origin); }
  bool contains(vec2 windowPx) const;
  bool hasBars(ivec2 window) const { return size != window; }
};

}  // namespace engine
