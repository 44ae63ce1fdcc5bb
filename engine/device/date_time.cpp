/*
 * Converts a tick count to and from calendar parts, the packed 64-bit form and round-trip text.
 * Calendar parts pass through a day count based on 1970, which is shifted to the year 1 origin of
 * the ticks. Crossing from universal to local time takes one offset lookup on a Clock, while
 * crossing back goes through offsetOfWallTime, because a wall time does not name its instant
 * directly. Overloads without a clock use the process clock. The DateTime constructor clamps
 * silently, so code that must refuse out-of-range input checks it before constructing.
 */
#include "engine/device/date_time.h"

#include <charconv>

#include "engine/device/clock.h"

namespace engine {
namespace {

constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
constexpr std::uint64_t kLocalBit = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kUtcBit = 0x4000'0000'0000'0000ull;
// 2^62, one more than the largest value the tick bits hold; adding it to a small negative count
// keeps that count within those bits.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;
constexpr std::int64_t kEpochDays = 719'162;  // days from 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (and back).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so January and February belong to the year before and a leap day
  // falls at the year's end. 1970-01-01 becomes year 1969, day 306, and the result is 719468 -
  // 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  unsigned month, day;
};

constexpr Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. For 1970-01-01, doe is 135080, and (135080 -
  // 92 + 3 - 0) / 365 gives 369, hence March-based year 1969.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February move back to the calendar year they belong to, undoing the shift in
  // daysFromCivil.
  return {static_cast<int>(y + (m <= 2)), m, d};
}

constexpr bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
constexpr int daysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Offset from universal time of the local wall time `wallTicks`. The offset belongs to
// an instant, so guess the instant with the offset at the wall time read as universal,
// then take the offset at that guess (right everywhere but inside the hour a clock
// change skips or repeats).
std::int64_t offsetOfWallTime(std::int64_t wallTicks, const Clock& clock) {
  const std::int64_t guess = clock.localOffset(DateTime(wallTicks, DateTime::Kind::Utc)).ticks();
  // Say the offset goes from +1h to +2h at 01:00 universal. Wall time 01:30 first guesses +2h, but
  // the instant that gives, 23:30 the day before, has +1h, which is the right answer.
  return clock.localOffset(DateTime(wallTicks - guess, DateTime::Kind::Utc)).ticks();
}

// Ticks held by a DateTime are never negative, so the division rounds down to the start of the
// day.
Civil civilOf(std::int64_t ticks) { return civilFromDays(ticks / TimeSpan::kTicksPerDay - kEpochDays); }

// Reads exactly `n` decimal digits at `pos`.
bool digits(std::string_view s, size_t pos, size_t n, int& out) {
  // On failure `out` is left unset, so callers must test the result before reading it.
  if (pos + n > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

void appendDigits(std::string& out, std::int64_t v, int n) {
  char buf[16];
  // Fills from the right, so short values get leading zeros: 7 in two digits is "07". Needs a
  // non-negative `v` and `n` no larger than the buffer.
  for (int i = n - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(buf, static_cast<size_t>(n));
}

}  // namespace

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                                            Kind kind, std::int64_t fractionTicks) {
  // The month is tested before the day because daysInMonth uses it as an array index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
      fractionTicks >= TimeSpan::kTicksPerSecond)
    return std::nullopt;
  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
  return DateTime(days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                      minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond + fractionTicks,
                  kind);
}

DateTime DateTime::fromUnixSeconds(double seconds, Kind kind) {
  // The kind is only a label here; no offset is applied for a local one.
  return DateTime(kUnixEpochTicks + TimeSpan::fromSeconds(seconds).ticks(), kind);
}

int DateTime::year() const { return civilOf(ticks_).year; }
int DateTime::month() const { return static_cast<int>(civilOf(ticks_).month); }
int DateTime::day() const { return static_cast<int>(civilOf(ticks_).day); }

DateTime DateTime::toUtc(const Clock& clock) const {
  if (kind_ == Kind::Utc) return *this;
  // An unspecified time takes this path too, so it is read as wall time.
  return DateTime(ticks_ - offsetOfWallTime(ticks_, clock), Kind::Utc);
}

DateTime DateTime::toLocal(const Clock& clock) const {
  if (kind_ == Kind::Local) return *this;
  return DateTime(ticks_ + clock.localOffset(DateTime(ticks_, Kind::Utc)).ticks(), Kind::Local);
}

DateTime DateTime::toUtc() const { return toUtc(deviceClock()); }
DateTime DateTime::toLocal() const { return toLocal(deviceClock()); }

std::int64_t DateTime::toBinary(const Clock& clock) const {
  if (kind_ != Kind::Local) {
    const std::uint64_t bits = kind_ == Kind::Utc ? kUtcBit : 0;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | bits);
  }
  std::int64_t utc = ticks_ - offsetOfWallTime(ticks_, clock);
  // Local tick 0 at +2h is two hours before the calendar starts. Adding 2^62 puts it just under
  // the ceiling, far above kMaxTicks, so fromBinary can tell it from a real instant and subtract
  // the same amount.
  if (utc < 0) utc += kTicksCeiling;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
}

std::int64_t DateTime::toBinary() const { return toBinary(deviceClock()); }

DateTime DateTime::fromBinary(std::int64_t data, const Clock& clock) {
  const auto bits = static_cast<std::uint64_t>(data);
  std::int64_t ticks = data & kTicksMask;
  // The local bit is tested first, so data with both kind bits set reads as local. The other kinds
  // need no clock.
  if ((bits & kLocalBit) == 0) return DateTime(ticks, (bits & kUtcBit) ? Kind::Utc : Kind::Unspecified);
  // Values just below the ceiling are instants shortly before tick 0.
  if (ticks > kTicksCeiling - TimeSpan::kTicksPerDay) ticks -= kTicksCeiling;
  // Only the instant given to the clock is clamped; `ticks` keeps its negative value so that
  // adding the offset restores the original wall time.
  const std::int64_t clampedUtc = ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
  ticks += clock.localOffset(DateTime(clampedUtc, Kind::Utc)).ticks();
  // A time of day just before tick 0 wraps into the first day rather than failing.
  if (ticks < 0) ticks += TimeSpan::kTicksPerDay;
  return DateTime(ticks, Kind::Local);
}

DateTime DateTime::fromBinary(std::int64_t data) { return fromBinary(data, deviceClock()); }

std::optional<DateTime> DateTime::fromBinaryText(std::string_view text, const Clock& clock) {
  if (text.empty()) return DateTime();
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses
  // trailing text. Leading spaces and a plus sign fail as well.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return fromBinary(value, clock);
}

std::optional<DateTime> DateTime::fromBinaryText(std::string_view text) { return fromBinaryText(text, deviceClock()); }

std::string DateTime::toRoundTripText(const Clock& clock) const {
  const Civil c = civilOf(ticks_);
  std::string out;
  // 27 characters up to the last fraction digit, plus 6 for an offset.
  out.reserve(33);
  appendDigits(out, c.year, 4);
  out += '-';
  appendDigits(out, c.month, 2);
  out += '-';
  appendDigits(out, c.day, 2);
  out += 'T';
  appendDigits(out, hour(), 2);
  out += ':';
  appendDigits(out, minute(), 2);
  out += ':';
  appendDigits(out, second(), 2);
  out += '.';
  appendDigits(out, fractionTicks(), 7);
  if (kind_ == Kind::Utc) {
    out += 'Z';
  } else if (kind_ == Kind::Local) {
    std::int64_t minutes = offsetOfWallTime(ticks_, clock) / TimeSpan::kTicksPerMinute;
    // The sign is written before the value is made positive, so both fields come from the
    // magnitude: -210 minutes gives "-03:30".
    out += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    appendDigits(out, minutes / 60, 2);
    out += ':';
    appendDigits(out, minutes % 60, 2);
  }
  return out;
}

std::string DateTime::toRoundTripText() const { return toRoundTripText(deviceClock()); }

std::optional<DateTime> DateTime::parseRoundTrip(std::string_view s, const Clock& clock) {
  int y, mo, d, h, mi, sec, f1, f2;
  // The length test comes first, so the fixed positions that follow are all inside the text.
  if (s.size() < 27 || !digits(s, 0, 4, y) || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
      !digits(s, 8, 2, d) || s[10] != 'T' || !digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) ||
      s[16] != ':' || !digits(s, 17, 2, sec) || s[19] != '.' || !digits(s, 20, 4, f1) || !digits(s, 24, 3, f2))
    return std::nullopt;
  // The seven fraction digits were read as four and three: ".1234567" gives 1234 * 1000 + 567 =
  // 1234567 ticks.
  const std::int64_t fraction = static_cast<std::int64_t>(f1) * 1000 + f2;
  const std::string_view suffix = s.substr(27);
  if (suffix.empty()) return fromParts(y, mo, d, h, mi, sec, Kind::Unspecified, fraction);
  if (suffix == "Z") return fromParts(y, mo, d, h, mi, sec, Kind::Utc, fraction);
  int oh, om;
  if (suffix.size() != 6 || (suffix[0] != '+' && suffix[0] != '-') || !digits(suffix, 1, 2, oh) ||
      suffix[3] != ':' || !digits(suffix, 4, 2, om) || oh > 14 || om > 59)
    return std::nullopt;
  // Built only to validate the parts and get their ticks; the offset is still to be removed.
  const auto wall = fromParts(y, mo, d, h, mi, sec, Kind::Unspecified, fraction);
  if (!wall) return std::nullopt;
  const std::int64_t offset = (oh * TimeSpan::kTicksPerHour + om * TimeSpan::kTicksPerMinute) *
                              (suffix[0] == '-' ? -1 : 1);
  const std::int64_t utc = wall->ticks() - offset;
  // Checked here because the constructor would clamp to another instant instead of failing.
  if (utc < 0 || utc > kMaxTicks) return std::nullopt;
  // The offset in the text is not kept: 12:00+02:00 is 10:00 universal, which a clock at -05:00
  // returns as 05:00 local.
  return DateTime(utc, Kind::Utc).toLocal(clock);
}

std::optional<DateTime> DateTime::parseRoundTrip(std::string_view text) { return parseRoundTrip(text, deviceClock()); }

}  // namespace engine
