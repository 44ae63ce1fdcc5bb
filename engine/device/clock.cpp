/*
 * Reads wall time, local offset and monotonic time from the system, and lets another Clock be put
 * in its place for callers of deviceClock.
 */
#include "engine/device/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime SystemClock::nowUtc() const {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // There are ten ticks to a microsecond.
  return DateTime(DateTime::kUnixEpochTicks + sinceEpoch * 10, DateTime::Kind::Utc);
}

TimeSpan SystemClock::localOffset(DateTime utc) const {
  const std::int64_t ticks = utc.ticks() - DateTime::kUnixEpochTicks;
  // Floor division so instants before 1970 land in the right second.
  std::int64_t secs = ticks / TimeSpan::kTicksPerSecond;
  // Division truncates toward zero, so one tick before 1970 gives 0 with a negative remainder and
  // must become second -1.
  if (ticks % TimeSpan::kTicksPerSecond < 0) --secs;
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm local{};
  if (!localtime_r(&t, &local)) return TimeSpan();
  // The offset is the one in force at that instant, daylight saving included.
  return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::kTicksPerSecond);
}

double SystemClock::monotonicSeconds() const {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

namespace {
Clock*& current() {
  static Clock* c = nullptr;
  return c;
}
}  // namespace

Clock& deviceClock() {
  static SystemClock system;
  Clock* c = current();
  return c ? *c : system;
}

// The pointer is kept without ownership, so the clock must outlive its use; null restores the
// system clock.
void setDeviceClock(Clock* c) { current() = c; }

}  // namespace engine
