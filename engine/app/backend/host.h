#pragma once
// Runs the game: opens the stores, builds the runtime, loads the first scene and
// drives the loop with a window or headless. Returns the process exit code.
#include <string>

#include "engine/app/options.h"

namespace engine {
int runHost(const Options& options, const std::string& firstScene);
}
