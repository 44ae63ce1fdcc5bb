#include "engine/app/headless_host.h"

#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {

std::uint64_t runHeadless(Engine& engine, const Options& options) {
  Application::setHeadless(true);
  const float dt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
  std::uint64_t maxFrames = 0;
  if (options.frames) {
    maxFrames = *options.frames;
  } else {
    double seconds = options.seconds ? *options.seconds
                     : (options.autoplay ? kAutoplayGuardSeconds : kDefaultHeadlessSeconds);
    maxFrames = static_cast<std::uint64_t>(seconds / dt + 0.5);
  }
  std::uint64_t n = 0;
  while (n < maxFrames && !Application::quitRequested()) {
    engine.frame(dt);
    ++n;
  }
  return n;
}

}  // namespace engine
