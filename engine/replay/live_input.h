#pragma once
// Input from outside the game: the window's events and a script's commands. Each
// call goes on to Input (or, for focus, to the engine's pause) and into the
// recording when a run is being recorded. While a replay plays, live input is
// dropped: the recorded input takes its place. The bot's presses are not outside
// input (the replayed bot presses again) and go to Input directly.
#include <string_view>

#include "engine/input/input.h"

namespace engine {

class Engine;

namespace LiveInput {
void pointerDown(int id, vec2 px);
void pointerMove(int id, vec2 px);
void pointerUp(int id, vec2 px);
void pressKey(Key k);  // the keys of replay_keys.h; others are dropped
void setDirectionKey(Input::Direction d, bool held);
void typeText(std::string_view utf8);
void eraseText();
void submitText();
// A script's click on a named widget: whether the widget took it (false while replaying).
bool click(std::string_view path);
// The game went to the background (gained false: the window was minimised) or came
// back (true): the engine's pause, which the game reads as leaving and returning.
void focus(Engine& engine, bool gained);
}  // namespace LiveInput

// What the hosts call around each frame. beginFrame returns the step to run: the live
// one, or the recorded one while a replay plays. replayOver() reads true once a
// replay has played its last frame.
float replayBeginFrame(float liveDt);
void replayEndFrame();
bool replayOver();

}  // namespace engine
