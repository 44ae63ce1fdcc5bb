#pragma once
// The device clock, injectable: wall time (universal and local), the local offset
// from universal time at any instant, and a monotonic seconds counter.
// Game code reads the process clock through deviceClock(); tests install a FakeClock.
#include "engine/device/date_time.h"
#include "engine/device/time_span.h"

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime nowUtc() const = 0;
  // Local time minus universal time at the instant `utc` (its kind is ignored).
  virtual TimeSpan localOffset(DateTime utc) const = 0;
  // Seconds from an arbitrary start; never goes backwards.
  virtual double monotonicSeconds() const = 0;

  DateTime nowLocal() const { return nowUtc().toLocal(*this); }
};

// The operating system's clock and time zone (TZ, /etc/localtime).
class SystemClock final : public Clock {
 public:
  DateTime nowUtc() const override;
  TimeSpan localOffset(DateTime utc) const override;
  double monotonicSeconds() const override;
};

// The process clock; a SystemClock unless set. setDeviceClock(nullptr) restores it.
// The caller keeps ownership of what it sets.
Clock& deviceClock();
void setDeviceClock(Clock* c);

}  // namespace engine
