#pragma once
// Draws a prize wheel into an interface node and puts the spinning widget on it.
// Piece i is a wedge centred i * 360/n degrees clockwise from the top, as the widget
// counts them, with the piece's food icon near the rim and its label below it; a
// golden rim with studs, a hub, and a fixed pointer at the top over the wheel. The
// wheel is `diameter` canvas units across, centred in `parent`.
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/world.h"
#include "game/meta/lucky_wheel_settings.h"

namespace engine {
class PrizeWheel;
}

namespace petloom {

// The colour of wedge i of n; neighbours never share one, also where the last meets the first.
engine::Color PrizeWheelColor(std::size_t i, std::size_t n);

engine::PrizeWheel& DrawPrizeWheel(engine::World& world, engine::GameObject& parent, const LuckyWheelSettings& settings,
                                   float diameter);

}  // namespace petloom
