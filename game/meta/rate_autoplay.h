#pragma once
// The bot's answer to the rate popup (--autoplay): once the popup has opened it looks
// for a moment and presses Later, as a player in a hurry would; its start press waits
// while the popup is up. It never rates, so the popup comes back at the next trigger
// level, and it draws nothing from any random stream.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace petloom {

class AutoplayBot;
class RatePopup;

class RateAutoplay : public engine::Component {
 public:
  static constexpr float kLookTime = 0.4f;  // real seconds after the popup has opened

  // Once, by the scene: the popup it answers and the bot whose start it holds.
  void Connect(RatePopup& popup, AutoplayBot& bot);
  int Answered() const { return answered_; }

  void update() override;

 private:
  engine::Ref<RatePopup> popup_;
  float wait_ = kLookTime;
  int answered_ = 0;
};

}  // namespace petloom
