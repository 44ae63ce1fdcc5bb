#pragma once
// Clips the drawing of its node and everything under it to the node's rect on screen
// (the rect's screen bounds when it is rotated), and keeps the pointer from reaching
// anything under it outside that rect. Masks inside masks clip to the overlap.
#include "engine/scene/component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
