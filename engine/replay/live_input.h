#pragma once
// Input from outside the game: the window's events and a script's commands. Each
// call goes on to Input (or, for focus, to the engine's pause) and into the
// recording when a run is being recorded. While a replay plays, live input is
// dropped: the recorded input takes its place. The bot's presses are not outside
// input (the replayed bot presses again) and go to Input directly.
#include <optional>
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
// The window's picture has a new size (the player resized the window or went
// fullscreen): it becomes the game's screen size, which a recording writes down before
// the next frame. While a replay plays, the recorded sizes stand: a live resize changes
// only where the picture sits in the window. True when the screen size was set.
bool screenSize(ivec2 picture);
// The size the window keeps for the next session as it closes (none: it keeps nothing
// new): the live one, which a recording writes down; while a replay plays, the one the
// recorded session's window kept, whatever the replaying window did.
std::optional<ivec2> windowSizeToKeep(std::optional<ivec2> live);
}  // namespace LiveInput

// What the hosts call around each frame. beginFrame returns the step to run: the live
// one, or the recorded one while a replay plays. replayOver() reads true once a
// replay has played its last frame.
float replayBeginFrame(float liveDt);
void replayEndFrame();
bool replayOver();

}  // namespace engine
