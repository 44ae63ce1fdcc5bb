/*
 * Steps the star show through phases on one unscaled clock: Opening, a Pulse and a Rest for each
 * star in turn, BeforeClose, then Idle. OnPreShow starts it afresh, and a star tap or the popup's
 * closing ends it early. closing_ is set by the first accepted rate or later press and cleared at
 * the next opening, so it locks out further presses and star taps in between.
 */
#include "game/meta/rate_popup.h"

#include <algorithm>

#include "engine/device/url_opener.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/builders.h"
#include "game/core/shown.h"
#include "game/data/preferences_manager.h"
#include "game/meta/in_app_review.h"

namespace petloom {

void RatePopup::Connect(Parts parts) {
  closeBtn_.reset(parts.closeBtn);
  if (parts.stars.size() > static_cast<std::size_t>(kMaxStars)) {
    engine::Log::warnf("RatePopup: rate star list longer than six ({} stars); only the first six are used",
                       parts.stars.size());
    // The surplus stars are hidden before the list is cut, since nothing here refers to them
    // afterwards.
    for (std::size_t i = kMaxStars; i < parts.stars.size(); ++i) setShown(parts.stars[i], false);
    parts.stars.resize(kMaxStars);
  }
  stars_.clear();
  for (engine::GameObject* s : parts.stars) stars_.emplace_back(s);
  review_ = parts.review;
  reviewSwitch_ = std::move(parts.reviewSwitch);
  storePageUrl_ = std::move(parts.storePageUrl);
}

void RatePopup::SetStarScale(int i, float s) {
  if (engine::GameObject* o = stars_[static_cast<std::size_t>(i)].get())
    o->transform().setLocalScale(engine::vec3(s));
}

void RatePopup::OnPreShow() {
  show = true;
  closing_ = false;
  // The stars open all lit, so a rating without a tap is the top one, at every opening.
  rateIndex = kFirstRateIndex;
  // A pop still running from the last visit would overwrite the scales set below.
  pick_.kill();
  setShown(closeBtn_, false);
  for (int i = 0; i < StarCount(); ++i) {
    setShown(stars_[static_cast<std::size_t>(i)], true);
    SetStarScale(i, 1.0f);
  }
  phase_ = Phase::Opening;
  clock_ = 0.0f;
  star_ = 0;
}

void RatePopup::OnPreClose() { EndRoutine(); }

void RatePopup::EndRoutine() {
  phase_ = Phase::Idle;
  for (int i = 0; i < StarCount(); ++i) SetStarScale(i, 1.0f);
}

void RatePopup::update() {
  if (phase_ == Phase::Idle) return;
  if (!show) {
    EndRoutine();  // a star was tapped: the close button stays hidden
    return;
  }
  clock_ += engine::Time::unscaledDeltaTime();
  switch (phase_) {
    case Phase::Opening:
      if (clock_ < timeShow) return;
      // The overshoot is carried into the next phase, so the delays do not add up over the show.
      clock_ -= timeShow;
      phase_ = StarCount() > 0 ? Phase::Pulse : Phase::BeforeClose;
      break;
    case Phase::Pulse: {
      // The clamp keeps a late frame from driving k below 0 and lands the star on exactly 1. At
      // 0.1 s and at 0.3 s k is 0.5 and the scale 1.2.
      const float t = std::min(clock_, 2.0f * kPulseHalf);
      const float k = t < kPulseHalf ? t / kPulseHalf : (2.0f * kPulseHalf - t) / kPulseHalf;
      SetStarScale(star_, 1.0f + (kPulseScale - 1.0f) * k);
      if (clock_ < 2.0f * kPulseHalf) return;
      clock_ -= 2.0f * kPulseHalf;
      phase_ = Phase::Rest;
      break;
    }
    case Phase::Rest:
      if (clock_ < kPulseRest) return;
      clock_ -= kPulseRest;
      if (++star_ < StarCount()) {
        phase_ = Phase::Pulse;
      } else {
        phase_ = Phase::BeforeClose;
      }
      break;
    case Phase::BeforeClose:
      if (clock_ < kCloseDelay) return;
      phase_ = Phase::Idle;
      setShown(closeBtn_, true);
      break;
    case Phase::Idle:
      break;
  }
}

void RatePopup::OnClickStar(int index) {
  if (index < 0 || index >= StarCount() || closing_) return;
  rateIndex = index;
  show = false;
  EndRoutine();
  pick_.kill();
  for (int i = 0; i < StarCount(); ++i) setShown(stars_[static_cast<std::size_t>(i)], i <= index);
  if (engine::GameObject* chosen = stars_[static_cast<std::size_t>(index)].get()) {
    // Must follow EndRoutine(), which puts the stars back to scale 1.
    chosen->transform().setLocalScale(engine::vec3(kPickScale));
    pick_ = engine::tw::scale(*chosen, engine::vec3(1.0f), kPickTime).unscaled();
  }
}

void RatePopup::OnClick_Rate() {
  if (closing_ || !IsShown()) return;
  closing_ = true;
  if (rateIndex < 3) {
    Close();
    return;
  }
  PreferencesManager::SetHasRateGame(true);
  Close();
  // An unset switch counts as off and leads to the store page.
  const bool inApp = reviewSwitch_ && reviewSwitch_();
  if (!inApp) {
    engine::openUrl(storePageUrl_);
    return;
  }
  InAppReviewService* review = review_;
  if (!review) return;  // no review service: the flow ends silently
  // The callback holds only the service pointer, so it does not touch this popup, however late the
  // answer comes.
  review->RequestReviewFlow([review](bool ok) {
    if (ok) review->LaunchReviewFlow(nullptr);
  });
}

void RatePopup::OnClick_Later() {
  if (closing_ || !IsShown()) return;
  closing_ = true;
  Close();
}

void RatePopup::onDestroy() {
  pick_.kill();
  BasePopup::onDestroy();
}

}  // namespace petloom
