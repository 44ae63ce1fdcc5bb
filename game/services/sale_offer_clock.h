#pragma once
// The sale offer's clock: the monster pack is on offer for three days from the first
// launch.
//   Start() (once per launch; the daily-rewards service calls it when it starts):
//     reads "IAP_TIME". Missing or empty: the deadline is now + 3 days, written back
//     in the round-trip form "O" in universal time ("...Z"), so a change of time zone
//     or of summer time neither stretches nor shortens the offer. A text with an
//     offset (written as local time) is the instant it names. A text that does not
//     read is an offer that has ended: one warning, and it is left as it is.
//   GetTimeIap(): the time left, never below zero and never above 3 days (a clock set
//     back does not stretch the offer); HasIAP(): time left above zero. Before Start
//     the offer does not run.
// Reads allocate nothing; the clock is the device clock unless one is given.
#include <array>
#include <string_view>

#include "engine/device/date_time.h"
#include "engine/device/time_span.h"
#include "engine/scene/component.h"

namespace engine {
class Clock;
}

namespace petloom {

class SaleOfferClock : public engine::Component {
 public:
  static constexpr engine::TimeSpan OFFER_LENGTH{3, 0, 0, 0};
  // "{0:D2}:{1:D2}:{2:D2}": whole total hours, minutes, seconds; room for any span.
  using Formatted = std::array<char, 32>;

  static SaleOfferClock* Current() { return current_; }

  // Once, by the scene builder; none: the device clock.
  void Connect(const engine::Clock* clock) { clock_ = clock; }
  void Start();
  bool Started() const { return started_; }

  engine::TimeSpan GetTimeIap() const;
  bool HasIAP() const { return GetTimeIap().ticks() > 0; }
  // The deadline in universal time (meaningful once started).
  engine::DateTime IapTime() const { return deadline_; }

  // Writes the span as "HH:MM:SS" (hours may pass 99) into `out`, NUL-terminated; a
  // negative span reads 00:00:00. Returns the text.
  static std::string_view GetFormattedTime(engine::TimeSpan span, Formatted& out);

  void awake() override;
  void onDestroy() override;

 private:
  const engine::Clock& clock() const;

  static inline SaleOfferClock* current_ = nullptr;
  const engine::Clock* clock_ = nullptr;
  engine::DateTime deadline_;
  bool started_ = false;
};

}  // namespace petloom
