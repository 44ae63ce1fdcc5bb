#include "engine/app/headless_host.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "engine/anim/animators.h"
#include "engine/app/application.h"
#include "engine/app/frame_report.h"
#include "engine/app/report_frame.h"
#include "engine/app/window_size_pref.h"
#include "engine/log/log.h"
#include "engine/replay/live_input.h"
#include "engine/replay/replay_player.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"

namespace engine {
namespace {

constexpr float kDefaultFrameStep = 1.0f / 60.0f;

float frameStep(const Options& options) {
  if (std::isfinite(options.fixedDt) && options.fixedDt > 0.0f) return options.fixedDt;
  Log::warnf("Headless: frame step {} is not usable; using 1/60 s", options.fixedDt);
  return kDefaultFrameStep;
}

}  // namespace

HeadlessRun runHeadless(Engine& engine, const Options& options) {
  Application::setHeadless(true);
  const float dt = frameStep(options);
  const bool guarded = !options.frames && !options.seconds && options.autoplay;
  std::uint64_t maxFrames = 0;
  if (options.frames) {
    maxFrames = *options.frames;
  } else {
    double seconds = options.seconds ? *options.seconds
                     : (guarded ? autoplayGuardSeconds(options.levels) : kDefaultHeadlessSeconds);
    if (!std::isfinite(seconds) || seconds < 0.0) {
      Log::warnf("Headless: run length {} s is not usable; running {} s", seconds, kDefaultHeadlessSeconds);
      seconds = kDefaultHeadlessSeconds;
    }
    maxFrames = static_cast<std::uint64_t>(seconds / dt + 0.5);
  }
  // A replay runs its recorded frames, with their steps, and no more.
  const bool replaying = ReplayPlayer::current() != nullptr;
  if (replaying) maxFrames = ReplayPlayer::current()->frameCount();
  // Nothing is drawn: the figures' parts need not be posed.
  if (Animators* animators = Animators::current()) animators->setPartsPosed(false);
  HeadlessRun run;
  const bool timed = FrameReport::current() != nullptr;
  while (run.frames < maxFrames && !Application::quitRequested()) {
    const auto start = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    engine.frame(replayBeginFrame(dt));
    replayEndFrame();
    ++run.frames;
    if (timed) reportFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), dt);
  }
  if (replaying) {
    // A window session's recording ends with the size its window kept for next time;
    // played headless it is kept just the same, as the window would have as it closed.
    if (const std::optional<ivec2> size = LiveInput::windowSizeToKeep(std::nullopt)) WindowSizePref::save(prefs(), *size);
    return run;
  }
  if (guarded && !Application::quitRequested()) {
    run.stoppedByGuard = true;
    Log::errorf("Autoplay guard: the bot had not finished its {} level{} after {:.0f} s of game time ({:.0f} s a "
                "level); stopping the run as failed",
                options.levels, options.levels == 1 ? "" : "s", autoplayGuardSeconds(options.levels),
                kAutoplayGuardSecondsPerLevel);
  }
  return run;
}

}  // namespace engine
