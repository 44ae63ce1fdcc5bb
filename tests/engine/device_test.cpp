/*
 * Checks the device layer: random numbers, dates and spans, language choice, vibration, screen
 * settings and player names. Time-dependent tests pass a FakeClock with a chosen UTC offset into
 * the date conversions, so results don't depend on the machine; one test sets the TZ variable to
 * try the system clock. The device clock, haptics, language, screen settings and the two shared
 * random streams are process-wide. Tests that replace the clock, haptics or language put them back
 * before they end, and the random tests seed the shared streams before drawing from them.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/device/clock.h"
#include "engine/device/date_time.h"
#include "engine/device/fake_clock.h"
#include "engine/device/haptics.h"
#include "engine/device/language.h"
#include "engine/device/name_generator.h"
#include "engine/device/rng.h"
#include "engine/device/screen.h"
#include "engine/device/time_span.h"
#include "tests/support/alloc_counter.h"

using namespace engine;
using Kind = DateTime::Kind;

namespace {

// Builds a date from parts that are expected to be valid. Bad parts fail the test but still give a
// default date, so the caller runs on without touching an empty optional. The fraction is in
// ticks, ten million to the second.
DateTime at(int y, int mo, int d, int h, int mi, int s, Kind kind, std::int64_t fraction = 0) {
  auto t = DateTime::fromParts(y, mo, d, h, mi, s, kind, fraction);
  EXPECT_TRUE(t.has_value());
  return t.value_or(DateTime());
}

// ---- Random source -------------------------------------------------------------------

TEST(Rng, MatchesThePublishedPcg32Sequence) {
  // First outputs of the reference generator seeded with state 42, sequence 54.
  Rng rng(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(rng.nextU32(), e);
}

// The upper end is never returned, so {0, 1} can give only 0. The widest case spans more than an
// int can hold, which a range computed as hi - lo in int would overflow.
TEST(Rng, IntegerRangeIsHalfOpenAndEmptyRangeGivesMin) {
  struct Case {
    int lo, hi;
  };
  const Case cases[] = {{0, 10}, {-5, 5}, {0, 1}, {20, 64}, {INT_MIN, INT_MAX}, {INT_MAX - 3, INT_MAX}};
  Rng rng(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      const int v = rng.range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    // Widened before subtracting for the same reason. Only narrow ranges are checked for full
    // coverage: 4000 draws are ample for the 44 values of {20, 64} but hopeless for four billion.
    const long long width = static_cast<long long>(c.hi) - c.lo;
    if (width <= 64) {
      EXPECT_EQ(static_cast<long long>(seen.size()), width);  // every value reached
    }
  }
  EXPECT_EQ(rng.range(3, 3), 3);
  // A reversed range counts as empty and gives its first argument, even though that is the larger
  // one here.
  EXPECT_EQ(rng.range(5, 2), 5);
  EXPECT_EQ(rng.range(-1, -7), -1);
}

// Unlike the integer version, the upper end is allowed here, since rounding may reach it. The
// extremes are recorded to show that the draws really spread over the whole range.
TEST(Rng, FloatRangeStaysInsideBothEnds) {
  Rng rng(2);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const float v = rng.range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, -1.99f);
  EXPECT_GT(highest, 2.99f);
  EXPECT_EQ(rng.range(1.5f, 1.5f), 1.5f);
  const float reversed = rng.range(4.0f, 1.0f);
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 4.0f);
}

TEST(Rng, SameSeedSameSequenceOtherSeedOtherSequence) {
  auto draw = [](std::uint64_t seed) {
    Rng rng(seed);
    std::vector<int> v;
    for (int i = 0; i < 32; ++i) v.push_back(rng.range(0, 1000));
    return v;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

// Plays the gameplay stream twice from the same seed, the second time with 0 to 3 visual draws
// mixed in before each step. Equal results mean that effects can draw any number of values without
// changing a replay.
TEST(Rng, VisualDrawsNeverShiftGameplayDraws) {
  auto gameplaySequence = [](bool withVisualDraws) {
    Rng::seedAll(99);
    std::vector<int> v;
    for (int i = 0; i < 50; ++i) {
      if (withVisualDraws)
        for (int k = 0; k < i % 4; ++k) Rng::visual().range(0.0f, 1.0f);
      v.push_back(Rng::gameplay().range(0, 100000));
    }
    return v;
  };
  const auto plain = gameplaySequence(false);
  EXPECT_EQ(gameplaySequence(true), plain);

  Rng::seedAll(99);
  std::vector<int> visual;
  for (int i = 0; i < 50; ++i) visual.push_back(Rng::visual().range(0, 100000));
  EXPECT_NE(visual, plain);  // the streams are separate, not copies
}

TEST(Rng, WeightedIndexFollowsTheWeights) {
  Rng rng(5);
  const float onlyMiddle[] = {0.0f, 2.0f, 0.0f};
  for (int i = 0; i < 200; ++i) ASSERT_EQ(rng.weightedIndex(onlyMiddle), 1);

  // Zero, negative and NaN weights all count as no weight. With nothing left to choose from the
  // answer is -1, which callers must check before using it as an index.
  const float none[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  EXPECT_EQ(rng.weightedIndex(none), -1);
  EXPECT_EQ(rng.weightedIndex({}), -1);

  const float oneToThree[] = {1.0f, 3.0f};
  int counts[2] = {};
  for (int i = 0; i < 40000; ++i) ++counts[rng.weightedIndex(oneToThree)];
  // Weight 3 out of a total of 4 should win 75 percent of the draws. The tolerance of 0.02 is wide
  // for 40000 draws, and the fixed seed makes the outcome repeatable.
  EXPECT_NEAR(counts[1] / 40000.0, 0.75, 0.02);
}

TEST(Rng, ShuffleIsAPermutation) {
  Rng rng(11);
  std::vector<int> v(30);
  for (int i = 0; i < 30; ++i) v[i] = i;
  auto shuffled = v;
  rng.shuffle(std::span<int>(shuffled));
  EXPECT_NE(shuffled, v);
  // Sorting back to 0..29 proves that no element was lost or doubled. The check before it shows
  // that the order did change.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, v);
}

// ---- Dates and spans ------------------------------------------------------------------

TEST(DateTime, CalendarPartsRoundTrip) {
  struct Case {
    int y, mo, d, h, mi, s;
  };
  // The dates sit on edges: the first and last supported years, both sides of 1970, a leap day in
  // a year divisible by 400, and the year 2100, which has no leap day.
  const Case cases[] = {{1, 1, 1, 0, 0, 0},        {1969, 12, 31, 23, 59, 59}, {1970, 1, 1, 0, 0, 0},
                        {2000, 2, 29, 12, 30, 45}, {2024, 12, 31, 23, 59, 59}, {2100, 3, 1, 1, 2, 3},
                        {9999, 12, 31, 23, 59, 59}};
  for (const auto& c : cases) {
    const DateTime t = at(c.y, c.mo, c.d, c.h, c.mi, c.s, Kind::Utc);
    EXPECT_EQ(std::vector<int>({t.year(), t.month(), t.day(), t.hour(), t.minute(), t.second()}),
              std::vector<int>({c.y, c.mo, c.d, c.h, c.mi, c.s}));
  }
  EXPECT_EQ(at(1970, 1, 1, 0, 0, 0, Kind::Utc).ticks(), 621355968000000000);
  EXPECT_EQ(at(1, 1, 2, 0, 0, 0, Kind::Utc).ticks(), TimeSpan::kTicksPerDay);
  // Two days and not one, because 29 February 2000 lies between them.
  EXPECT_EQ(at(2000, 3, 1, 0, 0, 0, Kind::Utc) - at(2000, 2, 28, 0, 0, 0, Kind::Utc), TimeSpan(2, 0, 0, 0));
}

// 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2024 has one. Hour 24
// and year 0 are refused rather than carried over into a neighbouring day or year.
TEST(DateTime, InvalidPartsAreRejected) {
  EXPECT_FALSE(DateTime::fromParts(2023, 2, 29));
  EXPECT_FALSE(DateTime::fromParts(1900, 2, 29));
  EXPECT_FALSE(DateTime::fromParts(2024, 13, 1));
  EXPECT_FALSE(DateTime::fromParts(2024, 4, 31));
  EXPECT_FALSE(DateTime::fromParts(2024, 1, 1, 24));
  EXPECT_FALSE(DateTime::fromParts(0, 1, 1));
  EXPECT_TRUE(DateTime::fromParts(2024, 2, 29));
}

// The clock runs a fixed seven hours ahead of UTC with no change over the year. The current time
// it starts with matters only to the test that asks for now.
class BinaryCodec : public ::testing::Test {
 protected:
  FakeClock plus7{DateTime(), TimeSpan(7, 0, 0)};
};

// The two top bits hold the kind and the lower 62 the ticks. UTC sets bit 62 and unspecified sets
// neither, and for both the clock's offset must leave the ticks untouched.
TEST_F(BinaryCodec, UtcAndUnspecifiedKeepTheirTicksAndKind) {
  const DateTime utc = at(2024, 3, 10, 10, 0, 0, Kind::Utc, 1234567);
  const std::int64_t bin = utc.toBinary(plus7);
  EXPECT_EQ(bin, utc.ticks() | (std::int64_t{1} << 62));
  const DateTime back = DateTime::fromBinary(bin, plus7);
  EXPECT_EQ(back.ticks(), utc.ticks());
  EXPECT_EQ(back.kind(), Kind::Utc);

  const DateTime plain = at(2024, 3, 10, 10, 0, 0, Kind::Unspecified);
  EXPECT_EQ(plain.toBinary(plus7), plain.ticks());
  EXPECT_EQ(DateTime::fromBinary(plain.ticks(), plus7).kind(), Kind::Unspecified);
}

TEST_F(BinaryCodec, LocalIsStoredAsTheUtcInstantAndReadsBackLocal) {
  const DateTime local = at(2024, 3, 10, 10, 0, 0, Kind::Local, 42);
  const std::int64_t bin = local.toBinary(plus7);
  EXPECT_EQ(static_cast<std::uint64_t>(bin) >> 62, 2u);  // local: bit 63 set, bit 62 clear
  // The mask removes the two kind bits. What remains is the UTC time: 10:00 at +7 is stored as
  // 03:00, which the +2 zone below shows as 05:00.
  EXPECT_EQ(bin & 0x3FFFFFFFFFFFFFFF, (local - TimeSpan(7, 0, 0)).ticks());
  const DateTime back = DateTime::fromBinary(bin, plus7);
  EXPECT_EQ(back.ticks(), local.ticks());
  EXPECT_EQ(back.kind(), Kind::Local);

  // Read in another zone, it is the same instant on that zone's wall clock.
  FakeClock plus2{DateTime(), TimeSpan(2, 0, 0)};
  EXPECT_EQ(DateTime::fromBinary(bin, plus2), at(2024, 3, 10, 5, 0, 0, Kind::Local, 42));
}

TEST_F(BinaryCodec, LocalTimeBeforeTheFirstUtcTickWrapsAndComesBack) {
  const DateTime earliest(0, Kind::Local);
  const std::int64_t bin = earliest.toBinary(plus7);
  const std::int64_t ceiling = std::int64_t{1} << 62;
  // Local tick 0 lies seven hours before the first UTC tick, so the stored value would be negative
  // and spill into the kind bits. It is wrapped by adding 2^62 instead. Real dates end far below
  // that ceiling, at about 3.2e18 ticks against 4.6e18, so a reader can tell wrapped values apart.
  EXPECT_EQ(bin & (ceiling - 1), ceiling - TimeSpan(7, 0, 0).ticks());
  EXPECT_EQ(static_cast<std::uint64_t>(bin) >> 62, 2u);  // kind bits say local, nothing else
  const DateTime back = DateTime::fromBinary(bin, plus7);
  EXPECT_EQ(back.ticks(), 0);
  EXPECT_EQ(back.kind(), Kind::Local);
}

TEST_F(BinaryCodec, OffsetIsTakenAtTheEncodedInstant) {
  // +1h in winter, +2h from 2024-03-31 01:00 UTC.
  const DateTime change = at(2024, 3, 31, 1, 0, 0, Kind::Utc);
  FakeClock zone;
  // The rule receives a UTC time, while encoding starts from a local one. The code must therefore
  // find the offset that fits the encoded moment, not the one in force now: 30 March 12:00 becomes
  // 11:00 UTC, and 2 April 12:00 becomes 10:00 UTC.
  zone.setOffsetRule([change](DateTime utc) { return utc < change ? TimeSpan(1, 0, 0) : TimeSpan(2, 0, 0); });
  for (const DateTime local : {at(2024, 3, 30, 12, 0, 0, Kind::Local), at(2024, 4, 2, 12, 0, 0, Kind::Local)}) {
    const std::int64_t bin = local.toBinary(zone);
    // 01:00 UTC is 03:00 on the new summer clock, so local times from 03:00 on that day take the
    // two-hour offset.
    const TimeSpan offset = local < at(2024, 3, 31, 3, 0, 0, Kind::Local) ? TimeSpan(1, 0, 0) : TimeSpan(2, 0, 0);
    EXPECT_EQ(bin & 0x3FFFFFFFFFFFFFFF, (local - offset).ticks());
    EXPECT_EQ(DateTime::fromBinary(bin, zone).ticks(), local.ticks());
  }
}

TEST_F(BinaryCodec, DecimalTextRules) {
  // An egg placed now + 2 h 30 min: the stored text is negative and reads back the same time.
  plus7.setLocal(at(2024, 5, 1, 20, 15, 0, Kind::Local));
  const DateTime openAt = plus7.nowLocal() + TimeSpan(2, 30, 0);
  setDeviceClock(&plus7);
  const std::string text = openAt.toBinaryText();
  const auto back = DateTime::fromBinaryText(text);
  // The global clock points at a member of this fixture, so it must be reset before the test ends.
  // It happens ahead of the asserts because a failing assert leaves the function at once.
  setDeviceClock(nullptr);
  ASSERT_FALSE(text.empty());
  // A local value has bit 63 set, which makes the signed number negative.
  EXPECT_EQ(text[0], '-');
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, openAt);
  EXPECT_EQ(*back - plus7.nowLocal(), TimeSpan(2, 30, 0));

  // Empty text is not an error. It reads as tick 0, earlier than any present time, so a timer that
  // was never stored counts as long expired.
  const auto empty = DateTime::fromBinaryText("", plus7);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->ticks(), 0);
  EXPECT_LT(*empty, plus7.nowLocal());
  // The whole text has to be one number that fits in 64 bits: leading spaces, trailing letters, a
  // lone minus sign and twenty nines are all refused.
  for (const char* bad : {"abc", "12x", " 12", "99999999999999999999", "-"})
    EXPECT_FALSE(DateTime::fromBinaryText(bad, plus7)) << bad;
}

TEST(BinaryCodecSystemClock, RoundTripsInADaylightSavingZone) {
  const char* old = std::getenv("TZ");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  // Spells out the zone's rule in full: five hours behind UTC, with summer time from the second
  // Sunday in March to the first in November. No zone database is needed. The C library picks the
  // change up through tzset.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  SystemClock system;
  EXPECT_EQ(system.localOffset(at(2024, 1, 15, 12, 0, 0, Kind::Utc)), -TimeSpan(5, 0, 0));
  EXPECT_EQ(system.localOffset(at(2024, 7, 15, 12, 0, 0, Kind::Utc)), -TimeSpan(4, 0, 0));
  for (const DateTime local : {at(2024, 1, 15, 8, 0, 0, Kind::Local), at(2024, 7, 15, 8, 0, 0, Kind::Local)}) {
    const std::int64_t bin = local.toBinary(system);
    EXPECT_LT(bin, 0);
    EXPECT_EQ(DateTime::fromBinary(bin, system).ticks(), local.ticks());
  }
  EXPECT_EQ(at(2024, 7, 15, 8, 0, 0, Kind::Local).toUtc(system), at(2024, 7, 15, 12, 0, 0, Kind::Utc));
  // An unset variable and an empty one mean different things, so the variable is removed again if
  // it wasn't there before.
  if (saved)
    setenv("TZ", saved->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(RoundTripText, FormatAndParseEachKind) {
  FakeClock minus5{DateTime(), -TimeSpan(5, 0, 0)};
  FakeClock plus530{DateTime(), TimeSpan(5, 30, 0)};
  struct Case {
    DateTime value;
    const Clock* clock;
    const char* text;
  };
  // Only the local kind takes its suffix from the clock. UTC always ends in Z and unspecified has
  // no suffix, and this is how parsing recovers the kind. The fraction keeps seven digits even
  // when it is zero.
  const Case cases[] = {
      {at(2024, 3, 10, 10, 0, 0, Kind::Local, 1234567), &plus530, "2024-03-10T10:00:00.1234567+05:30"},
      {at(2024, 3, 10, 10, 0, 0, Kind::Local), &minus5, "2024-03-10T10:00:00.0000000-05:00"},
      {at(1999, 12, 31, 23, 59, 59, Kind::Utc, 9999999), &minus5, "1999-12-31T23:59:59.9999999Z"},
      {at(1, 1, 1, 0, 0, 0, Kind::Unspecified), &minus5, "0001-01-01T00:00:00.0000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.toRoundTripText(*c.clock), c.text);
    const auto back = DateTime::parseRoundTrip(c.text, *c.clock);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(back->ticks(), c.value.ticks()) << c.text;
    EXPECT_EQ(back->kind(), c.value.kind()) << c.text;
  }
}

TEST(RoundTripText, ForeignOffsetIsConvertedToLocalTime) {
  FakeClock plus7{DateTime(), TimeSpan(7, 0, 0)};
  const auto t = DateTime::parseRoundTrip("2024-03-10T10:00:00.0000000+02:00", plus7);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind(), Kind::Local);
  // 10:00 at +02:00 is 08:00 UTC, which is 15:00 on a clock at +7. The offset in the text is used
  // for the conversion and then dropped.
  EXPECT_EQ(*t, at(2024, 3, 10, 15, 0, 0, Kind::Local));
}

TEST(RoundTripText, MalformedTextIsRejected) {
  FakeClock zone;
  // The format is fixed: a space for the T, six fraction digits, a one-digit offset hour or
  // anything after the end is refused. The last entry is well formed, but its UTC time would fall
  // before the first tick.
  for (const char* bad : {"", "2024-03-10", "2024-03-10 10:00:00.0000000", "2024-03-10T10:00:00.000000+07:00",
                          "2024-03-10T10:00:00.0000000+7:00", "2024-03-10T10:00:00.0000000+07:00x",
                          "2024-13-10T10:00:00.0000000", "2024-02-30T10:00:00.0000000Z",
                          "2024-03-10T25:00:00.0000000", "2024-03-10T10:00:00.0000000+15:00",
                          "2024-03-10T10:00:00.00000a0Z", "0001-01-01T00:00:00.0000000+01:00"})
    EXPECT_FALSE(DateTime::parseRoundTrip(bad, zone)) << bad;
}

TEST(TimeSpan, PartsCarryTheSignAndTotalsAreExact) {
  struct Case {
    TimeSpan span;
    int d, h, m, s;
    double totalHours;
  };
  // Three arguments are hours, minutes and seconds; a fourth in front adds days. A negative span
  // has the sign in every part that isn't zero. Minus half a second shows 0 in all parts, so only
  // the total reveals the sign: 1:02:03 is 3723 s or 1.0341666 h.
  const Case cases[] = {
      {TimeSpan(2, 23, 59, 59), 2, 23, 59, 59, 71.99972222222222},
      {TimeSpan(1, 2, 3), 0, 1, 2, 3, 1.0341666666666667},
      {-TimeSpan(1, 2, 5), 0, -1, -2, -5, -1.0347222222222223},
      {TimeSpan::fromSeconds(-0.5), 0, 0, 0, 0, -0.5 / 3600},
      {TimeSpan::fromDays(3), 3, 0, 0, 0, 72.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::vector<int>({c.span.days(), c.span.hours(), c.span.minutes(), c.span.seconds()}),
              std::vector<int>({c.d, c.h, c.m, c.s}));
    EXPECT_DOUBLE_EQ(c.span.totalHours(), c.totalHours);
  }
  EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30).totalSeconds(), 90.0);
}

TEST(TimeSpan, TwoDigitPartsIncludingNegatives) {
  // The width counts digits without the sign, so -5 becomes "-05". Longer numbers are never cut.
  const std::pair<std::int64_t, const char*> cases[] = {{0, "00"}, {5, "05"}, {59, "59"}, {71, "71"},
                                                        {123, "123"}, {-5, "-05"}, {-59, "-59"},
                                                        {-123, "-123"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(padded(v), text) << v;
  EXPECT_EQ(padded(7, 3), "007");
  // This value has no positive counterpart in 64 bits, so simply negating it to get its digits
  // would overflow.
  EXPECT_EQ(padded(INT64_MIN, 2), "-9223372036854775808");

  // A sale-offer countdown: whole total hours, then minutes and seconds parts.
  const TimeSpan left = TimeSpan(2, 23, 59, 59);
  // The total is 71.9997 hours, and the cast cuts it to 71 = 2 * 24 + 23. Rounding would show 72
  // hours beside 59 minutes.
  EXPECT_EQ(padded(static_cast<std::int64_t>(left.totalHours())) + ":" + padded(left.minutes()) + ":" +
                padded(left.seconds()),
            "71:59:59");
  const TimeSpan late = -TimeSpan(0, 0, 5);
  // Each part is padded by itself, so the minus sign appears only at the seconds; the hours and
  // minutes are plain zeros.
  EXPECT_EQ(padded(late.hours()) + ":" + padded(late.minutes()) + ":" + padded(late.seconds()), "00:00:-05");
}

TEST(FakeClock, AdvancesWallAndMonotonicTimeTogether) {
  FakeClock c{at(2024, 1, 1, 23, 0, 0, Kind::Utc), TimeSpan(2, 0, 0)};
  // 23:00 UTC plus two hours crosses midnight, so the local date is already 2 January.
  EXPECT_EQ(c.nowLocal(), at(2024, 1, 2, 1, 0, 0, Kind::Local));
  EXPECT_EQ(c.nowLocal().kind(), Kind::Local);
  c.advance(TimeSpan(0, 0, 90));
  EXPECT_EQ(c.nowUtc(), at(2024, 1, 1, 23, 1, 30, Kind::Utc));
  EXPECT_DOUBLE_EQ(c.monotonicSeconds(), 90.0);
  c.setLocal(at(2024, 6, 1, 12, 0, 0, Kind::Local));
  // Setting local noon moves the UTC time to 10:00, as the offset stays at two hours.
  EXPECT_EQ(c.nowUtc(), at(2024, 6, 1, 10, 0, 0, Kind::Utc));
}

TEST(ClockAccessor, DefaultsToTheSystemClockAndCanBeReplaced) {
  FakeClock fake{at(2030, 1, 1, 0, 0, 0, Kind::Utc)};
  setDeviceClock(&fake);
  EXPECT_EQ(deviceClock().nowUtc(), at(2030, 1, 1, 0, 0, 0, Kind::Utc));
  // Null means "back to the system clock", so the accessor still returns a usable clock. The fake
  // must be taken out here because it dies with this test.
  setDeviceClock(nullptr);
  EXPECT_NE(dynamic_cast<SystemClock*>(&deviceClock()), nullptr);
  const DateTime now = deviceClock().nowUtc();
  EXPECT_GT(now, at(2020, 1, 1, 0, 0, 0, Kind::Utc));
  EXPECT_EQ(now.kind(), Kind::Utc);
}

// ---- Language ------------------------------------------------------------------------

TEST(Language, DetectedFromTheEnvironmentInPriorityOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    Language expected;
  };
  // Read together, the cases give the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG. An empty variable
  // is passed over. LANGUAGE is a list of which only the first entry counts, so ":ru" has nothing
  // to offer and LANG decides. English and Chinese both give Other.
  const Case cases[] = {
      {{{"LANG", "fr_FR.UTF-8"}}, Language::French},
      {{{"LANG", "de_DE@euro"}}, Language::German},
      {{{"LANG", "pt_BR.UTF-8"}}, Language::Portuguese},
      {{{"LANG", "zh_CN.UTF-8"}}, Language::Other},
      {{{"LANG", "hi_IN"}}, Language::Other},
      {{{"LANG", "en_US.UTF-8"}}, Language::Other},
      {{{"LANG", "C"}}, Language::Other},
      {{}, Language::Other},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, Language::Japanese},
      {{{"LC_MESSAGES", "ja_JP"}, {"LC_ALL", "ko_KR.UTF-8"}}, Language::Korean},
      {{{"LC_ALL", "ko_KR"}, {"LANGUAGE", "th:en"}}, Language::Thai},
      {{{"LANGUAGE", ""}, {"LANG", "vi_VN"}}, Language::Vietnamese},
      {{{"LANGUAGE", ":ru"}, {"LANG", "es_ES"}}, Language::Spanish},
      {{{"LC_ALL", ""}, {"LANG", "ar_EG.UTF-8"}}, Language::Arabic},
  };
  for (const auto& c : cases) {
    // Stands in for getenv: null for a missing name, otherwise text that lives in the table and so
    // outlasts the call.
    auto lookup = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string described;
    for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(detectLanguage(lookup), c.expected) << described;
  }
}

TEST(Language, OverrideCodes) {
  // Case and region don't matter, but the language part must be exactly two letters: "frx" isn't
  // taken for French.
  const std::pair<const char*, Language> cases[] = {
      {"ja", Language::Japanese}, {"th", Language::Thai},   {"IT", Language::Italian},
      {"pt-BR", Language::Portuguese}, {"ru_RU", Language::Russian}, {"en", Language::Other},
      {"zh", Language::Other},    {"", Language::Other},    {"frx", Language::Other},
      {"f", Language::Other}};
  for (const auto& [code, lang] : cases) EXPECT_EQ(languageFromCode(code), lang) << code;
  // Each code must lead back to its language, so a stored code can be read again. This includes
  // Other.
  for (Language l : {Language::Arabic, Language::French, Language::German, Language::Italian, Language::Japanese,
                     Language::Korean, Language::Portuguese, Language::Russian, Language::Spanish, Language::Thai,
                     Language::Vietnamese, Language::Other})
    EXPECT_EQ(languageFromCode(languageCode(l)), l) << languageCode(l);
  const Language before = currentLanguage();
  setLanguage(Language::German);
  EXPECT_EQ(currentLanguage(), Language::German);
  setLanguage(before);
}

// ---- Vibration, screen, names --------------------------------------------------------

TEST(Haptics, RecorderCountsPulsesWithoutAllocating) {
  // The recorder keeps room for four durations but goes on counting beyond them: ten pulses give a
  // count of 10 and a total of 200 ms, with four entries in the list. The fixed room is what keeps
  // vibrate free of allocations.
  HapticsRecorder recorder(4);
  setHaptics(&recorder);
  haptics().init();
  const auto before = alloc_counter::count();
  for (int i = 0; i < 10; ++i) haptics().vibrate(20);
  EXPECT_EQ(alloc_counter::count(), before);
  setHaptics(nullptr);
  EXPECT_EQ(recorder.initCount(), 1);
  EXPECT_EQ(recorder.count(), 10u);
  EXPECT_EQ(recorder.totalMilliseconds(), 200);
  EXPECT_EQ(recorder.durations(), (std::vector<int>{20, 20, 20, 20}));
  EXPECT_EQ(&haptics(), &defaultHapticsRecorder());
}

TEST(Screen, SizeAspectAndSettings) {
  Screen::setSize(1080, 1920);
  EXPECT_FLOAT_EQ(Screen::aspect(), 0.5625f);
  // A height of zero gives an aspect of 0 instead of a division by zero, and a negative width is
  // stored as 0.
  Screen::setSize(800, 0);
  EXPECT_EQ(Screen::aspect(), 0.0f);
  Screen::setSize(-3, 600);
  EXPECT_EQ(Screen::width(), 0);
  Screen::setTargetFps(60);
  Screen::setNeverSleep(true);
  EXPECT_EQ(Screen::targetFps(), 60);
  EXPECT_TRUE(Screen::neverSleep());
  Screen::setSize(1080, 1920);
  Screen::setTargetFps(-1);
  Screen::setNeverSleep(false);
}

TEST(NameGenerator, PlausibleVariedAndDeterministic) {
  // Two generators with the same seed run side by side. Each pass draws one name from both, so any
  // hidden source of randomness would soon separate them.
  Rng a(3), b(3);
  std::set<std::string> distinct;
  for (int i = 0; i < 200; ++i) {
    const std::string name = generatePlayerName(a);
    EXPECT_EQ(name, generatePlayerName(b));
    ASSERT_GE(name.size(), 3u) << name;
    ASSERT_LE(name.size(), 12u) << name;
    // The cast is needed because the character functions are undefined for negative values, which
    // a plain char can have.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
    EXPECT_TRUE(std::all_of(name.begin() + 1, name.end(), [](char ch) {
      return std::islower(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch));
    })) << name;
    distinct.insert(name);
  }
  EXPECT_GT(distinct.size(), 150u);
}

}  // namespace
