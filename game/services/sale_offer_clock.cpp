/*
 * Keeps a countdown to a stored deadline. Start fixes the deadline once, from the saved text or
 * from the present time, and GetTimeIap subtracts the clock's time from it on each call, so
 * nothing has to tick. A clock given through Connect has to be there before Start to set the first
 * deadline.
 */
#include "game/services/sale_offer_clock.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/device/clock.h"
#include "engine/log/log.h"
#include "game/data/preferences_manager.h"

namespace petloom {

void SaleOfferClock::awake() { current_ = this; }

void SaleOfferClock::onDestroy() {
  // Another instance may have become current since; its pointer must stay.
  if (current_ == this) current_ = nullptr;
}

const engine::Clock& SaleOfferClock::clock() const { return clock_ ? *clock_ : engine::deviceClock(); }

void SaleOfferClock::Start() {
  if (started_) return;
  started_ = true;
  const engine::Clock& c = clock();
  const std::string text = PreferencesManager::IapTime();
  if (text.empty()) {
    deadline_ = c.nowUtc() + OFFER_LENGTH;
    PreferencesManager::SetIapTime(deadline_.toRoundTripText(c));
    return;
  }
  const std::optional<engine::DateTime> parsed = engine::DateTime::parseRoundTrip(text, c);
  if (!parsed) {
    engine::Log::warnf("sale offer: stored deadline \"{}\" under {} does not read; the offer has ended", text,
                       PreferencesManager::IAP_TIME);
    // Zero ticks lies far in the past, so the time left clamps to zero.
    deadline_ = engine::DateTime(0, engine::DateTime::Kind::Utc);
    return;
  }
  // "Z" is universal already; a text with an offset reads as local time; one with no
  // suffix is taken as local time too, as a local writer would have meant it.
  deadline_ = parsed->kind() == engine::DateTime::Kind::Utc ? *parsed : parsed->toUtc(c);
}

engine::TimeSpan SaleOfferClock::GetTimeIap() const {
  if (!started_) return {};
  const engine::TimeSpan left = deadline_ - clock().nowUtc();
  // With the clock set back a day at the very start, 4 days would remain; 3 are returned.
  return std::clamp(left, engine::TimeSpan(), OFFER_LENGTH);
}

std::string_view SaleOfferClock::GetFormattedTime(engine::TimeSpan span, Formatted& out) {
  const std::int64_t ticks = std::max<std::int64_t>(span.ticks(), 0);
  const long long hours = ticks / engine::TimeSpan::kTicksPerHour;
  const engine::TimeSpan s(ticks);
  // Days are folded into the hours: 1 day, 2 hours, 3 minutes and 4 seconds reads 26:03:04.
  const int n = std::snprintf(out.data(), out.size(), "%02lld:%02d:%02d", hours, s.minutes(), s.seconds());
  return std::string_view(out.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace petloom
