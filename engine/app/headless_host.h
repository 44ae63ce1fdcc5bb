#pragma once
// Runs the loop with no window, no GPU and no audio device, at a fixed frame step,
// as fast as the CPU goes.
#include "engine/app/engine.h"
#include "engine/app/options.h"

namespace engine {

// Returns the number of frames run.
std::uint64_t runHeadless(Engine& engine, const Options& options);

}  // namespace engine
