#pragma once
// Our own ad network: there is no vendor advert service on our platforms, so adverts
// are full-screen in-game cards for the game's own features. Loads answer after a
// short delay, filled or not as the settings say; a rewarded card counts down and
// rewards at its end (its close button forfeits the reward before that); an
// interstitial can be closed after a moment and ends by itself; an app-open card is
// the same on return to the game; a banner is a strip at the bottom.
//
// It runs on real (unscaled) time given to Tick(), so a card shown at time scale 0
// still ends, and nothing moves while the application is paused. Its random draws
// (delays, fill, show failures, which feature a card shows) come from a stream of its
// own, seeded once, so they never shift the gameplay stream. Events are raised from
// Tick(), Show() and PressClose() on the caller's thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/rng.h"
#include "game/services/ad_network.h"
#include "game/services/ads_settings.h"

namespace petloom {

class LocalAdNetwork final : public AdNetwork {
 public:
  // What the card view draws for the full-screen advert on screen.
  struct Card {
    AdTicket ticket = 0;
    AdFormat format = AdFormat::Interstitial;
    double elapsed = 0.0;
    double duration = 0.0;       // rewarded: the countdown; others: when the card ends by itself
    double closableAfter = 0.0;  // the close button works from here on
    bool rewarded = false;       // the reward was given
    std::uint32_t feature = 0;   // which of the game's features the card shows
  };

  LocalAdNetwork(LocalAdNetworkSettings settings, std::uint64_t seed);

  void Initialize(std::string_view appKey, std::function<void()> done) override;
  AdTicket Load(AdFormat format, std::string_view unitId, AdEvents events) override;
  bool IsLoaded(AdTicket ticket) const override;
  bool Show(AdTicket ticket) override;
  void Hide(AdTicket banner) override;
  void Destroy(AdTicket ticket) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  void Tick(double unscaledSeconds);
  // The card's close button; false when it does not close yet (an interstitial's first moment).
  bool PressClose();

  const Card* ShownCard() const { return card_.ticket ? &card_ : nullptr; }
  // The banner on screen, if any, and its feature.
  bool BannerShown(std::uint32_t* feature = nullptr) const;
  const LocalAdNetworkSettings& settings() const { return settings_; }

  // A filled rewarded card lingers this long after its reward, then closes.
  static constexpr double kRewardLinger = 0.6;

 private:
  enum class State : std::uint8_t { Loading, Loaded, Showing, Shown };
  struct Ad {
    AdTicket ticket = 0;
    AdFormat format = AdFormat::Interstitial;
    State state = State::Loading;
    double untilAnswer = 0.0;
    bool filled = false;
    AdError failure;
    bool hidden = false;  // banners
    std::uint32_t feature = 0;
    AdEvents events;
  };
  // The texts the events carry, made once: "<format> advert loaded" and so on.
  enum class What : std::uint8_t { Loaded, Opened, Closed };
  static constexpr int kFormats = 4, kWhats = 3;
  const std::string& described(AdFormat format, What what) const;

  Ad* find(AdTicket ticket);
  const Ad* find(AdTicket ticket) const;
  void closeCard();
  void drop(AdTicket ticket);

  LocalAdNetworkSettings settings_;
  engine::Rng rng_;
  std::vector<Ad> ads_;
  Card card_;
  AdTicket nextTicket_ = 1;
  bool paused_ = false;
  double initRemaining_ = -1.0;
  std::function<void()> initDone_;
  std::array<std::array<std::string, kWhats>, kFormats> descriptions_;
  const std::string rewardEarned_ = "Reward earned";
};

}  // namespace petloom
