#pragma once
#include "engine/app/runtime.h"

namespace engine {
// Runs the loop in a window until quit (or --seconds / --screenshot). Returns the exit code.
int runWindowed(Runtime& runtime, const Options& options);
}
