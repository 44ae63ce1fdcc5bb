#pragma once
// The in-app review: our own review card standing in for the platform's review
// service, with the platform's two asynchronous steps. RequestReviewFlow answers on a
// later frame (real time, so a paused game still answers): ok when the card can be
// shown (it exists and is not already up); LaunchReviewFlow opens the card and calls
// `ended` once, when the player leaves it (Submit or Not now).
// A failed request is the caller's to end silently.
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/meta/base_popup.h"

namespace engine {
class GameObject;
}

namespace petloom {

class InAppReviewService {
 public:
  virtual ~InAppReviewService() = default;
  virtual void RequestReviewFlow(std::function<void(bool ok)> done) = 0;
  virtual void LaunchReviewFlow(std::function<void()> ended) = 0;
};

// "Enjoying Petloom?": stars to tap and Submit / Not now.
class ReviewCard : public BasePopup {
 public:
  struct Links {
    std::vector<engine::GameObject*> litStars;  // the lit star of each place, in order
  };
  void Connect(const Links& links);

  // Shows the card with no star lit; `ended` runs once when it has closed.
  void Open(std::function<void()> ended);
  void OnClickStar(int index);
  void OnClick_Submit();
  void OnClick_NotNow();

  int ChosenStars() const { return chosen_; }  // 0 until a star is tapped
  int SubmittedStars() const { return submitted_; }  // the last submitted rating, 0 when none

 private:
  void Leave();
  void OnPreShow() override;
  void OnPreClose() override;
  std::vector<engine::Ref<engine::GameObject>> lit_;
  std::function<void()> ended_;
  int chosen_ = 0;
  int submitted_ = 0;
};

// The service: lives on an object that stays active, so its answers arrive while the
// card and the rate popup are hidden.
class InAppReview : public engine::Component, public InAppReviewService {
 public:
  void Connect(ReviewCard* card) { card_.reset(card); }
  void RequestReviewFlow(std::function<void(bool ok)> done) override;
  void LaunchReviewFlow(std::function<void()> ended) override;

 private:
  engine::Ref<ReviewCard> card_;
};

}  // namespace petloom
