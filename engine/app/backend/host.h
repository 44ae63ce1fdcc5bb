#pragma once
// Runs the game: opens the stores, builds the runtime, loads the first scene and
// drives the loop with a window or headless. Returns the process exit code.
#include <string>

#include "engine/app/options.h"

namespace engine {
struct Replay;
// With `replay` (already read and checked), plays that recording instead of live input.
int runHost(const Options& options, const std::string& firstScene, const Replay* replay = nullptr);
}
