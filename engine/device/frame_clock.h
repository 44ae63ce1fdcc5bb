#pragma once
// A device clock that moves with the frames instead of the wall: a fixed start plus
// the unscaled game time, and no local offset. A headless bot run reads the same times
// at the same frames on every run, however fast the machine plays them, so an egg that
// hatches after five minutes hatches after five minutes of play.
#include "engine/device/clock.h"

namespace engine {

class FrameClock final : public Clock {
 public:
  // 2026-01-01 00:00:00 UTC, the start of every frame-clock run.
  static constexpr std::int64_t kStartTicks = 639'028'224'000'000'000;

  DateTime nowUtc() const override;
  TimeSpan localOffset(DateTime) const override { return TimeSpan(); }
  double monotonicSeconds() const override;
};

}  // namespace engine
