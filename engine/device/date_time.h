#pragma once
// A calendar date and time in ticks of 100 ns since 0001-01-01 00:00:00, with a kind
// telling whether the ticks are universal time, local time or unspecified.
//
// Packed binary form (64 bits): ticks in bits 0-61, kind in bits 62-63. A local time is
// stored as the ticks of the same instant in universal time (2^62 added when that would
// be negative) and reads back as local time again, so the instant survives a change of
// zone. The conversions use the offset of the process clock (or the one given) at that
// instant.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/time_span.h"

namespace engine {

class Clock;

class DateTime {
 public:
  enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // Ticks at 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;  // 0001-01-01 00:00:00, unspecified: the earliest time
  // Ticks are clamped to [0, kMaxTicks].
  constexpr explicit DateTime(std::int64_t ticks, Kind kind = Kind::Unspecified)
      : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}

  // Nullopt when a part is out of range (month 1-12, day within the month, ...).
  static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, Kind kind = Kind::Unspecified,
                                           std::int64_t fractionTicks = 0);
  static DateTime fromUnixSeconds(double seconds, Kind kind = Kind::Utc);

  constexpr std::int64_t ticks() const { return ticks_; }
  constexpr Kind kind() const { return kind_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerHour) % 24); }
  int minute() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMinute) % 60); }
  int second() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerSecond) % 60); }
  // Ticks within the second, 0 .. 9'999'999.
  std::int64_t fractionTicks() const { return ticks_ % TimeSpan::kTicksPerSecond; }
  double unixSeconds() const {
    return static_cast<double>(ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  }

  // Conversions between kinds. Unspecified counts as local for toUtc and as
  // universal for toLocal; a value already of the asked kind is returned as is.
  DateTime toUtc(const Clock& clock) const;
  DateTime toLocal(const Clock& clock) const;
  DateTime toUtc() const;
  DateTime toLocal() const;

  // Packed binary form (see above) and its exact inverse.
  std::int64_t toBinary(const Clock& clock) const;
  std::int64_t toBinary() const;
  static DateTime fromBinary(std::int64_t data, const Clock& clock);
  static DateTime fromBinary(std::int64_t data);

  // The binary form as decimal text, and back: empty text reads as the earliest time
  // (tick 0); text that is not a whole signed 64-bit number gives nullopt.
  std::string toBinaryText() const { return std::to_string(toBinary()); }
  static std::optional<DateTime> fromBinaryText(std::string_view text);
  static std::optional<DateTime> fromBinaryText(std::string_view text, const Clock& clock);

  // Round-trip text "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "+hh:mm"/"-hh:mm" for a
  // local time (its offset at that instant), "Z" for universal time, nothing when
  // unspecified.
  std::string toRoundTripText(const Clock& clock) const;
  std::string toRoundTripText() const;
  // Exact parse of that form. A text with an offset is the instant it names, returned
  // as local time; "Z" gives universal time; no suffix gives unspecified.
  static std::optional<DateTime> parseRoundTrip(std::string_view text, const Clock& clock);
  static std::optional<DateTime> parseRoundTrip(std::string_view text);

  // Arithmetic keeps the kind and ignores it: local minus local is wall-clock difference.
  DateTime operator+(TimeSpan d) const { return DateTime(ticks_ + d.ticks(), kind_); }
  DateTime operator-(TimeSpan d) const { return DateTime(ticks_ - d.ticks(), kind_); }
  TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
  // Equality and order compare ticks only.
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

 private:
  std::int64_t ticks_ = 0;
  Kind kind_ = Kind::Unspecified;
};

}  // namespace engine
