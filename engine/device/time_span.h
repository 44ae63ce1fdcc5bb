/*
 * Holds one signed 64-bit tick count and derives everything else from it. The constructors and the
 * from functions turn their units into ticks, the total functions divide as doubles to give the
 * whole span in one unit, and the part functions divide as integers and keep the remainder.
 * Comparison and arithmetic work on the tick count alone.
 */
#pragma once
// A signed duration in ticks of 100 ns. Parts (days, hours, minutes, seconds) are
// truncated toward zero and carry the sign of the whole span.
#include <cstdint>
#include <string>

namespace engine {

class TimeSpan {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  // The constants are 64-bit, so each product is computed in 64 bits. Arguments may exceed their
  // usual range and carry over: TimeSpan(0, 90, 0) has hours() 1 and minutes() 30.
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : ticks_(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds)
      : ticks_(days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
               seconds * kTicksPerSecond) {}

  // Rounded to the nearest tick.
  static TimeSpan fromSeconds(double s);
  // Goes through fromSeconds, as hours and days do, so rounding to a tick happens in one place.
  static TimeSpan fromMinutes(double m) { return fromSeconds(m * 60.0); }
  static TimeSpan fromHours(double h) { return fromSeconds(h * 3600.0); }
  static TimeSpan fromDays(double d) { return fromSeconds(d * 86400.0); }

  constexpr std::int64_t ticks() const { return ticks_; }
  double totalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  double totalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  double totalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  double totalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  double totalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

  constexpr int days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  // C++ division and remainder both keep the sign: a span of -90 minutes gives hours() -1 and
  // minutes() -30, while totalHours() gives -1.5.
  constexpr int hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
  constexpr int minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
  constexpr int seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
  constexpr int milliseconds() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }

  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan& operator+=(TimeSpan o) { ticks_ += o.ticks_; return *this; }
  constexpr TimeSpan& operator-=(TimeSpan o) { ticks_ -= o.ticks_; return *this; }
  // Defaulting this also supplies ==, so 60 minutes and 1 hour compare equal.
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  std::int64_t ticks_ = 0;
};

// Decimal text padded with zeros to at least `digits` digits, sign in front:
// padded(5) = "05", padded(-5) = "-05", padded(123) = "123".
std::string padded(std::int64_t value, int digits = 2);

}  // namespace engine
