/*
 * Derives universal time and the monotonic counter from the same unscaled game time, so both
 * advance together.
 */
#include "engine/device/frame_clock.h"

#include "engine/time/time.h"

namespace engine {

DateTime FrameClock::nowUtc() const {
  return DateTime(kStartTicks, DateTime::Kind::Utc) + TimeSpan::fromSeconds(Time::unscaledTime());
}

double FrameClock::monotonicSeconds() const { return Time::unscaledTime(); }

}  // namespace engine
