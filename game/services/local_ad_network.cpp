/*
 * Keeps each advert as a record in ads_ and at most one full-screen advert in card_. Load appends
 * a record, Tick counts it down to loaded or failed, Show puts a loaded one on the card, and
 * closeCard or Destroy removes it; a banner never takes the card. Handlers run inside these calls
 * and may call back in, so they are moved out of the record and the state is settled first, and no
 * pointer into ads_ is used after one has run.
 */
#include "game/services/local_ad_network.h"

#include <algorithm>

namespace petloom {

namespace {
// The adverts' own random stream, apart from gameplay and visual draws.
constexpr std::uint64_t kAdvertStream = 0xA5D7E1C3B2F49607ull;

const char* formatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::Banner: return "Banner";
    case AdFormat::AppOpen: return "App open";
  }
  return "Advert";
}

// Indexed by What, so the order must stay loaded, opened, closed.
constexpr const char* kWhatNames[] = {"loaded", "opened", "closed"};
}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)), rng_(seed, kAdvertStream) {
  ads_.reserve(8);
  // Filled once so that described can return references that last as long as the network, such as
  // "App open advert closed". Format values index the table and must stay below kFormats.
  for (int f = 0; f < kFormats; ++f)
    for (int w = 0; w < kWhats; ++w) {
      std::string& text = descriptions_[static_cast<std::size_t>(f)][static_cast<std::size_t>(w)];
      text = formatName(static_cast<AdFormat>(f));
      text += " advert ";
      text += kWhatNames[w];
    }
}

const std::string& LocalAdNetwork::described(AdFormat format, What what) const {
  return descriptions_[static_cast<std::size_t>(format)][static_cast<std::size_t>(what)];
}

void LocalAdNetwork::Initialize(std::string_view, std::function<void()> done) {
  initDone_ = std::move(done);
  initRemaining_ = settings_.initSeconds;
  // With initSeconds at 0 the answer comes inside this call: Tick(0.0) finds 0 left, sets the
  // timer to -1 and runs done. While paused, it waits for the first tick after the pause.
  if (initRemaining_ <= 0.0) Tick(0.0);
}

AdTicket LocalAdNetwork::Load(AdFormat format, std::string_view unitId, AdEvents events) {
  Ad ad;
  // Tickets count up from 1, which leaves 0 to mean no advert. Records are only appended and
  // erased in place, so ads_ stays in ticket order.
  ad.ticket = nextTicket_++;
  ad.format = format;
  ad.untilAnswer = settings_.loadDelayMin >= settings_.loadDelayMax
                       ? settings_.loadDelayMin
                       : rng_.range(settings_.loadDelayMin, settings_.loadDelayMax);
  const bool failing = std::find(settings_.failingUnitIds.begin(), settings_.failingUnitIds.end(), unitId) !=
                       settings_.failingUnitIds.end();
  // Drawn for a failing unit too, so the list of failing units does not change how many random
  // numbers a load uses.
  const bool filled = rng_.value01() < settings_.fillRate;
  ad.filled = !failing && filled;
  if (failing) ad.failure = {1, "Request failed: this ad unit does not serve."};
  else if (!filled) ad.failure = {3, "No fill."};
  ad.feature = rng_.nextU32();
  ad.events = std::move(events);
  ads_.push_back(std::move(ad));
  return ads_.back().ticket;
}

LocalAdNetwork::Ad* LocalAdNetwork::find(AdTicket t) {
  for (auto& a : ads_)
    if (a.ticket == t) return &a;
  return nullptr;
}
const LocalAdNetwork::Ad* LocalAdNetwork::find(AdTicket t) const {
  for (const auto& a : ads_)
    if (a.ticket == t) return &a;
  return nullptr;
}

bool LocalAdNetwork::IsLoaded(AdTicket t) const {
  const Ad* a = find(t);
  return a && a->state == State::Loaded;
}

bool LocalAdNetwork::Show(AdTicket t) {
  Ad* a = find(t);
  if (!a || a->state != State::Loaded) return false;
  if (a->format == AdFormat::Banner) {
    a->hidden = false;
    return true;
  }
  AdError failure;
  if (card_.ticket) failure = {4, "Another advert is on screen."};
  else if (rng_.value01() < settings_.showFailureRate) failure = {2, "The advert could not be shown."};
  // A non-empty message marks a failure. The advert is used up by it, and its handler is moved out
  // first because drop destroys the record. The result is still true, as the answer came through
  // the event.
  if (!failure.message.empty()) {
    auto handler = std::move(a->events.failedToShow);
    drop(t);
    if (handler) handler(failure);
    return true;
  }
  // From here IsLoaded is false for this ticket and a second Show of it is refused.
  a->state = State::Showing;
  card_ = Card{};
  card_.ticket = t;
  card_.format = a->format;
  card_.feature = a->feature;
  switch (a->format) {
    case AdFormat::Rewarded:
      card_.duration = settings_.rewardedSeconds;
      card_.closableAfter = 0.0;
      break;
    case AdFormat::AppOpen:
      card_.duration = settings_.appOpenSeconds;
      card_.closableAfter = settings_.appOpenClosableAfter;
      break;
    default:
      card_.duration = settings_.interstitialSeconds;
      card_.closableAfter = settings_.interstitialClosableAfter;
      break;
  }
  // An advert opens once: its handlers are taken rather than copied, and a handler
  // that loads another advert (which may move the list) runs on its own copy of none.
  auto opened = std::move(a->events.opened);
  auto impression = std::move(a->events.impression);
  const AdFormat format = a->format;
  if (opened) opened(described(format, What::Opened));
  if (impression) impression();
  return true;
}

void LocalAdNetwork::Hide(AdTicket t) {
  if (Ad* a = find(t); a && a->format == AdFormat::Banner) a->hidden = true;
}

void LocalAdNetwork::Destroy(AdTicket t) {
  // The card vanishes without a closed event; only closeCard raises that one.
  if (card_.ticket == t) card_ = Card{};
  drop(t);
}

void LocalAdNetwork::drop(AdTicket t) {
  ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [t](const Ad& a) { return a.ticket == t; }), ads_.end());
}

bool LocalAdNetwork::BannerShown(std::uint32_t* feature) const {
  // A banner starts with hidden false, so it counts as shown as soon as it has loaded, even before
  // Show.
  for (const auto& a : ads_)
    if (a.format == AdFormat::Banner && a.state == State::Loaded && !a.hidden) {
      if (feature) *feature = a.feature;
      return true;
    }
  return false;
}

void LocalAdNetwork::closeCard() {
  const AdTicket t = card_.ticket;
  // The card is cleared before the closed handler runs, so that handler can show another advert at
  // once instead of failing because one is on screen.
  card_ = Card{};
  Ad* a = find(t);
  if (!a) return;
  auto closed = std::move(a->events.closed);
  const AdFormat format = a->format;
  drop(t);
  if (closed) closed(described(format, What::Closed));
}

bool LocalAdNetwork::PressClose() {
  if (!card_.ticket) return false;
  if (card_.elapsed < card_.closableAfter) return false;
  closeCard();
  return true;
}

void LocalAdNetwork::Tick(double dt) {
  if (paused_) return;
  if (initRemaining_ >= 0.0) {
    initRemaining_ -= dt;
    if (initRemaining_ <= 0.0) {
      // -1 marks no start-up pending, so later ticks skip this block and done runs once.
      initRemaining_ = -1.0;
      auto done = std::move(initDone_);
      initDone_ = nullptr;
      if (done) done();
    }
  }
  // Loads answer in ticket order; a handler may load again, so walk by index.
  for (size_t i = 0; i < ads_.size(); ++i) {
    if (ads_[i].state != State::Loading) continue;
    ads_[i].untilAnswer -= dt;
    if (ads_[i].untilAnswer > 0.0) continue;
    if (ads_[i].filled) {
      // Each of these answers comes once per advert, so its handler is taken, not copied.
      ads_[i].state = State::Loaded;
      auto loaded = std::move(ads_[i].events.loaded);
      const AdFormat format = ads_[i].format;
      if (loaded) loaded(described(format, What::Loaded));
    } else {
      auto failed = std::move(ads_[i].events.failedToLoad);
      const AdError failure = std::move(ads_[i].failure);
      drop(ads_[i].ticket);
      // drop moved the next record into this place, so the index steps back to visit it. At 0 the
      // unsigned index wraps round and the loop's ++i brings it back to 0.
      --i;
      if (failed) failed(failure);
    }
  }
  if (!card_.ticket) return;
  // A card opened by a loaded handler in the loop above gets this tick's time too.
  card_.elapsed += dt;
  if (card_.format == AdFormat::Rewarded) {
    // With a duration of 5, the reward comes at the first tick that reaches 5 and the card closes
    // at a later tick that reaches 5.6. One long tick from 0 to 10 only rewards; closing waits for
    // the next.
    if (!card_.rewarded && card_.elapsed >= card_.duration) {
      card_.rewarded = true;
      if (Ad* a = find(card_.ticket); a && a->events.earnedReward) {
        auto earned = std::move(a->events.earnedReward);
        earned(rewardEarned_);
      }
    } else if (card_.rewarded && card_.elapsed >= card_.duration + kRewardLinger) {
      closeCard();
    }
  } else if (card_.elapsed >= card_.duration) {
    closeCard();
  }
}

}  // namespace petloom
