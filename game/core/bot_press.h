#pragma once
// A bot's press of a button, made as a person's finger makes it: the pointer goes
// down at the button's centre on one frame and comes up there on the next, so the
// button sees a real press and release (and ignores it when it takes no presses).
namespace engine {
class Button;
}

namespace petloom {

// Call once a frame with the same `down` until it returns true: the first call puts
// the pointer down (false), the next lifts it (true: the click has landed).
bool PressOverTwoFrames(engine::Button& button, bool& down);

}  // namespace petloom
