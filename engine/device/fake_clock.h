#pragma once
// A clock that tests move by hand, with a fixed local offset or a rule giving the
// offset at each instant (for clock changes).
#include <functional>

#include "engine/device/clock.h"

namespace engine {

class FakeClock final : public Clock {
 public:
  using OffsetRule = std::function<TimeSpan(DateTime utc)>;

  explicit FakeClock(DateTime utc = DateTime(DateTime::kUnixEpochTicks, DateTime::Kind::Utc),
                     TimeSpan offset = TimeSpan())
      : utc_(DateTime(utc.ticks(), DateTime::Kind::Utc)), offset_(offset) {}

  DateTime nowUtc() const override { return utc_; }
  TimeSpan localOffset(DateTime utc) const override { return rule_ ? rule_(utc) : offset_; }
  double monotonicSeconds() const override { return monotonic_; }

  void setUtc(DateTime utc) { utc_ = DateTime(utc.ticks(), DateTime::Kind::Utc); }
  // Sets the time so that nowLocal() reads `local` (its wall time).
  void setLocal(DateTime local) { setUtc(DateTime(local.ticks(), DateTime::Kind::Local).toUtc(*this)); }
  void setOffset(TimeSpan offset) {
    offset_ = offset;
    rule_ = nullptr;
  }
  void setOffsetRule(OffsetRule rule) { rule_ = std::move(rule); }
  // Moves wall time and the monotonic counter together.
  void advance(TimeSpan d) {
    utc_ = utc_ + d;
    monotonic_ += d.totalSeconds();
  }

 private:
  DateTime utc_;
  TimeSpan offset_;
  OffsetRule rule_;
  double monotonic_ = 0.0;
};

}  // namespace engine
