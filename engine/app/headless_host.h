#pragma once
// Runs the loop with no window, no GPU and no audio device, at a fixed frame step,
// as fast as the CPU goes.
#include <cstdint>

#include "engine/app/engine.h"
#include "engine/app/options.h"

namespace engine {

struct HeadlessRun {
  std::uint64_t frames = 0;
  // The autoplay guard ran out before the game quit: the run is a failure, and an
  // error line has said so.
  bool stoppedByGuard = false;
};

// Stops after --frames or --seconds, at a quit request, or, with neither limit given,
// after kDefaultHeadlessSeconds (or the autoplay guard when the bot plays).
HeadlessRun runHeadless(Engine& engine, const Options& options);

}  // namespace engine
