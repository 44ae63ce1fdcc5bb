#pragma once
// The rate popup, opened by the main HUD at stored levels 2 and 9 until the player has
// rated.
//   Each opening: every star lit, the close button hidden, the rating back at the top
//   star; once the open animation has played, each star in turn pulses (to 1.4 and
//   back over 0.4 s, then 0.15 s rest); 1 s after the last one the close button shows.
//   A star tap stops the pulses for good (the close button then stays hidden; rate and
//   later remain): the chosen star pops from 1.5 back to 1 over 0.2 s and the stars up
//   to it stay lit.
//   Rate with the third star or fewer (index < 3) only closes, so the popup comes back
//   at the next trigger level. Otherwise HasRateGame is stored, the popup closes, and
//   with the in-app review switch on the review service is asked for a flow (a failed
//   request ends silently); with it off the store page opens in the system browser.
//   Later closes. Rate without a star tapped counts as the top rating.
// Presses while the popup is closing are ignored, so one rating is handled once.
// The star list holds at most six (the first rating index, 5, must reach the top
// star); a longer one is warned about and only its first six are used.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "game/meta/base_popup.h"

namespace engine {
class GameObject;
}

namespace petloom {

class InAppReviewService;

class RatePopup : public BasePopup {
 public:
  static constexpr int kMaxStars = 6;
  static constexpr int kFirstRateIndex = 5;
  static constexpr float kPulseScale = 1.4f;
  static constexpr float kPulseHalf = 0.2f;
  static constexpr float kPulseRest = 0.15f;
  static constexpr float kCloseDelay = 1.0f;
  static constexpr float kPickScale = 1.5f;
  static constexpr float kPickTime = 0.2f;

  struct Parts {
    engine::GameObject* closeBtn = nullptr;
    std::vector<engine::GameObject*> stars;  // one lit star each, in order
    InAppReviewService* review = nullptr;     // lives as long as the scene; none: the flow ends at once
    std::function<bool()> reviewSwitch;       // the "in_app_review" switch, read when rating
    std::string storePageUrl;
  };
  // Once, by the scene builder.
  void Connect(Parts parts);

  bool show = true;                 // the star pulses may go on
  int rateIndex = kFirstRateIndex;  // the chosen star's index

  void OnPreShow() override;
  void OnPreClose() override;
  void OnClickStar(int index);
  void OnClick_Rate();
  void OnClick_Later();

  int StarCount() const { return static_cast<int>(stars_.size()); }
  bool StarRoutineRunning() const { return phase_ != Phase::Idle; }

  void update() override;
  void onDestroy() override;

 private:
  enum class Phase { Idle, Opening, Pulse, Rest, BeforeClose };
  void EndRoutine();
  void SetStarScale(int i, float s);

  engine::Ref<engine::GameObject> closeBtn_;
  std::vector<engine::Ref<engine::GameObject>> stars_;
  InAppReviewService* review_ = nullptr;
  std::function<bool()> reviewSwitch_;
  std::string storePageUrl_;
  Phase phase_ = Phase::Idle;
  int star_ = 0;
  bool closing_ = false;
  float clock_ = 0.0f;
  engine::Tween pick_;
};

}  // namespace petloom
